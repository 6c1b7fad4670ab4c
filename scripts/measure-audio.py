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
Each "music NAME starts at frame N" line starts a track, which plays until the next one: its row
is measured where no sound plays over it. Last, for the announcer's calls, the output's RMS
during each call and over the second before it; recorded with the effects at 0 (`call
AppController AppController.SetSfxVol -80` after loading), that is the music under the calls
and between them.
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
    music = re.compile(r"music (music_[a-z0-9_]+) starts at frame (\d+)")
    events, tracks = [], []
    for line in open(log_path, encoding="utf-8", errors="replace"):
        m = played.search(line)
        if m:
            events.append((int(m.group(2)), m.group(1)))
        m = music.search(line)
        if m:
            tracks.append((int(m.group(2)), m.group(1)))
    frames = len(samples) // 2
    print(f"{raw_path}: {frames / RATE:.1f} s, {len(events)} sounds, {len(tracks)} music starts")
    table = {}
    busy = bytearray(frames)  # 1 where some sound plays
    for first, name in events:
        last = min(frames, first + int(length_of(name) * RATE))
        if first >= frames or last <= first:
            continue
        busy[first:last] = b"\x01" * (last - first)
        window = samples[2 * first:2 * last]
        peak = max(abs(v) for v in window)
        rms = math.sqrt(sum(v * v for v in window) / len(window))
        entry = table.setdefault(klass(name), [0, 0.0, float("inf"), 0.0])
        entry[0] += 1
        entry[1] = max(entry[1], peak)
        entry[2] = min(entry[2], peak)
        entry[3] = max(entry[3], rms)
    ends = [first for first, _ in tracks[1:]] + [frames]
    for (first, name), last in zip(tracks, ends):
        quiet = [v for i in range(first, min(last, frames)) if not busy[i]
                 for v in samples[2 * i:2 * i + 2]]
        if not quiet:
            continue
        peak = max(abs(v) for v in quiet)
        rms = math.sqrt(sum(v * v for v in quiet) / len(quiet))
        entry = table.setdefault(name, [0, 0.0, float("inf"), 0.0])
        entry[0] += 1
        entry[1] = max(entry[1], peak)
        entry[2] = min(entry[2], peak)
        entry[3] = max(entry[3], rms)
    print(f"{'class':<16}{'count':>6}{'peak dBFS':>11}{'lowest peak':>13}{'RMS dBFS':>10}")
    for name in sorted(table):
        count, peak, low, rms = table[name]
        print(f"{name:<16}{count:>6}{db(peak):>11.1f}{db(low):>13.1f}{db(rms):>10.1f}")
    print("calls: RMS dBFS during the call / over the second before it")
    for first, name in events:
        last = min(frames, first + int(length_of(name) * RATE))
        if not name.startswith("call_") or first < RATE or last <= first:
            continue
        during = samples[2 * first:2 * last]
        before = samples[2 * (first - RATE):2 * first]
        print(f"  {name:<18}{db(math.sqrt(sum(v * v for v in during) / len(during))):>7.1f}"
              f"{db(math.sqrt(sum(v * v for v in before) / len(before))):>8.1f}")
    whole = max(abs(v) for v in samples) if samples else 0
    clipped = sum(1 for v in samples if abs(v) >= 0.9999)
    print(f"whole file: peak {db(whole):.1f} dBFS, {clipped} samples at full scale")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
