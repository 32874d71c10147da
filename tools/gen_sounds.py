"""Synthesises every game sound and the engine's test sounds.

Music is stereo and loops seamlessly (notes that ring past the loop end are
folded back onto its start); effects are mono.  Everything is written as a
16-bit WAV and encoded to OGG Vorbis with a fixed stream serial, so a rerun
gives the same bytes.

Usage: gen_sounds.py <repo root>"""

import os
import subprocess
import sys
import tempfile
import wave
import zlib

import numpy as np

SR = 44100
TAU = 2 * np.pi


# ------------------------------------------------------------------ basics

def t_axis(dur):
    return np.arange(int(dur * SR)) / SR


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def adsr(n, a=0.005, d=0.1, s=0.6, r=0.1):
    a_n, d_n, r_n = int(a * SR), int(d * SR), int(r * SR)
    s_n = max(0, n - a_n - d_n - r_n)
    e = np.concatenate([np.linspace(0, 1, a_n, endpoint=False), np.linspace(1, s, d_n, endpoint=False),
                        np.full(s_n, s), np.linspace(s, 0, r_n)])
    return np.pad(e, (0, max(0, n - len(e))))[:n]


def expdecay(n, tau):
    return np.exp(-np.arange(n) / (tau * SR))


def fft_filter(x, lo=0.0, hi=None, soft=0.15):
    """Band-pass by shaping the spectrum (smooth edges)."""
    n = len(x)
    X = np.fft.rfft(x)
    f = np.fft.rfftfreq(n, 1 / SR)
    g = np.ones_like(f)
    if lo > 0:
        g *= 1 / (1 + (lo / np.maximum(f, 1)) ** 4)
    if hi:
        g *= 1 / (1 + (f / hi) ** 4)
    return np.fft.irfft(X * g, n)


def noise(n, rng):
    return rng.standard_normal(n)


def sweep(f0, f1, dur, shape="exp"):
    t = t_axis(dur)
    if shape == "exp":
        f = f0 * (f1 / f0) ** (t / dur)
    else:
        f = f0 + (f1 - f0) * t / dur
    return np.sin(TAU * np.cumsum(f) / SR)


def add(buf, x, at, gain=1.0, wrap=False):
    """Mix x into buf at sample index `at`; with wrap, the overhang folds to the start."""
    at = int(at)
    n = len(buf)
    if wrap:
        idx = (np.arange(len(x)) + at) % n
        np.add.at(buf, idx, x * gain)
    else:
        end = min(n, at + len(x))
        if end > at:
            buf[at:end] += x[: end - at] * gain


def normalise(x, peak=0.85):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def fade_edges(x, ms=4):
    k = int(ms * SR / 1000)
    if k and len(x) > 2 * k:
        x = x.copy()
        x[:k] *= np.linspace(0, 1, k)
        x[-k:] *= np.linspace(1, 0, k)
    return x


# ------------------------------------------------------------------ instruments

def partials(freq, dur, amps, decays, detune=0.0):
    n = int(dur * SR)
    t = np.arange(n) / SR
    out = np.zeros(n)
    for k, (a, d) in enumerate(zip(amps, decays), 1):
        f = freq * k * (1 + detune * (k - 1))
        if f > SR / 2.2:
            break
        out += a * np.sin(TAU * f * t) * np.exp(-t / d)
    return out


def pluck(freq, dur=1.2, bright=1.0):
    amps = [1, 0.5 * bright, 0.3 * bright, 0.2 * bright, 0.12 * bright, 0.08 * bright]
    x = partials(freq, dur, amps, [0.5, 0.25, 0.15, 0.1, 0.07, 0.05])
    return x * adsr(len(x), 0.003, 0.05, 1.0, 0.05)


def marimba(freq, dur=0.8):
    n = int(dur * SR)
    t = np.arange(n) / SR
    x = np.sin(TAU * freq * t) * np.exp(-t / 0.35) + 0.35 * np.sin(TAU * freq * 4 * t) * np.exp(-t / 0.05)
    x += 0.1 * np.sin(TAU * freq * 10 * t) * np.exp(-t / 0.01)
    return x * adsr(n, 0.002, 0.01, 1.0, 0.03)


def bell(freq, dur=1.5):
    n = int(dur * SR)
    t = np.arange(n) / SR
    x = (np.sin(TAU * freq * t) * np.exp(-t / 0.8) + 0.5 * np.sin(TAU * freq * 2.76 * t) * np.exp(-t / 0.3)
         + 0.25 * np.sin(TAU * freq * 5.4 * t) * np.exp(-t / 0.12))
    return x * adsr(n, 0.002, 0.01, 1.0, 0.05)


def pad(freq, dur, bright=0.5):
    n = int(dur * SR)
    t = np.arange(n) / SR
    x = np.zeros(n)
    for det in (-0.004, 0.0, 0.005):
        for k in range(1, 7):
            x += (bright ** (k - 1)) / k * np.sin(TAU * freq * k * (1 + det) * t + k * det * 50)
    return x * adsr(n, min(0.4, dur / 3), 0.2, 0.8, min(0.5, dur / 3)) / 3


def bass(freq, dur, grit=0.3):
    n = int(dur * SR)
    t = np.arange(n) / SR
    x = np.sin(TAU * freq * t) + grit * np.sin(TAU * freq * 2 * t) + grit * 0.4 * np.sin(TAU * freq * 3 * t)
    return x * adsr(n, 0.005, 0.15, 0.6, 0.05)


def kick(gain=1.0):
    dur = 0.35
    n = int(dur * SR)
    t = np.arange(n) / SR
    f = 45 + 90 * np.exp(-t / 0.04)
    return gain * np.sin(TAU * np.cumsum(f) / SR) * np.exp(-t / 0.12)


def snare(rng, gain=1.0):
    n = int(0.25 * SR)
    t = np.arange(n) / SR
    body = np.sin(TAU * 190 * t) * np.exp(-t / 0.05)
    nz = fft_filter(noise(n, rng), 1500, 7000) * np.exp(-t / 0.07)
    return gain * (0.6 * body + 0.8 * nz / np.max(np.abs(nz)))


def hat(rng, gain=1.0, open_=False):
    n = int((0.25 if open_ else 0.06) * SR)
    t = np.arange(n) / SR
    nz = fft_filter(noise(n, rng), 7000, 15000)
    return gain * nz / np.max(np.abs(nz)) * np.exp(-t / (0.08 if open_ else 0.015))


def shaker(rng, gain=1.0):
    n = int(0.09 * SR)
    nz = fft_filter(noise(n, rng), 4000, 11000)
    env = np.sin(np.linspace(0, np.pi, n)) ** 2
    return gain * nz / np.max(np.abs(nz)) * env


# ------------------------------------------------------------------ music

CHORDS = {"maj": (0, 4, 7), "min": (0, 3, 7), "maj7": (0, 4, 7, 11), "min7": (0, 3, 7, 10), "sus": (0, 5, 7),
          "dim": (0, 3, 6), "7": (0, 4, 7, 10)}


class Track:
    def __init__(self, bpm, bars, beats=4, seed=1, tail=3.0):
        self.bpm, self.beats = bpm, beats
        self.beat = 60.0 / bpm
        self.length = int(round(bars * beats * self.beat * SR))
        self.L = np.zeros(self.length)
        self.R = np.zeros(self.length)
        self.rng = np.random.default_rng(seed)

    def at(self, bar, beat):
        return (bar * self.beats + beat) * self.beat * SR

    def put(self, x, bar, beat, gain=1.0, pan=0.0):
        pos = self.at(bar, beat)
        add(self.L, x, pos, gain * (1 - max(0, pan)), wrap=True)
        add(self.R, x, pos, gain * (1 + min(0, pan)), wrap=True)

    def stereo(self, peak=0.8):
        s = np.stack([self.L, self.R], 1)
        return normalise(s, peak)


def chord_notes(root, kind, octave=4):
    return [12 * (octave + 1) + root + i for i in CHORDS[kind]]


def compose(bpm, bars, prog, seed, scale, layers, beats=4):
    """prog: list of (root semitone 0-11, chord kind) per bar, cycled."""
    tr = Track(bpm, bars, beats, seed)
    rng = tr.rng
    b = tr.beat
    melody_prev = None
    for bar in range(bars):
        root, kind = prog[bar % len(prog)]
        notes = chord_notes(root, kind, 4)
        if "pad" in layers:
            for i, n in enumerate(notes):
                tr.put(pad(midi(n - 12), beats * b * 1.05, layers["pad"][1]), bar, 0, layers["pad"][0] / len(notes),
                       pan=(i - 1) * 0.4)
        if "bass" in layers:
            g, pattern = layers["bass"]
            for k, beat in enumerate(pattern):
                n = 12 * 3 + root + (7 if (k % 4 == 3 and len(pattern) > 2) else 0)
                tr.put(bass(midi(n - 12 if n > 50 else n), b * 0.9, 0.4), bar, beat, g)
        if "arp" in layers:
            g, step, inst = layers["arp"]
            seq = notes + [notes[0] + 12]
            k = 0
            beat = 0.0
            while beat < beats - 1e-6:
                n = seq[k % len(seq)] + (12 if inst == "bell" else 0)
                x = bell(midi(n), 1.0) if inst == "bell" else (marimba(midi(n)) if inst == "marimba" else pluck(midi(n), 0.8))
                tr.put(x, bar, beat, g * (1.0 if k % 2 == 0 else 0.7), pan=0.5 * np.sin(k))
                k += 1
                beat += step
        if "melody" in layers:
            g, inst, density = layers["melody"]
            beat = 0.0
            while beat < beats - 1e-6:
                dur = [0.5, 1.0, 1.0, 1.5, 2.0][rng.integers(0, 5)] if density < 0.7 else [0.5, 0.5, 1.0][rng.integers(0, 3)]
                dur = min(dur, beats - beat)
                if rng.random() < density:
                    if beat == 0 or melody_prev is None:
                        n = notes[rng.integers(0, len(notes))] + 12
                    else:
                        cand = [12 * 5 + s + o for s in scale for o in (0, 12)]
                        cand = [c for c in cand if abs(c - melody_prev) <= 4 and c != melody_prev] or cand
                        n = cand[rng.integers(0, len(cand))]
                    melody_prev = n
                    if inst == "marimba":
                        x = marimba(midi(n), max(0.4, dur * b + 0.3))
                    elif inst == "bell":
                        x = bell(midi(n), max(0.8, dur * b + 0.5))
                    else:
                        x = pluck(midi(n), max(0.5, dur * b + 0.4), 1.2)
                    tr.put(x, bar, beat, g, pan=0.15)
                beat += dur
        if "drums" in layers:
            g, style = layers["drums"]
            for beat in range(beats):
                if style >= 1 and (beat % 2 == 0 or style >= 3):
                    tr.put(kick(), bar, beat, g)
                if style >= 2 and beat % 2 == 1:
                    tr.put(snare(rng), bar, beat, g * 0.55)
                if style >= 1:
                    for half in (0, 0.5):
                        tr.put(hat(rng), bar, beat + half, g * (0.25 if half else 0.35), pan=0.3)
                if style >= 3:
                    tr.put(hat(rng), bar, beat + 0.25, g * 0.15, pan=-0.3)
                    tr.put(hat(rng), bar, beat + 0.75, g * 0.15, pan=-0.3)
            if style >= 4 and bar % 2 == 1:
                tr.put(hat(rng, open_=True), bar, beats - 0.5, g * 0.3)
        if "shaker" in layers:
            g = layers["shaker"]
            for k in range(beats * 2):
                tr.put(shaker(rng), bar, k * 0.5, g * (1.0 if k % 2 else 0.6), pan=-0.4)
    return tr.stereo()


C, D, E, F, G, A, B = 0, 2, 4, 5, 7, 9, 11
MAJOR = (0, 2, 4, 5, 7, 9, 11)
MINOR = (0, 2, 3, 5, 7, 8, 10)
DORIAN = (2, 4, 5, 7, 9, 11, 0)


def music():
    return {
        "bgm_splash.ogg": compose(64, 5, [(C, "maj7"), (A, "min7"), (F, "maj7"), (G, "sus")], 11, MAJOR,
                                  {"pad": (0.5, 0.45), "arp": (0.25, 1.0, "bell")}),
        "bgm_title.ogg": compose(100, 12, [(C, "maj"), (G, "maj"), (A, "min"), (F, "maj")], 12, MAJOR,
                                 {"pad": (0.3, 0.4), "bass": (0.5, [0, 2]), "melody": (0.5, "marimba", 0.65),
                                  "shaker": 0.12}),
        "bgm_level_1.ogg": compose(84, 10, [(D, "min7"), (G, "7"), (D, "min7"), (C, "maj")], 21, DORIAN,
                                   {"pad": (0.35, 0.4), "bass": (0.45, [0, 2.5]), "melody": (0.4, "pluck", 0.5)}),
        "bgm_level_2.ogg": compose(100, 12, [(D, "min"), (F, "maj"), (C, "maj"), (G, "maj")], 22, DORIAN,
                                   {"pad": (0.3, 0.45), "bass": (0.5, [0, 1, 2, 3]), "arp": (0.18, 0.5, "marimba"),
                                    "melody": (0.4, "pluck", 0.6), "drums": (0.35, 1)}),
        "bgm_level_3.ogg": compose(116, 14, [(A, "min"), (F, "maj"), (D, "min"), (E, "7")], 23, MINOR,
                                   {"pad": (0.28, 0.5), "bass": (0.55, [0, 0.5, 1.5, 2, 3]),
                                    "arp": (0.2, 0.25, "pluck"), "melody": (0.35, "marimba", 0.7),
                                    "drums": (0.45, 2)}),
        "bgm_level_4.ogg": compose(136, 16, [(A, "min"), (A, "min"), (F, "maj"), (E, "7"), (D, "min"), (E, "7")],
                                   24, MINOR,
                                   {"pad": (0.3, 0.6), "bass": (0.6, [0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5]),
                                    "arp": (0.22, 0.25, "pluck"), "melody": (0.35, "bell", 0.8),
                                    "drums": (0.5, 4)}),
        "bgm_win.ogg": compose(112, 10, [(F, "maj"), (G, "maj"), (E, "min"), (A, "min"), (D, "min"), (G, "7"),
                                         (C, "maj"), (C, "maj")], 25, MAJOR,
                               {"pad": (0.3, 0.5), "bass": (0.45, [0, 1, 2, 3]), "arp": (0.2, 0.5, "bell"),
                                "melody": (0.45, "marimba", 0.8), "shaker": 0.15, "drums": (0.3, 1)}),
    }


def lose_jingle():
    n = int(5.0 * SR)
    L = np.zeros(n)
    seq = [(0.0, 67), (0.45, 65), (0.9, 63), (1.35, 62), (1.9, 60)]
    for t, m in seq:
        add(L, pluck(midi(m), 2.0, 0.8), t * SR, 0.6)
        add(L, pad(midi(m - 12), 1.2, 0.3), t * SR, 0.25)
    add(L, pad(midi(48), 3.0, 0.35), 1.9 * SR, 0.5)
    add(L, pad(midi(51), 3.0, 0.35), 1.9 * SR, 0.4)
    add(L, pad(midi(55), 3.0, 0.35), 1.9 * SR, 0.4)
    L *= np.concatenate([np.ones(n - int(0.8 * SR)), np.linspace(1, 0, int(0.8 * SR))])
    return normalise(np.stack([L, L * 0.95], 1), 0.8)


# ------------------------------------------------------------------ voices

VOWELS = {"a": (800, 1200, 2600), "e": (450, 2000, 2700), "i": (300, 2300, 3000), "o": (450, 800, 2500),
          "u": (320, 800, 2400)}


def voice(dur, f0_points, vowel_points, scale=1.3, breath=0.05, seed=1):
    """Formant voice: harmonics of a gliding pitch shaped by moving formants."""
    n = int(dur * SR)
    t = np.arange(n) / SR
    ft, fv = zip(*f0_points)
    f0 = np.interp(t, np.array(ft) * dur, fv)
    f0 *= 1 + 0.015 * np.sin(TAU * 6 * t)
    vt = [p[0] * dur for p in vowel_points]
    F = [np.interp(t, vt, [VOWELS[p[1]][i] * scale for p in vowel_points]) for i in range(3)]
    phase = TAU * np.cumsum(f0) / SR
    out = np.zeros(n)
    for k in range(1, 40):
        fk = f0 * k
        amp = np.zeros(n)
        for i, (g, bw) in enumerate(((1.0, 130), (0.6, 180), (0.25, 250))):
            amp += g * np.exp(-((fk - F[i]) / (bw * scale)) ** 2)
        amp *= (fk < SR / 2.3)
        out += amp / k ** 0.3 * np.sin(k * phase)
    rng = np.random.default_rng(seed)
    out += breath * fft_filter(noise(n, rng), 2000, 8000)
    return out * adsr(n, 0.015, 0.05, 0.9, min(0.08, dur / 3))


# five Frulet voices: base pitch, formant scale
VOICES = [(520, 1.30), (430, 1.18), (640, 1.42), (360, 1.10), (560, 1.50)]


def assign_voice(v):
    f, s = VOICES[v]
    x = voice(0.42, [(0, f * 0.9), (0.3, f * 1.25), (0.7, f * 1.5), (1, f * 1.3)], [(0, "u"), (0.35, "i"), (1, "e")],
              s, seed=40 + v)
    return normalise(x, 0.8)


def poke_voice(v):
    f, s = VOICES[v]
    x = voice(0.36, [(0, f * 1.6), (0.25, f * 1.9), (1, f * 1.2)], [(0, "e"), (0.3, "a"), (1, "o")], s, 0.08,
              seed=50 + v)
    return normalise(x, 0.8)


# ------------------------------------------------------------------ effects

def fx():
    rng = np.random.default_rng(7)
    S = {}

    t = t_axis(0.06)
    x = (np.sin(TAU * 1800 * t) * np.exp(-t / 0.012) + 0.5 * np.sin(TAU * 3100 * t) * np.exp(-t / 0.006))
    x += 0.3 * fft_filter(noise(len(t), rng), 2000, 9000) * np.exp(-t / 0.004)
    S["click_v1.ogg"] = x

    t = t_axis(0.12)
    S["click_v2.ogg"] = sweep(380, 950, 0.12) * np.exp(-t / 0.05) + 0.2 * np.sin(TAU * 1900 * t) * np.exp(-t / 0.02)

    t = t_axis(0.08)
    S["hover_ui.ogg"] = 0.6 * np.sin(TAU * 1320 * t) * np.exp(-t / 0.025) + 0.2 * np.sin(TAU * 2640 * t) * np.exp(-t / 0.01)

    def whoosh(up, dur=0.4):
        n = int(dur * SR)
        nz = noise(n, rng)
        out = np.zeros(n)
        steps = 16
        for k in range(steps):
            a, b = k * n // steps, (k + 1) * n // steps
            frac = k / (steps - 1)
            fc = 600 * (8 ** (frac if up else 1 - frac))
            out[a:b] = fft_filter(nz, fc * 0.6, fc * 1.8)[a:b]
        return out * np.sin(np.linspace(0, np.pi, n)) ** 1.5

    S["open_page.ogg"] = whoosh(True)
    S["close_page.ogg"] = whoosh(False)

    n = int(0.45 * SR)
    env = np.zeros(n)
    for k, (pos, g) in enumerate(((0.0, 0.6), (0.08, 1.0), (0.17, 0.7), (0.26, 0.4))):
        seg = int(0.09 * SR)
        add(env, np.sin(np.linspace(0, np.pi, seg)) * g, pos * SR)
    S["paper.ogg"] = fft_filter(noise(n, rng), 1800, 7000) * env

    t = t_axis(0.9)
    thump = np.sin(TAU * np.cumsum(90 * np.exp(-t / 0.2) + 40) / SR) * np.exp(-t / 0.15)
    crackle = np.zeros(len(t))
    for k in range(14):
        add(crackle, fft_filter(noise(int(0.03 * SR), rng), 1000, 5000) * np.exp(-np.arange(int(0.03 * SR)) / 400),
            rng.random() * 0.6 * SR, 0.5 * (1 - k / 14))
    S["destroy.ogg"] = thump + crackle + 0.3 * fft_filter(noise(len(t), rng), 80, 600) * np.exp(-t / 0.25)

    def buzz(f, dur):
        tt = t_axis(dur)
        return np.sign(np.sin(TAU * f * tt)) * 0.4 * adsr(len(tt), 0.005, 0.05, 0.7, 0.05)
    x = np.zeros(int(0.45 * SR))
    add(x, fft_filter(buzz(330, 0.16), 0, 2500), 0)
    add(x, fft_filter(buzz(247, 0.22), 0, 2500), 0.2 * SR)
    S["fail.ogg"] = x

    x = np.zeros(int(1.1 * SR))
    for k, m in enumerate((72, 76, 79, 84)):
        add(x, bell(midi(m), 0.8), k * 0.09 * SR, 0.6)
    S["build_success.ogg"] = x

    t = t_axis(0.95)
    x = np.zeros(len(t))
    for k in range(10):
        add(x, bell(midi(72 + [0, 2, 4, 7, 9, 12, 14, 16, 19, 24][k]), 0.5), k * 0.07 * SR, 0.35)
    x += 0.15 * fft_filter(noise(len(t), rng), 5000, 12000) * np.sin(np.linspace(0, np.pi, len(t)))
    S["about_to_spawn.ogg"] = x

    t = t_axis(1.8)
    rumble = fft_filter(noise(len(t), rng), 30, 200) * np.exp(-t / 0.7)
    x = rumble * 3
    for k in range(30):
        seg = int(0.05 * SR)
        add(x, fft_filter(noise(seg, rng), 300, 3000) * np.exp(-np.arange(seg) / 500), (0.1 + rng.random() * 1.3) * SR,
            0.5 * (1 - k / 30))
    x += np.sin(TAU * np.cumsum(60 * np.exp(-t / 0.6) + 30) / SR) * np.exp(-t / 0.5)
    S["collapse.ogg"] = x

    S["assign_success.ogg"] = assign_voice(0)
    for v in range(1, 5):
        S["assign_success%d.ogg" % (v + 1)] = assign_voice(v)
    S["poke.ogg"] = poke_voice(0)
    for v in range(1, 5):
        S["poke%d.ogg" % (v + 1)] = poke_voice(v)

    # work started, with 0 to 4+ neighbour bonuses: one more note per bonus
    names = ["kill0.ogg", "kill2.ogg", "kill3.ogg", "Kill4.ogg", "killall.ogg"]
    steps = [0, 4, 7, 12, 16, 19]
    for h, name in enumerate(names):
        x = np.zeros(int(1.2 * SR))
        for k in range(h + 1):
            add(x, marimba(midi(67 + steps[k]), 0.6), k * 0.08 * SR, 0.6)
        if h == 4:
            x += 0.1 * fft_filter(noise(len(x), rng), 6000, 14000) * np.exp(-t_axis(1.2) / 0.4)
        S[name] = x

    t = t_axis(1.5)
    f, s = VOICES[0]
    S["death.ogg"] = voice(1.5, [(0, f * 1.2), (0.4, f), (1, f * 0.55)], [(0, "o"), (0.5, "u"), (1, "u")], s,
                           0.06, seed=60) * np.exp(-t / 0.9)

    t = t_axis(0.8)
    x = sweep(200, 900, 0.12)
    x = np.concatenate([x * np.exp(-t_axis(0.12) / 0.05), np.zeros(len(t) - len(x))])
    for k in range(6):
        add(x, bell(midi(84 + [0, 4, 7, 12, 7, 16][k]), 0.4), (0.08 + k * 0.08) * SR, 0.3)
    S["spawn.ogg"] = x

    x = np.zeros(int(1.3 * SR))
    for k, m in enumerate((60, 64, 67, 72)):
        add(x, pad(midi(m), 1.1, 0.3), k * 0.06 * SR, 0.4)
        add(x, bell(midi(m + 12), 0.8), k * 0.12 * SR, 0.25)
    S["heal.ogg"] = x

    t = t_axis(0.7)
    x = sweep(120, 520, 0.35) * np.exp(-t_axis(0.35) / 0.2)
    x = np.concatenate([x, np.zeros(len(t) - len(x))])
    x += 0.4 * fft_filter(noise(len(t), rng), 200, 1500) * np.exp(-t / 0.15)
    add(x, np.sin(TAU * 700 * t_axis(0.1)) * np.exp(-t_axis(0.1) / 0.03), 0.32 * SR, 0.5)
    S["grow_a_mushroom.ogg"] = x
    return S


def loops():
    """Seamless mono loops for the 3D sources."""
    rng = np.random.default_rng(8)
    S = {}

    def loop(dur):
        return np.zeros(int(dur * SR))

    # mushroom: a low, breathing drone; every partial completes whole cycles in the loop
    n = int(2.0 * SR)
    t = np.arange(n) / SR
    x = np.zeros(n)
    for f, g in ((55, 1.0), (82.5, 0.5), (110.5, 0.3)):
        x += g * np.sin(TAU * f * t) * (0.75 + 0.25 * np.sin(TAU * t / 2.0 * 2))
    x += 0.25 * np.sin(TAU * 220 * t + 2 * np.sin(TAU * t / 1.0)) * (0.5 + 0.5 * np.sin(TAU * t / 2.0))
    S["mushmom.ogg"] = x

    # planting: soil scrapes
    x = loop(1.6)
    for k in range(8):
        seg = int(0.12 * SR)
        s = fft_filter(noise(seg, rng), 300, 2500) * np.sin(np.linspace(0, np.pi, seg)) ** 2
        add(x, s, k * 0.2 * SR, 0.8 if k % 2 == 0 else 0.5, wrap=True)
    S["building.ogg"] = x

    def steps(dur, interval, lo, hi, body):
        x = loop(dur)
        for k in range(int(round(dur / interval))):
            seg = int(0.09 * SR)
            tt = np.arange(seg) / SR
            s = fft_filter(noise(seg, rng), lo, hi) * np.exp(-tt / 0.025)
            s += body * np.sin(TAU * 90 * tt) * np.exp(-tt / 0.03)
            add(x, s * adsr(seg, 0.002, 0.0, 1.0, 0.01), (k * interval + 0.05) * SR, 1.0 if k % 2 == 0 else 0.8, wrap=True)
        return x

    S["footstep.ogg"] = steps(0.8, 0.4, 200, 2000, 0.6)

    # farm work: hoe taps into soil
    x = loop(1.0)
    for k in range(2):
        seg = int(0.2 * SR)
        tt = np.arange(seg) / SR
        s = 0.8 * np.sin(TAU * 140 * tt) * np.exp(-tt / 0.04) + fft_filter(noise(seg, rng), 400, 3000) * np.exp(-tt / 0.05)
        s += 0.3 * np.sin(TAU * 1250 * tt) * np.exp(-tt / 0.02)
        add(x, s * adsr(seg, 0.002, 0.0, 1.0, 0.01), (k * 0.5 + 0.05) * SR, 1.0, wrap=True)
    S["footstep_v3.ogg"] = x

    # spore cleaning: airy breeze with little sparkles
    n = int(1.6 * SR)
    t = np.arange(n) / SR
    nz = fft_filter(noise(n, rng), 600, 4000)
    nz = np.fft.irfft(np.fft.rfft(nz), n)  # circular spectrum: already periodic
    x = nz * (0.6 + 0.4 * np.sin(TAU * t / 1.6 * 2))
    for k in range(8):
        add(x, bell(midi(88 + int(rng.integers(0, 8))), 0.4), rng.random() * n, 0.5, wrap=True)
    S["sporeCleaning.ogg"] = x

    # juicer: squelchy squeezes and bubbles
    x = loop(1.2)
    for k in range(3):
        seg = int(0.3 * SR)
        tt = np.arange(seg) / SR
        s = sweep(160, 70, 0.3) * np.exp(-tt / 0.1) + 0.4 * fft_filter(noise(seg, rng), 100, 800) * np.exp(-tt / 0.08)
        add(x, s, k * 0.4 * SR, 1.0, wrap=True)
    for k in range(10):
        seg = int(0.05 * SR)
        add(x, sweep(400 + rng.random() * 500, 900 + rng.random() * 600, 0.05) * np.sin(np.linspace(0, np.pi, seg)),
            rng.random() * len(x), 0.3, wrap=True)
    S["juicer.ogg"] = x

    # healing: a soft shimmering chord
    n = int(2.0 * SR)
    t = np.arange(n) / SR
    x = np.zeros(n)
    for k, m in enumerate((60, 64, 67, 71)):
        f = round(midi(m) * 2.0) / 2.0  # whole cycles per loop
        x += np.sin(TAU * f * t) * (0.7 + 0.3 * np.sin(TAU * t / 2.0 * (k + 1) + k))
    S["healing.ogg"] = x

    # hammock: slow rope creak and sleepy breathing
    n = int(2.0 * SR)
    t = np.arange(n) / SR
    breath = fft_filter(noise(n, rng), 300, 1500)
    breath = np.fft.irfft(np.fft.rfft(breath), n) * (0.5 - 0.5 * np.cos(TAU * t / 2.0)) ** 2
    x = 0.5 * breath
    seg = int(0.25 * SR)
    tt = np.arange(seg) / SR
    creak = np.sign(np.sin(TAU * np.cumsum(90 + 40 * np.sin(TAU * 4 * tt)) / SR)) * np.sin(np.linspace(0, np.pi, seg))
    add(x, fft_filter(creak, 200, 2500) * 0.3, 0.2 * SR, 1.0, wrap=True)
    add(x, fft_filter(creak, 200, 2500) * 0.25, 1.2 * SR, 1.0, wrap=True)
    S["hammock.ogg"] = x
    return S


# ------------------------------------------------------------------ output

def write_wav(path, x):
    x = np.asarray(x)
    ch = 1 if x.ndim == 1 else x.shape[1]
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(ch)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def write_ogg(path, x, quality):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    serial = zlib.crc32(os.path.basename(path).encode()) & 0x7FFFFFFF
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, x)
        subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", str(serial), "--discard-comments",
                        "-o", path, wav], check=True)


def write_mp3(path, x):
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        write_wav(wav, x)
        subprocess.run(["lame", "--quiet", "-b", "96", "--noreplaygain", wav, path], check=True)


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "Resources", "Sounds")
    count = 0
    for name, x in music().items():
        write_ogg(os.path.join(out, name), x, 3)
        count += 1
    write_ogg(os.path.join(out, "bgm_lose.ogg"), lose_jingle(), 3)
    count += 1
    for name, x in fx().items():
        write_ogg(os.path.join(out, name), normalise(fade_edges(x), 0.85), 2)
        count += 1
    for name, x in loops().items():
        # no edge fades on loops: they are periodic already
        write_ogg(os.path.join(out, name), normalise(x, 0.8), 2)
        count += 1

    eng = os.path.join(out, "_Engine")
    t = t_axis(1.0)
    tone = 0.5 * np.sin(TAU * 440 * t)
    write_ogg(os.path.join(eng, "test_tone.ogg"), fade_edges(tone), 4)
    write_ogg(os.path.join(eng, "test_tone_stereo.ogg"),
              np.stack([fade_edges(tone), fade_edges(0.5 * np.sin(TAU * 660 * t))], 1), 4)
    write_ogg(os.path.join(eng, "test_short.ogg"), fade_edges(0.5 * np.sin(TAU * 880 * t_axis(0.3))), 4)
    os.makedirs(eng, exist_ok=True)
    write_wav(os.path.join(eng, "test_tone.wav"), fade_edges(tone))
    rng = np.random.default_rng(99)
    tt = t_axis(0.6)
    shot = fft_filter(noise(len(tt), rng), 100, 6000) * np.exp(-tt / 0.08)
    shot += 0.8 * np.sin(TAU * np.cumsum(60 + 100 * np.exp(-tt / 0.02)) / SR) * np.exp(-tt / 0.1)
    write_mp3(os.path.join(eng, "gunshot.mp3"), normalise(fade_edges(shot), 0.85))
    print("sounds: %d game clips and 5 engine test sounds" % count)


if __name__ == "__main__":
    main()
