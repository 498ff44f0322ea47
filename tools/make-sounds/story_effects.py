"""The story's own sound effects, beside those of effects.py: a train
pulling in at the platform and a cup set down on its saucer.
"""

import synth
from synth import Buffer, RATE


def train():
    # The rails' double clack a few times, slowing, under a low rumble that fades.
    seconds = 2.4
    n = int(seconds * RATE)
    rumble = synth.mul(synth.lowpass(synth.noise(n), 220), synth.adsr(n, 0.4, 0.4, 0.7, 1.0))
    buf = Buffer(seconds + 0.3)
    buf.add(0.0, rumble, 0.7)
    at = 0.2
    for k in range(5):
        for offset in (0.0, 0.09):
            m = int(0.06 * RATE)
            clack = synth.mul(synth.lowpass(synth.noise(m), 1600), synth.exp_decay(m, 0.012))
            buf.add(at + offset, clack, 0.8 - 0.1 * k)
        at += 0.34 + 0.06 * k
    return buf


def cup():
    # Porcelain: two short bright rings, the second softer, and a dull knock.
    buf = Buffer(0.9)
    for at, gain in ((0.0, 0.6), (0.07, 0.35)):
        buf.add(at, synth.bell(2637.0, 0.4, ratio=2.76, index=1.1, decay=0.18), gain)
    m = int(0.05 * RATE)
    buf.add(0.0, synth.mul(synth.lowpass(synth.noise(m), 900), synth.exp_decay(m, 0.01)), 0.5)
    return buf


EFFECTS = {"train": train, "cup": cup}
LEVELS = {"train": -5.0, "cup": -4.0}
