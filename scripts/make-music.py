#!/usr/bin/env python3
"""Makes the game's music into content/music/music_*.ogg from the pieces in scripts/music/.

Each piece is note data written for this game (a .song file, format below). The script writes
it as a Standard MIDI file, plays that through FluidSynth with the General MIDI sound font
TimGM6mb, and encodes the result with oggenc. The results are committed; only someone changing
a piece needs the tools:
  apt-get install fluidsynth timgm6mb-soundfont sox vorbis-tools
Run from anywhere: python3 scripts/make-music.py [NAME ...]

Seamless loops: the piece is played three times and the second time through is kept, so the
notes and the reverb still ringing from the end of the piece sound at its start, exactly as
they do when the game loops it. FluidSynth places notes to within a few frames, differently
each time through, so the loop's first 50 ms are faded in from the third time's (see render).

The .song format, one statement a line (a # on its own starts a comment):
  tempo BPM                      quarter notes a minute; every bar has four
  inst NAME prog=P ch=C vol=V pan=P rev=R kind=notes|chord|arp [step=BEATS] [oct=N]
                                 a General MIDI instrument (program from 0) on channel C;
                                 `chord` holds chord symbols, `arp` walks up and down them
  drum NAME KEY ch=9 vol=V        a key of the drum kit (36 kick, 38 snare, 42 hat ...)
  section NAME                   the part lines below belong to this section
  NAME bar | bar | ...           a part's bars (a line may be repeated: its bars follow on);
                                 a part with fewer bars than its section repeats
  form A B A ...                 the order of the sections in one loop
Bars of `notes` parts hold NOTE:BEATS tokens (C4 is middle C; `r` a rest; E4+G4 two notes at
once; a trailing ! accents); `chord` and `arp` parts hold SYMBOL:BEATS (Am, F, G7, Cmaj7,
Dsus4, E5, Bdim); drum bars are 16 sixteenths of x (hit), X (accent) or . (nothing). A token
without :BEATS keeps the previous length. An empty bar is silent.
"""
import array
import os
import re
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 44100
TPQ = 480
HERE = os.path.dirname(os.path.abspath(__file__))
SONGS = os.path.join(HERE, "music")
OUT = os.path.join(HERE, "..", "content", "music")
FONT = "/usr/share/sounds/sf2/TimGM6mb.sf2"
QUALITY = "-1"  # oggenc's lowest quality step: about 45 kbit/s stereo, plenty for this font
TARGET_RMS = -18.0  # dBFS each track is brought to, so the tracks sound equally loud
MAX_PEAK = -3.0
SEAM = RATE // 20  # frames over which the loop's wrap is smoothed (50 ms)

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
CHORDS = {"": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "m7": [0, 3, 7, 10],
          "maj7": [0, 4, 7, 11], "sus4": [0, 5, 7], "sus2": [0, 2, 7], "5": [0, 7, 12],
          "dim": [0, 3, 6], "add9": [0, 4, 7, 14], "madd9": [0, 3, 7, 14]}


def fail(song, line, text):
    sys.exit(f"{song}:{line}: {text}")


def pitch(text):
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", text)
    if not m:
        return None
    n = NOTE_NAMES[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    return 12 * (int(m.group(3)) + 1) + n


def chord(text):
    m = re.fullmatch(r"([A-G][#b]?)(.*)", text)
    if not m or m.group(2) not in CHORDS:
        return None
    root = pitch(m.group(1) + "3")
    notes = [root + i for i in CHORDS[m.group(2)]]
    while min(notes) < 52:  # voiced between E3 and about E5
        notes = [n + 12 for n in notes]
    return notes


def beats(text):
    if "/" in text:
        a, b = text.split("/")
        return float(a) / float(b)
    return float(text)


class Song:
    def __init__(self, path):
        self.name = os.path.splitext(os.path.basename(path))[0]
        self.tempo = 120
        self.insts = {}   # name -> dict
        self.sections = {}  # name -> {part: [bars]}
        self.form = []
        section = None
        for number, raw in enumerate(open(path), 1):
            line = re.split(r"(?:^|\s)#(?:\s|$)", raw, maxsplit=1)[0].strip()
            if not line:
                continue
            word, _, rest = line.partition(" ")
            if word == "tempo":
                self.tempo = int(rest)
            elif word in ("inst", "drum"):
                fields = rest.split()
                inst = {"kind": "drum" if word == "drum" else "notes", "vol": 100, "pan": 64,
                        "rev": 40, "step": 0.5, "oct": 0, "ch": 9 if word == "drum" else 0}
                if word == "drum":
                    inst["key"] = int(fields[1])
                for f in fields[1 if word == "inst" else 2:]:
                    k, _, v = f.partition("=")
                    inst[k] = v if k == "kind" else beats(v) if k == "step" else int(v)
                self.insts[fields[0]] = inst
            elif word == "section":
                section = self.sections.setdefault(rest.strip(), {})
            elif word == "form":
                self.form = rest.split()
            elif word in self.insts:
                if section is None:
                    fail(self.name, number, "a part line before any section")
                bars = [b.split() for b in rest.split("|")]
                section.setdefault(word, []).extend(bars)
            else:
                fail(self.name, number, f"unknown statement '{word}'")
        for s in self.form:
            if s not in self.sections:
                sys.exit(f"{self.name}: form names unknown section {s}")

    def bars(self):
        return sum(max(len(b) for b in self.sections[s].values()) for s in self.form)

    def events(self):
        """(tick, channel, kind, a, b) for every note on/off of one time through."""
        out = []
        at = 0
        for s in self.form:
            parts = self.sections[s]
            length = max(len(b) for b in parts.values())
            for name, bars in parts.items():
                inst = self.insts[name]
                for i in range(length):
                    self.bar(inst, bars[i % len(bars)], at + i * 4 * TPQ, out)
            at += length * 4 * TPQ
        return out

    def bar(self, inst, tokens, start, out):
        ch = inst["ch"]
        if not tokens:  # an empty bar is a silent one
            return
        if inst["kind"] == "drum":
            steps = "".join(tokens)
            if len(steps) != 16:
                sys.exit(f"{self.name}: a drum bar needs 16 steps: {steps}")
            for i, c in enumerate(steps):
                if c in "xX":
                    t = start + i * TPQ // 4
                    vel = min(127, inst["vol"] + (20 if c == "X" else 0))
                    out.append((t, ch, "on", inst["key"], vel))
                    out.append((t + TPQ // 8, ch, "off", inst["key"], 0))
            return
        t = start
        length = 1.0
        for tok in tokens:
            accent = tok.endswith("!")
            tok = tok.rstrip("!")
            what, _, dur = tok.partition(":")
            if dur:
                length = beats(dur)
            ticks = int(round(length * TPQ))
            vel = min(127, 90 + (25 if accent else 0))
            if what != "r":
                if inst["kind"] == "notes":
                    notes = [pitch(p) for p in what.split("+")]
                    if None in notes:
                        sys.exit(f"{self.name}: not a note: {what}")
                    notes = [n + 12 * inst["oct"] for n in notes]
                    for n in notes:
                        out.append((t, ch, "on", n, vel))
                        out.append((t + ticks - 10, ch, "off", n, 0))
                else:
                    notes = chord(what)
                    if notes is None:
                        sys.exit(f"{self.name}: not a chord: {what}")
                    notes = [n + 12 * inst["oct"] for n in notes]
                    if inst["kind"] == "chord":
                        for n in notes:
                            out.append((t, ch, "on", n, vel - 15))
                            out.append((t + ticks - 10, ch, "off", n, 0))
                    else:
                        walk = notes + [notes[0] + 12] + notes[-1:0:-1]
                        step = int(round(inst["step"] * TPQ))
                        for k, u in enumerate(range(t, t + ticks, step)):
                            n = walk[k % len(walk)]
                            out.append((u, ch, "on", n, vel - (0 if k % 4 == 0 else 12)))
                            out.append((u + step - 10, ch, "off", n, 0))
            t += ticks
        if t - start != 4 * TPQ:
            sys.exit(f"{self.name}: a bar of {(t - start) / TPQ} beats: {' '.join(tokens)}")


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.insert(0, 0x80 | (n & 0x7F))
        n >>= 7
    return bytes(out)


def midi(song, times):
    """A format-0 MIDI file of the song played `times` times, then two silent bars."""
    loop = song.bars() * 4 * TPQ
    events = []
    for name, inst in song.insts.items():
        ch = inst["ch"]
        if inst["kind"] != "drum":
            events.append((0, 0, bytes([0xC0 | ch, inst["prog"]])))
        events.append((0, 0, bytes([0xB0 | ch, 7, inst["vol"] if inst["kind"] != "drum" else 110])))
        events.append((0, 0, bytes([0xB0 | ch, 10, inst["pan"]])))
        events.append((0, 0, bytes([0xB0 | ch, 91, inst["rev"]])))
        events.append((0, 0, bytes([0xB0 | ch, 93, 0])))
    one = song.events()
    for k in range(times):
        for t, ch, kind, a, b in one:
            if kind == "on":
                events.append((t + k * loop, 2, bytes([0x90 | ch, a, b])))
            else:
                events.append((t + k * loop, 1, bytes([0x80 | ch, a, 0])))
    events.sort(key=lambda e: (e[0], e[1]))
    tempo = 60_000_000 // song.tempo
    data = b"\x00\xff\x51\x03" + tempo.to_bytes(3, "big")
    now = 0
    for t, _, msg in events:
        data += varlen(t - now) + msg
        now = t
    data += varlen(times * loop + 8 * TPQ - now) + b"\xff\x2f\x00"
    return (b"MThd" + struct.pack(">IHHH", 6, 0, 1, TPQ) + b"MTrk" + struct.pack(">I", len(data))
            + data)


def stat(wav, key):
    text = subprocess.run(["sox", wav, "-n", "stats"], capture_output=True, text=True).stderr
    for line in text.splitlines():
        if line.startswith(key):
            return float(line.split()[-1])
    sys.exit(f"sox stats gave no '{key}' for {wav}")


def render(song, tmp):
    loop = round(song.bars() * 4 * 60 * RATE / song.tempo)
    mid = os.path.join(tmp, song.name + ".mid")
    open(mid, "wb").write(midi(song, 3))
    full = os.path.join(tmp, song.name + "-full.wav")
    subprocess.run(["fluidsynth", "-ni", "-q", "-r", str(RATE), "-g", "0.5", "-F", full, FONT,
                    mid], check=True, stdout=subprocess.DEVNULL)
    with wave.open(full, "rb") as w:
        if w.getnchannels() != 2 or w.getsampwidth() != 2 or w.getframerate() != RATE:
            sys.exit(f"{song.name}: FluidSynth wrote an unexpected format")
        pcm = array.array("h", w.readframes(w.getnframes()))
    second = pcm[2 * loop:4 * loop]
    # The head of the third time through follows the end of the second without a seam; it is
    # faded into the second's own head, so the loop carries on as smoothly at its wrap.
    third = pcm[4 * loop:4 * loop + 2 * SEAM]
    for i in range(2 * SEAM):
        t = (i // 2) / SEAM
        second[i] = int(round(third[i] * (1 - t) + second[i] * t))
    loop_wav = os.path.join(tmp, song.name + "-loop.wav")
    with wave.open(loop_wav, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(second.tobytes())
    gain = TARGET_RMS - stat(loop_wav, "RMS lev dB")
    gain = min(gain, MAX_PEAK - stat(loop_wav, "Pk lev dB"))
    level = os.path.join(tmp, song.name + "-level.wav")
    subprocess.run(["sox", loop_wav, level, "gain", f"{gain:.2f}"], check=True)
    ogg = os.path.join(OUT, "music_" + song.name + ".ogg")
    subprocess.run(["oggenc", "-Q", "-q", QUALITY, "-o", ogg, level], check=True)
    print(f"{os.path.basename(ogg)}: {song.bars()} bars at {song.tempo} bpm, "
          f"{loop / RATE:.1f} s, {os.path.getsize(ogg) // 1024} KB")


def main():
    names = sys.argv[1:] or sorted(os.path.splitext(f)[0] for f in os.listdir(SONGS)
                                   if f.endswith(".song"))
    with tempfile.TemporaryDirectory() as tmp:
        for name in names:
            render(Song(os.path.join(SONGS, name + ".song")), tmp)


if __name__ == "__main__":
    main()
