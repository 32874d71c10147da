"""Small painted motifs shared by buttons, bubbles and pages.  Each draws into
a Pic, centred on (cx, cy), fitting a box of about s x s pixels."""

import math

from paint import (INK, CREAM, LEAF_HI, LEAF_LO, LEAF_DARK, TERRA_HI, TERRA_LO, SHROOM_RED,
                   SHROOM_DARK, SOIL, SOIL_DARK, GOLD, PINK, PURPLE, SKY, PAPER_HI,
                   blob, circle, ellipse, ellipse_points, line, dot, glow, mix, wobble_points,
                   rounded_rect_points, stroke, fill, densify)


def _w(s):
    return max(1.2, s / 40.0)


def leaf(pic, cx, cy, length, width, angle, seed=1, top=LEAF_HI, bottom=LEAF_LO, vein=True):
    ca, sa = math.cos(angle), math.sin(angle)
    pts = []
    n = 40
    for k in range(n + 1):
        t = k / n
        pts.append((t * length, width * math.sin(math.pi * t) ** 0.8 / 2))
    for k in range(n, -1, -1):
        t = k / n
        pts.append((t * length, -width * math.sin(math.pi * t) ** 0.8 / 2))
    rp = [(cx + x * ca - y * sa, cy + x * sa + y * ca) for x, y in pts]
    blob(pic, rp, top, bottom, INK, max(1.0, width / 9), seed, wobble=0.3)
    if vein:
        line(pic, [(cx, cy), (cx + length * 0.85 * ca, cy + length * 0.85 * sa)], LEAF_DARK,
             max(0.8, width / 14))


def frulet(pic, cx, cy, s, seed=3, mood="happy", stage=0, body=(150, 200, 84), body2=(86, 146, 56)):
    """The Frulet: a round green sprout-fruit with a leaf tuft and big eyes."""
    w = _w(s)
    r = s * 0.36
    by = cy + s * 0.1
    # feet
    ellipse(pic, cx - r * 0.45, by + r * 0.95, r * 0.28, r * 0.14, body2, LEAF_DARK, INK, w * 0.8, seed + 9)
    ellipse(pic, cx + r * 0.45, by + r * 0.95, r * 0.28, r * 0.14, body2, LEAF_DARK, INK, w * 0.8, seed + 8)
    # tuft
    leaf(pic, cx, by - r * 0.9, r * 0.75, r * 0.38, -math.pi / 2 - 0.55, seed + 1)
    leaf(pic, cx, by - r * 0.9, r * 0.85, r * 0.42, -math.pi / 2 + 0.45, seed + 2)
    # body
    pts = ellipse_points(cx, by, r, r * 0.95)
    blob(pic, pts, body, body2, INK, w, seed, wobble=0.8)
    # arms
    line(pic, [(cx - r * 0.95, by + r * 0.1), (cx - r * 1.25, by + r * 0.35)], INK, w * 1.6)
    line(pic, [(cx + r * 0.95, by + r * 0.1), (cx + r * 1.25, by - (r * 0.3 if mood == "happy" else -r * 0.35))],
         INK, w * 1.6)
    # infection spots
    spots = [(-0.45, 0.35, 0.16), (0.5, 0.45, 0.13), (0.1, 0.65, 0.11), (-0.6, -0.1, 0.1), (0.62, -0.05, 0.1)]
    for i, (dx, dy, rr) in enumerate(spots[: [0, 2, 3, 5][stage]]):
        mushroom(pic, cx + dx * r, by + dy * r - rr * r * 0.4, rr * r * 3.2, seed + 20 + i, tiny=True)
    # face
    ey = by - r * 0.15
    for sx in (-1, 1):
        ex = cx + sx * r * 0.33
        if mood == "sad":
            dot(pic, ex, ey, r * 0.14, INK)
            line(pic, [(ex - r * 0.16, ey - r * 0.24 + sx * r * 0.05), (ex + r * 0.16, ey - r * 0.24 - sx * r * 0.05)], INK, w)
        elif mood == "sleep":
            line(pic, [(ex - r * 0.14, ey), (ex, ey + r * 0.07), (ex + r * 0.14, ey)], INK, w * 1.1)
        else:
            ellipse(pic, ex, ey, r * 0.15, r * 0.19, (40, 30, 24), (20, 14, 10), None, 0, seed + 30 + sx, wobble=0, shine=False)
            dot(pic, ex + r * 0.05, ey - r * 0.07, r * 0.055, (255, 255, 255))
    # cheeks
    dot(pic, cx - r * 0.58, ey + r * 0.22, r * 0.1, PINK, 150)
    dot(pic, cx + r * 0.58, ey + r * 0.22, r * 0.1, PINK, 150)
    my = ey + r * 0.32
    if mood == "sad":
        line(pic, [(cx - r * 0.15, my + r * 0.08), (cx, my), (cx + r * 0.15, my + r * 0.08)], INK, w)
    elif mood == "sleep":
        dot(pic, cx, my + r * 0.03, r * 0.06, INK)
    else:
        line(pic, [(cx - r * 0.16, my), (cx, my + r * 0.1), (cx + r * 0.16, my)], INK, w)


def mushroom(pic, cx, cy, s, seed=5, cap=SHROOM_RED, cap2=SHROOM_DARK, tiny=False, face=False):
    w = max(0.8, _w(s) * (0.7 if tiny else 1.0))
    stem = rounded_rect_points(cx - s * 0.14, cy - s * 0.05, cx + s * 0.14, cy + s * 0.42, s * 0.08)
    blob(pic, stem, CREAM, (220, 200, 170), INK, w, seed, wobble=0.3, shine=not tiny)
    pts = []
    n = 48
    for k in range(n + 1):
        a = math.pi + math.pi * k / n
        pts.append((cx + s * 0.42 * math.cos(a), cy + s * 0.02 + s * 0.4 * math.sin(a)))
    pts.append((cx + s * 0.42, cy + s * 0.06))
    pts.append((cx - s * 0.42, cy + s * 0.06))
    blob(pic, densify(pts, 2), cap, cap2, INK, w, seed + 1, wobble=0.3, shine=not tiny)
    for dx, dy, r in ((-0.2, -0.2, 0.06), (0.08, -0.28, 0.07), (0.24, -0.1, 0.05), (-0.05, -0.08, 0.04)):
        dot(pic, cx + dx * s, cy + dy * s, r * s, CREAM)
    if face:
        for sx in (-1, 1):
            dot(pic, cx + sx * s * 0.07, cy + s * 0.12, s * 0.045, INK)
        line(pic, [(cx - s * 0.06, cy + s * 0.27), (cx + s * 0.06, cy + s * 0.27)], INK, w)


def trowel(pic, cx, cy, s, seed=7):
    w = _w(s)
    a = -math.pi / 4
    ca, sa = math.cos(a), math.sin(a)

    def R(x, y):
        return (cx + x * ca - y * sa, cy + x * sa + y * ca)
    handle = [R(-0.5 * s, -0.07 * s), R(-0.12 * s, -0.07 * s), R(-0.12 * s, 0.07 * s), R(-0.5 * s, 0.07 * s)]
    blob(pic, densify(handle, 2), (196, 134, 80), (130, 80, 44), INK, w, seed, wobble=0.4)
    line(pic, [R(-0.12 * s, 0), R(0.0, 0)], (120, 120, 120), w * 2.2)
    blade = []
    for k in range(31):
        t = k / 30
        blade.append(R(t * 0.5 * s, 0.2 * s * math.sin(math.pi * (0.35 + 0.65 * t)) * (1 - t) ** 0.3))
    for k in range(30, -1, -1):
        t = k / 30
        blade.append(R(t * 0.5 * s, -0.2 * s * math.sin(math.pi * (0.35 + 0.65 * t)) * (1 - t) ** 0.3))
    blob(pic, blade, (220, 224, 230), (140, 146, 160), INK, w, seed + 1, wobble=0.3)


def spore(pic, cx, cy, s, seed=9, color=(170, 220, 120)):
    w = _w(s)
    glow(pic, cx, cy, s * 0.55, color, 110)
    for k in range(8):
        a = k * math.pi / 4 + 0.2
        line(pic, [(cx + math.cos(a) * s * 0.22, cy + math.sin(a) * s * 0.22),
                   (cx + math.cos(a) * s * 0.38, cy + math.sin(a) * s * 0.38)], INK, w)
        circle(pic, cx + math.cos(a) * s * 0.42, cy + math.sin(a) * s * 0.42, s * 0.05, CREAM, color, INK, w * 0.7, seed + k, wobble=0)
    circle(pic, cx, cy, s * 0.24, mix(color, (255, 255, 255), 0.4), color, INK, w, seed)


def lily(pic, cx, cy, s, seed=11):
    """Peace lily: the Spore Cleaning Room's plant."""
    w = _w(s)
    leaf(pic, cx - s * 0.05, cy + s * 0.42, s * 0.55, s * 0.2, -math.pi / 2 - 0.7, seed)
    leaf(pic, cx + s * 0.05, cy + s * 0.42, s * 0.55, s * 0.2, -math.pi / 2 + 0.7, seed + 1)
    line(pic, [(cx, cy + s * 0.45), (cx + s * 0.03, cy - s * 0.05)], LEAF_DARK, w * 1.5)
    petal = []
    for k in range(41):
        t = k / 40
        petal.append((cx + s * 0.2 * math.sin(math.pi * t) * (1 - 0.3 * t), cy - s * 0.45 + s * 0.55 * t))
    for k in range(40, -1, -1):
        t = k / 40
        petal.append((cx - s * 0.12 * math.sin(math.pi * t), cy - s * 0.45 + s * 0.55 * t))
    blob(pic, petal, (255, 255, 248), (222, 228, 210), INK, w, seed + 2, wobble=0.4)
    ellipse(pic, cx + s * 0.02, cy - s * 0.1, s * 0.045, s * 0.16, GOLD, (210, 150, 40), INK, w * 0.8, seed + 3)


def farm(pic, cx, cy, s, seed=13):
    w = _w(s)
    soil = rounded_rect_points(cx - s * 0.45, cy + s * 0.08, cx + s * 0.45, cy + s * 0.42, s * 0.12)
    blob(pic, soil, SOIL, SOIL_DARK, INK, w, seed, wobble=0.8)
    for i, dx in enumerate((-0.28, 0.0, 0.28)):
        x = cx + dx * s
        line(pic, [(x, cy + s * 0.18), (x, cy - s * 0.12)], LEAF_DARK, w * 1.4)
        leaf(pic, x, cy - s * 0.05, s * 0.22, s * 0.11, -math.pi / 2 - 0.9, seed + i * 2)
        leaf(pic, x, cy - s * 0.1, s * 0.24, s * 0.12, -math.pi / 2 + 0.8, seed + i * 2 + 1)
    for i, dx in enumerate((-0.32, -0.1, 0.14, 0.34)):
        line(pic, [(cx + dx * s - s * 0.05, cy + s * 0.3), (cx + dx * s + s * 0.05, cy + s * 0.28)], SOIL_DARK, w)


def pitcher(pic, cx, cy, s, seed=15):
    """Pitcher plant: the Hospital."""
    w = _w(s)
    pts = []
    n = 40
    for k in range(n + 1):
        t = k / n
        y = cy - s * 0.3 + s * 0.75 * t
        r = s * (0.16 + 0.16 * math.sin(math.pi * min(1, t * 1.15)))
        pts.append((cx + r, y))
    for k in range(n, -1, -1):
        t = k / n
        y = cy - s * 0.3 + s * 0.75 * t
        r = s * (0.16 + 0.16 * math.sin(math.pi * min(1, t * 1.15)))
        pts.append((cx - r, y))
    blob(pic, pts, (196, 220, 110), (176, 70, 90), INK, w, seed, wobble=0.5)
    for k in range(3):
        line(pic, [(cx - s * 0.2 + k * s * 0.2, cy - s * 0.05), (cx - s * 0.16 + k * s * 0.16, cy + s * 0.35)],
             (150, 50, 70), w * 0.8, 160)
    ellipse(pic, cx, cy - s * 0.3, s * 0.17, s * 0.06, (120, 30, 50), (60, 10, 20), INK, w, seed + 1, shine=False)
    lid = ellipse_points(cx + s * 0.02, cy - s * 0.43, s * 0.2, s * 0.07, a0=0.3)
    blob(pic, lid, (200, 224, 120), (150, 180, 80), INK, w, seed + 2, wobble=0.3)
    # a small cross: it heals
    circle(pic, cx + s * 0.3, cy - s * 0.3, s * 0.12, (255, 250, 245), (235, 225, 215), INK, w * 0.8, seed + 3)
    line(pic, [(cx + s * 0.3, cy - s * 0.37), (cx + s * 0.3, cy - s * 0.23)], SHROOM_RED, w * 1.4)
    line(pic, [(cx + s * 0.23, cy - s * 0.3), (cx + s * 0.37, cy - s * 0.3)], SHROOM_RED, w * 1.4)


def flytrap(pic, cx, cy, s, seed=17):
    """Venus flytrap: the Juicer."""
    w = _w(s)
    line(pic, [(cx, cy + s * 0.45), (cx, cy + s * 0.05)], LEAF_DARK, w * 2)
    for sgn, col in ((-1, (200, 70, 60)), (1, (214, 86, 70))):
        pts = []
        n = 30
        for k in range(n + 1):
            t = k / n
            a = math.pi * t
            pts.append((cx + sgn * (s * 0.06 + s * 0.3 * math.sin(a) * 0.9), cy - s * 0.36 + s * 0.44 * t))
        pts.append((cx + sgn * s * 0.04, cy + s * 0.08))
        pts.append((cx + sgn * s * 0.04, cy - s * 0.36))
        pts = [(x + sgn * s * 0.02, y) for x, y in pts]
        blob(pic, pts, (150, 200, 80), col, INK, w, seed + (sgn > 0), wobble=0.3)
        for k in range(6):
            y = cy - s * 0.33 + k * s * 0.075
            line(pic, [(cx + sgn * s * 0.05, y), (cx + sgn * s * 0.0, y + s * 0.02)], CREAM, w * 0.9)
    # juice drops
    for i, (dx, dy) in enumerate(((0.32, -0.1), (0.38, 0.12), (-0.36, 0.05))):
        drop(pic, cx + dx * s, cy + dy * s, s * 0.13, (255, 190, 60), seed + 5 + i)


def drop(pic, cx, cy, s, color, seed=1):
    pts = []
    for k in range(41):
        a = 2 * math.pi * k / 40
        r = s * 0.35 * (1 - 0.55 * max(0, math.sin(a - math.pi / 2 + math.pi)) ** 3)
        pts.append((cx + r * math.cos(a) * 0.9, cy + s * 0.1 + r * math.sin(a) - (s * 0.35 if math.sin(a) < -0.95 else 0)))
    pts = []
    for k in range(41):
        t = k / 40
        a = math.pi * 2 * t
        x = math.sin(a) * (1 - math.cos(a)) * 0.5
        y = -math.cos(a)
        pts.append((cx + x * s * 0.4, cy + y * s * 0.45))
    blob(pic, pts, mix(color, (255, 255, 255), 0.4), color, INK, max(0.8, s / 30), seed, wobble=0.1)


def melon(pic, cx, cy, s, seed=19, dull=False):
    """Melon hammock."""
    w = _w(s)
    line(pic, [(cx - s * 0.48, cy - s * 0.35), (cx - s * 0.3, cy - s * 0.02)], (150, 110, 60), w * 1.2)
    line(pic, [(cx + s * 0.48, cy - s * 0.35), (cx + s * 0.3, cy - s * 0.02)], (150, 110, 60), w * 1.2)
    top = (170, 210, 90) if not dull else (150, 160, 120)
    bot = (60, 120, 50) if not dull else (90, 100, 80)
    pts = ellipse_points(cx, cy + s * 0.08, s * 0.4, s * 0.28)
    blob(pic, pts, top, bot, INK, w, seed, wobble=0.5)
    for k in range(-2, 3):
        line(pic, [(cx + k * s * 0.13, cy - s * 0.17), (cx + k * s * 0.15, cy + s * 0.33)],
             LEAF_DARK if not dull else (80, 90, 70), w * 0.9, 180)
    # sliced top: the hammock bed
    pts2 = ellipse_points(cx, cy - s * 0.05, s * 0.34, s * 0.09)
    blob(pic, pts2, (255, 140, 120) if not dull else (200, 160, 150), (230, 90, 80) if not dull else (170, 130, 120),
         INK, w * 0.8, seed + 1, wobble=0.2, shine=False)
    frulet_head = None
    del frulet_head


def heart(pic, cx, cy, s, seed=21, color=(230, 80, 90)):
    pts = []
    for k in range(80):
        t = 2 * math.pi * k / 80
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        pts.append((cx + x * s / 36, cy + y * s / 36))
    blob(pic, pts, mix(color, (255, 255, 255), 0.35), color, INK, _w(s), seed, wobble=0.3)


def shovel_cross(pic, cx, cy, s, seed=23):
    """Delete: a small uprooted plant with a red cross."""
    w = _w(s)
    trowel(pic, cx, cy, s * 0.9, seed)
    line(pic, [(cx - s * 0.35, cy - s * 0.35), (cx + s * 0.35, cy + s * 0.35)], SHROOM_RED, w * 3)
    line(pic, [(cx + s * 0.35, cy - s * 0.35), (cx - s * 0.35, cy + s * 0.35)], SHROOM_RED, w * 3)


def checkmark(pic, cx, cy, s, color=(70, 150, 60), width=None):
    w = width or s * 0.13
    line(pic, [(cx - s * 0.36, cy + s * 0.02), (cx - s * 0.1, cy + s * 0.3), (cx + s * 0.4, cy - s * 0.36)],
         INK, w + s * 0.06)
    line(pic, [(cx - s * 0.36, cy + s * 0.02), (cx - s * 0.1, cy + s * 0.3), (cx + s * 0.4, cy - s * 0.36)],
         color, w)


def arrow(pic, cx, cy, s, direction=1, top=LEAF_HI, bottom=LEAF_LO, seed=25):
    """Fat hand-drawn arrow; direction 1 right, -1 left, 'up', 'down'."""
    base = [(-0.42, -0.14), (0.02, -0.14), (0.02, -0.34), (0.44, 0.0), (0.02, 0.34), (0.02, 0.14), (-0.42, 0.14)]
    if direction == -1:
        base = [(-x, y) for x, y in base]
    elif direction == "up":
        base = [(y, -x) for x, y in base]
    elif direction == "down":
        base = [(y, x) for x, y in base]
    pts = densify([(cx + x * s, cy + y * s) for x, y in base], 2)
    blob(pic, pts, top, bottom, INK, _w(s) * 1.2, seed, wobble=0.4)


def hand(pic, x, y, s, pose="point", seed=27):
    """Cursor hand with the fingertip at (x, y): the hotspot."""
    w = max(1.3, s / 22)
    skin, skin2 = (255, 226, 190), (232, 176, 130)
    if pose == "grab":
        # closed fist holding, knuckles at the top-left
        palm = rounded_rect_points(x + s * 0.12, y + s * 0.18, x + s * 0.78, y + s * 0.78, s * 0.22)
        blob(pic, palm, skin, skin2, INK, w, seed, wobble=0.4)
        for k in range(4):
            fx = x + s * (0.2 + k * 0.14)
            ellipse(pic, fx, y + s * 0.2, s * 0.075, s * 0.1, skin, skin2, INK, w * 0.8, seed + k, wobble=0)
        ellipse(pic, x + s * 0.14, y + s * 0.5, s * 0.1, s * 0.16, skin, skin2, INK, w * 0.8, seed + 9, wobble=0)
        cuff = rounded_rect_points(x + s * 0.4, y + s * 0.74, x + s * 0.86, y + s * 0.94, s * 0.05)
        blob(pic, cuff, LEAF_HI, LEAF_LO, INK, w, seed + 11, wobble=0.3)
        return
    # pointing hand, index finger to the top-left corner
    import math as _m
    ang = _m.radians(-35)
    ca, sa = _m.cos(ang), _m.sin(ang)

    def R(px, py):
        # local frame: finger along -y
        return (x + s * 0.5 + (px * ca - py * sa) * s, y + s * 0.55 + (px * sa + py * ca) * s)
    fingers = [(-0.06, -0.1, 0.07, 0.42)]
    for k, (fx, top) in enumerate(((0.06, -0.08), (0.16, -0.04), (0.25, 0.02))):
        pts = rounded_rect_points(fx - 0.055, top, fx + 0.055, 0.18, 0.05)
        blob(pic, [R(px, py) for px, py in pts], skin, skin2, INK, w * 0.9, seed + k, wobble=0)
    palm = rounded_rect_points(-0.12, 0.02, 0.31, 0.42, 0.12)
    blob(pic, [R(px, py) for px, py in palm], skin, skin2, INK, w, seed + 4, wobble=0)
    index = rounded_rect_points(-0.12, -0.5, -0.0, 0.12, 0.06)
    blob(pic, [R(px, py) for px, py in index], skin, skin2, INK, w, seed + 5, wobble=0)
    thumb = rounded_rect_points(-0.26, 0.0, -0.12, 0.26, 0.07)
    blob(pic, [R(px, py) for px, py in thumb], skin, skin2, INK, w * 0.9, seed + 6, wobble=0)
    cuff = rounded_rect_points(-0.14, 0.4, 0.33, 0.56, 0.04)
    blob(pic, [R(px, py) for px, py in cuff], LEAF_HI, LEAF_LO, INK, w, seed + 7, wobble=0)
    if pose == "click":
        for k, a in enumerate((-20, 30, 80)):
            r0, r1 = s * 0.1, s * 0.22
            aa = _m.radians(a + 100)
            line(pic, [(x + s * 0.04 + _m.cos(aa) * r0 * 0.3 + s * 0.12, y + s * 0.02 + _m.sin(aa) * r0 * 0.3 + s * 0.02),
                       (x + s * 0.04 + _m.cos(aa) * r1 + s * 0.12, y + s * 0.02 + _m.sin(aa) * r1 + s * 0.02)],
                 GOLD, w * 1.4)


def skull_face(pic, cx, cy, s, seed=29):
    w = _w(s)
    for sx in (-1, 1):
        pts = wobble_points(ellipse_points(cx + sx * s * 0.18, cy - s * 0.05, s * 0.13, s * 0.15), seed + sx, s * 0.02)
        fill(pic, pts, (30, 10, 20), (60, 20, 30), seed)
        glow(pic, cx + sx * s * 0.18, cy - s * 0.03, s * 0.07, (190, 255, 90), 230)
    nose = [(cx, cy + s * 0.08), (cx - s * 0.05, cy + s * 0.17), (cx + s * 0.05, cy + s * 0.17)]
    fill(pic, nose, (30, 10, 20))
    for k in range(5):
        x = cx - s * 0.2 + k * s * 0.1
        line(pic, [(x, cy + s * 0.24), (x, cy + s * 0.34)], (30, 10, 20), w)
    line(pic, [(cx - s * 0.24, cy + s * 0.27), (cx + s * 0.24, cy + s * 0.27)], (30, 10, 20), w)


def notepad_pin(pic, cx, cy, s, seed=31):
    circle(pic, cx, cy, s, (240, 90, 80), (170, 40, 40), INK, max(1, s / 6), seed)


def candle(pic, cx, cy, s, seed=33):
    """Studio emblem: a tallow candle with a leaf-shaped flame."""
    w = _w(s)
    glow(pic, cx, cy - s * 0.3, s * 0.5, (255, 200, 90), 140)
    body = rounded_rect_points(cx - s * 0.16, cy - s * 0.1, cx + s * 0.16, cy + s * 0.42, s * 0.05)
    blob(pic, body, (255, 244, 214), (230, 204, 160), INK, w, seed, wobble=0.5)
    drip = [(cx - s * 0.16, cy - s * 0.06), (cx - s * 0.1, cy + s * 0.1), (cx - s * 0.05, cy - s * 0.04),
            (cx + s * 0.04, cy + s * 0.16), (cx + s * 0.1, cy - s * 0.05), (cx + s * 0.16, cy - s * 0.06)]
    line(pic, drip, (200, 176, 136), w * 0.8)
    line(pic, [(cx, cy - s * 0.1), (cx, cy - s * 0.17)], INK, w)
    flame = []
    for k in range(41):
        t = k / 40
        a = 2 * math.pi * t
        flame.append((cx + s * 0.1 * math.sin(a) * (1 - math.cos(a)) * 0.6, cy - s * 0.3 - s * 0.16 * math.cos(a)))
    blob(pic, flame, (255, 236, 140), (250, 150, 50), INK, w * 0.8, seed + 1, wobble=0.2)
    holder = ellipse_points(cx, cy + s * 0.43, s * 0.3, s * 0.07)
    blob(pic, holder, TERRA_HI, TERRA_LO, INK, w, seed + 2, wobble=0.3)
