"""A private PulseAudio server for the tests that listen to the program: a null sink "room"
as the default, in a runtime folder of the test's own, its monitor recorded with parecord, and
the sounds found in the recording.

    with SoundServer(workdir / "pulse") as server:
        with server.record(workdir / "room.wav") as recording:
            run the program with server.env ...
        for seconds, left, right in onsets(workdir / "room.wav"):
            heard at recording.started + seconds (time.monotonic())

Only the Python standard library; pulseaudio and parecord from Debian's pulseaudio and
pulseaudio-utils.
"""

import array
import os
import pathlib
import subprocess
import sys
import time
import wave

from support.checks import Failure
from support.processes import die_with_parent, stop

RATE = 48000  # frames a second of the recording
CHANNELS = 2


class Recording:
    """parecord of the room's monitor into a WAV file, until the context ends."""

    def __init__(self, server, wav):
        self.server = server
        self.wav = pathlib.Path(wav)
        self.started = None
        self.proc = None

    def __enter__(self):
        self.proc = subprocess.Popen(
            ["parecord", "-d", "room.monitor", "--file-format=wav", f"--rate={RATE}",
             f"--channels={CHANNELS}", "--format=s16le", "--latency-msec=10", str(self.wav)],
            env={**os.environ, **self.server.env}, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, preexec_fn=die_with_parent)
        # The file's first frame is older than now by what it holds: taken once it holds some,
        # so that a sound's time is never earlier than the sound (a late estimate of at most
        # what parecord still buffers).
        deadline = time.monotonic() + 10
        while True:
            size = self.wav.stat().st_size if self.wav.exists() else 0
            if size > 44 + RATE * CHANNELS * 2 // 20:  # the header and 50 ms
                now = time.monotonic()
                self.started = now - (size - 44) / (RATE * CHANNELS * 2)
                return self
            if self.proc.poll() is not None or time.monotonic() > deadline:
                said = self.proc.stderr.read().decode(errors="replace") if self.proc.poll() is not None else ""
                stop(self.proc)
                raise Failure(f"parecord recorded nothing of room.monitor: {said.strip()[-300:]}")
            time.sleep(0.005)

    def __exit__(self, *exc):
        # SIGINT: parecord finishes the file's header.
        if self.proc.poll() is None:
            self.proc.send_signal(2)
            try:
                self.proc.wait(timeout=5)
            except subprocess.TimeoutExpired:
                stop(self.proc)
        self.proc.stderr.close()


class SoundServer:
    """pulseaudio with a null sink "room" (the default), in its own runtime folder."""

    def __init__(self, folder: pathlib.Path):
        self.folder = pathlib.Path(folder)
        self.folder.mkdir(mode=0o700, parents=True, exist_ok=True)
        os.chmod(self.folder, 0o700)
        socket = self.folder / "pulse" / "native"
        # The clients' cookie in the folder too: libpulse would write one into the home folder.
        self.env = {"PULSE_SERVER": f"unix:{socket}", "XDG_RUNTIME_DIR": str(self.folder),
                    "PULSE_COOKIE": str(self.folder / "cookie")}
        self.proc = None

    def __enter__(self) -> "SoundServer":
        socket = self.folder / "pulse" / "native"
        (self.folder / "pulse").mkdir(mode=0o700, exist_ok=True)
        env = {**os.environ, **self.env, "HOME": str(self.folder)}
        env.pop("PULSE_SERVER")
        env.pop("PULSE_COOKIE")
        self.log = open(self.folder / "pulseaudio.log", "ab")
        self.proc = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
             "--use-pid-file=no", "--log-target=stderr",
             "-L", f"module-native-protocol-unix socket={socket} auth-anonymous=1",
             "-L", "module-null-sink sink_name=room rate=48000", "-L", "module-always-sink"],
            env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
            preexec_fn=die_with_parent)
        deadline = time.monotonic() + 20
        while subprocess.run(["pactl", "set-default-sink", "room"], env={**os.environ, **self.env},
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode:
            if self.proc.poll() is not None or time.monotonic() > deadline:
                self.__exit__()
                said = (self.folder / "pulseaudio.log").read_text(errors="replace")
                raise Failure(f"pulseaudio did not start: {said.strip()[-500:]}")
            time.sleep(0.05)
        return self

    def __exit__(self, *exc):
        if self.proc is not None:
            stop(self.proc)
            self.proc = None
            self.log.close()

    def record(self, wav: pathlib.Path) -> Recording:
        return Recording(self, wav)


def onsets(wav: pathlib.Path, threshold: float = 0.02) -> list[tuple[float, float, float]]:
    """(seconds from the start of the file, left peak, right peak) of each sound: where the
    signal first rises above threshold (of full scale) after at least 20 ms below it; the peaks
    are those of the sound until the next such silence."""
    with wave.open(str(wav), "rb") as f:
        channels, width, rate = f.getnchannels(), f.getsampwidth(), f.getframerate()
        if width != 2:
            raise Failure(f"{wav}: {8 * width}-bit samples, not 16")
        data = array.array("h", f.readframes(f.getnframes()))
    if sys.byteorder != "little":
        data.byteswap()
    limit = threshold * 32768
    gap = rate // 50
    found = []
    quiet = gap  # frames below the threshold since the last loud one
    for i in range(0, len(data) - channels + 1, channels):
        left = abs(data[i])
        right = abs(data[i + channels - 1])
        if max(left, right) > limit:
            if quiet >= gap:
                found.append([i // channels / rate, 0.0, 0.0])
            quiet = 0
            found[-1][1] = max(found[-1][1], left / 32768)
            found[-1][2] = max(found[-1][2], right / 32768)
        else:
            quiet += 1
    return [tuple(sound) for sound in found]
