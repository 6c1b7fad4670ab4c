#!/usr/bin/env python3
"""Measures a run recorded through SDL's disk audio driver, sound by sound.

Record with the game's debug log on, in real time, for example:
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=run.raw \\
    ringbound --window --scenario FILE --log-level debug --data-dir DIR
(the scenario starts with `realtime on`). Then:
  python3 scripts/measure-audio.py run.raw LOGFILE
Each "plays NAME", "menu sound NAME" or "battle sound NAME" line of the log gives the mixer's
output frame where that sound starts; the file is 32-bit float stereo at 44.1 kHz, every frame
the mixer made.
For each class of sound it prints how often it played and the peak and RMS (dBFS) of the output
over each sound's length from its start (sounds that overlap add up; the RMS column is the
loudest instance's), and for the whole file the peak and the samples at full scale (clipped).
"""
import array
import math
import os
import re
import sys

RATE = 44100
SOUNDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")


def length_of(name):
    """A sound's length in seconds: the granule position of its Ogg file's last page."""
    path = os.path.join(SOUNDS, name + ".ogg")
    data = open(path, "rb").read()
    at = data.rfind(b"OggS")
    granule = int.from_bytes(data[at + 6:at + 14], "little")
    return granule / RATE


def klass(name):
    """Each sound is its own class but the footsteps, whose stage changes their name."""
    return "steps" if name.startswith("step_") else name


def db(x):
    return 20 * math.log10(x) if x > 0 else float("-inf")


def main(raw_path, log_path):
    samples = array.array("f")
    with open(raw_path, "rb") as f:
        samples.frombytes(f.read())
    played = re.compile(r"(?:plays|menu sound|battle sound) ([a-z0-9_]+).* at frame (\d+)")
    events = []
    for line in open(log_path, encoding="utf-8", errors="replace"):
        m = played.search(line)
        if m:
            events.append((int(m.group(2)), m.group(1)))
    frames = len(samples) // 2
    print(f"{raw_path}: {frames / RATE:.1f} s, {len(events)} sounds")
    table = {}
    for first, name in events:
        last = min(frames, first + int(length_of(name) * RATE))
        if first >= frames or last <= first:
            continue
        window = samples[2 * first:2 * last]
        peak = max(abs(v) for v in window)
        rms = math.sqrt(sum(v * v for v in window) / len(window))
        entry = table.setdefault(klass(name), [0, 0.0, float("inf"), 0.0])
        entry[0] += 1
        entry[1] = max(entry[1], peak)
        entry[2] = min(entry[2], peak)
        entry[3] = max(entry[3], rms)
    print(f"{'class':<16}{'count':>6}{'peak dBFS':>11}{'lowest peak':>13}{'RMS dBFS':>10}")
    for name in sorted(table):
        count, peak, low, rms = table[name]
        print(f"{name:<16}{count:>6}{db(peak):>11.1f}{db(low):>13.1f}{db(rms):>10.1f}")
    whole = max(abs(v) for v in samples) if samples else 0
    clipped = sum(1 for v in samples if abs(v) >= 0.9999)
    print(f"whole file: peak {db(whole):.1f} dBFS, {clipped} samples at full scale")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
