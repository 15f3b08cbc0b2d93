"""EBU R128 integrated loudness (ITU-R BS.1770-4) of mono samples of -1..1, and the sample peak.

The K-weighting's two stages are designed for the samples' own rate from their analogue
prototypes, so the measure holds at 22050 Hz as at 48 kHz. A sound shorter than one 400 ms
block is measured as that block, padded with silence, as a player hears it between others."""
import math

BLOCK_SECONDS = 0.4
STEP_SECONDS = 0.1


def _biquad(samples, b, a):
    out = []
    x1 = x2 = y1 = y2 = 0.0
    b0, b1, b2 = b
    _, a1, a2 = a
    for x in samples:
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def k_weighted(samples, rate):
    # Stage 1: the head's high shelf (+4 dB above about 1.7 kHz).
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10.0 ** (gain / 20.0)
    vb = vh ** 0.4996667741545416
    a0 = 1.0 + k / q + k * k
    shelf_b = ((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0)
    shelf_a = (1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    # Stage 2: the RLB high pass (about 38 Hz).
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1.0 + k / q + k * k
    pass_b = (1.0, -2.0, 1.0)
    pass_a = (1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    return _biquad(_biquad(samples, shelf_b, shelf_a), pass_b, pass_a)


def block_powers(samples, rate):
    weighted = k_weighted(samples, rate)
    size = int(round(BLOCK_SECONDS * rate))
    step = int(round(STEP_SECONDS * rate))
    if len(weighted) < size:
        weighted = weighted + [0.0] * (size - len(weighted))
    squares = [0.0]
    for v in weighted:
        squares.append(squares[-1] + v * v)
    return [(squares[start + size] - squares[start]) / size for start in range(0, len(weighted) - size + 1, step)]


def _lufs(power):
    return -0.691 + 10.0 * math.log10(power) if power > 0.0 else -math.inf


def integrated(samples, rate):
    """Integrated loudness in LUFS (-inf for silence)."""
    powers = [p for p in block_powers(samples, rate) if _lufs(p) > -70.0]
    if not powers:
        return -math.inf
    relative_gate = _lufs(sum(powers) / len(powers)) - 10.0
    gated = [p for p in powers if _lufs(p) > relative_gate]
    return _lufs(sum(gated) / len(gated))


def peak_dbfs(samples):
    top = max((abs(v) for v in samples), default=0.0)
    return 20.0 * math.log10(top) if top > 0.0 else -math.inf
