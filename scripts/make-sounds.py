#!/usr/bin/env python3
"""Makes the game's sound effects and announcer calls into content/sounds/*.ogg.

Every effect is synthesised here from noise, oscillators, filters and envelopes with fixed seeds,
so running the script again gives the same sounds. The round calls are spoken by espeak-ng and
shaped by sox. The results are committed; only someone changing a sound needs the tools:
  apt-get install vorbis-tools espeak-ng sox
Run from anywhere: python3 scripts/make-sounds.py
"""
import math
import os
import random
import subprocess
import sys
import tempfile
import wave

RATE = 44100
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")
QUALITY = "1"  # oggenc's quality scale; about 45-60 kbit/s for these mono sounds


def frames(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(frames(seconds))]


def sweep(seconds, start_hz, end_hz, shape="sine", curve=1.0):
    """An oscillator gliding from start_hz to end_hz (exponentially when curve == 1)."""
    out, phase, n = [], 0.0, frames(seconds)
    for i in range(n):
        t = i / max(1, n - 1)
        hz = start_hz * (end_hz / start_hz) ** (t ** curve)
        phase += 2 * math.pi * hz / RATE
        if shape == "sine":
            out.append(math.sin(phase))
        elif shape == "saw":
            out.append(2.0 * ((phase / (2 * math.pi)) % 1.0) - 1.0)
        else:  # square
            out.append(1.0 if math.sin(phase) >= 0 else -1.0)
    return out


def decay(samples, tau, attack=0.002):
    """Exponential decay with time constant tau seconds after a short linear attack."""
    a = max(1, frames(attack))
    return [s * min(1.0, i / a) * math.exp(-i / RATE / tau) for i, s in enumerate(samples)]


def swell(samples, peak_at=0.5):
    """Rises to full at peak_at (a fraction of the length) and falls back to nothing."""
    n = len(samples)
    out = []
    for i, s in enumerate(samples):
        t = i / max(1, n - 1)
        g = t / peak_at if t < peak_at else (1 - t) / (1 - peak_at)
        out.append(s * math.sin(0.5 * math.pi * max(0.0, g)))
    return out


def lowpass(samples, k):
    out, y = [], 0.0
    for s in samples:
        y += k * (s - y)
        out.append(y)
    return out


def highpass(samples, k):
    low = lowpass(samples, k)
    return [s - l for s, l in zip(samples, low)]


def band(samples, low_k, high_k):
    return highpass(lowpass(samples, high_k), low_k)


def drive(samples, amount):
    return [math.tanh(amount * s) for s in samples]


def mix(*parts):
    """Sums (offset_seconds, gain, samples) parts."""
    n = max(frames(off) + len(s) for off, _, s in parts)
    out = [0.0] * n
    for off, gain, s in parts:
        o = frames(off)
        for i, v in enumerate(s):
            out[o + i] += gain * v
    return out


def finish(samples, peak):
    """Normalises to peak and fades the last 10 ms, so no sound ends in a click."""
    top = max(abs(s) for s in samples) or 1.0
    out = [s * peak / top for s in samples]
    fade = min(frames(0.01), len(out))
    for i in range(fade):
        out[len(out) - 1 - i] *= i / fade
    return out


def write_ogg(name, samples):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, name + ".wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(
                int(max(-1.0, min(1.0, s)) * 32767).to_bytes(2, "little", signed=True)
                for s in samples))
        encode(wav, name)


def encode(wav, name):
    subprocess.run(["oggenc", "-Q", "-q", QUALITY, "-o", os.path.join(OUT, name + ".ogg"), wav],
                   check=True)


def thump(seconds, start_hz, end_hz, tau):
    return decay(sweep(seconds, start_hz, end_hz), tau)


def effects():
    s = {}
    s["hit_light"] = finish(mix(
        (0, 1.0, decay(lowpass(noise(0.08, 1), 0.35), 0.012)),
        (0, 0.8, thump(0.1, 220, 110, 0.03))), 0.7)
    s["hit_heavy"] = finish(drive(mix(
        (0, 1.0, decay(lowpass(noise(0.2, 2), 0.18), 0.035)),
        (0, 1.2, thump(0.25, 160, 55, 0.07))), 1.6), 0.85)
    s["hit_super"] = finish(drive(mix(
        (0, 0.8, decay(highpass(noise(0.05, 3), 0.3), 0.008)),
        (0, 1.0, decay(lowpass(noise(0.3, 4), 0.15), 0.05)),
        (0, 1.3, thump(0.4, 140, 40, 0.1)),
        (0.02, 0.35, decay(sweep(0.6, 1100, 300), 0.2))), 1.8), 0.9)
    s["block"] = finish(mix(
        (0, 0.7, decay(sweep(0.12, 720, 680), 0.03)),
        (0, 0.45, decay(sweep(0.12, 1650, 1600), 0.02)),
        (0, 0.6, decay(band(noise(0.05, 5), 0.2, 0.6), 0.008))), 0.6)
    s["whiff"] = finish(swell(band(noise(0.22, 6), 0.03, 0.25), 0.35), 0.4)
    s["throw"] = finish(mix(
        (0, 0.5, swell(band(noise(0.14, 7), 0.05, 0.4), 0.3)),
        (0.12, 1.0, thump(0.35, 90, 40, 0.12)),
        (0.12, 0.7, decay(lowpass(noise(0.3, 8), 0.08), 0.06))), 0.8)
    s["throw_escape"] = finish(mix(
        (0, 0.9, decay(band(noise(0.05, 9), 0.1, 0.5), 0.01)),
        (0.07, 0.9, decay(band(noise(0.05, 10), 0.1, 0.5), 0.01)),
        (0.1, 0.6, swell(band(noise(0.25, 11), 0.05, 0.3), 0.6))), 0.6)
    s["knockdown"] = finish(mix(
        (0, 1.0, thump(0.4, 75, 38, 0.12)),
        (0, 0.8, decay(lowpass(noise(0.5, 12), 0.05), 0.15)),
        (0.18, 0.4, thump(0.25, 70, 40, 0.06))), 0.85)
    s["ko"] = finish(drive(mix(
        (0, 1.0, decay(lowpass(noise(0.3, 13), 0.2), 0.05)),
        (0, 1.4, thump(1.4, 90, 32, 0.45)),
        (0, 0.5, decay(lowpass(noise(1.4, 14), 0.03), 0.4))), 1.5), 0.9)
    s["super_start"] = finish(mix(
        (0, 0.5, swell(lowpass(sweep(0.5, 180, 900, "saw", 0.7), 0.2), 0.9)),
        (0, 0.3, swell(highpass(noise(0.5, 15), 0.4), 0.9)),
        (0.45, 0.6, decay(sweep(0.4, 1800, 1750), 0.12))), 0.6)
    s["crowd_ko"] = finish(crowd(2.6, 16), 0.5)
    s["step_dojo"] = finish(mix(
        (0, 1.0, thump(0.12, 170, 120, 0.025)),
        (0, 0.5, decay(lowpass(noise(0.08, 17), 0.3), 0.012))), 0.35)
    s["step_harbour"] = finish(mix(
        (0, 0.8, thump(0.15, 120, 90, 0.035)),
        (0, 0.7, decay(band(noise(0.12, 18), 0.08, 0.6), 0.03))), 0.35)
    s["step_rooftop"] = finish(gravel(0.14, 19), 0.35)
    s["menu_move"] = finish(decay(sweep(0.05, 1250, 1200), 0.012), 0.35)
    s["menu_confirm"] = finish(notes([(660, 0.07), (990, 0.16)], 0.06), 0.45)
    s["menu_back"] = finish(notes([(660, 0.07), (440, 0.16)], 0.06), 0.4)
    s["menu_buy"] = finish(mix(
        (0, 1.0, notes([(1047, 0.07), (1319, 0.07), (1568, 0.3)], 0.1)),
        (0.14, 0.15, decay(highpass(noise(0.3, 20), 0.5), 0.1))), 0.45)
    s["menu_coins"] = finish(mix(
        (0, 0.7, decay(sweep(0.12, 2093, 2093), 0.05)),
        (0, 0.4, decay(sweep(0.12, 3136, 3136), 0.03))), 0.35)
    s["menu_refused"] = finish(mix(
        (0, 1.0, decay(lowpass(sweep(0.12, 150, 140, "square"), 0.2), 0.1)),
        (0.15, 1.0, decay(lowpass(sweep(0.15, 140, 130, "square"), 0.2), 0.1))), 0.4)
    return s


def notes(pitches, tau):
    """Short notes one after another, each a sine with a little second harmonic."""
    out = []
    for hz, seconds in pitches:
        tone = [a + 0.3 * b for a, b in zip(sweep(seconds, hz, hz), sweep(seconds, 2 * hz, 2 * hz))]
        out += decay(tone, tau, 0.004)
    return out


def crowd(seconds, seed):
    """Many voices of band-limited noise, each swelling at its own slow rate, under a cheer
    that rises fast and dies away."""
    rng = random.Random(seed)
    n = frames(seconds)
    out = [0.0] * n
    for voice in range(20):
        centre = rng.uniform(0.04, 0.16)
        v = band(noise(seconds, seed * 100 + voice), centre * 0.5, centre * 2)
        rate, phase = rng.uniform(2.5, 7.0), rng.uniform(0, 2 * math.pi)
        for i in range(n):
            out[i] += v[i] * (0.6 + 0.4 * math.sin(phase + 2 * math.pi * rate * i / RATE))
    return swell(out, 0.15)


def gravel(seconds, seed):
    """Crunch: a cluster of tiny bright bursts."""
    rng = random.Random(seed)
    parts = [(rng.uniform(0, seconds * 0.6), rng.uniform(0.3, 1.0),
              decay(highpass(noise(0.03, seed * 10 + i), 0.3), 0.006)) for i in range(14)]
    return mix(*parts)


CALLS = {
    "call_round1": "Round one",
    "call_round2": "Round two",
    "call_final_round": "Final round",
    "call_fight": "Fight!",
    "call_ko": "Kay Oh!",
    "call_time": "Time!",
    "call_perfect": "Perfect!",
}


def calls():
    with tempfile.TemporaryDirectory() as tmp:
        for name, text in CALLS.items():
            raw, shaped = os.path.join(tmp, "raw.wav"), os.path.join(tmp, name + ".wav")
            subprocess.run(["espeak-ng", "-v", "en-us+m3", "-s", "130", "-p", "25", "-a", "120",
                            "-w", raw, text], check=True)
            # A deeper, larger voice in a hall, trimmed to the words, at the clip rate.
            subprocess.run(["sox", raw, "-c", "1", shaped, "gain", "-10", "rate", str(RATE), "pitch", "-350",
                            "bass", "+5", "overdrive", "6", "reverb", "30", "silence", "1", "0.01",
                            "1%", "reverse", "silence", "1", "0.01", "1%", "fade", "0.02", "reverse",
                            "norm", "-1.5"], check=True)
            encode(shaped, name)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, samples in effects().items():
        write_ogg(name, samples)
    calls()
    print("wrote", len(os.listdir(OUT)), "files to", os.path.normpath(OUT))


if __name__ == "__main__":
    sys.exit(main())
