"""A sound server of a test's own: PulseAudio with one null sink, "room", in a runtime folder
of mode 700, whose monitor parecord records, and the sounds found in such a recording.

    from support.sound_server import SoundServer, onsets
    with SoundServer(workdir / "pulse") as server:
        with server.record(workdir / "heard.wav") as recording:
            subprocess.run([program, "--sound"], env={**os.environ, **server.env})
        for seconds, left, right in onsets(workdir / "heard.wav"):
            ...

Every process it starts dies with the script that started it and is ended by its id. Only the
Python standard library is used (wave, array).
"""

import array
import os
import pathlib
import subprocess
import time
import wave

from support.checks import Failure, check
from support.processes import die_with_parent, stop


class SoundServer:
    """pulseaudio -n with the native protocol on a socket in folder and a null sink, "room",
    the default sink; env names it to a client (PULSE_SERVER, XDG_RUNTIME_DIR)."""

    def __init__(self, folder: pathlib.Path):
        self.folder = pathlib.Path(folder)
        self.folder.mkdir(mode=0o700, parents=True, exist_ok=True)
        os.chmod(self.folder, 0o700)
        socket = self.folder / "pulse" / "native"
        self.env = {"PULSE_SERVER": f"unix:{socket}", "XDG_RUNTIME_DIR": str(self.folder)}
        self._socket = socket
        self._proc = None

    def _tool_env(self):
        # HOME in the folder too: the server and its tools keep a cookie and state there.
        return {**os.environ, **self.env, "HOME": str(self.folder)}

    def __enter__(self) -> "SoundServer":
        log = open(self.folder / "pulseaudio.log", "ab")
        self._proc = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
             "--use-pid-file=no", "--log-target=stderr",
             "-L", f"module-native-protocol-unix socket={self._socket} auth-anonymous=1",
             "-L", "module-null-sink sink_name=room",
             "-L", "module-always-sink"],
            env=self._tool_env(), stdin=subprocess.DEVNULL, stdout=log, stderr=log,
            preexec_fn=die_with_parent)
        log.close()
        deadline = time.monotonic() + 20
        while subprocess.run(["pactl", "set-default-sink", "room"], env=self._tool_env(),
                             capture_output=True, timeout=20).returncode != 0:
            if self._proc.poll() is not None or time.monotonic() > deadline:
                self.__exit__()
                raise Failure("the sound server did not start: "
                              + (self.folder / "pulseaudio.log").read_text(errors="replace")[-500:])
            time.sleep(0.05)
        return self

    def __exit__(self, *exc):
        if self._proc is not None:
            stop(self._proc)
            self._proc = None

    def record(self, wav: pathlib.Path) -> "Recording":
        """parecord of room.monitor into wav, from when the recording is entered."""
        return Recording(self, pathlib.Path(wav))


class Recording:
    """parecord of the room's monitor while the block runs; started once it records."""

    def __init__(self, server, wav):
        self.server = server
        self.wav = wav
        self.started = 0.0
        self._proc = None

    def __enter__(self) -> "Recording":
        self._proc = subprocess.Popen(
            ["parecord", "-d", "room.monitor", "--file-format=wav", "--rate=48000",
             "--channels=2", "--format=s16le", "--latency-msec=5", str(self.wav)],
            env=self.server._tool_env(), stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, preexec_fn=die_with_parent)
        # It records once the header is written and the stream is up: the first samples.
        deadline = time.monotonic() + 10
        while not self.wav.exists() or self.wav.stat().st_size <= 44:
            if self._proc.poll() is not None:
                raise Failure(f"parecord ended: {self._proc.stderr.read().decode(errors='replace')}")
            check(time.monotonic() < deadline, "parecord wrote nothing within 10 s")
            time.sleep(0.005)
        # What it has written so far is what came before this moment.
        self.started = time.monotonic() - (self.wav.stat().st_size - 44) / (48000 * 4)
        return self

    def __exit__(self, *exc):
        if self._proc is not None:
            # SIGTERM: parecord finishes the file's header and ends.
            stop(self._proc)
            self._proc = None


def _samples(wav):
    """The rate and the left and right samples (-1..1) of a 16-bit stereo WAV file. parecord
    leaves the header's sizes at their maximum when it is ended: the data is read to the end."""
    with open(wav, "rb") as f:
        raw = f.read()
    with wave.open(str(wav), "rb") as w:
        rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
    check(channels == 2 and width == 2, f"{wav}: {channels} channels of {8 * width} bits")
    start = raw.find(b"data") + 8
    data = array.array("h", raw[start:start + (len(raw) - start) // 4 * 4])
    return rate, data[0::2], data[1::2]


def onsets(wav: pathlib.Path, threshold: float = 0.02) -> list[tuple[float, float, float]]:
    """(seconds from the start of the file, left peak, right peak) of each sound: where either
    channel first passes threshold after at least 20 ms below it, with each channel's peak
    until the next 20 ms of silence."""
    rate, left, right = _samples(wav)
    limit = threshold * 32768
    gap = rate // 50  # 20 ms
    found = []
    i, n = 0, len(left)
    while i < n:
        if abs(left[i]) < limit and abs(right[i]) < limit:
            i += 1
            continue
        begin, quiet, lpeak, rpeak = i, 0, 0, 0
        while i < n and quiet < gap:
            a, b = abs(left[i]), abs(right[i])
            lpeak, rpeak = max(lpeak, a), max(rpeak, b)
            quiet = quiet + 1 if a < limit and b < limit else 0
            i += 1
        found.append((begin / rate, lpeak / 32768, rpeak / 32768))
    return found
