"""A speech server for Orca that speaks into a file: each utterance becomes one line of JSON,
{"t": seconds since the epoch, "kind": "speak" | "character" | "key", "text": ...}, appended
to the file named by SIMULATIONSFELD_SPEECH_FILE. Orca loads it as the speech server factory
named in its settings (speechServerFactory), from PYTHONPATH; no speech-dispatcher, no sound.

The text is what Orca hands to a synthesiser, before speech-dispatcher's own processing.
"""

import json
import os
import time

from orca import chnames
from orca import speechserver


def _write(kind, text):
    line = json.dumps({"t": time.time(), "kind": kind, "text": text}, ensure_ascii=False)
    with open(os.environ["SIMULATIONSFELD_SPEECH_FILE"], "a", encoding="utf-8") as f:
        f.write(line + "\n")


class SpeechServer(speechserver.SpeechServer):
    _active = None

    @staticmethod
    def getFactoryName():
        return "Speech to a file"

    @staticmethod
    def getSpeechServers():
        return [SpeechServer.getSpeechServer()]

    @staticmethod
    def getSpeechServer(info=None):
        if SpeechServer._active is None:
            SpeechServer._active = SpeechServer()
        return SpeechServer._active

    @staticmethod
    def shutdownActiveServers():
        SpeechServer._active = None

    def getInfo(self):
        return [self.getFactoryName(), "file"]

    def getVoiceFamilies(self):
        return [speechserver.VoiceFamily({speechserver.VoiceFamily.NAME: "file",
                                          speechserver.VoiceFamily.LANG: "en"})]

    def speak(self, text=None, acss=None, interrupt=True):
        if text:
            _write("speak", text)

    def speakCharacter(self, character, acss=None):
        _write("character", chnames.getCharacterName(character))

    def speakKeyEvent(self, event, acss=None):
        _write("key", event.getKeyName())

    def sayAll(self, utteranceIterator, progressCallback):
        for context, _acss in utteranceIterator:
            _write("speak", context.utterance)
            progressCallback(context, speechserver.SayAllContext.COMPLETED)
