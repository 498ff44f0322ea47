"""The story's mood loops, beside the five of music.py: an everyday morning,
a quiet night at the desk, the tension of a deadline, a warm talk and the
credits. Written and rendered the same way (bars of chords and a melody).
"""

import synth
from music import Piece, bass_root, play_melody, voicing
from synth import midi_freq

DAILY = Piece(
    "story_daily", 100,
    "C G Am F C Em F G Am Em F C Dm G C C",
    """E5:1 G5:1 E5:.5 D5:.5 C5:1 | D5:1 B4:1 D5:1 G5:1 | A5:1.5 G5:.5 E5:1 C5:1 | F5:2 E5:1 D5:1 |
       E5:.5 F5:.5 G5:1 C6:1 B5:.5 A5:.5 | G5:2 E5:1 r:1 | F5:1 A5:1 G5:.5 F5:.5 E5:1 | D5:3 r:1 |
       C5:1 E5:1 A5:1 G5:1 | G5:1.5 E5:.5 B4:2 | A4:1 C5:1 F5:1 E5:1 | E5:2 G5:1 r:1 |
       F5:1 E5:.5 D5:.5 A5:1 F5:1 | D5:1 G5:1 B5:1 A5:.5 G5:.5 | C6:2 G5:1 E5:1 | C5:3 r:1""")


def arrange_daily(buf, p, off):
    for bar, ch in enumerate(p.chords):
        start = off + p.t(bar)
        tones = voicing(ch, 55, 72)
        for k, beat in enumerate((0, 1, 1.5, 2.5, 3)):
            buf.add(start + beat * p.beat, synth.pluck(midi_freq(tones[k % len(tones)]), 0.5, brightness=0.3), 0.16)
        for n in voicing(ch, 53, 70):
            buf.add(start, synth.pad(midi_freq(n), p.bpb * p.beat, attack=0.4, release=0.8, cutoff=1100), 0.05)
        root = bass_root(ch, 36)
        buf.add(start, synth.bass(midi_freq(root), p.beat * 1.6, tone=0.3), 0.26)
        buf.add(start + 2 * p.beat, synth.bass(midi_freq(root + 7), p.beat * 1.2, tone=0.3), 0.2)
        buf.add(start, synth.kick(length=0.25), 0.28)
        buf.add(start + 2 * p.beat, synth.rim(), 0.1)
        for k in range(4):
            buf.add(start + (k + 0.5) * p.beat, synth.shaker(), 0.045)
    play_melody(buf, p, off, synth.marimba, 0.34)


NIGHT = Piece(
    "story_night", 72,
    "Am Fmaj7 C G Dm7 Am Fmaj7 E",
    """r:1 E5:1 A5:1.5 G5:.5 | E5:3 r:1 | r:1 G5:1 C6:1.5 B5:.5 | D5:3 r:1 |
       r:1 F5:1 A5:1 C6:1 | B5:1.5 A5:.5 E5:2 | F5:1 E5:1 C5:1 A4:1 | G#4:3 r:1""")


def arrange_night(buf, p, off):
    for bar, ch in enumerate(p.chords):
        start = off + p.t(bar)
        for n in voicing(ch, 52, 69):
            buf.add(start, synth.pad(midi_freq(n), p.bpb * p.beat, attack=1.2, release=1.5, cutoff=800), 0.09)
        tones = voicing(ch, 64, 81)
        for k in range(8):
            n = tones[(k * 3) % len(tones)]
            buf.add(start + k * p.beat / 2, synth.bell(midi_freq(n), 0.3, ratio=3.0, index=0.7, decay=0.7), 0.035)
        buf.add(start, synth.bass(midi_freq(bass_root(ch, 33)), p.bpb * p.beat * 0.9, tone=0.2, release=0.3), 0.22)
    play_melody(buf, p, off, synth.flute, 0.2, legato=1.0)


TENSION = Piece(
    "story_tension", 118,
    "Dm Dm Bb Bb Gm Gm A A",
    """D5:1.5 E5:.5 F5:1 A5:1 | G5:.5 F5:.5 E5:1 D5:2 | D5:1.5 F5:.5 Bb5:1 A5:1 | G5:2 F5:2 |
       G5:1.5 A5:.5 Bb5:1 D6:1 | C6:.5 Bb5:.5 A5:1 G5:2 | A5:1 C#6:1 E6:1 C#6:1 | A5:3 r:1""")


def arrange_tension(buf, p, off):
    for bar, ch in enumerate(p.chords):
        start = off + p.t(bar)
        for n in voicing(ch, 50, 67):
            buf.add(start, synth.pad(midi_freq(n), p.bpb * p.beat, attack=0.2, release=0.4, cutoff=900), 0.07)
        root = bass_root(ch, 33)
        for k in range(8):
            buf.add(start + k * p.beat / 2, synth.bass(midi_freq(root), p.beat / 2 * 0.6, tone=0.7), 0.22)
        for k in range(16):
            buf.add(start + k * p.beat / 4, synth.hat(), 0.035 if k % 4 else 0.05)
        buf.add(start, synth.kick(), 0.4)
        buf.add(start + 1.5 * p.beat, synth.kick(length=0.25), 0.28)
        buf.add(start + 2 * p.beat, synth.snare(length=0.18), 0.16)
        if bar % 2 == 1:
            buf.add(start + 3.5 * p.beat, synth.kick(length=0.25), 0.28)
    play_melody(buf, p, off, lambda f, s: synth.lead(f, s, shape="saw", cutoff=1800, vib=0.06), 0.12)


WARM = Piece(
    "story_warm", 84,
    "F C Dm Bb F C Bb C",
    """A4:1 C5:1 F5:1.5 E5:.5 | E5:1 D5:1 C5:2 | D5:1 F5:1 A5:1.5 G5:.5 | F5:3 r:1 |
       C6:1.5 A5:.5 F5:1 A5:1 | G5:1.5 E5:.5 C5:2 | D5:1 F5:1 Bb5:1 A5:1 | G5:3 r:1""")


def arrange_warm(buf, p, off):
    for bar, ch in enumerate(p.chords):
        start = off + p.t(bar)
        tones = voicing(ch, 55, 74)
        for k in range(8):
            n = tones[[0, 1, 2, 1][k % 4] % len(tones)]
            buf.add(start + k * p.beat / 2, synth.pluck(midi_freq(n), 0.6, brightness=0.2, decay=0.997), 0.12)
        for n in voicing(ch, 53, 70):
            buf.add(start, synth.pad(midi_freq(n), p.bpb * p.beat, attack=0.6, release=1.0, cutoff=1200), 0.06)
        root = bass_root(ch, 36)
        buf.add(start, synth.bass(midi_freq(root), p.beat * 2.8, tone=0.25, release=0.2), 0.24)
        buf.add(start + 3 * p.beat, synth.bass(midi_freq(root + 12), p.beat * 0.8, tone=0.25), 0.14)
    play_melody(buf, p, off, synth.flute, 0.28)


ENDING = Piece(
    "story_ending", 96,
    "G D Em C G D C D Em Bm C G Am D G G",
    """B4:1 D5:1 G5:1.5 F#5:.5 | F#5:1 E5:1 D5:2 | E5:1 G5:1 B5:1.5 A5:.5 | G5:2 E5:2 |
       D5:1 G5:1 B5:1 D6:1 | C6:1.5 B5:.5 A5:2 | G5:1 E5:1 C5:1 E5:1 | F#5:3 r:1 |
       G5:1.5 F#5:.5 E5:1 B4:1 | F#5:1.5 D5:.5 B4:2 | C5:1 E5:1 G5:1 C6:1 | B5:2 G5:2 |
       A5:1 C6:1 E6:1.5 D6:.5 | D6:1 C6:.5 B5:.5 A5:2 | G5:1 B5:1 D6:1 B5:1 | G5:3 r:1""")


def arrange_ending(buf, p, off):
    for bar, ch in enumerate(p.chords):
        start = off + p.t(bar)
        for n in voicing(ch, 55, 72):
            buf.add(start, synth.pad(midi_freq(n), p.bpb * p.beat, attack=0.5, release=1.0, cutoff=1500), 0.07)
            buf.add(start + 2 * p.beat, synth.brass(midi_freq(n), p.beat * 1.5), 0.025)
        tones = voicing(ch, 67, 84)
        for k in range(4):
            buf.add(start + k * p.beat, synth.bell(midi_freq(tones[k % len(tones)]), 0.3, ratio=2.0, index=0.9,
                                                   decay=0.8), 0.045)
        root = bass_root(ch, 36)
        for beat, step in ((0, 0), (1.5, 7), (2, 12), (3, 7)):
            buf.add(start + beat * p.beat, synth.bass(midi_freq(root + step), p.beat * 0.9, tone=0.4), 0.22)
        buf.add(start, synth.kick(), 0.32)
        buf.add(start + 2 * p.beat, synth.kick(), 0.26)
        buf.add(start + p.beat, synth.snare(length=0.2), 0.14)
        buf.add(start + 3 * p.beat, synth.snare(length=0.2), 0.14)
        for k in range(8):
            buf.add(start + k * p.beat / 2, synth.hat(), 0.04)
    play_melody(buf, p, off, synth.flute, 0.24)
    play_melody(buf, p, off, lambda f, s: synth.bell(f, s, ratio=3.0, index=0.6, decay=0.5), 0.05, octave=1)


PIECES = [
    (DAILY, arrange_daily),
    (NIGHT, arrange_night),
    (TENSION, arrange_tension),
    (WARM, arrange_warm),
    (ENDING, arrange_ending),
]
