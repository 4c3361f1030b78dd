"""A real PulseAudio server of a test's own, with one null sink ("room") whose monitor parecord
records, and the sounds found in such a recording.

    with SoundServer(folder) as server:
        with server.record(wav) as recording:
            ... run the program with server.env ...
        for seconds, left, right in onsets(wav): ...

The server lives in its own runtime folder (mode 700) and is ended by its id; nothing of it
is left running.
"""

import os
import pathlib
import struct
import subprocess
import time

from support.checks import Failure, check
from support.processes import die_with_parent, stop

RATE = 48000  # the recording's frames a second


class Recording:
    """parecord of the room's monitor into a WAV file, until the context ends."""

    def __init__(self, server, wav):
        self.server, self.wav = server, pathlib.Path(wav)
        self.proc = None
        self.started = None  # time.monotonic() of the recording's first frame

    def __enter__(self):
        self.proc = subprocess.Popen(
            ["parecord", "-d", "room.monitor", "--file-format=wav", "--rate", str(RATE),
             "--channels", "2", "--format", "float32le", "--latency-msec", "5", str(self.wav)],
            env={**os.environ, **self.server.env}, stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, preexec_fn=die_with_parent)
        # The first frame's time, from the file's growth: a frame is in the file no sooner
        # than it was played, so each look bounds the start from above; the tightest bound
        # of a few looks is within a few milliseconds of it.
        bound, looks = None, 0
        deadline = time.monotonic() + 20  # the monitor's first frames take about 2 s
        while looks < 40:
            if self.proc.poll() is not None:
                raise Failure("parecord ended: "
                              + self.proc.stderr.read().decode(errors="replace").strip())
            check(time.monotonic() < deadline, "parecord wrote nothing within 20 s")
            now = time.monotonic()
            frames = _data_frames(self.wav)
            if frames:
                start = now - frames / RATE
                bound = start if bound is None else min(bound, start)
                looks += 1
            time.sleep(0.005)
        self.started = bound
        return self

    def __exit__(self, *exc):
        stop(self.proc)

    def wait_for(self, moment, timeout=20):
        """Waits until the file holds what was played up to `moment` (time.monotonic())."""
        deadline = time.monotonic() + timeout
        while self.started + _data_frames(self.wav) / RATE < moment:
            check(self.proc.poll() is None and time.monotonic() < deadline,
                  f"the recording did not reach {moment - self.started:.3f} s")
            time.sleep(0.01)


class SoundServer:
    """pulseaudio with a null sink "room" as its default, in `folder` (made mode 700)."""

    def __init__(self, folder):
        self.folder = pathlib.Path(folder)
        self.folder.mkdir(mode=0o700, parents=True, exist_ok=True)
        self.folder.chmod(0o700)
        self.socket = self.folder / "pulse" / "native"
        self.env = {"XDG_RUNTIME_DIR": str(self.folder), "PULSE_SERVER": f"unix:{self.socket}"}
        self.proc = None

    def __enter__(self):
        log = open(self.folder / "pulseaudio.log", "ab")
        env = {**os.environ, **self.env, "HOME": str(self.folder)}
        env.pop("PULSE_SERVER")
        self.proc = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
             "--use-pid-file=no", "-L",
             f"module-native-protocol-unix socket={self.socket} auth-anonymous=1",
             "-L", "module-null-sink sink_name=room rate=48000", "-L", "module-always-sink"],
            env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
            preexec_fn=die_with_parent)
        log.close()
        deadline = time.monotonic() + 20
        while True:
            check(self.proc.poll() is None, f"pulseaudio ended (exit {self.proc.returncode}): "
                  + (self.folder / "pulseaudio.log").read_text(errors="replace")[-1000:])
            check(time.monotonic() < deadline, "pulseaudio not ready within 20 s")
            if self.socket.exists() and self.pactl("set-default-sink", "room").returncode == 0:
                return self
            time.sleep(0.05)

    def pactl(self, *args):
        return subprocess.run(["pactl", *args], env={**os.environ, **self.env},
                              capture_output=True, timeout=10)

    def __exit__(self, *exc):
        if self.proc is not None:
            stop(self.proc)

    def kill(self):
        """Ends the server at once, as a crash would."""
        self.proc.kill()
        self.proc.wait()

    def record(self, wav):
        return Recording(self, wav)


def _chunks(data):
    """The (id, offset, size) of a RIFF file's chunks after its header."""
    at = 12
    while at + 8 <= len(data):
        name, size = struct.unpack_from("<4sI", data, at)
        yield name, at + 8, size
        at += 8 + size + (size & 1)


def _data_frames(wav):
    """The frames in the file so far (its data chunk may still say 0 while parecord runs)."""
    try:
        with open(wav, "rb") as f:
            head = f.read(4096)
            size = os.fstat(f.fileno()).st_size
    except FileNotFoundError:
        return 0
    for name, offset, _ in _chunks(head):
        if name == b"data":
            return (size - offset) // 8
    return 0


def samples(wav):
    """The recording's (left, right) float frames."""
    data = pathlib.Path(wav).read_bytes()
    check(data[:4] == b"RIFF" and data[8:12] == b"WAVE", f"{wav} is no WAV file")
    fmt = None
    for name, offset, size in _chunks(data):
        if name == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", data, offset)
        elif name == b"data":
            check(fmt is not None and fmt[1] == 2 and fmt[2] == RATE and fmt[5] == 32,
                  f"{wav}: not 2 channels of 32-bit floats at {RATE} Hz: {fmt}")
            body = data[offset:]
            count = len(body) // 8
            values = struct.unpack_from(f"<{2 * count}f", body)
            return list(zip(values[0::2], values[1::2]))
    raise Failure(f"{wav} has no data")


def onsets(wav, threshold=0.02):
    """(seconds from the start of the file, left peak, right peak) of each sound: where the
    level first passes threshold after at least 10 ms below it; the peaks are each channel's
    over the sound's first 40 ms."""
    frames = samples(wav)
    quiet_frames = RATE // 100
    found, quiet, i = [], quiet_frames, 0
    while i < len(frames):
        left, right = frames[i]
        if max(abs(left), abs(right)) >= threshold:
            if quiet >= quiet_frames:
                window = frames[i:i + RATE * 40 // 1000]
                found.append((i / RATE, max(abs(a) for a, _ in window),
                              max(abs(b) for _, b in window)))
            quiet = 0
        else:
            quiet += 1
        i += 1
    return found
