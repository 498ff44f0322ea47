"""The five music loops: chords, a melody, a bass line and a beat each.

A piece is written as bars: one chord name per bar and a melody line of
"NOTE:beats" tokens ("r" rests). render() plays the loop twice into one
buffer so that the notes and the reverb that ring over the loop's end sound
again at its start; make_sounds.py keeps the second pass, which then loops
without a seam.
"""

import synth
from synth import midi_freq, note_number

QUALITIES = {
    "": (0, 4, 7),
    "m": (0, 3, 7),
    "7": (0, 4, 7, 10),
    "maj7": (0, 4, 7, 11),
    "m7": (0, 3, 7, 10),
    "sus4": (0, 5, 7),
    "add9": (0, 4, 7, 14),
}


def chord_notes(name):
    """'F#m7' -> root pitch class and intervals."""
    root = name[0]
    rest = name[1:]
    if rest[:1] in ("#", "b"):
        root += rest[0]
        rest = rest[1:]
    return note_number(root + "4") % 12, QUALITIES[rest]


def voicing(name, low=55, high=72):
    """Chord tones as MIDI notes inside [low, high), closely spaced."""
    pc, intervals = chord_notes(name)
    notes = []
    for iv in intervals:
        n = 48 + (pc + iv) % 12
        while n < low:
            n += 12
        while n >= high:
            n -= 12
        notes.append(n)
    return sorted(set(notes))


def bass_root(name, low=36):
    pc, _ = chord_notes(name)
    n = low + (pc - low) % 12
    return n


def parse_line(text):
    """'E5:1.5 D5:.5 r:1' -> [(midi or None, beats)]"""
    out = []
    for token in text.split():
        if token == "|":
            continue
        name, beats = token.split(":")
        out.append((None if name == "r" else note_number(name), float(beats)))
    return out


class Piece:
    def __init__(self, name, bpm, chords, melody, beats_per_bar=4):
        self.name = name
        self.bpm = bpm
        self.chords = chords.split()
        self.melody = parse_line(melody)
        self.bpb = beats_per_bar
        self.beat = 60.0 / bpm
        self.bars = len(self.chords)
        self.loop_seconds = self.bars * self.bpb * self.beat
        total = sum(b for _, b in self.melody)
        if abs(total - self.bars * self.bpb) > 1e-6:
            raise ValueError("%s: melody has %g beats for %d bars" % (name, total, self.bars))

    def t(self, bar, beat=0.0):
        return (bar * self.bpb + beat) * self.beat


def play_melody(buf, piece, offset, instrument, gain, octave=0, legato=0.92):
    t = 0.0
    for note, beats in piece.melody:
        if note is not None:
            buf.add(offset + t * piece.beat, instrument(midi_freq(note + 12 * octave), beats * piece.beat * legato), gain)
        t += beats


def render(piece, arrange):
    """Two passes of the loop plus a little tail; arrange(buf, piece, offset) adds one pass."""
    buf = synth.Buffer(piece.loop_seconds * 2 + 0.5)
    for rep in range(2):
        arrange(buf, piece, rep * piece.loop_seconds)
    return buf


# --- the pieces ---

TITLE = Piece(
    "title", 92,
    "Fmaj7 G Em7 Am Dm7 G C Csus4 Fmaj7 G Em Am Dm7 Em7 Fmaj7 G",
    """E5:1.5 D5:.5 C5:1 A4:1 | B4:1.5 C5:.5 D5:2 | G5:1.5 E5:.5 D5:1 B4:1 | C5:3 r:1 |
       A4:1 C5:1 F5:1.5 E5:.5 | D5:1 B4:1 G4:2 | E5:1 G5:1 C6:1.5 B5:.5 | G5:3 r:1 |
       A5:1.5 G5:.5 F5:1 E5:1 | D5:1.5 E5:.5 F5:1 G5:1 | E5:1.5 D5:.5 B4:1 G4:1 | A4:1 B4:1 C5:2 |
       D5:1 F5:1 A5:1.5 G5:.5 | G5:1 E5:1 B4:2 | C5:1 E5:1 A5:1.5 G5:.5 | F5:1 E5:1 D5:2""")


def arrange_title(buf, p, off):
    for bar, ch in enumerate(p.chords):
        start = off + p.t(bar)
        for n in voicing(ch, 53, 70):
            buf.add(start, synth.pad(midi_freq(n), p.bpb * p.beat * 0.98, attack=0.5, release=1.0, cutoff=1400), 0.10)
        tones = voicing(ch, 64, 81)
        pattern = [0, 1, 2, 1, 3, 2, 1, 2]
        for k in range(8):
            n = tones[pattern[k] % len(tones)] + (12 if pattern[k] >= len(tones) else 0)
            buf.add(start + k * p.beat / 2, synth.bell(midi_freq(n), 0.2, ratio=3.5, index=1.2, decay=0.5), 0.07)
        root = bass_root(ch)
        buf.add(start, synth.bass(midi_freq(root), p.beat * 1.9), 0.30)
        buf.add(start + p.beat * 2, synth.bass(midi_freq(root), p.beat * 1.4), 0.26)
        buf.add(start + p.beat * 3.5, synth.bass(midi_freq(root + 7 if root + 7 < 48 else root - 5), p.beat * 0.45), 0.22)
        for beat in range(4):
            buf.add(start + beat * p.beat, synth.hat(), 0.05 if beat % 2 else 0.035)
            buf.add(start + (beat + 0.5) * p.beat, synth.shaker(), 0.05)
        buf.add(start, synth.kick(length=0.3), 0.35)
        buf.add(start + p.beat * 2.5, synth.kick(length=0.3), 0.25)
        if bar >= 4:
            buf.add(start + p.beat, synth.rim(), 0.12)
            buf.add(start + p.beat * 3, synth.rim(), 0.12)
    play_melody(buf, p, off, synth.flute, 0.26)


CHAPTER_SELECT = Piece(
    "chapter_select", 112,
    "D Bm G A D Bm Em A G A F#m Bm G A D D",
    """F#5:.5 A5:.5 r:.5 F#5:.5 E5:1 D5:1 | D5:.5 F#5:.5 r:.5 D5:.5 C#5:1 B4:1 |
       B4:.5 D5:.5 G5:1 F#5:.5 E5:.5 D5:1 | C#5:1 E5:1 A4:2 |
       F#5:.5 A5:.5 r:.5 F#5:.5 E5:1 D5:1 | F#5:.5 B5:.5 r:.5 A5:.5 F#5:1 D5:1 |
       E5:.5 G5:.5 B5:1 A5:.5 G5:.5 E5:1 | A5:3 r:1 |
       B5:1 A5:.5 G5:.5 F#5:1 G5:1 | A5:1 G5:.5 F#5:.5 E5:2 | C#5:1 E5:.5 F#5:.5 A5:1 F#5:1 |
       B5:1.5 A5:.5 F#5:2 | G5:1 F#5:.5 E5:.5 D5:1 B4:1 | C#5:1 E5:1 A5:1 G5:1 |
       F#5:1.5 E5:.5 D5:2 | r:2 A4:.5 B4:.5 C#5:.5 E5:.5""")


def arrange_chapter_select(buf, p, off):
    for bar, ch in enumerate(p.chords):
        start = off + p.t(bar)
        tones = voicing(ch, 55, 72)
        for k, beat in enumerate((0, 0.75, 1.5, 2, 2.75, 3.5)):
            n = tones[k % len(tones)]
            buf.add(start + beat * p.beat, synth.pluck(midi_freq(n), 0.4, brightness=0.35), 0.20)
        for n in voicing(ch, 57, 74):
            buf.add(start, synth.pad(midi_freq(n), p.bpb * p.beat, attack=0.3, release=0.6, cutoff=1000), 0.06)
        root = bass_root(ch, 38)
        for beat, length, step in ((0, 0.9, 0), (1.5, 0.4, 0), (2, 0.9, 0), (3, 0.4, 7), (3.5, 0.4, 12)):
            n = root + step
            buf.add(start + beat * p.beat, synth.bass(midi_freq(n), length * p.beat, tone=0.5), 0.26)
        buf.add(start, synth.kick(), 0.4)
        buf.add(start + 2 * p.beat, synth.kick(), 0.32)
        buf.add(start + 2.75 * p.beat, synth.kick(length=0.25), 0.2)
        buf.add(start + p.beat, synth.snare(), 0.22)
        buf.add(start + 3 * p.beat, synth.snare(), 0.22)
        for k in range(8):
            buf.add(start + k * p.beat / 2, synth.hat(), 0.06 if k % 2 else 0.04)
    play_melody(buf, p, off, synth.marimba, 0.40)


GAME01 = Piece(
    "game01", 128,
    "G D Em C G D C D Em C G D Em C Am D",
    """D5:.5 G5:.5 B5:.5 A5:.5 G5:1 D5:1 | F#5:.5 A5:.5 D6:.5 C6:.5 B5:.5 A5:.5 F#5:1 |
       G5:.5 B5:.5 E6:.5 D6:.5 B5:1 G5:1 | E5:.5 G5:.5 C6:1 B5:.5 A5:.5 G5:1 |
       D5:.5 G5:.5 B5:.5 A5:.5 G5:1 B5:1 | A5:.5 F#5:.5 D5:.5 F#5:.5 A5:2 |
       G5:.5 E5:.5 C5:.5 E5:.5 G5:1 A5:1 | F#5:1 A5:1 D6:2 |
       B5:1 G5:.5 E5:.5 r:.5 E5:.5 F#5:.5 G5:.5 | A5:1 G5:.5 E5:.5 C5:2 |
       B4:.5 D5:.5 G5:.5 B5:.5 D6:1 B5:1 | A5:.5 B5:.5 A5:.5 F#5:.5 D5:2 |
       E5:.5 G5:.5 B5:1 E6:1 D6:1 | C6:.5 B5:.5 A5:.5 G5:.5 E5:2 |
       A5:1 C6:1 B5:.5 A5:.5 G5:1 | F#5:1 E5:.5 F#5:.5 A5:1 r:1""")


def arrange_game01(buf, p, off):
    for bar, ch in enumerate(p.chords):
        start = off + p.t(bar)
        tones = voicing(ch, 60, 77)
        for k in range(16):
            n = tones[(k * 2 + (k // 4)) % len(tones)] + (12 if k % 4 == 3 else 0)
            buf.add(start + k * p.beat / 4, synth.lead(midi_freq(n), p.beat / 4 * 0.6, shape="pulse25",
                                                       cutoff=2600, vib=0.0, release=0.03), 0.05)
        for n in voicing(ch, 52, 69):
            buf.add(start, synth.pad(midi_freq(n), p.bpb * p.beat, attack=0.05, release=0.3, cutoff=1600), 0.06)
        root = bass_root(ch, 36)
        for k in range(8):
            n = root + (12 if k % 2 else 0)
            buf.add(start + k * p.beat / 2, synth.bass(midi_freq(n), p.beat / 2 * 0.7, tone=0.6), 0.24)
        for beat in range(4):
            buf.add(start + beat * p.beat, synth.kick(), 0.45)
            buf.add(start + (beat + 0.5) * p.beat, synth.hat(open_=True), 0.07)
            buf.add(start + beat * p.beat, synth.hat(), 0.04)
        buf.add(start + p.beat, synth.snare(), 0.24)
        buf.add(start + 3 * p.beat, synth.snare(), 0.24)
        if bar % 4 == 3:
            buf.add(start + 3.5 * p.beat, synth.snare(), 0.18)
            buf.add(start + 3.75 * p.beat, synth.snare(), 0.22)
    play_melody(buf, p, off, lambda f, s: synth.lead(f, s, shape="square", cutoff=3000, vib=0.1), 0.17)


GAME02 = Piece(
    "game02", 140,
    "Am F G E Am F Dm E F G Em Am Dm E F E",
    """A5:.5 r:.25 A5:.25 C6:.5 B5:.5 A5:.5 E5:.5 A5:1 | A5:.5 r:.25 A5:.25 C6:.5 D6:.5 C6:1 A5:1 |
       B5:.5 r:.25 B5:.25 D6:.5 C6:.5 B5:.5 G5:.5 D6:1 | E6:1.5 D6:.5 B5:1 G#5:1 |
       A5:.5 r:.25 A5:.25 C6:.5 B5:.5 A5:.5 E5:.5 A5:1 | F5:.5 A5:.5 C6:.5 F6:.5 E6:1 C6:1 |
       D6:.5 C6:.5 A5:.5 F5:.5 D5:1 F5:1 | E5:1 G#5:1 B5:1 E6:1 |
       C6:1.5 A5:.5 F5:1 A5:1 | D6:1.5 B5:.5 G5:1 B5:1 | E6:1 D6:.5 B5:.5 G5:1 B5:1 | C6:1 B5:.5 A5:.5 E5:2 |
       F5:.5 A5:.5 D6:1 C6:.5 A5:.5 F5:1 | G#5:.5 B5:.5 E6:1 D6:.5 B5:.5 G#5:1 |
       A5:1 C6:1 F6:1 E6:1 | D6:.5 C6:.5 B5:.5 A5:.5 G#5:2""")


def arrange_game02(buf, p, off):
    for bar, ch in enumerate(p.chords):
        start = off + p.t(bar)
        for n in voicing(ch, 52, 69):
            for half in range(2):
                buf.add(start + half * 2 * p.beat,
                        synth.pad(midi_freq(n), 2 * p.beat * 0.9, attack=0.02, release=0.2, cutoff=2200), 0.05)
        root = bass_root(ch, 33)
        for k in range(16):
            n = root + (12 if k % 4 == 2 else 0) + (7 if k % 8 == 7 else 0)
            buf.add(start + k * p.beat / 4, synth.bass(midi_freq(n), p.beat / 4 * 0.75, tone=0.8), 0.2)
        for beat in (0, 1.5, 2, 2.75):
            buf.add(start + beat * p.beat, synth.kick(), 0.42)
        buf.add(start + p.beat, synth.snare(), 0.32)
        buf.add(start + 3 * p.beat, synth.snare(), 0.32)
        for k in range(16):
            buf.add(start + k * p.beat / 4, synth.hat(), 0.05 if k % 2 == 0 else 0.03)
        if bar % 4 == 3:
            for k in range(4):
                buf.add(start + (3 + k / 4) * p.beat, synth.snare(length=0.12), 0.12 + 0.04 * k)
    play_melody(buf, p, off, lambda f, s: synth.lead(f, s, shape="saw", cutoff=2400, vib=0.08), 0.16)
    play_melody(buf, p, off, lambda f, s: synth.lead(f, s, shape="square", cutoff=1500, vib=0.0), 0.05, octave=-1)


GAME_CLEAR = Piece(
    "game_clear", 120,
    "C F G C Am F G G F G C C",
    """G4:.5 C5:.5 E5:.5 G5:.5 C6:2 | A5:1 C6:.5 A5:.5 F5:2 | G5:1 B5:.5 D6:.5 G5:1 F5:1 | E5:2 C5:1 G4:1 |
       A4:.5 C5:.5 E5:.5 A5:.5 C6:1 B5:1 | A5:1 F5:.5 A5:.5 C6:2 | B5:1 D6:.5 B5:.5 G5:1 A5:1 | B5:2 D6:2 |
       C6:1 A5:.5 F5:.5 C6:1 D6:1 | D6:1 B5:.5 G5:.5 D6:1 F6:1 | E6:3 D6:.5 C6:.5 | C6:2 r:2""")


def arrange_game_clear(buf, p, off):
    for bar, ch in enumerate(p.chords):
        start = off + p.t(bar)
        tones = voicing(ch, 55, 72)
        for beat in (0, 1, 1.5, 2, 3, 3.5):
            for n in tones:
                buf.add(start + beat * p.beat, synth.brass(midi_freq(n), p.beat * 0.4), 0.035)
        for n in voicing(ch, 64, 81):
            buf.add(start, synth.bell(midi_freq(n), 0.3, ratio=2.0, index=1.0, decay=0.9), 0.05)
        root = bass_root(ch, 36)
        for beat, step in ((0, 0), (1, 12), (2, 7), (3, 12)):
            buf.add(start + beat * p.beat, synth.bass(midi_freq(root + step), p.beat * 0.8, tone=0.5), 0.24)
        buf.add(start, synth.kick(), 0.4)
        buf.add(start + 2 * p.beat, synth.kick(), 0.4)
        buf.add(start + p.beat, synth.snare(), 0.26)
        buf.add(start + 3 * p.beat, synth.snare(), 0.26)
        for k in range(8):
            buf.add(start + k * p.beat / 2, synth.hat(open_=k % 2 == 1), 0.05)
    play_melody(buf, p, off, synth.brass, 0.22)
    play_melody(buf, p, off, lambda f, s: synth.bell(f, s, ratio=3.0, index=0.8, decay=0.4), 0.06, octave=1)


PIECES = [
    (TITLE, arrange_title),
    (CHAPTER_SELECT, arrange_chapter_select),
    (GAME01, arrange_game01),
    (GAME02, arrange_game02),
    (GAME_CLEAR, arrange_game_clear),
]
