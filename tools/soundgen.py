#!/usr/bin/env python3
"""Makes the game's music and sounds in content/sounds/ as mono Ogg Vorbis files at 22050 Hz.

Music, jingles and most effects are scores (tools/scores/*.json) played by FluidSynth on
Debian's General MIDI soundfont; the throw, the blast, the splash and the scream are
synthesised (tools/sound/synth.py) from fixed seeds. Every sound is then brought to its
loudness (EBU R128, tools/sound/loudness.py), kept 1.5 dB below full scale and encoded with
oggenc. A loop is the middle of three plays in a row, so what follows its end is its own
start, reverb and ringing notes included: it joins without a seam.

Each file carries a stamp of what made it (the hash of these tools, its score and its
settings) and its measured loudness in its Vorbis comments. --check needs none of FluidSynth
or oggenc: it says whether every file's stamp is the one this tool would give it now and
whether docs/sound.md's table is the one the files give. Making the files needs fluidsynth,
fluid-soundfont-gm and vorbis-tools. The game never runs this script.
"""
import argparse
import array
import hashlib
import os
import random
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "sound"))

import loudness  # noqa: E402
import score  # noqa: E402
import synth  # noqa: E402

RATE = 22050
ROOT = os.path.normpath(os.path.join(HERE, "..", "content", "sounds"))
SCORES = os.path.join(HERE, "scores")
DOC = os.path.normpath(os.path.join(HERE, "..", "docs", "sound.md"))
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
CEILING_DBFS = -1.5
LEAD_SECONDS = 0.008
TABLE_BEGIN = "<!-- soundgen table: begin -->"
TABLE_END = "<!-- soundgen table: end -->"

EFFECT_LUFS = -16.0
MUSIC_LUFS = -25.0  # 9 LU under the effects


class Recipe:
    """How one file is made: from a score or a synthesiser, to a loudness, looped or not."""

    def __init__(self, name, lufs, make=None, loop=False, quality=2, seconds=None, about=""):
        self.name = name
        self.seconds = seconds  # a one-shot's longest length; a ringing tail fades out by then
        self.lufs = lufs
        self.make = make  # a synthesiser taking a random generator; None: tools/scores/<name>.json
        self.loop = loop
        self.quality = quality
        self.about = about

    @property
    def score_path(self):
        return os.path.join(SCORES, self.name + ".json")

    def stamp(self, tool_hash):
        digest = hashlib.sha256(tool_hash.encode())
        digest.update(f"{self.name} {self.lufs} {self.loop} {self.quality} {self.seconds}".encode())
        if self.make is None:
            with open(self.score_path, "rb") as file:
                digest.update(file.read())
        else:
            digest.update(self.make.__name__.encode())
        return digest.hexdigest()[:32]


RECIPES = [
    Recipe("PlainTheme", MUSIC_LUFS, loop=True, quality=0, about="music, plain levels"),
    Recipe("WaterTheme", MUSIC_LUFS, loop=True, quality=0, about="music, water levels"),
    Recipe("PreviewTheme", MUSIC_LUFS, loop=True, quality=0, about="music, preview levels"),
    Recipe("ScreenTheme", MUSIC_LUFS, loop=True, quality=0, about="music, screens and shop"),
    Recipe("Victory", EFFECT_LUFS, about="the player wins"),
    Recipe("Defeat", EFFECT_LUFS - 2.0, about="the player fails (under the win)"),
    Recipe("Throw", EFFECT_LUFS, make=synth.throw_whoosh, about="a throw"),
    Recipe("Block", EFFECT_LUFS, seconds=0.4, about="a ball knocks an obstacle"),
    Recipe("TNT_Sound", EFFECT_LUFS + 1.0, make=synth.tnt_blast, about="a TNT blast"),
    Recipe("Point", EFFECT_LUFS, seconds=1.0, about="a ball collected"),
    Recipe("BoxCleared", EFFECT_LUFS, seconds=1.5, about="a box cleared"),
    Recipe("Splash", EFFECT_LUFS - 1.0, make=synth.splash, about="the character dives to swim on"),
    Recipe("Scream", EFFECT_LUFS, make=synth.scream, about="the shark attacks"),
    Recipe("Tap", EFFECT_LUFS - 4.0, seconds=0.25, about="a button"),
    Recipe("Tick", EFFECT_LUFS - 6.0, seconds=0.12, about="the wheel passes a slice"),
    Recipe("Diamond", EFFECT_LUFS - 5.0, seconds=0.5, about="the earned diamonds shown, and again multiplied"),
    Recipe("RankPass", EFFECT_LUFS - 3.0, seconds=0.6, about="the ranking's row passes another"),
    Recipe("BallReady", EFFECT_LUFS - 6.0, make=synth.ball_pop, about="a new ball comes within reach"),
    Recipe("NotReady", EFFECT_LUFS - 8.0, make=synth.not_ready_tick, about="a press with no ball to throw"),
]


def tool_hash():
    digest = hashlib.sha256()
    for path in (os.path.abspath(__file__), os.path.join(HERE, "sound", "score.py"),
                 os.path.join(HERE, "sound", "synth.py"), os.path.join(HERE, "sound", "loudness.py")):
        with open(path, "rb") as file:
            digest.update(file.read())
    return digest.hexdigest()


# Rendering


def through_tool(work, data, in_name, out_name, command):
    """Writes `data` to `in_name` in the work folder, runs `command` (its "{in}" and "{out}"
    standing for the two files) and returns what it wrote to `out_name`."""
    in_path = os.path.join(work, in_name)
    out_path = os.path.join(work, out_name)
    with open(in_path, "wb") as file:
        file.write(data)
    subprocess.run([{"{in}": in_path, "{out}": out_path}.get(part, part) for part in command],
                   check=True, stdout=subprocess.DEVNULL)
    with open(out_path, "rb") as file:
        return file.read()


def fluidsynth(midi, work):
    """The MIDI file played by FluidSynth, mixed down to mono floats at RATE."""
    raw = through_tool(work, midi, "score.mid", "score.raw",
                       ["fluidsynth", "-n", "-i", "-q", "-C", "0", "-R", "1", "-g", "0.5", "-r", str(RATE),
                        "-T", "raw", "-O", "float", "-F", "{out}", SOUNDFONT, "{in}"])
    samples = array.array("f")
    samples.frombytes(raw)
    if sys.byteorder != "little":
        samples.byteswap()
    return [0.5 * (samples[i] + samples[i + 1]) for i in range(0, len(samples) - 1, 2)]


def render_score(recipe, work):
    music = score.load(recipe.score_path)
    length = int(round(score.seconds(music) * RATE))
    if recipe.loop:
        played = fluidsynth(score.midi_bytes(music, copies=3), work)
        return played[length:2 * length]
    played = fluidsynth(score.midi_bytes(music, tail_beats=music["tempo"] / 60.0 * 1.5), work)
    return trim_tail(played, recipe.seconds)


def trim_tail(samples, longest=None):
    """Ends a one-shot where it has fallen 60 dB under its peak, or fades it out by `longest`."""
    top = max(abs(v) for v in samples) or 1.0
    end = len(samples)
    while end > 0 and abs(samples[end - 1]) < top * 0.001:
        end -= 1
    if longest is not None and end > int(longest * RATE):
        end = int(longest * RATE)
        return fade(samples[:end], 0.0, min(0.08, longest * 0.4))
    return fade(samples[:end], 0.0, 0.03)


def fade(samples, fade_in, fade_out):
    out = list(samples)
    n_in = max(1, int(fade_in * RATE)) if fade_in > 0 else 0
    n_out = max(1, int(fade_out * RATE)) if fade_out > 0 else 0
    for i in range(min(n_in, len(out))):
        out[i] *= i / n_in
    for i in range(min(n_out, len(out))):
        out[-1 - i] *= i / n_out
    return out


def limit(samples, ceiling):
    """Brings peaks above `ceiling` down instead of clipping them: the gain falls over the 2 ms
    before a peak and recovers over about 60 ms after it."""
    need = [min(1.0, ceiling / abs(v)) if v else 1.0 for v in samples]
    step = 1.0 / int(0.002 * RATE)
    gains = list(need)
    for i in range(len(gains) - 2, -1, -1):  # backwards: the fall leads the peak
        gains[i] = min(gains[i], gains[i + 1] + step)
    release = 1.0 - 1.0 / (0.06 * RATE)
    g = 1.0
    for i in range(len(gains)):
        g = min(gains[i], 1.0 - (1.0 - g) * release)
        gains[i] = g
    return [v * g for v, g in zip(samples, gains)]


def level(samples, lufs):
    """Gain to `lufs`, then the limiter at the ceiling; a loop keeps no fades."""
    ceiling = 10.0 ** (CEILING_DBFS / 20.0)
    gain = 10.0 ** ((lufs - loudness.integrated(samples, RATE)) / 20.0)
    limited = limit([v * gain for v in samples], ceiling)
    # The limiter takes loudness from a peaky sound; a little more gain gives some of it back,
    # up to 6 dB, beyond which a knock would be squashed flat.
    for _ in range(3):
        short = lufs - loudness.integrated(limited, RATE)
        if short < 0.3:
            break
        gain *= 10.0 ** (min(short, 6.0) / 20.0)
        gain = min(gain, 2.0 * 10.0 ** ((lufs - loudness.integrated(samples, RATE)) / 20.0))
        limited = limit([v * gain for v in samples], ceiling)
    return limited


def pcm16(samples):
    return array.array("h", (max(-32767, min(32767, int(round(v * 32767.0)))) for v in samples))


def wav_bytes(pcm):
    data = pcm.tobytes() if sys.byteorder == "little" else _swapped(pcm)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack(
        "<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) + b"data" + struct.pack("<I", len(data))
    return header + data


def _swapped(pcm):
    copy = array.array("h", pcm)
    copy.byteswap()
    return copy.tobytes()


def encode(pcm, recipe, comments, work):
    command = ["oggenc", "-Q", "-q", str(recipe.quality), "--serial", "1", "-o", "{out}"]
    for key, value in comments.items():
        command += ["-c", f"{key}={value}"]
    return through_tool(work, wav_bytes(pcm), "clip.wav", "clip.ogg", command + ["{in}"])


def decode(ogg, work):
    data = through_tool(work, ogg, "decode.ogg", "decode.wav", ["oggdec", "-Q", "-o", "{out}", "{in}"])
    at = data.index(b"data") + 8
    pcm = array.array("h")
    pcm.frombytes(data[at:at + (len(data) - at) // 2 * 2])
    if sys.byteorder != "little":
        pcm.byteswap()
    return [v / 32767.0 for v in pcm]


def make(recipe, index, stamp, work):
    """The encoded file and its measures: loudness and peak as decoded from the Ogg itself."""
    if recipe.make is None:
        samples = render_score(recipe, work)
    else:
        samples = fade(recipe.make(random.Random(1000 + index)), 0.002, 0.01)
    if not recipe.loop:
        # The encoder spreads a sudden start a few milliseconds back: from silence, it stays silence.
        samples = [0.0] * int(LEAD_SECONDS * RATE) + fade(samples, 0.002, 0.0)
    leveled = level(samples, recipe.lufs)
    for _ in range(8):  # the encoder's error may lift a peak over the ceiling: a little less then
        pcm = pcm16(leveled)
        plain = encode(pcm, recipe, {"SOURCE": stamp}, work)
        heard = decode(plain, work)
        peak = loudness.peak_dbfs(heard)
        if peak <= CEILING_DBFS + 0.4:
            break
        leveled = [v * 10.0 ** ((CEILING_DBFS - peak) / 20.0) for v in leveled]
    measures = {
        "SOURCE": stamp,
        "PCM": hashlib.sha256(pcm.tobytes()).hexdigest()[:32],
        "LOUDNESS": f"{loudness.integrated(heard, RATE):.1f}",
        "PEAK": f"{peak:.1f}",
        "SECONDS": f"{len(heard) / RATE:.2f}",
    }
    return encode(pcm, recipe, measures, work), measures


# Reading the files back


def vorbis_comments(path):
    """The Vorbis comments of an Ogg Vorbis file as a dict; empty when it has none we can read."""
    with open(path, "rb") as file:
        data = file.read()
    packets, packet, at = [], b"", 0
    while at + 27 <= len(data) and data[at:at + 4] == b"OggS" and len(packets) < 2:
        count = data[at + 26]
        sizes = data[at + 27:at + 27 + count]
        at += 27 + count
        for size in sizes:
            packet += data[at:at + size]
            at += size
            if size < 255:
                packets.append(packet)
                packet = b""
    if len(packets) < 2 or not packets[1].startswith(b"\x03vorbis"):
        return {}
    body = packets[1][7:]
    vendor = struct.unpack_from("<I", body, 0)[0]
    at = 4 + vendor
    comments = {}
    for _ in range(struct.unpack_from("<I", body, at)[0]):
        at += 4
        size = struct.unpack_from("<I", body, at)[0]
        key, _, value = body[at + 4:at + 4 + size].decode("utf-8", "replace").partition("=")
        comments[key.upper()] = value
        at += size
    return comments


def table(rows):
    lines = ["| file | what | seconds | loop | integrated loudness (LUFS) | peak (dBFS) | bytes |",
             "|---|---|---|---|---|---|---|"]
    total = 0
    for recipe, comments, size in rows:
        total += size
        lines.append(f"| {recipe.name}.ogg | {recipe.about} | {comments.get('SECONDS', '?')} | "
                     f"{'yes' if recipe.loop else 'no'} | {comments.get('LOUDNESS', '?')} | "
                     f"{comments.get('PEAK', '?')} | {size} |")
    lines.append(f"| all | | | | | | {total} |")
    return "\n".join(lines)


def documented_table():
    try:
        with open(DOC, encoding="utf-8") as file:
            text = file.read()
    except OSError:
        return None, None
    if TABLE_BEGIN not in text or TABLE_END not in text:
        return text, None
    return text, text.split(TABLE_BEGIN, 1)[1].split(TABLE_END, 1)[0].strip()


def write_table(rows):
    text, _ = documented_table()
    if text is None or TABLE_BEGIN not in text:
        raise SystemExit(f"{DOC} needs the lines {TABLE_BEGIN} and {TABLE_END} for the table")
    before, rest = text.split(TABLE_BEGIN, 1)
    after = rest.split(TABLE_END, 1)[1]
    with open(DOC, "w", encoding="utf-8") as file:
        file.write(before + TABLE_BEGIN + "\n" + table(rows) + "\n" + TABLE_END + after)


def check(stamps):
    faults = []
    rows = []
    names = {recipe.name + ".ogg" for recipe in RECIPES}
    for extra in sorted(set(os.listdir(ROOT)) - names):
        faults.append(f"content/sounds/{extra}: no recipe makes it")
    for recipe in RECIPES:
        path = os.path.join(ROOT, recipe.name + ".ogg")
        if not os.path.exists(path):
            faults.append(f"content/sounds/{recipe.name}.ogg: missing")
            continue
        comments = vorbis_comments(path)
        if comments.get("SOURCE") != stamps[recipe.name]:
            faults.append(f"content/sounds/{recipe.name}.ogg: made from another score, recipe or tool")
        rows.append((recipe, comments, os.path.getsize(path)))
    _, documented = documented_table()
    if not faults and documented != table(rows):
        faults.append("docs/sound.md: the loudness table is not the one the files give")
    return faults, rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="say whether the files and the table are what this tool makes, writing nothing")
    parser.add_argument("--all", action="store_true", help="make every file, also those whose stamp is current")
    parser.add_argument("only", nargs="*", help="names of the sounds to make (all stale ones by default)")
    args = parser.parse_args()
    hashed = tool_hash()
    stamps = {recipe.name: recipe.stamp(hashed) for recipe in RECIPES}
    try:
        for recipe in RECIPES:
            if recipe.make is None:
                score.load(recipe.score_path)
    except score.ScoreError as error:
        print(error, file=sys.stderr)
        return 1
    if args.check:
        faults, rows = check(stamps)
        for recipe, comments, size in rows:
            print(f"{recipe.name}.ogg: {comments.get('SECONDS', '?')} s, {comments.get('LOUDNESS', '?')} LUFS, "
                  f"peak {comments.get('PEAK', '?')} dBFS, {size} bytes")
        print(f"total: {sum(size for _, _, size in rows)} bytes")
        for fault in faults:
            print(fault, file=sys.stderr)
        if faults:
            print("run python3 tools/soundgen.py to make them again", file=sys.stderr)
        return 1 if faults else 0
    unknown = set(args.only) - set(stamps)
    if unknown:
        print("no such sound: " + ", ".join(sorted(unknown)), file=sys.stderr)
        return 2
    os.makedirs(ROOT, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for index, recipe in enumerate(RECIPES):
            path = os.path.join(ROOT, recipe.name + ".ogg")
            is_current = os.path.exists(path) and vorbis_comments(path).get("SOURCE") == stamps[recipe.name]
            if (args.only and recipe.name not in args.only) or (is_current and not args.all and not args.only):
                continue
            data, measures = make(recipe, index, stamps[recipe.name], work)
            with open(path, "wb") as file:
                file.write(data)
            print(f"{recipe.name}.ogg: {measures['SECONDS']} s, {measures['LOUDNESS']} LUFS, "
                  f"peak {measures['PEAK']} dBFS, {len(data)} bytes")
    for stale in sorted(set(os.listdir(ROOT)) - {recipe.name + ".ogg" for recipe in RECIPES}):
        os.remove(os.path.join(ROOT, stale))
        print(f"removed {stale}")
    rows = [(r, vorbis_comments(os.path.join(ROOT, r.name + ".ogg")), os.path.getsize(os.path.join(ROOT, r.name + ".ogg")))
            for r in RECIPES]
    write_table(rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
