"""Paints the textures that live beside the models (Resources/Models/Mirewick/).

Frulet faces share one layout: the face mesh maps the whole 0..1 square, eyes
centred at u = 0.33 and 0.67, v = 0.42 (from the top), mouth at v = 0.68; the
border is body colour so the face blends into the body.

Usage: gen_model_textures.py <repo root>"""

import math
import os
import sys

import numpy as np
from PIL import Image

import icons as ic
from paint import (Pic, INK, CREAM, LEAF_HI, LEAF_LO, LEAF_DARK, TERRA_HI, TERRA_LO, SHROOM_RED,
                   SHROOM_DARK, SOIL, SOIL_DARK, GOLD, PINK, PURPLE, value_noise, blob, fill, line,
                   circle, ellipse, dot, glow, stroke, mix, save, ellipse_points, wobble_points, densify)

OUTPUTS = {}
BODY = (140, 196, 82)
BODY_DARK = (92, 150, 58)


def out(path):
    def deco(fn):
        OUTPUTS[path] = fn
        return fn
    return deco


def noise_tex(w, h, c1, c2, seed, cells=6, octaves=5, streak=None):
    """Two-colour painterly noise, optionally stretched into streaks."""
    n = value_noise(w, h, seed, cells, octaves)
    if streak == "v":
        n = 0.6 * n + 0.4 * value_noise(w, h, seed + 1, cells, octaves).mean(0, keepdims=True).repeat(h, 0)
    elif streak == "h":
        n = 0.6 * n + 0.4 * value_noise(w, h, seed + 1, cells, octaves).mean(1, keepdims=True).repeat(w, 1)
    n = (n - n.min()) / max(1e-6, n.max() - n.min())
    c1 = np.array(c1, np.float32)
    c2 = np.array(c2, np.float32)
    rgb = c1 * (1 - n[..., None]) + c2 * n[..., None]
    rng = np.random.default_rng(seed + 9)
    rgb *= 1 + 0.05 * (rng.random((h, w, 1)) - 0.5)
    img = np.concatenate([np.clip(rgb, 0, 255).astype(np.uint8), np.full((h, w, 1), 255, np.uint8)], 2)
    return Image.fromarray(img, "RGBA")


def onto(base, fn, w=None, h=None):
    """Paint on top of a base image with the Pic helpers."""
    w, h = base.size
    p = Pic(w, h)
    fn(p)
    img = base.copy()
    img.alpha_composite(p.finish())
    return img


# ------------------------------------------------------------------ Frulet

def frulet_body(stage):
    w = h = 256
    base = noise_tex(w, h, BODY, mix(BODY, (180, 220, 110), 0.6), 10, cells=5)
    # lighter belly band in the middle of the unwrap
    y = np.linspace(0, 1, h, dtype=np.float32)[:, None]
    a = np.asarray(base, np.float32)
    belly = np.exp(-((y - 0.62) / 0.18) ** 2)[..., None] * 0.18
    a[..., :3] = a[..., :3] * (1 + belly)
    base = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), "RGBA")
    rng = np.random.default_rng(40 + stage)

    def paint(p):
        for _ in range(60):
            dot(p, rng.random() * w, rng.random() * h, 1 + rng.random() * 2, (200, 236, 150), 90)
        n_spots = [0, 0, 10, 26][stage]
        for k in range(n_spots):
            cx, cy = rng.random() * w, rng.random() * h
            r = 6 + rng.random() * (10 + 6 * stage)
            pts = wobble_points(ellipse_points(cx, cy, r, r * 0.8), 60 + k, r * 0.25)
            fill(p, pts, (150, 110, 150), (100, 70, 100), 70 + k)
            glow(p, cx, cy, r * 0.7, (210, 180, 200), 80)
            if stage == 3 and k % 3 == 0:
                ic.mushroom(p, cx, cy - r * 0.3, r * 1.8, 90 + k, tiny=True)
    return onto(base, paint)


for _s in (1, 2, 3):
    OUTPUTS["Models/Mirewick/FrutletUnwrapped/FrutletTexture%d.DDS" % _s] = (lambda s: (lambda: frulet_body(s)))(_s)


def eye(p, x, y, r, kind, seed):
    if kind == "open":
        ellipse(p, x, y, r * 0.8, r, (40, 30, 24), (16, 10, 8), None, 0, seed, wobble=0, shine=False)
        dot(p, x + r * 0.3, y - r * 0.4, r * 0.32, (255, 255, 255))
        dot(p, x - r * 0.25, y + r * 0.35, r * 0.14, (255, 255, 255), 200)
    elif kind == "worried":
        ellipse(p, x, y, r * 0.7, r * 0.85, (40, 30, 24), (16, 10, 8), None, 0, seed, wobble=0, shine=False)
        dot(p, x + r * 0.25, y - r * 0.35, r * 0.26, (255, 255, 255))
    elif kind == "tired":
        ellipse(p, x, y + r * 0.25, r * 0.75, r * 0.55, (60, 40, 50), (30, 20, 26), None, 0, seed, wobble=0, shine=False)
        line(p, [(x - r * 0.9, y - r * 0.1), (x + r * 0.9, y - r * 0.1)], INK, r * 0.25)
    elif kind == "closed":
        line(p, [(x - r * 0.8, y + r * 0.1), (x, y - r * 0.4), (x + r * 0.8, y + r * 0.1)], INK, r * 0.28)
    elif kind == "x":
        line(p, [(x - r * 0.7, y - r * 0.7), (x + r * 0.7, y + r * 0.7)], INK, r * 0.3)
        line(p, [(x + r * 0.7, y - r * 0.7), (x - r * 0.7, y + r * 0.7)], INK, r * 0.3)
    elif kind == "focus":
        ellipse(p, x, y, r * 0.75, r * 0.8, (40, 30, 24), (16, 10, 8), None, 0, seed, wobble=0, shine=False)
        dot(p, x + r * 0.25, y - r * 0.3, r * 0.25, (255, 255, 255))
        line(p, [(x - r, y - r * 1.3), (x + r, y - r * 0.9)] if x < 128 else [(x - r, y - r * 0.9), (x + r, y - r * 1.3)],
             INK, r * 0.25)
    elif kind == "star":
        ellipse(p, x, y, r * 0.85, r, (40, 30, 24), (16, 10, 8), None, 0, seed, wobble=0, shine=False)
        pts = []
        for k in range(10):
            a = k * math.pi / 5 - math.pi / 2
            rr = r * (0.55 if k % 2 == 0 else 0.22)
            pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
        fill(p, densify(pts, 1), (255, 240, 150), None, 3, grain=0)


FACES = {
    1: ("open", "smile", False),     # healthy
    2: ("worried", "wobble", False),  # infection stage 1-2
    3: ("tired", "frown", True),     # stage 3
    4: ("closed", "smile", False),   # in hospital / healed
    5: ("x", "o", True),             # dying
    6: ("focus", "tongue", False),   # working
    7: ("star", "grin", False),      # win
}


def frulet_face(n):
    w = h = 256
    kind, mouth, sick = FACES[n]
    base = noise_tex(w, h, BODY, mix(BODY, (180, 220, 110), 0.6), 10, cells=5)

    def paint(p):
        if sick:
            glow(p, 128, 128, 150, (150, 110, 160), 90)
        for sx in (-1, 1):
            dot(p, 128 + sx * 78, 150, 18, PINK, 140)
        eye(p, 84, 108, 26, kind, 200 + n)
        eye(p, 172, 108, 26, kind, 210 + n)
        my = 174
        if mouth == "smile":
            line(p, [(104, my - 4), (128, my + 12), (152, my - 4)], INK, 6)
        elif mouth == "wobble":
            line(p, [(106, my + 4), (116, my - 2), (128, my + 4), (140, my - 2), (150, my + 4)], INK, 5)
            ic.drop(p, 200, 70, 30, (150, 210, 250), 220)
        elif mouth == "frown":
            line(p, [(106, my + 8), (128, my - 4), (150, my + 8)], INK, 6)
        elif mouth == "o":
            ellipse(p, 128, my + 4, 12, 16, (80, 30, 40), (50, 10, 20), INK, 4, 221, wobble=0)
        elif mouth == "tongue":
            line(p, [(104, my), (152, my)], INK, 6)
            ellipse(p, 140, my + 10, 10, 12, (240, 120, 140), (200, 80, 100), INK, 3, 222, wobble=0)
        elif mouth == "grin":
            pts = [(98, my - 10)] + [(98 + 60 * t, my - 10 + 34 * math.sin(math.pi * t)) for t in np.linspace(0, 1, 20)] + [(158, my - 10)]
            blob(p, pts, (120, 40, 50), (70, 20, 30), INK, 5, 223, wobble=0, shine=False)
            ellipse(p, 128, my + 12, 14, 7, (240, 120, 140), (220, 90, 110), None, 0, 224, wobble=0, shine=False)
        if n == 4:
            # a little plaster: cared for
            pts = [(170, 48), (214, 32), (220, 48), (176, 64)]
            blob(p, densify(pts, 2), (250, 230, 200), (230, 200, 170), INK, 3, 225, wobble=0)
        if n == 3:
            for k, (x, y) in enumerate(((40, 60), (216, 200), (50, 210))):
                ic.mushroom(p, x, y, 34, 230 + k, tiny=True)
    return onto(base, paint)


for _n in range(1, 8):
    OUTPUTS["Models/Mirewick/FrutletUnwrapped/FrutletFace%d.dds" % _n] = (lambda n: (lambda: frulet_face(n)))(_n)


@out("Models/Mirewick/FrutletUnwrapped/FrutletGlow.dds")
def _():
    # emissive highlight: warm light, strongest towards the edges of each island
    n = 128
    y, x = np.mgrid[0:n, 0:n].astype(np.float32) / (n - 1)
    d = np.maximum(abs(x - 0.5), abs(y - 0.5)) * 2
    v = 0.55 + 0.45 * d ** 2
    img = np.zeros((n, n, 4), np.uint8)
    img[..., 0] = (255 * v).astype(np.uint8)
    img[..., 1] = (226 * v).astype(np.uint8)
    img[..., 2] = (120 * v).astype(np.uint8)
    img[..., 3] = 255
    return Image.fromarray(img, "RGBA")


@out("Models/Mirewick/FrutletUnwrapped/FrutletParts.dds")
def _():
    # left half leaf tuft, right half arms and feet
    base = noise_tex(256, 256, LEAF_LO, LEAF_HI, 12, cells=4)
    right = noise_tex(128, 256, BODY_DARK, BODY, 13, cells=4)
    base.paste(right, (128, 0))

    def paint(p):
        for k in range(6):
            line(p, [(10 + k * 20, 250), (64, 6)], LEAF_DARK, 2, 120)
    return onto(base, paint)


# ------------------------------------------------------------------ buildings

def melon(dull):
    w = h = 256
    c1, c2 = ((70, 140, 60), (150, 200, 90)) if not dull else ((90, 104, 84), (140, 150, 120))
    base = noise_tex(w, h, c1, c2, 20 + dull, cells=4, streak="v")
    a = np.asarray(base, np.float32)
    x = np.linspace(0, 1, w, dtype=np.float32)[None, :]
    stripes = (0.5 + 0.5 * np.sin(x * 2 * math.pi * 8 + 0.6 * np.sin(np.linspace(0, 6, h)[:, None]))) ** 3
    dark = np.array(LEAF_DARK if not dull else (70, 80, 66), np.float32)
    a[..., :3] = a[..., :3] * (1 - 0.6 * stripes[..., None]) + dark * 0.6 * stripes[..., None]
    # flesh at the top band (the cut face of the hammock bed)
    flesh = np.array((250, 120, 110) if not dull else (190, 150, 140), np.float32)
    band = (np.linspace(0, 1, h) < 0.18)[:, None, None]
    a[..., :3] = np.where(band, flesh * (0.9 + 0.1 * np.asarray(value_noise(w, h, 25), np.float32)[..., None]), a[..., :3])
    img = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), "RGBA")

    def paint(p):
        rng = np.random.default_rng(26)
        for _ in range(20):
            ellipse(p, rng.random() * w, 8 + rng.random() * 30, 3, 5, (40, 30, 24), (20, 14, 10), None, 0, 27, wobble=0,
                    shine=False)
        if not dull:
            glow(p, 80, 120, 90, (255, 255, 200), 60)
    return onto(img, paint)


OUTPUTS["Models/Mirewick/BuildingMelonLink/MelonTexture.dds"] = lambda: melon(False)
OUTPUTS["Models/Mirewick/BuildingMelonLink/MelonDeactivated.dds"] = lambda: melon(True)


@out("Models/Mirewick/BuildingMelonLink/Hammock.dds")
def _():
    base = noise_tex(256, 256, (150, 110, 60), (200, 160, 100), 28, cells=4, streak="h")

    def paint(p):
        for k in range(0, 256, 16):
            line(p, [(0, k), (256, k + 8)], (110, 76, 40), 3, 160)
    return onto(base, paint)


def room_wall(grown):
    w, h = 512, 300
    base = noise_tex(w, h, (84, 56, 38), (132, 94, 62), 30, cells=6)
    a = np.asarray(base, np.float32)
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    edge = np.minimum(np.minimum(xx, w - 1 - xx) / w, np.minimum(yy, h - 1 - yy) / h)
    vign = np.clip(edge * 6, 0, 1) ** 0.6
    a[..., :3] *= (0.6 + 0.4 * vign)[..., None]
    img = Image.fromarray(np.clip(a, 0, 255).astype(np.uint8), "RGBA")
    rng = np.random.default_rng(31)

    def paint(p):
        for k in range(40):
            cx, cy, r = rng.random() * w, rng.random() * h, 3 + rng.random() * 7
            ellipse(p, cx, cy, r * 1.3, r, (170, 150, 130), (110, 96, 84), (60, 40, 30), 1.2, 32 + k, wobble=0.3)
        for k in range(8):
            y = rng.random() * h
            line(p, [(0, y), (w, y + (rng.random() - 0.5) * 30)], (70, 46, 30), 1.5, 70)
        if grown:
            # roots and moss: the room is alive
            for k in range(9):
                x = 20 + k * 60 + rng.random() * 20
                pts = [(x, 0)]
                yy_ = 0
                xx_ = x
                while yy_ < h * (0.5 + rng.random() * 0.4):
                    yy_ += 12
                    xx_ += (rng.random() - 0.5) * 16
                    pts.append((xx_, yy_))
                line(p, pts, (220, 190, 140), 5)
                line(p, pts, (240, 220, 180), 2)
            for k in range(30):
                cx = rng.random() * w
                cy = h - rng.random() * 40
                circle(p, cx, cy, 8 + rng.random() * 8, LEAF_HI, LEAF_LO, None, 0, 40 + k, shine=False)
            for k in range(14):
                ic.leaf(p, rng.random() * w, h - 10 - rng.random() * 30, 34, 16, -math.pi / 2 + (rng.random() - 0.5) * 2,
                        50 + k)
            glow(p, w / 2, h * 0.4, w * 0.5, (255, 230, 160), 50)
    return onto(img, paint)


OUTPUTS["Models/Mirewick/Pot/Pot_Room.DDS"] = lambda: room_wall(False)
OUTPUTS["Models/Mirewick/Pot/Pot_RoomGrow.DDS"] = lambda: room_wall(True)


@out("Models/Mirewick/Pot/Pot_Diffuse.dds")
def _():
    # top band: rim glaze; middle: terracotta; bottom quarter: soil
    w = h = 256
    base = noise_tex(w, h, TERRA_LO, TERRA_HI, 33, cells=5, streak="h")
    soil = noise_tex(w, 64, SOIL_DARK, SOIL, 34, cells=6)
    base.paste(soil, (0, 192))

    def paint(p):
        line(p, [(0, 40), (256, 40)], (150, 70, 40), 3, 120)
        rng = np.random.default_rng(35)
        for k in range(30):
            dot(p, rng.random() * 256, rng.random() * 180, 1.5, (240, 170, 120), 120)
    return onto(base, paint)


def vine(active):
    w, h = 128, 128
    c1, c2 = ((70, 150, 50), (160, 230, 100)) if active else ((70, 90, 56), (110, 126, 90))
    base = noise_tex(w, h, c1, c2, 36 + active, cells=3, streak="h")

    def paint(p):
        for k in range(6):
            y = 10 + k * 22
            line(p, [(0, y), (w, y + 8)], LEAF_DARK if active else (60, 70, 50), 2.5, 140)
        if active:
            glow(p, 64, 64, 70, (220, 255, 160), 90)
    return onto(base, paint)


OUTPUTS["Models/Mirewick/AdjacencyLinks/VineActivated.dds"] = lambda: vine(True)
OUTPUTS["Models/Mirewick/AdjacencyLinks/VineDeactivated.dds"] = lambda: vine(False)


@out("Models/Mirewick/AdjacencyLinks/White.dds")
def _():
    return Image.new("RGBA", (16, 16), (255, 255, 255, 255))


BERRY = {"Cleaning": (110, 200, 236), "Farm": (250, 190, 60), "Hospital": (236, 90, 112)}


def berry(kind, active):
    col = BERRY[kind]
    if not active:
        g = sum(col) / 3
        col = mix(mix(col, (g, g, g), 0.65), (60, 50, 50), 0.3)
    w = h = 64
    base = noise_tex(w, h, mix(col, (0, 0, 0), 0.25), mix(col, (255, 255, 255), 0.25), 40, cells=3)

    def paint(p):
        if active:
            glow(p, 22, 20, 26, (255, 255, 255), 150)
        dot(p, 20, 18, 5, (255, 255, 255), 200 if active else 70)
    return onto(base, paint)


for _k in BERRY:
    for _a in (True, False):
        OUTPUTS["Models/Mirewick/AdjacencyLinks/Berry%s%s.dds" % (_k, "Activated" if _a else "Deactivated")] = \
            (lambda k, a: (lambda: berry(k, a)))(_k, _a)


@out("Models/Mirewick/Mushroom/Skullshroom.dds")
def _():
    # top half: cap, bottom half: stem
    cap = noise_tex(256, 128, SHROOM_DARK, SHROOM_RED, 50, cells=4)
    stem = noise_tex(256, 128, (210, 190, 160), CREAM, 51, cells=4, streak="v")
    base = Image.new("RGBA", (256, 256))
    base.paste(cap, (0, 0))
    base.paste(stem, (0, 128))

    def paint(p):
        rng = np.random.default_rng(52)
        for k in range(14):
            circle(p, rng.random() * 256, rng.random() * 118 + 5, 5 + rng.random() * 9, CREAM, (230, 210, 180), None, 0,
                   53 + k, shine=False)
    return onto(base, paint)


@out("Models/Mirewick/Mushroom/Mushroomspoisonface.dds")
def _():
    base = noise_tex(256, 256, (120, 60, 110), (170, 90, 140), 54, cells=4)

    def paint(p):
        glow(p, 128, 128, 140, (170, 240, 80), 70)
        ic.skull_face(p, 128, 118, 220, 55)
        rng = np.random.default_rng(56)
        for k in range(30):
            dot(p, rng.random() * 256, rng.random() * 256, 1 + rng.random() * 2.5, (200, 255, 120), 160)
    return onto(base, paint)


def bark(seed, blossom=False):
    base = noise_tex(256, 256, (90, 60, 40), (150, 110, 74), seed, cells=3, streak="v")

    def paint(p):
        rng = np.random.default_rng(seed + 1)
        for k in range(14):
            x = rng.random() * 256
            line(p, [(x, 0), (x + (rng.random() - 0.5) * 30, 256)], (60, 40, 28), 2.5, 150)
        if blossom:
            for k in range(26):
                x, y = rng.random() * 256, rng.random() * 256
                for j in range(5):
                    a = j * 2 * math.pi / 5
                    circle(p, x + 6 * math.cos(a), y + 6 * math.sin(a), 5, (255, 220, 236), PINK, None, 0, 60 + j,
                           shine=False)
                dot(p, x, y, 3, GOLD)
            for k in range(10):
                ic.leaf(p, rng.random() * 256, rng.random() * 256, 30, 14, rng.random() * 6.28, 80 + k)
    return onto(base, paint)


OUTPUTS["Models/Mirewick/Tree/Tree.dds"] = lambda: bark(61)
OUTPUTS["Models/Mirewick/Tree/TreeWin.dds"] = lambda: bark(61, True)


@out("Models/Mirewick/Tree/Leaves.dds")
def _():
    base = noise_tex(256, 256, LEAF_LO, LEAF_HI, 62, cells=5)

    def paint(p):
        rng = np.random.default_rng(63)
        for k in range(24):
            ic.leaf(p, rng.random() * 256, rng.random() * 256, 40, 18, rng.random() * 6.28, 64 + k)
    return onto(base, paint)


def plant_atlas(seed, top, bottom, accent=None):
    """Top half foliage, bottom half flower / trap colour."""
    a = noise_tex(256, 128, top[0], top[1], seed, cells=4, streak="v")
    b = noise_tex(256, 128, bottom[0], bottom[1], seed + 1, cells=4, streak="v")
    base = Image.new("RGBA", (256, 256))
    base.paste(a, (0, 0))
    base.paste(b, (0, 128))

    def paint(p):
        for k in range(8):
            x = 16 + k * 32
            line(p, [(x, 0), (x + 6, 128)], LEAF_DARK, 2, 110)
        if accent:
            accent(p)
    return onto(base, paint)


OUTPUTS["Models/Mirewick/PeaceLily/PeaceLily.dds"] = lambda: plant_atlas(
    70, (LEAF_LO, LEAF_HI), ((236, 236, 220), (255, 255, 248)),
    lambda p: [dot(p, 128 + 40 * math.cos(k), 200 + 20 * math.sin(k), 6, GOLD) for k in range(6)])
OUTPUTS["Models/Mirewick/Pitcher/Pitcher.dds"] = lambda: plant_atlas(
    72, (LEAF_LO, (196, 220, 110)), ((150, 40, 70), (220, 100, 120)),
    lambda p: [line(p, [(k * 32, 128), (k * 32 + 10, 256)], (120, 30, 50), 3, 150) for k in range(9)])
OUTPUTS["Models/Mirewick/VenusFlytrap/VenusFlytrap.dds"] = lambda: plant_atlas(
    74, (LEAF_LO, (160, 210, 90)), ((180, 50, 50), (236, 100, 80)),
    lambda p: [line(p, [(k * 16, 128), (k * 16 + 4, 150)], CREAM, 3) for k in range(17)])


@out("Models/Mirewick/Farm/FarmPatch.dds")
def _():
    base = noise_tex(256, 256, SOIL_DARK, SOIL, 76, cells=5, streak="h")

    def paint(p):
        for k in range(6):
            y = 20 + k * 42
            line(p, [(0, y), (256, y + 4)], (50, 32, 22), 6, 160)
            line(p, [(0, y + 6), (256, y + 10)], (140, 100, 70), 2, 120)
        rng = np.random.default_rng(77)
        for k in range(18):
            ic.leaf(p, rng.random() * 256, rng.random() * 256, 22, 11, -math.pi / 2 + (rng.random() - 0.5), 78 + k)
    return onto(base, paint)


@out("Models/Mirewick/RoomMarker/RoomMarker.dds")
def _():
    base = noise_tex(128, 128, (200, 180, 120), (250, 230, 170), 80, cells=3)

    def paint(p):
        glow(p, 64, 64, 64, (255, 250, 200), 120)
        stroke(p, ellipse_points(64, 64, 50, 50), GOLD, 6)
    return onto(base, paint)


@out("Models/Mirewick/InfectedRoom/InfectedRoom.dds")
def _():
    w = h = 256
    base = noise_tex(w, h, (70, 50, 70), (140, 100, 130), 82, cells=6)
    a = np.asarray(base).copy()
    # mould is patchy: alpha from noise so the room shows through
    n = value_noise(w, h, 83, 5, 5)
    a[..., 3] = np.clip((n - 0.3) * 3.5 * 255, 60, 255).astype(np.uint8)
    img = Image.fromarray(a, "RGBA")

    def paint(p):
        rng = np.random.default_rng(84)
        for k in range(20):
            ic.mushroom(p, rng.random() * w, rng.random() * h, 18 + rng.random() * 20, 85 + k,
                        cap=(170, 120, 160), cap2=(110, 70, 110), tiny=True)
        for k in range(40):
            dot(p, rng.random() * w, rng.random() * h, 2, (210, 250, 150), 160)
    return onto(img, paint)


@out("Models/Mirewick/Rock/Rock.dds")
def _():
    base = noise_tex(256, 256, (100, 94, 90), (176, 166, 154), 90, cells=5)

    def paint(p):
        rng = np.random.default_rng(91)
        for k in range(10):
            x, y = rng.random() * 256, rng.random() * 256
            pts = [(x, y)]
            for j in range(5):
                x += (rng.random() - 0.5) * 40
                y += rng.random() * 20
                pts.append((x, y))
            line(p, pts, (70, 64, 60), 2, 160)
        for k in range(16):
            circle(p, rng.random() * 256, rng.random() * 256, 6 + rng.random() * 10, LEAF_HI, LEAF_LO, None, 0,
                   92 + k, shine=False)
    return onto(base, paint)


@out("Models/Mirewick/FairyCircle/FairyCircle.dds")
def _():
    # top half: violet caps with light spots, bottom half: pale stems
    cap = noise_tex(256, 128, PURPLE, (210, 170, 250), 95, cells=4)
    stem = noise_tex(256, 128, (220, 210, 230), (250, 246, 255), 96, cells=4, streak="v")
    base = Image.new("RGBA", (256, 256))
    base.paste(cap, (0, 0))
    base.paste(stem, (0, 128))

    def paint(p):
        rng = np.random.default_rng(97)
        for k in range(20):
            glow(p, rng.random() * 256, rng.random() * 120, 12, (255, 250, 200), 200)
    return onto(base, paint)


# Painted at 256 px, stored at half size unless a close-up needs the detail.
KEEP_FULL = ("FrutletTexture", "FrutletFace", "Mushroomspoisonface")


def output_scale(rel, img):
    if any(k in rel for k in KEEP_FULL) or img.size[0] <= 64:
        return 1.0
    if "Pot_Room" in rel:
        return 0.75
    return 0.5


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    for rel, fn in OUTPUTS.items():
        img = fn()
        f = output_scale(rel, img)
        if f != 1.0:
            img = img.resize((round(img.size[0] * f), round(img.size[1] * f)), Image.LANCZOS)
        save(img, os.path.join(root, "Resources", rel))
    print("textures: %d model textures" % len(OUTPUTS))


if __name__ == "__main__":
    main()
