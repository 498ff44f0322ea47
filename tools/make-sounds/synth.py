"""Small sample-level synthesiser used by make_sounds.py.

Everything is mono float lists at RATE samples per second. Instruments return
a fresh list for one note; Buffer.add() mixes it in at a time. Randomness
comes from one seeded generator so that every run writes the same sounds.
"""

import math
import random
import struct
import wave

RATE = 32000
TAU = 2.0 * math.pi

_rng = random.Random(20261223)


def reseed(seed):
    _rng.seed(seed)


def midi_freq(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note_number(name):
    """'C4' -> 60, 'F#5' -> 78, 'Bb3' -> 58."""
    pitch = _NAMES[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        pitch += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pitch


class Buffer:
    def __init__(self, seconds):
        self.data = [0.0] * int(seconds * RATE)

    def add(self, at_seconds, samples, gain=1.0):
        start = int(at_seconds * RATE)
        data = self.data
        end = min(len(data), start + len(samples))
        for i in range(max(0, start), end):
            data[i] += samples[i - start] * gain

    def peak(self):
        return max(abs(x) for x in self.data) if self.data else 0.0

    def write_wav(self, path, peak_db=-1.0):
        """16-bit mono WAV, scaled so that the loudest sample sits at peak_db."""
        peak = self.peak() or 1.0
        scale = 10.0 ** (peak_db / 20.0) / peak
        frames = bytearray()
        pack = struct.Struct("<h").pack
        for x in self.data:
            v = int(round(x * scale * 32767.0))
            frames += pack(max(-32767, min(32767, v)))
        with wave.open(path, "wb") as out:
            out.setnchannels(1)
            out.setsampwidth(2)
            out.setframerate(RATE)
            out.writeframes(bytes(frames))


# --- envelopes and filters ---

def adsr(n, attack, decay, sustain, release, hold=None):
    """Envelope of n samples: attack/decay/release in seconds, sustain 0..1.
    The release starts at `hold` seconds (default: n minus the release)."""
    a = max(1, int(attack * RATE))
    d = max(1, int(decay * RATE))
    r = max(1, int(release * RATE))
    h = n - r if hold is None else min(n, int(hold * RATE))
    env = [0.0] * n
    level = 0.0
    for i in range(n):
        if i < h:
            if i < a:
                level = i / a
            elif i < a + d:
                level = 1.0 - (1.0 - sustain) * (i - a) / d
            else:
                level = sustain
            env[i] = level
        else:
            env[i] = level * max(0.0, 1.0 - (i - h) / r)
    return env


def exp_decay(n, seconds):
    k = math.exp(-1.0 / max(1.0, seconds * RATE))
    out = [0.0] * n
    v = 1.0
    for i in range(n):
        out[i] = v
        v *= k
    return out


def lowpass(samples, cutoff):
    """One-pole low-pass; cutoff in Hz (a number or a per-sample list)."""
    out = [0.0] * len(samples)
    y = 0.0
    if isinstance(cutoff, (int, float)):
        a = 1.0 - math.exp(-TAU * cutoff / RATE)
        for i, x in enumerate(samples):
            y += a * (x - y)
            out[i] = y
    else:
        for i, x in enumerate(samples):
            a = 1.0 - math.exp(-TAU * cutoff[i] / RATE)
            y += a * (x - y)
            out[i] = y
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def noise(n):
    r = _rng.random
    return [r() * 2.0 - 1.0 for _ in range(n)]


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def drive(samples, amount):
    t = math.tanh(amount)
    return [math.tanh(x * amount) / t for x in samples]


def ramp(n, start, end, curve=1.0):
    """n values from start to end (curve > 1 bends toward the end)."""
    if n <= 1:
        return [end] * n
    return [start + (end - start) * (i / (n - 1)) ** curve for i in range(n)]


# --- oscillators (phase-accumulating, so that pitch may change per sample) ---

def osc(freqs, shape):
    out = [0.0] * len(freqs)
    phase = 0.0
    sin = math.sin
    for i, f in enumerate(freqs):
        phase += f / RATE
        phase -= int(phase)
        if shape == "sine":
            out[i] = sin(TAU * phase)
        elif shape == "tri":
            out[i] = 4.0 * abs(phase - 0.5) - 1.0
        elif shape == "saw":
            out[i] = 2.0 * phase - 1.0
        elif shape == "square":
            out[i] = 1.0 if phase < 0.5 else -1.0
        elif shape == "pulse25":
            out[i] = 1.0 if phase < 0.25 else -1.0
    return out


def const(n, value):
    return [value] * n


def vibrato(n, freq, depth_semitones=0.15, rate=5.5, delay=0.15):
    d0 = int(delay * RATE)
    out = [freq] * n
    for i in range(n):
        if i > d0:
            depth = depth_semitones * min(1.0, (i - d0) / (0.3 * RATE))
            out[i] = freq * 2.0 ** (depth * math.sin(TAU * rate * (i - d0) / RATE) / 12.0)
    return out


# --- instruments: (frequency Hz, seconds, velocity 0..1) -> samples ---

def bell(freq, seconds, vel=1.0, ratio=3.5, index=2.0, decay=0.6):
    n = int((seconds + decay * 2) * RATE)
    env = exp_decay(n, decay)
    mod_env = exp_decay(n, decay * 0.35)
    out = [0.0] * n
    sin = math.sin
    w = TAU * freq / RATE
    wm = w * ratio
    for i in range(n):
        out[i] = sin(w * i + index * mod_env[i] * sin(wm * i)) * env[i] * vel
    # soften the very first sample edge
    for i in range(min(n, 48)):
        out[i] *= i / 48.0
    return out


def marimba(freq, seconds, vel=1.0):
    n = int((seconds + 0.5) * RATE)
    env = exp_decay(n, 0.28)
    env4 = exp_decay(n, 0.04)
    sin = math.sin
    w = TAU * freq / RATE
    out = [(sin(w * i) * env[i] + 0.35 * sin(4.0 * w * i) * env4[i]) * vel for i in range(n)]
    for i in range(min(n, 32)):
        out[i] *= i / 32.0
    return out


def pluck(freq, seconds, vel=1.0, brightness=0.5, decay=0.996):
    """Karplus-Strong string."""
    n = int((seconds + 0.6) * RATE)
    period = max(2, int(RATE / freq))
    line = lowpass(noise(period), 2000 + 6000 * brightness)
    out = [0.0] * n
    idx = 0
    for i in range(n):
        cur = line[idx]
        nxt = line[(idx + 1) % period]
        line[idx] = decay * 0.5 * (cur + nxt)
        out[i] = cur * vel
        idx = (idx + 1) % period
    fade = int(0.05 * RATE)
    for i in range(max(0, n - fade), n):
        out[i] *= (n - i) / fade
    return out


def pad(freq, seconds, vel=1.0, attack=0.4, release=0.8, cutoff=1800):
    n = int((seconds + release) * RATE)
    voices = [osc(const(n, freq * d), "saw") for d in (0.996, 1.0, 1.004)]
    mix = [(a + b + c) / 3.0 for a, b, c in zip(*voices)]
    mix = lowpass(lowpass(mix, cutoff), cutoff * 1.5)
    env = adsr(n, attack, 0.3, 0.8, release, hold=seconds)
    return [x * e * vel for x, e in zip(mix, env)]


def bass(freq, seconds, vel=1.0, tone=0.35, release=0.05):
    n = int((seconds + release) * RATE)
    f = const(n, freq)
    body = osc(f, "sine")
    edge = lowpass(osc(f, "square"), freq * 4)
    env = adsr(n, 0.005, 0.12, 0.7, release, hold=seconds)
    return [(b + tone * e) * v * vel for b, e, v in zip(body, edge, env)]


def lead(freq, seconds, vel=1.0, shape="tri", cutoff=3500, vib=0.12, release=0.12):
    n = int((seconds + release) * RATE)
    wave_ = osc(vibrato(n, freq, vib), shape)
    if shape != "sine":
        wave_ = lowpass(wave_, cutoff)
    env = adsr(n, 0.012, 0.15, 0.75, release, hold=seconds)
    return [x * e * vel for x, e in zip(wave_, env)]


def flute(freq, seconds, vel=1.0, release=0.15):
    n = int((seconds + release) * RATE)
    f = vibrato(n, freq, 0.1, 5.0, 0.2)
    s1 = osc(f, "sine")
    s2 = osc([x * 2 for x in f], "sine")
    breath = lowpass(noise(n), freq * 2)
    env = adsr(n, 0.06, 0.2, 0.85, release, hold=seconds)
    return [(a + 0.18 * b + 0.05 * c) * e * vel for a, b, c, e in zip(s1, s2, breath, env)]


def brass(freq, seconds, vel=1.0, release=0.12):
    n = int((seconds + release) * RATE)
    f = vibrato(n, freq, 0.08, 5.5, 0.25)
    saw = [(a + b) * 0.5 for a, b in zip(osc(f, "saw"), osc([x * 1.003 for x in f], "saw"))]
    env = adsr(n, 0.03, 0.2, 0.8, release, hold=seconds)
    cut = [400 + 3200 * min(1.0, e * 1.2) for e in env]
    return [x * e * vel for x, e in zip(lowpass(saw, cut), env)]


# --- drums ---

def kick(vel=1.0, length=0.35):
    n = int(length * RATE)
    f = [45 + 110 * math.exp(-i / (0.035 * RATE)) for i in range(n)]
    body = mul(osc(f, "sine"), exp_decay(n, 0.12))
    click = mul(lowpass(noise(n), 3000), exp_decay(n, 0.004))
    return [(b + 0.3 * c) * vel for b, c in zip(body, click)]


def snare(vel=1.0, length=0.25):
    n = int(length * RATE)
    tone = mul(osc(const(n, 190), "sine"), exp_decay(n, 0.05))
    rattle = mul(highpass(noise(n), 1200), exp_decay(n, 0.07))
    return [(0.5 * t + 0.7 * r) * vel for t, r in zip(tone, rattle)]


def rim(vel=1.0):
    n = int(0.08 * RATE)
    tone = mul(osc(const(n, 820), "tri"), exp_decay(n, 0.012))
    tick = mul(highpass(noise(n), 2500), exp_decay(n, 0.006))
    return [(0.7 * t + 0.5 * k) * vel for t, k in zip(tone, tick)]


def hat(vel=1.0, open_=False):
    n = int((0.25 if open_ else 0.06) * RATE)
    sig = highpass(highpass(noise(n), 6000), 6000)
    return [x * e * vel for x, e in zip(sig, exp_decay(n, 0.08 if open_ else 0.018))]


def shaker(vel=1.0):
    n = int(0.09 * RATE)
    sig = highpass(noise(n), 4500)
    env = adsr(n, 0.02, 0.03, 0.3, 0.04)
    return [x * e * vel for x, e in zip(sig, env)]
