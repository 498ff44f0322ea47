"""Sound effects and the voice blips of the message display.

Each function returns a synth.Buffer. Keep them short: they play often.
"""

import math

import synth
from synth import Buffer, RATE, midi_freq, note_number as nn


def _seq(notes, step, make, gain=1.0, length=None):
    total = length or (step * len(notes) + 1.0)
    buf = Buffer(total)
    for i, n in enumerate(notes):
        buf.add(i * step, make(midi_freq(nn(n)) if isinstance(n, str) else n), gain)
    return buf


def ui_ok():
    buf = Buffer(0.3)
    buf.add(0.0, synth.bell(midi_freq(nn("E6")), 0.05, ratio=2.0, index=0.8, decay=0.06), 0.8)
    buf.add(0.055, synth.bell(midi_freq(nn("B6")), 0.08, ratio=2.0, index=0.8, decay=0.09), 1.0)
    return buf


def ui_cancel():
    buf = Buffer(0.3)
    buf.add(0.0, synth.lead(midi_freq(nn("A5")), 0.05, shape="tri", vib=0, release=0.04), 0.8)
    buf.add(0.07, synth.lead(midi_freq(nn("E5")), 0.08, shape="tri", vib=0, release=0.08), 0.8)
    return buf


def ui_start():
    buf = _seq(["C5", "E5", "G5", "C6", "E6", "G6"], 0.055,
               lambda f: synth.bell(f, 0.05, ratio=3.0, index=1.0, decay=0.25), 0.6, length=1.5)
    for n in ("C6", "E6", "G6", "C7"):
        sparkle = synth.bell(midi_freq(nn(n)), 0.4, ratio=4.0, index=0.6, decay=0.45)
        trem = [1.0 - 0.4 * (0.5 + 0.5 * math.sin(2 * math.pi * 9 * i / RATE)) for i in range(len(sparkle))]
        buf.add(0.33, synth.mul(sparkle, trem), 0.35)
    return buf


def award():
    buf = _seq(["G5", "C6", "E6"], 0.09, lambda f: synth.brass(f, 0.08), 0.5, length=2.0)
    for n in ("C5", "G5", "C6", "E6", "G6"):
        buf.add(0.27, synth.brass(midi_freq(nn(n)), 0.7, release=0.5), 0.25)
        buf.add(0.27, synth.bell(midi_freq(nn(n)) * 2, 0.5, ratio=3.0, index=0.7, decay=0.5), 0.12)
    return buf


def camera():
    buf = Buffer(0.3)
    for at, cut, level in ((0.0, 5000, 1.0), (0.09, 3500, 0.8)):
        n = int(0.02 * RATE)
        click = synth.mul(synth.highpass(synth.noise(n), cut), synth.exp_decay(n, 0.004))
        buf.add(at, click, level)
    n = int(0.07 * RATE)
    whirr = synth.mul(synth.lowpass(synth.noise(n), 1800), synth.adsr(n, 0.01, 0.02, 0.6, 0.03))
    buf.add(0.015, whirr, 0.25)
    return buf


def condition_burst():
    seconds = 1.1
    n = int(seconds * RATE)
    cut = synth.ramp(n, 300, 7000, 1.8)
    whoosh = synth.lowpass(synth.noise(n), cut)
    env = synth.adsr(n, 0.6, 0.1, 0.8, 0.4)
    rise = synth.osc([f * (1 + 0.02 * math.sin(2 * math.pi * 14 * i / RATE))
                      for i, f in enumerate(synth.ramp(n, 180, 880, 1.5))], "saw")
    rise = synth.lowpass(rise, 2500)
    buf = Buffer(seconds + 0.6)
    buf.add(0.0, [(0.7 * w + 0.25 * r) * e for w, r, e in zip(whoosh, rise, env)])
    for k, note in enumerate(("C6", "G6", "C7")):
        buf.add(0.75 + 0.05 * k, synth.bell(midi_freq(nn(note)), 0.1, ratio=3.0, index=0.8, decay=0.25), 0.3)
    return buf


def convenience():
    return _seq(["E6", "C6", "G6"], 0.16, lambda f: synth.bell(f, 0.2, ratio=2.0, index=1.1, decay=0.45), 0.7,
                length=1.4)


def kiduki():
    n = int(0.07 * RATE)
    sweep = synth.mul(synth.osc(synth.ramp(n, 700, 2100, 0.7), "sine"), synth.adsr(n, 0.005, 0.02, 0.8, 0.01))
    buf = Buffer(0.7)
    buf.add(0.0, sweep, 0.6)
    buf.add(0.065, synth.bell(2093.0, 0.2, ratio=2.76, index=0.9, decay=0.22), 0.9)
    buf.add(0.065, synth.bell(2637.0, 0.2, ratio=2.0, index=0.5, decay=0.18), 0.35)
    return buf


def lvup():
    buf = _seq(["C5", "E5", "G5", "C6", "E6", "G6", "C7"], 0.045,
               lambda f: synth.lead(f, 0.04, shape="square", cutoff=5000, vib=0, release=0.03), 0.4, length=1.2)
    for n in ("C6", "E6", "G6"):
        buf.add(0.33, synth.lead(midi_freq(nn(n)), 0.35, shape="pulse25", cutoff=4000, vib=0.15, release=0.3), 0.22)
    return buf


def task_drop():
    n = int(0.14 * RATE)
    thud = synth.mul(synth.osc(synth.ramp(n, 420, 130, 0.6), "sine"), synth.exp_decay(n, 0.05))
    tick = synth.mul(synth.lowpass(synth.noise(n), 2500), synth.exp_decay(n, 0.008))
    buf = Buffer(0.2)
    buf.add(0.0, [t + 0.25 * k for t, k in zip(thud, tick)])
    return buf


def task_end():
    buf = Buffer(0.5)
    buf.add(0.0, synth.lead(midi_freq(nn("B5")), 0.06, shape="square", cutoff=6000, vib=0, release=0.02), 0.5)
    buf.add(0.065, synth.mul(synth.lead(midi_freq(nn("E6")), 0.3, shape="square", cutoff=6000, vib=0, release=0.1),
                             synth.exp_decay(int(0.45 * RATE), 0.12)), 0.5)
    return buf


def task_pop():
    n = int(0.06 * RATE)
    pop = synth.mul(synth.osc(synth.ramp(n, 320, 1300, 0.5), "sine"), synth.adsr(n, 0.003, 0.02, 0.6, 0.035))
    buf = Buffer(0.1)
    buf.add(0.0, pop)
    return buf


def view_next():
    seconds = 0.28
    n = int(seconds * RATE)
    cut = [800 + 5200 * math.sin(math.pi * i / n) ** 2 for i in range(n)]
    swish = synth.highpass(synth.lowpass(synth.noise(n), cut), 400)
    env = [math.sin(math.pi * i / n) ** 1.5 for i in range(n)]
    buf = Buffer(seconds + 0.02)
    buf.add(0.0, synth.mul(swish, env))
    return buf


def key_press():
    n = int(0.035 * RATE)
    click = synth.mul(synth.highpass(synth.noise(n), 2500), synth.exp_decay(n, 0.003))
    body = synth.mul(synth.osc(synth.const(n, 1900.0), "tri"), synth.exp_decay(n, 0.006))
    buf = Buffer(0.05)
    buf.add(0.0, [c + 0.3 * b for c, b in zip(click, body)])
    return buf


def key_enter():
    n = int(0.12 * RATE)
    click = synth.mul(synth.highpass(synth.noise(n), 1500), synth.exp_decay(n, 0.005))
    thock = synth.mul(synth.osc(synth.ramp(n, 220, 120), "sine"), synth.exp_decay(n, 0.03))
    buf = Buffer(0.45)
    buf.add(0.0, [0.8 * c + 0.7 * t for c, t in zip(click, thock)])
    buf.add(0.03, synth.bell(midi_freq(nn("A6")), 0.1, ratio=2.0, index=0.5, decay=0.12), 0.25)
    return buf


def hirameki():
    scale = ["C6", "D6", "E6", "G6", "A6", "C7", "D7", "E7", "G7"]
    buf = _seq(scale, 0.035, lambda f: synth.bell(f, 0.05, ratio=3.0, index=0.7, decay=0.3), 0.35, length=1.5)
    for n in ("C7", "G7"):
        ring = synth.bell(midi_freq(nn(n)), 0.4, ratio=2.0, index=0.4, decay=0.5)
        trem = [0.7 + 0.3 * math.sin(2 * math.pi * 11 * i / RATE) for i in range(len(ring))]
        buf.add(0.3, synth.mul(ring, trem), 0.4)
    return buf


def ginen():
    seconds = 0.45
    n = int(seconds * RATE)
    third = n // 3
    glide = synth.ramp(third, 520, 430) + synth.ramp(n - third, 430, 640, 2.0)
    f = [g * (1 + 0.012 * math.sin(2 * math.pi * 7 * i / RATE)) for i, g in enumerate(glide)]
    tone = synth.lowpass(synth.osc(f, "tri"), 2000)
    env = synth.adsr(n, 0.02, 0.1, 0.8, 0.1)
    buf = Buffer(seconds + 0.05)
    buf.add(0.0, synth.mul(tone, env))
    return buf


def bomb():
    seconds = 1.6
    n = int(seconds * RATE)
    cut = [180 + 4000 * math.exp(-i / (0.12 * RATE)) for i in range(n)]
    rumble = synth.lowpass(synth.noise(n), cut)
    rumble = synth.mul(rumble, synth.exp_decay(n, 0.45))
    boom = synth.mul(synth.osc(synth.ramp(n, 90, 28, 0.5), "sine"), synth.exp_decay(n, 0.35))
    buf = Buffer(seconds)
    buf.add(0.0, synth.drive([1.6 * r + 0.9 * b for r, b in zip(rumble, boom)], 2.0))
    return buf


def damage():
    seconds = 0.25
    n = int(seconds * RATE)
    hit = synth.mul(synth.lowpass(synth.noise(n), 3500), synth.exp_decay(n, 0.03))
    tone = synth.mul(synth.lowpass(synth.osc(synth.ramp(n, 240, 70, 0.6), "square"), 1500), synth.exp_decay(n, 0.07))
    buf = Buffer(seconds)
    buf.add(0.0, synth.drive([0.9 * h + 0.6 * t for h, t in zip(hit, tone)], 2.5))
    return buf


def damage2():
    seconds = 0.45
    n = int(seconds * RATE)
    crunch = synth.mul(synth.noise(n), synth.exp_decay(n, 0.06))
    crunch = [round(x * 6) / 6 for x in synth.lowpass(crunch, 2800)]  # a coarse, broken edge
    thump = synth.mul(synth.osc(synth.ramp(n, 140, 38, 0.5), "sine"), synth.exp_decay(n, 0.12))
    buf = Buffer(seconds)
    buf.add(0.0, synth.drive([0.8 * c + 1.0 * t for c, t in zip(crunch, thump)], 3.0))
    buf.add(0.07, damage().data, 0.5)
    return buf


# --- story extras for scene scripts ---

def knock():
    buf = Buffer(0.6)
    for at in (0.0, 0.16, 0.3):
        n = int(0.09 * RATE)
        wood = synth.mul(synth.lowpass(synth.noise(n), 900), synth.exp_decay(n, 0.015))
        body = synth.mul(synth.osc(synth.ramp(n, 180, 120), "sine"), synth.exp_decay(n, 0.03))
        buf.add(at, [w + 0.8 * b for w, b in zip(wood, body)])
    return buf


def phone():
    buf = Buffer(1.6)
    for burst in range(2):
        n = int(0.5 * RATE)
        ring = synth.osc(synth.const(n, 1320.0), "square")
        gate = [1.0 if (i // int(0.04 * RATE)) % 2 == 0 else 0.3 for i in range(n)]
        tone = synth.lowpass(synth.mul(ring, gate), 3000)
        buf.add(burst * 0.75, synth.mul(tone, synth.adsr(n, 0.01, 0.05, 0.9, 0.05)), 0.6)
    return buf


def chime():
    return _seq(["G5", "E5", "C5"], 0.35, lambda f: synth.bell(f, 0.4, ratio=2.0, index=1.3, decay=0.8), 0.7,
                length=2.5)


def footsteps():
    buf = Buffer(1.4)
    for k in range(4):
        n = int(0.12 * RATE)
        step = synth.mul(synth.lowpass(synth.noise(n), 700 if k % 2 else 850), synth.adsr(n, 0.004, 0.03, 0.3, 0.06))
        buf.add(k * 0.32, step, 0.9 if k % 2 else 1.0)
    return buf


def door():
    seconds = 0.9
    n = int(seconds * RATE)
    creak_f = [300 + 90 * math.sin(2 * math.pi * 2.2 * i / RATE) for i in range(n)]
    creak = synth.lowpass(synth.osc(creak_f, "saw"), 1200)
    grain = [1.0 if (i % int(RATE / 38)) < int(RATE / 120) else 0.4 for i in range(n)]
    env = synth.adsr(n, 0.1, 0.2, 0.6, 0.3)
    buf = Buffer(seconds + 0.3)
    buf.add(0.0, [c * g * e for c, g, e in zip(creak, grain, env)], 0.35)
    m = int(0.15 * RATE)
    buf.add(seconds - 0.05, synth.mul(synth.lowpass(synth.noise(m), 500), synth.exp_decay(m, 0.03)), 0.9)
    return buf


# --- voice blips: one short syllable-like beep per letter ---

def _blip(freq, shape, formant, seconds=0.055, glide=1.06):
    n = int(seconds * RATE)
    f = synth.ramp(n, freq * glide, freq)
    tone = synth.lowpass(synth.osc(f, shape), formant)
    env = synth.adsr(n, 0.004, 0.02, 0.6, 0.025)
    buf = Buffer(seconds + 0.01)
    buf.add(0.0, synth.mul(tone, env))
    return buf


VOICES = {
    "girl01": lambda: _blip(880.0, "pulse25", 3200),
    "girl02": lambda: _blip(988.0, "square", 2600, glide=1.1),
    "girl03": lambda: _blip(784.0, "tri", 4000, seconds=0.065),
    "boy01": lambda: _blip(440.0, "square", 1800),
    "boy02": lambda: _blip(392.0, "pulse25", 1500, glide=1.08),
    "boy03": lambda: _blip(330.0, "saw", 1300, seconds=0.06),
}

EFFECTS = {
    "ui_ok": ui_ok, "ui_cancel": ui_cancel, "ui_start": ui_start, "award": award, "camera": camera,
    "condition_burst": condition_burst, "convenience": convenience, "kiduki": kiduki, "lvup": lvup,
    "task_drop": task_drop, "task_end": task_end, "task_pop": task_pop, "view_next": view_next,
    "key_press": key_press, "key_enter": key_enter, "hirameki": hirameki, "ginen": ginen, "bomb": bomb,
    "damage": damage, "damage2": damage2,
    "knock": knock, "phone": phone, "chime": chime, "footsteps": footsteps, "door": door,
}

# Peak level per sound (dBFS); quiet for the ones that repeat fast.
LEVELS = {"key_press": -8.0, "task_pop": -5.0, "view_next": -6.0, "footsteps": -4.0, "bomb": -6.0, "damage": -3.0,
          "phone": -4.0, "task_end": -3.0}
VOICE_LEVEL = -9.0
