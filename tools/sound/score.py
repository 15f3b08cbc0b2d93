"""Scores: small JSON files of parts written as note tokens, read and turned into MIDI files.

A score has "tempo" (beats a minute), "beats" (its length in beats) and "parts". A part has a
General MIDI "program" (0-127; "drums" for the percussion channel), an optional "volume"
(0-127), "velocity" (0-127) and "notes": tokens split by spaces, "|" marking bars for the
reader only. A token is a pitch, a chord of pitches joined by "+", or "r" for a rest, then
"/" and its length in beats ("C5/0.5", "C4+E4+G4/2"); without "/" it lasts one beat. A
pitch is a note name with its octave ("F#4", "Bb3") or a MIDI note number ("42", for drums).
A token may end in "!" (accent) or "?" (soft). "repeat" plays the notes that many times.
"""
import json
import struct

TICKS = 480
STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


class ScoreError(ValueError):
    pass


def pitch_number(text, where):
    if text.isdigit():
        number = int(text)
    else:
        if not text or text[0] not in STEPS:
            raise ScoreError(f"{where}: '{text}' is not a pitch (like C4, F#3, Bb5 or 42)")
        semitone = STEPS[text[0]]
        rest = text[1:]
        if rest.startswith("#"):
            semitone, rest = semitone + 1, rest[1:]
        elif rest.startswith("b"):
            semitone, rest = semitone - 1, rest[1:]
        try:
            octave = int(rest)
        except ValueError:
            raise ScoreError(f"{where}: '{text}' has no octave") from None
        number = 12 * (octave + 1) + semitone
    if not 0 <= number <= 127:
        raise ScoreError(f"{where}: '{text}' is outside MIDI's notes 0-127")
    return number


def parse_notes(text, velocity, where):
    """[(start beat, length, [pitches], velocity)] and the part's length in beats."""
    events = []
    at = 0.0
    for token in text.split():
        if token == "|":
            continue
        gain = velocity
        if token.endswith("!"):
            token, gain = token[:-1], min(127, velocity + 20)
        elif token.endswith("?"):
            token, gain = token[:-1], max(1, velocity - 25)
        body, _, length_text = token.partition("/")
        try:
            length = float(length_text) if length_text else 1.0
        except ValueError:
            raise ScoreError(f"{where}: '{token}' has a length that is not a number") from None
        if length <= 0.0:
            raise ScoreError(f"{where}: '{token}' must last more than 0 beats")
        if body != "r":
            events.append((at, length, [pitch_number(p, where) for p in body.split("+")], gain))
        at += length
    return events, at


def load(path):
    """The score at `path`, checked: every part lasts exactly the score's beats."""
    try:
        with open(path, encoding="utf-8") as file:
            data = json.load(file)
    except (OSError, json.JSONDecodeError) as error:
        raise ScoreError(f"{path}: {error}") from None
    for key in ("tempo", "beats", "parts"):
        if key not in data:
            raise ScoreError(f"{path}: needs '{key}'")
    parts = []
    for index, part in enumerate(data["parts"]):
        where = f"{path}: parts/{index}"
        program = part.get("program")
        is_drums = program == "drums"
        if not is_drums and not (isinstance(program, int) and 0 <= program <= 127):
            raise ScoreError(f"{where}/program: must be 0-127 or \"drums\"")
        events, length = parse_notes(part.get("notes", ""), int(part.get("velocity", 90)), where + "/notes")
        repeat = int(part.get("repeat", 1))
        full = [(start + k * length, dur, pitches, vel) for k in range(repeat) for start, dur, pitches, vel in events]
        if abs(length * repeat - data["beats"]) > 1e-6:
            raise ScoreError(f"{where}/notes: lasts {length * repeat:g} beats, the score {data['beats']:g}")
        parts.append({"isDrums": is_drums, "program": 0 if is_drums else program,
                      "volume": int(part.get("volume", 100)), "events": full})
    return {"tempo": float(data["tempo"]), "beats": float(data["beats"]), "parts": parts}


def seconds(score):
    return score["beats"] * 60.0 / score["tempo"]


def _varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def midi_bytes(score, copies=1, tail_beats=0.0):
    """A type-0 MIDI file of the score played `copies` times, then `tail_beats` of silence."""
    timed = []  # (tick, order, bytes): note-offs sort before note-ons at the same tick
    melodic = 0
    for part in score["parts"]:
        if part["isDrums"]:
            channel = 9
        else:
            channel = melodic if melodic < 9 else melodic + 1
            melodic += 1
            timed.append((0, 0, bytes([0xC0 | channel, part["program"]])))
        timed.append((0, 0, bytes([0xB0 | channel, 7, part["volume"]])))
        timed.append((0, 0, bytes([0xB0 | channel, 93, 0])))  # no chorus: its sweep would not loop
        for copy in range(copies):
            offset = copy * score["beats"]
            for start, length, pitches, velocity in part["events"]:
                on = int(round((offset + start) * TICKS))
                off = int(round((offset + start + length) * TICKS)) - 1
                for pitch in pitches:
                    timed.append((on, 2, bytes([0x90 | channel, pitch, velocity])))
                    timed.append((max(on + 1, off), 1, bytes([0x80 | channel, pitch, 0])))
    end = int(round((copies * score["beats"] + tail_beats) * TICKS))
    timed.sort(key=lambda event: (event[0], event[1]))
    tempo = int(round(60_000_000 / score["tempo"]))
    track = bytearray(b"\x00\xff\x51\x03" + tempo.to_bytes(3, "big"))
    now = 0
    for tick, _, data in timed:
        track += _varlen(tick - now) + data
        now = tick
    track += _varlen(max(0, end - now)) + b"\xff\x2f\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS) + b"MTrk" + struct.pack(">I", len(track)) + bytes(track)
