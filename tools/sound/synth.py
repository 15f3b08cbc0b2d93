"""The effects that are synthesised rather than played on instruments: oscillators, filtered
noise and envelopes at 22050 Hz, each from the random generator it is given."""
import math

RATE = 22050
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


def tnt_blast(rng):
    """A blast with a low end: a deep thump that falls from 70 to 28 Hz under a burst of noise
    whose brightness dies away, then a rumble and some debris."""
    seconds = 1.8
    count = int(seconds * RATE)
    thump = tone(70.0, seconds, partials=((1, 1.0), (2, 0.18)), glide_to=28.0)
    thump = times(thump, times(decay(count, 0.75), envelope(count, 0.003, 0.3)))
    cutoffs = [150.0 + 6000.0 * math.exp(-9.0 * i / count) for i in range(count)]
    burst = lowpass(lowpass(noise(rng, count), cutoffs), cutoffs)
    burst = times(burst, times(decay(count, 0.35), envelope(count, 0.002, 0.3)))
    rumble = lowpass(lowpass(noise(rng, count), 110.0), 110.0)
    rumble = times(rumble, times(decay(count, 1.4), envelope(count, 0.05, 0.5)))
    debris = [0.0] * count
    for _ in range(26):
        at = int(rng.uniform(0.08, 1.0) * RATE)
        size = rng.uniform(0.1, 0.35) * math.exp(-2.5 * at / count)
        grit = bandpass(noise(rng, 400), rng.uniform(1500.0, 3500.0), 3.0)
        for k in range(min(len(grit), count - at)):
            debris[at + k] += size * grit[k] * math.exp(-k / 60.0)
    top = max(abs(v) for v in rumble) or 1.0
    out = [1.0 * t + 2.6 * b + 0.35 * r / top + d for t, b, r, d in zip(thump, burst, rumble, debris)]
    return soft_clip(out, 0.9)


def splash(rng):
    """A body meeting water: a wet slap of band-passed noise, a spray that hisses away and a few
    bubbles that rise in pitch."""
    seconds = 0.9
    count = int(seconds * RATE)
    centres = [900.0 + 1800.0 * math.exp(-6.0 * i / count) for i in range(count)]
    slap = bandpass(noise(rng, count), centres, 0.9)
    slap = times(slap, times(decay(count, 0.12), envelope(count, 0.004, 0.2)))
    spray = bandpass(noise(rng, count), 4200.0, 0.8)
    spray = times(spray, times(decay(count, 0.45), envelope(count, 0.03, 0.3)))
    out = [1.0 * a + 0.35 * b for a, b in zip(slap, spray)]
    for _ in range(7):
        at = rng.uniform(0.05, 0.5)
        f = rng.uniform(400.0, 1100.0)
        chirp = tone(f, 0.06, glide_to=f * 2.2)
        n = len(chirp)
        mix_into(out, times(chirp, times(envelope(n, 0.003, 0.03), decay(n, 0.05))), at, 0.25)
    return normalise(out, 0.9)


def soft_clip(samples, peak):
    """Rounds the highest peaks off smoothly (tanh), so a blast can be loud without clipping."""
    top = max(abs(v) for v in samples) or 1.0
    drive = 5.0
    return [peak * math.tanh(drive * v / top) / math.tanh(drive) for v in samples]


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
