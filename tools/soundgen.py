#!/usr/bin/env python3
"""Writes the game's sounds to content/sounds/ as 16-bit mono WAV files at 22050 Hz.

Every sound is synthesised here from oscillators, filtered noise and envelopes, with a fixed
seed, so a run always writes the same bytes. The water theme is mixed into a circular buffer
(a note or a noise tail that runs past the end comes back in at the start), which makes its
loop seamless. Run it from anywhere: python3 tools/soundgen.py; --check compares the files
with what it would write instead of writing them. The output is committed; the game never
runs this script.
"""
import argparse
import io
import math
import os
import random
import sys
import wave
from array import array

RATE = 22050
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sounds")
TAU = 2.0 * math.pi


def note(name):
    """Frequency of a note name like "C5" or "F#4" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semitone = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semitone += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semitone -= 1
        rest = rest[1:]
    return 440.0 * 2.0 ** ((semitone + 12 * (int(rest) - 4)) / 12.0)


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(buffer, sound, start_seconds, gain=1.0, circular=False):
    """Adds `sound` into `buffer` from `start_seconds`; circular wraps past the end to the start."""
    start = int(round(start_seconds * RATE))
    n = len(buffer)
    for i, v in enumerate(sound):
        j = start + i
        if circular:
            buffer[j % n] += v * gain
        elif j < n:
            buffer[j] += v * gain


def envelope(count, attack, release, curve=1.0):
    """Linear attack over `attack` seconds, then a fall to 0 at the end shaped by `curve`."""
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    out = []
    for i in range(count):
        if i < a:
            g = i / a
        else:
            g = 1.0
        left = count - i
        if left < r:
            g *= (left / r) ** curve
        out.append(g)
    return out


def decay(count, seconds_to_tenth):
    """Exponential decay that falls to a tenth in `seconds_to_tenth`."""
    k = math.log(10.0) / (seconds_to_tenth * RATE)
    return [math.exp(-k * i) for i in range(count)]


def tone(freq, seconds, partials=((1, 1.0),), vibrato=0.0, vibrato_rate=5.0, glide_to=None, phase=0.0):
    """A sum of harmonic partials (multiple, weight); optional vibrato (fraction) and glide."""
    count = int(round(seconds * RATE))
    out = []
    ph = phase
    for i in range(count):
        t = i / RATE
        f = freq if glide_to is None else freq * (glide_to / freq) ** (i / max(1, count - 1))
        f *= 1.0 + vibrato * math.sin(TAU * vibrato_rate * t)
        ph += TAU * f / RATE
        out.append(sum(w * math.sin(m * ph) for m, w in partials))
    return out


def noise(rng, count):
    return [rng.uniform(-1.0, 1.0) for _ in range(count)]


def bandpass(samples, centres, q, wrap=False):
    """A two-pole resonant band-pass (RBJ biquad) whose centre may change per sample.

    With `wrap` the filter runs over the buffer twice and keeps the second pass, so that its
    state at the start is the one it has at the end: the output loops without a seam."""
    out = [0.0] * len(samples)
    x1 = x2 = y1 = y2 = 0.0
    passes = 2 if wrap else 1
    for p in range(passes):
        for i, x in enumerate(samples):
            fc = centres[i] if isinstance(centres, list) else centres
            w = TAU * min(fc, RATE * 0.45) / RATE
            alpha = math.sin(w) / (2.0 * q)
            a0 = 1.0 + alpha
            b0, b2 = alpha / a0, -alpha / a0
            a1, a2 = -2.0 * math.cos(w) / a0, (1.0 - alpha) / a0
            y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1 = x1, x
            y2, y1 = y1, y
            if p == passes - 1:
                out[i] = y
    return out


def lowpass(samples, cutoffs, wrap=False):
    """A one-pole low-pass whose cutoff may change per sample; `wrap` as in bandpass."""
    out = [0.0] * len(samples)
    y = 0.0
    passes = 2 if wrap else 1
    for p in range(passes):
        for i, x in enumerate(samples):
            fc = cutoffs[i] if isinstance(cutoffs, list) else cutoffs
            a = 1.0 - math.exp(-TAU * fc / RATE)
            y += a * (x - y)
            if p == passes - 1:
                out[i] = y
    return out


def times(a, b):
    return [x * y for x, y in zip(a, b)]


def normalise(samples, peak):
    top = max(abs(v) for v in samples) or 1.0
    return [v * peak / top for v in samples]


# The sounds


def throw_whoosh(rng):
    """A breath of air that sweeps up and away: band-passed noise with a rising centre."""
    seconds = 0.34
    count = int(seconds * RATE)
    centres = [500.0 + 2600.0 * math.sin(math.pi * min(1.0, i / count * 1.1)) ** 1.5 for i in range(count)]
    air = bandpass(noise(rng, count), centres, 1.6)
    shape = [math.sin(math.pi * i / count) ** 2 for i in range(count)]
    return normalise(times(air, shape), 0.8)


def point_chime(rng):
    """A bright two-note bell: E6 then B6, each with a slightly inharmonic overtone."""
    out = silence(0.62)
    for start, name, gain in ((0.0, "E6", 0.8), (0.07, "B6", 1.0)):
        f = note(name)
        length = 0.62 - start
        body = tone(f, length, partials=((1, 1.0), (2.76, 0.25), (5.4, 0.08)))
        count = len(body)
        shaped = times(body, times(decay(count, 0.32), envelope(count, 0.003, 0.05)))
        mix_into(out, shaped, start, gain)
    return normalise(out, 0.7)


def block_thud(rng):
    """A wooden knock: a low tone that drops in pitch, with a short click of filtered noise."""
    seconds = 0.24
    count = int(seconds * RATE)
    body = tone(140.0, seconds, partials=((1, 1.0), (2.3, 0.3)), glide_to=70.0)
    body = times(body, times(decay(count, 0.09), envelope(count, 0.002, 0.03)))
    click = lowpass(noise(rng, count), 1800.0)
    click = times(click, decay(count, 0.015))
    out = [b + 0.9 * c for b, c in zip(body, click)]
    return normalise(out, 0.85)


def tnt_blast(rng):
    """An explosion: a noise burst whose brightness falls away, a deep boom and some crackle."""
    seconds = 1.3
    count = int(seconds * RATE)
    cutoffs = [200.0 + 5000.0 * math.exp(-6.0 * i / count) for i in range(count)]
    burst = lowpass(noise(rng, count), cutoffs)
    burst = times(burst, times(decay(count, 0.7), envelope(count, 0.004, 0.2)))
    boom = tone(75.0, seconds, glide_to=32.0)
    boom = times(boom, times(decay(count, 0.55), envelope(count, 0.006, 0.2)))
    crackle = [0.0] * count
    for _ in range(40):
        at = int(rng.uniform(0.02, 0.7) * RATE)
        size = rng.uniform(0.2, 0.6) * math.exp(-3.0 * at / count)
        for k in range(min(60, count - at)):
            crackle[at + k] += size * math.exp(-k / 12.0) * (1 if k % 2 == 0 else -1)
    out = [2.2 * b + 1.0 * m + c for b, m, c in zip(burst, boom, crackle)]
    return normalise(out, 0.92)


def pluck(freq, seconds, brightness=0.35):
    """A mallet-like note: a few harmonics that fade, the higher ones sooner."""
    count = int(round(seconds * RATE))
    partials = ((1, 1.0), (2, brightness), (3, brightness * 0.4), (4, brightness * 0.15))
    out = [0.0] * count
    for m, w in partials:
        part = tone(freq * m, seconds)
        fade = decay(count, seconds * 0.7 / m ** 0.5)
        for i in range(count):
            out[i] += w * part[i] * fade[i]
    return times(out, envelope(count, 0.004, 0.04))


def victory_jingle(rng):
    """A rising major arpeggio, C5 E5 G5, that lands on a held C major chord."""
    out = silence(1.9)
    for i, name in enumerate(["C5", "E5", "G5"]):
        mix_into(out, pluck(note(name), 0.35), 0.12 * i, 0.8)
    for name in ("C5", "E5", "G5", "C6"):
        held = tone(note(name), 1.5, partials=((1, 1.0), (2, 0.3), (3, 0.12)), vibrato=0.003)
        count = len(held)
        mix_into(out, times(held, times(envelope(count, 0.01, 0.6, 1.5), decay(count, 1.6))), 0.36, 0.45)
    return normalise(out, 0.8)


def defeat_tune(rng):
    """A slow falling line, G4 F#4 F4, that sinks further on its last, long note."""
    out = silence(2.0)
    line = [("G4", 0.0, 0.42), ("F#4", 0.4, 0.42), ("F4", 0.8, 1.2)]
    for i, (name, start, length) in enumerate(line):
        f = note(name)
        last = i == len(line) - 1
        body = tone(f, length, partials=((1, 1.0), (3, 0.11), (5, 0.04)), vibrato=0.008 if last else 0.0,
                    glide_to=f * 0.94 if last else None)
        count = len(body)
        mix_into(out, times(body, envelope(count, 0.02, 0.5 if last else 0.12, 1.5)), start, 0.9)
    return normalise(out, 0.42)


def scream(rng):
    """A cry: a voice-like buzz that leaps up, wavers and falls, through two vowel formants."""
    seconds = 1.0
    count = int(seconds * RATE)
    out = [0.0] * count
    ph = 0.0
    for i in range(count):
        t = i / count
        pitch = 420.0 + 560.0 * math.sin(math.pi * min(1.0, t * 1.6)) ** 0.6 - 200.0 * max(0.0, t - 0.6)
        pitch *= 1.0 + 0.035 * math.sin(TAU * 7.5 * i / RATE)
        ph += TAU * pitch / RATE
        # A band-limited sawtooth: harmonics up to the filter's reach
        out[i] = sum(math.sin(k * ph) / k for k in range(1, 12))
    voiced = [0.0] * count
    for centre, q, gain in ((900.0, 5.0, 1.0), (1500.0, 6.0, 0.7), (2900.0, 8.0, 0.3)):
        band = bandpass(out, centre, q)
        for i in range(count):
            voiced[i] += gain * band[i]
    breath = bandpass(noise(rng, count), 2500.0, 1.5)
    shaped = [v + 0.12 * b for v, b in zip(voiced, breath)]
    return normalise(times(shaped, envelope(count, 0.03, 0.35, 1.3)), 0.85)


def water_theme(rng):
    """Eight seconds that loop: a calm pad over C Am F G, a marimba line, waves and bubbles."""
    seconds = 8.0
    count = int(seconds * RATE)
    out = [0.0] * count
    chords = [("C4", "E4", "G4", "C3"), ("A3", "C4", "E4", "A2"), ("F3", "A3", "C4", "F2"), ("G3", "B3", "D4", "G2")]
    for bar, chord in enumerate(chords):
        for name in chord:
            f = note(name)
            pad = tone(f, 2.6, partials=((1, 1.0), (2, 0.2), (3, 0.05)), vibrato=0.002, vibrato_rate=4.0,
                       phase=rng.uniform(0.0, TAU))
            n = len(pad)
            pad = times(pad, envelope(n, 0.6, 0.9, 1.2))
            mix_into(out, pad, 2.0 * bar, 0.16, circular=True)
    melody = ["E5", "G5", "C6", "G5", "E5", "C5", "E5", "A5", "F5", "A5", "C6", "A5", "D5", "G5", "B5", "D6"]
    for i, name in enumerate(melody):
        mix_into(out, pluck(note(name), 0.9, brightness=0.25), 0.5 * i, 0.22, circular=True)
    # Waves: low-passed noise that swells twice in the loop.
    waves = lowpass(noise(rng, count), 420.0, wrap=True)
    for i in range(count):
        swell = 0.6 + 0.4 * math.sin(TAU * 2.0 * i / count)
        out[i] += 1.1 * waves[i] * swell
    # Bubbles: short rising chirps at places drawn once.
    for _ in range(10):
        at = rng.uniform(0.0, seconds)
        f = rng.uniform(500.0, 900.0)
        chirp = tone(f, 0.07, glide_to=f * 1.8)
        n = len(chirp)
        mix_into(out, times(chirp, times(envelope(n, 0.004, 0.05), decay(n, 0.05))), at, 0.08, circular=True)
    return normalise(out, 0.7)


def ball_pop(rng):
    """A soft, round pop as a new ball comes within reach: a short tone that bends up, over a
    breath of noise."""
    seconds = 0.16
    count = int(seconds * RATE)
    body = tone(note("G5"), seconds, partials=((1, 1.0), (2.0, 0.2)), glide_to=note("D6"))
    body = times(body, times(decay(count, 0.05), envelope(count, 0.002, 0.04)))
    puff = times(bandpass(noise(rng, count), 2400.0, 2.0), decay(count, 0.02))
    return normalise([b + 0.5 * p for b, p in zip(body, puff)], 0.55)


def not_ready_tick(rng):
    """A dull, low double tick: the press found nothing to throw."""
    out = silence(0.16)
    for start in (0.0, 0.07):
        count = int(0.06 * RATE)
        knock = tone(220.0, 0.06, partials=((1, 1.0), (1.5, 0.3)), glide_to=180.0)
        knock = times(knock, times(decay(count, 0.02), envelope(count, 0.001, 0.02)))
        mix_into(out, knock, start)
    return normalise(lowpass(out, 1200.0), 0.45)


SOUNDS = [
    ("Throw", throw_whoosh),
    ("Point", point_chime),
    ("Block", block_thud),
    ("TNT_Sound", tnt_blast),
    ("Victory", victory_jingle),
    ("Defeat", defeat_tune),
    ("Scream", scream),
    ("WaterTheme", water_theme),
    ("BallReady", ball_pop),
    ("NotReady", not_ready_tick),
]


def wav_bytes(samples):
    pcm = array("h", (max(-32767, min(32767, int(round(v * 32767.0)))) for v in samples))
    if sys.byteorder != "little":
        pcm.byteswap()
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(pcm.tobytes())
    return buffer.getvalue()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the files instead of writing them")
    args = parser.parse_args()
    os.makedirs(ROOT, exist_ok=True)
    total = 0
    differ = []
    for index, (name, make) in enumerate(SOUNDS):
        data = wav_bytes(make(random.Random(1000 + index)))
        path = os.path.join(ROOT, f"{name}.wav")
        total += len(data)
        frames = (len(data) - 44) // 2
        print(f"{name}.wav: {frames / RATE:.2f} s, {len(data)} bytes")
        if args.check:
            with open(path, "rb") as existing:
                if existing.read() != data:
                    differ.append(name)
        else:
            with open(path, "wb") as out:
                out.write(data)
    print(f"total: {total} bytes")
    if differ:
        print("differ from what this script writes: " + ", ".join(differ), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
