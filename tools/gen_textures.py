"""Paints the interface pictures: engine textures, logos, menus, buttons, HUD,
panels, pages, tutorial cards, objective notepads, cursors and particles.

Usage: gen_textures.py <repo root>"""

import math
import os
import sys

import numpy as np
from PIL import Image

import icons as ic
from paint import (Pic, INK, PAPER_HI, PAPER_LO, CREAM, LEAF_HI, LEAF_LO, LEAF_DARK, TERRA_HI,
                   TERRA_LO, SHROOM_RED, SHROOM_DARK, SOIL, SOIL_DARK, GOLD, SKY, PINK, PURPLE,
                   blob, panel, text, text_block, fit_size, rounded_rect_points, ellipse_points,
                   wobble_points, fill, stroke, line, circle, ellipse, dot, glow, stain, mix, save,
                   densify, soft_shadow)

OUTPUTS = {}


def out(path):
    def deco(fn):
        OUTPUTS[path] = fn
        return fn
    return deco


def solid(w, h, color):
    return Image.new("RGBA", (w, h), color)


# ------------------------------------------------------------------ widgets

BTN_GREEN = ((160, 206, 98), (82, 140, 56))
BTN_RED = ((236, 120, 96), (170, 56, 46))
BTN_GOLD = ((252, 214, 110), (214, 146, 50))
BTN_PAPER = (PAPER_HI, PAPER_LO)
BTN_BLUE = ((150, 196, 220), (78, 128, 168))


def button(w, h, label, colors=BTN_GREEN, seed=1, size=None, icon=None):
    p = Pic(w, h)
    pad = max(4, h * 0.08)
    pts = rounded_rect_points(pad, pad, w - pad, h - pad * 1.4, h * 0.3)
    soft_shadow(p, pts, (2, 3), 3)
    blob(p, pts, colors[0], colors[1], INK, max(2.5, h / 22), seed, wobble=1.0)
    tx0 = pad * 3
    if icon:
        icon(p, pad * 2 + h * 0.35, h / 2 - pad * 0.2, h * 0.55)
        tx0 = pad * 2 + h * 0.7
    if label:
        size = size or h * 0.46
        avail = w - tx0 - pad * 3
        size = fit_size(label, size, avail)
        cx = (tx0 + w - pad * 3) / 2
        text(p, label, cx, h / 2 - pad * 0.2, size, CREAM, "mm", stroke_color=INK, stroke_w=max(1.5, size / 12))
    return p.finish()


def paper(w, h, seed=1, r=20, margin=6):
    p = Pic(w, h)
    panel(p, margin, margin, w - margin, h - margin * 1.5, r, seed=seed)
    stain(p, seed + 5, 4)
    return p


def title(p, s, y, size, color=INK, x=None):
    x = p.w / 2 if x is None else x
    size = fit_size(s, size, p.w - 60)
    text(p, s, x, y, size, color, "ma")
    tw = min(p.w - 80, text_width_box(s, size) + 40)
    line(p, wobble_points([(x - tw / 2 + k * tw / 30, y + size * 1.15) for k in range(31)], 4, 1.5, closed=False),
         (196, 120, 70), 2.5)


def mini_pot(p, x, y, w, h, rooms=None, open_floors=4, vines=(), juice_col=None, labels=False, seed=3,
             focus=None, rock=None, fairy=None):
    """A small cut-open pot with its 4 x 4 rooms, for the pages.  rooms maps
    (floor, column) to an icon name."""
    rooms = rooms or {}
    rim = rounded_rect_points(x - w * 0.04, y - h * 0.02, x + w * 1.04, y + h * 0.1, h * 0.04)
    body = [(x, y + h * 0.06), (x + w, y + h * 0.06), (x + w * 0.92, y + h), (x + w * 0.08, y + h)]
    soft_shadow(p, body, (4, 5), 5)
    blob(p, densify(body, 4), TERRA_HI, TERRA_LO, INK, 3, seed, wobble=1.0)
    blob(p, rim, (232, 148, 100), TERRA_LO, INK, 3, seed + 1, wobble=0.8)
    # soil on top
    ellipse(p, x + w / 2, y - h * 0.01, w * 0.46, h * 0.03, SOIL, SOIL_DARK, INK, 2, seed + 2, shine=False)
    gx0, gx1 = x + w * 0.12, x + w * 0.88
    gy0, gy1 = y + h * 0.14, y + h * 0.94
    cw, chh = (gx1 - gx0) / 4, (gy1 - gy0) / 4
    for f in range(4):
        for c in range(4):
            rx0 = gx0 + c * cw + 3
            ry0 = gy0 + f * chh + 3
            rx1 = rx0 + cw - 6
            ry1 = ry0 + chh - 6
            closed = f >= open_floors
            col = (90, 66, 48) if not closed else (70, 52, 40)
            pts = rounded_rect_points(rx0, ry0, rx1, ry1, 5)
            blob(p, pts, mix(col, (255, 220, 170), 0.18), col, INK, 1.8, seed + f * 4 + c, wobble=0.5, shine=False)
            if closed:
                for k in range(3):
                    ic.mushroom(p, rx0 + (k + 0.5) * (rx1 - rx0) / 3, ry0 + (ry1 - ry0) * 0.45, (ry1 - ry0) * 0.55,
                                seed + k, tiny=True)
            name = rooms.get((f + 1, c + 1))
            cx, cy = (rx0 + rx1) / 2, (ry0 + ry1) / 2
            s = min(rx1 - rx0, ry1 - ry0) * 0.85
            if name:
                ROOM_ICONS[name](p, cx, cy, s)
            if rock == (f + 1, c + 1):
                ellipse(p, cx, cy + s * 0.1, s * 0.45, s * 0.32, (170, 160, 150), (110, 100, 94), INK, 2, 77)
            if fairy == (f + 1, c + 1):
                for k in range(6):
                    a = k * math.pi / 3
                    glow(p, cx + math.cos(a) * s * 0.35, cy + s * 0.3 + math.sin(a) * s * 0.1, s * 0.16, (230, 210, 255), 200)
                    ic.mushroom(p, cx + math.cos(a) * s * 0.35, cy + s * 0.25 + math.sin(a) * s * 0.1, s * 0.18,
                                k, cap=(200, 160, 255), cap2=PURPLE, tiny=True)
            if focus == (f + 1, c + 1):
                stroke(p, rounded_rect_points(rx0 - 2, ry0 - 2, rx1 + 2, ry1 + 2, 6), GOLD, 3)
    for (a, b) in vines:
        (f1, c1), (f2, c2) = a, b
        ax = gx0 + (c1 - 0.5) * cw
        ay = gy0 + (f1 - 0.5) * chh
        bx = gx0 + (c2 - 0.5) * cw
        by = gy0 + (f2 - 0.5) * chh
        mx, my = (ax + bx) / 2, (ay + by) / 2
        seg = [(mx + (bx - ax) * 0.22 * t + (math.sin(t * 9) * 2 if ay == by else 0),
                my + (by - ay) * 0.22 * t + (math.sin(t * 9) * 2 if ax == bx else 0)) for t in np.linspace(-1, 1, 14)]
        line(p, seg, LEAF_DARK, 5)
        line(p, seg, (120, 220, 90), 2.5)
        circle(p, mx, my, 5, (255, 120, 140), (200, 40, 80), INK, 1.5, 5)
    if juice_col:
        jx = gx0 + (juice_col - 0.5) * cw
        for f in range(1, 4):
            ic.arrow(p, jx + cw * 0.38, gy0 + (f + 0.05) * chh, chh * 0.45, "down", GOLD, (220, 140, 40), 9 + f)
    return gx0, gy0, cw, chh


ROOM_ICONS = {
    "lily": ic.lily, "farm": ic.farm, "pitcher": ic.pitcher, "flytrap": ic.flytrap, "melon": ic.melon,
    "frulet": ic.frulet, "trowel": ic.trowel,
}


# ------------------------------------------------------------------ engine

@out("Textures/_Engine/white.dds")
def _():
    return solid(4, 4, (255, 255, 255, 255))


@out("Textures/_Engine/White.png")
def _():
    return solid(16, 16, (255, 255, 255, 255))


@out("Textures/_Engine/GridCheckered.png")
def _():
    n = 256
    y, x = np.mgrid[0:n, 0:n]
    c = ((x // 32 + y // 32) % 2).astype(np.uint8)
    rgb = np.where(c[..., None] == 1, np.array([200, 200, 200], np.uint8), np.array([120, 120, 120], np.uint8))
    rgb[(x % 32 == 0) | (y % 32 == 0)] = (80, 80, 80)
    a = np.full((n, n, 1), 255, np.uint8)
    return Image.fromarray(np.concatenate([rgb, a], 2).astype(np.uint8), "RGBA")


@out("Textures/_Engine/Icon/Folder.png")
def _():
    p = Pic(64, 64)
    tab = rounded_rect_points(6, 10, 28, 22, 4)
    blob(p, tab, (250, 210, 110), (220, 170, 70), INK, 2, 1, wobble=0.3)
    body = rounded_rect_points(6, 16, 58, 54, 5)
    blob(p, body, (252, 220, 120), (226, 170, 60), INK, 2, 2, wobble=0.3)
    return p.finish()


@out("Textures/_Engine/Icon/Json.png")
def _():
    p = Pic(64, 64)
    sheet = [(12, 6), (42, 6), (54, 18), (54, 58), (12, 58)]
    blob(p, densify(sheet, 2), (255, 255, 255), (226, 226, 232), INK, 2, 3, wobble=0.2)
    line(p, [(42, 6), (42, 18), (54, 18)], INK, 2)
    text(p, "{ }", 33, 38, 20, (60, 110, 170), "mm", bold=0.9)
    return p.finish()


def soft_dot(n=64, color=(255, 255, 255)):
    y, x = np.mgrid[0:n, 0:n].astype(np.float32)
    d = np.sqrt((x - (n - 1) / 2) ** 2 + (y - (n - 1) / 2) ** 2) / (n / 2)
    a = np.clip(1 - d, 0, 1) ** 1.8
    img = np.zeros((n, n, 4), np.uint8)
    img[..., :3] = color
    img[..., 3] = (a * 255).astype(np.uint8)
    return Image.fromarray(img, "RGBA")


@out("Textures/_Engine/Test2DParticle.dds")
def _():
    return soft_dot()


@out("Textures/Mirewick/Test2DParticle.dds")
def _():
    return soft_dot()


# ------------------------------------------------------------------ logos, splash

@out("Textures/Mirewick/SplashBlack.dds")
def _():
    return solid(16, 16, (0, 0, 0, 255))


@out("Textures/Mirewick/CineBar.dds")
def _():
    return solid(16, 16, (0, 0, 0, 255))


@out("Textures/Mirewick/DarkOverlay.dds")
def _():
    return solid(16, 16, (0, 0, 0, 153))


@out("Textures/Mirewick/White.dds")
def _():
    return solid(16, 16, (255, 255, 255, 255))


@out("Textures/Mirewick/Tallowen.dds")
def _():
    p = Pic(512, 256)
    ic.candle(p, 110, 118, 180)
    text(p, "Tallowen", 330, 110, 78, CREAM, "mm", stroke_color=INK, stroke_w=3)
    text(p, "small games, warm light", 330, 175, 28, (250, 210, 140), "mm")
    return p.finish()


@out("Textures/Mirewick/BrackmoorLogo.dds")
def _():
    p = Pic(512, 256)
    # rolling moor hills in a round badge
    badge = ellipse_points(110, 128, 92, 92)
    blob(p, badge, (190, 220, 236), (120, 170, 200), INK, 4, 3, wobble=0.8)
    hill1 = [(20, 160)] + [(20 + k * 9, 150 - 30 * math.sin(k / 20 * math.pi)) for k in range(21)] + [(200, 220), (20, 220)]
    hill2 = [(20, 190)] + [(20 + k * 9, 180 - 22 * math.sin(k / 20 * math.pi + 1.2)) for k in range(21)] + [(200, 220), (20, 220)]
    from PIL import ImageDraw
    layer = Pic(512, 256)
    fill(layer, densify(hill1, 3), (130, 170, 90), (80, 120, 60), 4)
    fill(layer, densify(hill2, 3), (110, 90, 130), (70, 56, 90), 5)
    m = Image.new("L", layer.img.size, 0)
    ImageDraw.Draw(m).polygon(p.pts(wobble_points(badge, 3, 0.8)), fill=255)
    layer.img.putalpha(Image.fromarray(np.minimum(np.asarray(layer.img.getchannel("A")), np.asarray(m))))
    p.img.alpha_composite(layer.img)
    stroke(p, wobble_points(badge, 3, 0.8), INK, 4)
    text(p, "Brackmoor", 345, 112, 70, CREAM, "mm", stroke_color=INK, stroke_w=3)
    text(p, "presents", 345, 172, 30, (200, 226, 240), "mm")
    return p.finish()


@out("Textures/Mirewick/FMODLogo.dds")
def _():
    p = Pic(512, 256)
    # sound waves from a little speaker
    spk = [(60, 105), (85, 105), (120, 75), (120, 181), (85, 151), (60, 151)]
    blob(p, densify(spk, 2), (240, 240, 240), (180, 180, 190), INK, 3, 2, wobble=0.4)
    for k in range(3):
        r = 30 + k * 22
        arc = [(125 + r * math.cos(a), 128 + r * math.sin(a)) for a in np.linspace(-0.8, 0.8, 20)]
        line(p, arc, CREAM, 5)
    text(p, "Audio: OpenAL", 340, 128, 58, CREAM, "mm", stroke_color=INK, stroke_w=3)
    return p.finish()


@out("Textures/Mirewick/VantricLogo.dds")
def _():
    p = Pic(512, 256)
    # a cog with a sprout
    cog = []
    for k in range(160):
        a = 2 * math.pi * k / 160
        r = 70 + 12 * (1 if (k // 10) % 2 == 0 else 0)
        cog.append((110 + r * math.cos(a), 135 + r * math.sin(a)))
    blob(p, cog, (200, 206, 214), (120, 128, 140), INK, 3.5, 4, wobble=0.3)
    circle(p, 110, 135, 36, (90, 96, 110), (50, 56, 70), INK, 3, 5)
    ic.leaf(p, 110, 128, 48, 26, -math.pi / 2 - 0.6, 6)
    ic.leaf(p, 110, 128, 52, 28, -math.pi / 2 + 0.5, 7)
    text(p, "Vantric", 345, 112, 84, CREAM, "mm", stroke_color=INK, stroke_w=3)
    text(p, "engine", 345, 180, 32, (200, 210, 224), "mm")
    return p.finish()


# ------------------------------------------------------------------ main menu

def scene_background(w, h, seed=11):
    p = Pic(w, h)
    sky = [(0, 0), (w, 0), (w, h), (0, h)]
    fill(p, sky, (255, 224, 170), (236, 150, 110), seed, grain=0.05)
    glow(p, w * 0.78, h * 0.22, h * 0.5, (255, 246, 200), 180)
    # distant hills
    for i, (yb, c1, c2) in enumerate(((0.62, (176, 170, 120), (150, 140, 100)), (0.72, (130, 160, 90), (96, 130, 70)))):
        pts = [(0, h)] + [(x, h * yb - h * 0.05 * math.sin(x / w * 5 + i * 2) - h * 0.03 * math.sin(x / w * 13 + i))
                          for x in np.linspace(0, w, 60)] + [(w, h)]
        fill(p, pts, c1, c2, seed + i)
    # table top
    fill(p, [(0, h * 0.86), (w, h * 0.86), (w, h), (0, h)], (160, 110, 70), (110, 70, 44), seed + 3)
    line(p, [(0, h * 0.86), (w, h * 0.86)], INK, 3)
    return p


@out("Textures/Mirewick/MainMenuBG.dds")
def _():
    w, h = 1024, 576
    p = scene_background(w, h)
    # the pot, cut open, with a few rooms going
    rooms = {(1, 1): "lily", (1, 2): "frulet", (1, 3): "farm", (1, 4): "frulet", (2, 2): "pitcher", (2, 3): "melon"}
    mini_pot(p, w * 0.55, h * 0.3, w * 0.36, h * 0.56, rooms, open_floors=2, vines=[((1, 1), (1, 2))])
    # sprout on top of the pot
    line(p, [(w * 0.73, h * 0.29), (w * 0.73, h * 0.12)], LEAF_DARK, 6)
    ic.leaf(p, w * 0.73, h * 0.16, 70, 34, -math.pi / 2 - 0.9, 4)
    ic.leaf(p, w * 0.73, h * 0.13, 80, 38, -math.pi / 2 + 0.8, 5)
    # frulets on the table
    ic.frulet(p, w * 0.46, h * 0.8, 90, 6)
    ic.frulet(p, w * 0.96, h * 0.82, 70, 7, mood="sleep")
    # on the table's edge below the menu's buttons (it sat on the Options button's edge)
    ic.mushroom(p, w * 0.16, h * 0.93, 64, 8, face=True)
    return p.finish()


@out("Textures/Mirewick/Backdrop.dds")
def _():
    # The world behind the game's pot: the menu's sky, hills and table top,
    # with a few bushes and distant trees; a world-space quad of the game
    # scene (20 x 15.625 units, 4 units behind the pot) shows it. The sky and
    # hills take the top 640 rows; the table top runs on below them to the
    # bottom of the overview (the camera looks down on the pot and sees it).
    w, h, full_h = 1024, 640, 800
    p = scene_background(w, h, seed=41)
    for k, (x, y, s) in enumerate(((0.08, 0.6, 60), (0.2, 0.62, 44), (0.86, 0.6, 56), (0.95, 0.63, 40),
                                   (0.64, 0.66, 36))):
        # a distant tree: a trunk and a round crown
        line(p, [(w * x, h * y + s * 0.9), (w * x, h * y + s * 0.2)], (110, 80, 56), max(3, s / 10))
        circle(p, w * x, h * y, s * 0.55, (120, 168, 86), (80, 124, 60), INK, 2, 900 + k, shine=False)
    for k, x in enumerate(np.linspace(0.03, 0.97, 9)):
        # bushes along the table's back edge
        yb = h * 0.86
        circle(p, w * x, yb - 4, 24 + 7 * (k % 3), (104, 150, 76), (70, 110, 54), INK, 2, 920 + k, shine=False)
    # the table top again, in front of the bushes, down to the picture's foot
    full = Pic(w, full_h)
    full.paste(p.img, 0, 0)
    fill(full, [(0, h * 0.86), (w, h * 0.86), (w, full_h), (0, full_h)], (160, 110, 70), (110, 70, 44), 44)
    line(full, [(0, h * 0.86), (w, h * 0.86)], INK, 3)
    return full.finish()


@out("Textures/Mirewick/MainMenuTitle.dds")
def _():
    p = Pic(768, 256)
    ic.leaf(p, 120, 70, 90, 40, -math.pi / 2 - 0.9, 3)
    ic.leaf(p, 640, 70, 90, 40, -math.pi / 2 + 0.9, 4)
    text(p, "Mirewick", 384, 120, 150, (150, 210, 90), "mm", stroke_color=INK, stroke_w=6)
    text(p, "a pot full of Frulets", 384, 215, 36, CREAM, "mm", stroke_color=INK, stroke_w=2)
    return p.finish()


def add_button(name, label, colors=BTN_GREEN, w=320, h=96, seed=1, icon=None, size=None):
    OUTPUTS["Textures/Mirewick/" + name] = lambda: button(w, h, label, colors, seed, size, icon)


add_button("BtnStart.dds", "Start", BTN_GOLD, seed=2)
add_button("BtnStartHard.dds", "Start - Hard", BTN_RED, seed=3)
add_button("BtnExit.dds", "Exit", BTN_RED, seed=4)
add_button("BtnHowToPlay.dds", "How to Play", BTN_GREEN, seed=5)
add_button("BtnCredits.dds", "Credits", BTN_GREEN, seed=6)
add_button("BtnClose.dds", "Close", BTN_RED, w=256, h=88, seed=7)
add_button("BtnControls.dds", "Controls", BTN_GREEN, seed=8)
add_button("BtnOptions.dds", "Options", BTN_BLUE, seed=9)
add_button("BtnNext.dds", "Next", BTN_GREEN, w=224, h=88, seed=10,
           icon=lambda p, x, y, s: ic.arrow(p, x, y, s, 1, GOLD, (214, 146, 50)))
add_button("BtnPrev.dds", "Back", BTN_GREEN, w=224, h=88, seed=11,
           icon=lambda p, x, y, s: ic.arrow(p, x, y, s, -1, GOLD, (214, 146, 50)))
add_button("BtnYes.dds", "Yes", BTN_GREEN, w=224, h=88, seed=12)
add_button("BtnNo.dds", "No", BTN_RED, w=224, h=88, seed=13)
add_button("BtnResume.dds", "Resume", BTN_GOLD, seed=14)
add_button("BtnQuit.dds", "Quit", BTN_RED, seed=15)
add_button("BtnRestart.dds", "Restart", BTN_GREEN, seed=16)
add_button("BtnClosePopup.dds", "Got it!", BTN_GOLD, w=256, h=88, seed=17)


@out("Textures/Mirewick/BtnTutorial.dds")
def _():
    # room on the left for the separate "Checkmark" picture
    p = Pic(320, 96)
    pts = rounded_rect_points(8, 8, 312, 84, 28)
    soft_shadow(p, pts, (2, 3), 3)
    blob(p, pts, BTN_GREEN[0], BTN_GREEN[1], INK, 4, 18)
    box = rounded_rect_points(26, 22, 74, 70, 8)
    blob(p, box, (255, 252, 240), (232, 222, 200), INK, 3, 19, wobble=0.4)
    text(p, "Tutorial", 190, 44, 44, CREAM, "mm", stroke_color=INK, stroke_w=3)
    return p.finish()


@out("Textures/Mirewick/Checkmark.dds")
def _():
    p = Pic(96, 96)
    ic.checkmark(p, 48, 48, 84)
    return p.finish()


@out("Textures/Mirewick/CheckBox.dds")
def _():
    p = Pic(96, 96)
    box = rounded_rect_points(10, 10, 86, 86, 14)
    blob(p, box, (255, 252, 240), (232, 222, 200), INK, 4, 20, wobble=0.5)
    return p.finish()


def arrow_button(direction, colors, seed):
    p = Pic(128, 128)
    c = ellipse_points(64, 62, 54, 54)
    soft_shadow(p, c, (2, 3), 3)
    blob(p, c, colors[0], colors[1], INK, 4, seed)
    ic.arrow(p, 64, 62, 72, direction, CREAM, (236, 220, 190), seed + 1)
    return p.finish()


OUTPUTS["Textures/Mirewick/BtnArrowL.dds"] = lambda: arrow_button(-1, BTN_GREEN, 30)
OUTPUTS["Textures/Mirewick/BtnArrowR.dds"] = lambda: arrow_button(1, BTN_GREEN, 31)
OUTPUTS["Textures/Mirewick/BtnArrowLHard.dds"] = lambda: arrow_button(-1, BTN_RED, 32)
OUTPUTS["Textures/Mirewick/BtnArrowRHard.dds"] = lambda: arrow_button(1, BTN_RED, 33)
OUTPUTS["Textures/Mirewick/BtnVolLeft.dds"] = lambda: arrow_button(-1, BTN_BLUE, 34)
OUTPUTS["Textures/Mirewick/BtnVolRight.dds"] = lambda: arrow_button(1, BTN_BLUE, 35)


@out("Textures/Mirewick/OptionsPanel.dds")
def _():
    # Rows from the top: Master, Music, Effects, 3D detail, Fullscreen, at
    # y = 140 + 70 i of 512.  The values, arrows, tick box and the fullscreen
    # note (under the last row) are separate entities.
    p = paper(512, 512, 40)
    title(p, "Options", 28, 52)
    rows = ["Master volume", "Music", "Effects", "3D detail", "Fullscreen"]
    for i, r in enumerate(rows):
        y = 140 + i * 70
        text(p, r, 48, y, 36, INK, "lm")
        if i < 4:
            bar = rounded_rect_points(268, y - 24, 470, y + 24, 20)
            blob(p, bar, (255, 250, 236), (240, 226, 196), (150, 110, 80), 2, 41 + i, wobble=0.4, shine=False)
    return p.finish()


CONTROLS = [
    ("Left mouse", "drag a Frulet onto a room; press buttons"),
    ("Right click", "poke a Frulet: it hurries and works harder for a few seconds"),
    ("Mouse wheel", "zoom onto the room under the pointer, or back out"),
    ("Arrows / W A S D", "move from room to room while zoomed in"),
    ("Delete", "clear the building of the room you are zoomed onto"),
    ("Hover", "read about a Frulet, a room, a build button or the meter"),
    ("Esc", "pause"),
    ("R", "restart the level at once"),
    ("T", "tutorial pop-ups on / off"),
]


def controls_list(p, x0, y0, x1, y1, size):
    rowh = (y1 - y0) / len(CONTROLS)
    for i, (k, v) in enumerate(CONTROLS):
        y = y0 + i * rowh
        kw = text_width_box(k, size)
        key = rounded_rect_points(x0, y + 2, x0 + kw + 20, y + size * 1.35, 8)
        blob(p, key, (255, 250, 236), (226, 212, 180), INK, 2, 60 + i, wobble=0.3)
        text(p, k, x0 + 10, y + size * 0.68 + 2, size, INK, "lm")
        text_block(p, v, (x0 + kw + 34, y + 2, x1, y + rowh), size * 0.95, (90, 60, 40))


def text_width_box(s, size):
    from paint import text_width
    return text_width(s, size)


@out("Textures/Mirewick/ControlsPage.dds")
def _():
    p = paper(768, 480, 50)
    title(p, "Controls", 22, 46)
    controls_list(p, 40, 100, 730, 450, 22)
    return p.finish()


# ------------------------------------------------------------------ quit confirmation

@out("Textures/Mirewick/QuitBackground.dds")
def _():
    p = paper(640, 400, 70, r=26)
    return p.finish()


@out("Textures/Mirewick/ReallyQuit.dds")
def _():
    p = Pic(512, 128)
    text(p, "Really quit?", 256, 64, 64, INK, "mm")
    return p.finish()


@out("Textures/Mirewick/ReallyRestart.dds")
def _():
    p = Pic(512, 128)
    text(p, "Really restart?", 256, 64, 64, INK, "mm")
    return p.finish()


@out("Textures/Mirewick/QuitTexture.dds")
def _():
    p = Pic(512, 128)
    text_block(p, "The Frulets in this pot will be lost.", (20, 20, 492, 120), 34, (110, 70, 50), "center",
               valign="center")
    return p.finish()


@out("Textures/Mirewick/QuitTexture2.dds")
def _():
    p = Pic(256, 256)
    ic.frulet(p, 128, 120, 200, 71, mood="sad")
    # a tear
    ic.drop(p, 150, 150, 26, (140, 200, 250), 72)
    return p.finish()


# ------------------------------------------------------------------ HUD

@out("Textures/Mirewick/MeterFrame.dds")
def _():
    p = Pic(640, 128)
    pts = rounded_rect_points(8, 14, 632, 112, 36)
    soft_shadow(p, pts)
    blob(p, pts, PAPER_HI, PAPER_LO, INK, 4, 80)
    ic.mushroom(p, 62, 62, 70, 81, face=True)
    ic.spore(p, 585, 62, 64, 82)
    # the three floor marks along the bar (the thresholds sit at fixed thirds of the design's values)
    bar = rounded_rect_points(110, 40, 530, 86, 20)
    blob(p, bar, (120, 90, 70), (90, 64, 48), INK, 3, 83, wobble=0.4, shine=False)
    return p.finish()


@out("Textures/Mirewick/MeterBack.dds")
def _():
    p = Pic(512, 64)
    pts = rounded_rect_points(4, 6, 508, 58, 22)
    blob(p, pts, (110, 60, 60), (80, 40, 44), INK, 3, 84, wobble=0.3)
    return p.finish()


@out("Textures/Mirewick/MeterFill.dds")
def _():
    p = Pic(512, 64)
    pts = rounded_rect_points(4, 6, 508, 58, 22)
    fill(p, pts, (176, 236, 120), (70, 150, 60), 85, grain=0.1)
    for k in range(12):
        x = 20 + k * 42
        line(p, [(x, 12), (x + 18, 52)], (255, 255, 255), 5, 60)
    stroke(p, pts, INK, 3)
    return p.finish()


@out("Textures/Mirewick/MeterMark.dds")
def _():
    # a floor mark standing over the meter's bar: a cream notch in ink, seen
    # on the infection's red and the cleaned green alike
    p = Pic(16, 64)
    pts = rounded_rect_points(3, 2, 13, 62, 4)
    blob(p, pts, PAPER_HI, PAPER_LO, INK, 2.5, 86, wobble=0.0, shine=False)
    return p.finish()


@out("Textures/Mirewick/SpawnBubble.dds")
def _():
    p = Pic(192, 192)
    c = ellipse_points(96, 96, 84, 84)
    soft_shadow(p, c)
    blob(p, c, (255, 248, 232), (236, 220, 190), INK, 4, 86)
    ic.frulet(p, 96, 98, 110, 87, mood="sleep")
    return p.finish()


@out("Textures/Mirewick/SpawnFill.dds")
def _():
    p = Pic(192, 192)
    c = ellipse_points(96, 96, 80, 80)
    fill(p, c, (250, 200, 230), (210, 110, 170), 88, grain=0.08)
    glow(p, 80, 72, 50, (255, 255, 255), 120)
    return p.finish()


def rate_icon(level):
    cols = [(220, 60, 50), (240, 140, 60), (240, 210, 80), (150, 210, 90), (70, 180, 80)]
    p = Pic(96, 96)
    c = ellipse_points(48, 48, 42, 42)
    blob(p, c, mix(cols[level], (255, 255, 255), 0.3), cols[level], INK, 3, 90 + level)
    if level <= 1:
        ic.mushroom(p, 40, 54, 44, 95 + level, face=level == 0)
        for k in range(2 - level):
            ic.arrow(p, 70, 38 + k * 22, 22, "up", (255, 240, 220), (230, 200, 180), 97 + k)
    elif level == 2:
        ic.mushroom(p, 36, 54, 36, 99)
        ic.spore(p, 64, 46, 34, 100)
    else:
        ic.spore(p, 40, 46, 46, 101)
        for k in range(level - 2):
            ic.arrow(p, 72, 34 + k * 24, 22, "down", (255, 255, 255), (220, 240, 220), 102 + k)
    return p.finish()


for _lvl in range(5):
    OUTPUTS["Textures/Mirewick/RateIcon%d.dds" % _lvl] = (lambda l: (lambda: rate_icon(l)))(_lvl)


@out("Textures/Mirewick/BtnPause.dds")
def _():
    p = Pic(128, 128)
    c = ellipse_points(64, 62, 54, 54)
    soft_shadow(p, c, (2, 3), 3)
    blob(p, c, BTN_GOLD[0], BTN_GOLD[1], INK, 4, 110)
    for x in (48, 80):
        bar = rounded_rect_points(x - 9, 36, x + 9, 88, 6)
        blob(p, bar, CREAM, (230, 214, 180), INK, 3, 111 + x, wobble=0.3)
    return p.finish()


@out("Textures/Mirewick/PauseBackground.dds")
def _():
    p = paper(448, 640, 112, r=28)
    ic.frulet(p, 224, 560, 90, 113, mood="sleep")
    return p.finish()


@out("Textures/Mirewick/BrakeTime.dds")
def _():
    p = Pic(512, 128)
    text(p, "Break Time", 256, 58, 72, CREAM, "mm", stroke_color=INK, stroke_w=3)
    text(p, "the Frulets wait for you", 256, 112, 26, CREAM, "mm", stroke_color=INK, stroke_w=1.5)
    return p.finish()


@out("Textures/Mirewick/WinBackground.dds")
def _():
    p = paper(768, 480, 114, r=30)
    return p.finish()


@out("Textures/Mirewick/WinText.dds")
def _():
    p = Pic(640, 192)
    for k, x in enumerate((70, 570)):
        ic.frulet(p, x, 100, 110, 115 + k)
    text(p, "The pot is clean!", 320, 70, 64, (110, 180, 70), "mm", stroke_color=INK, stroke_w=3)
    text(p, "You win - the Frulets are safe.", 320, 142, 30, CREAM, "mm", stroke_color=INK, stroke_w=2)
    return p.finish()


@out("Textures/Mirewick/LoseText.dds")
def _():
    p = Pic(640, 192)
    ic.mushroom(p, 70, 96, 110, 117, face=True)
    ic.mushroom(p, 570, 96, 110, 118, face=True)
    text(p, "The mushrooms won...", 320, 70, 60, SHROOM_RED, "mm", stroke_color=INK, stroke_w=3)
    text(p, "No Frulet is left. Try again!", 320, 142, 30, CREAM, "mm", stroke_color=INK, stroke_w=2)
    return p.finish()


# ------------------------------------------------------------------ game panels

@out("Textures/Mirewick/PanelLeft.dds")
def _():
    p = Pic(320, 768)
    pts = rounded_rect_points(6, 6, 306, 760, 26)
    soft_shadow(p, pts)
    blob(p, pts, (222, 196, 150), (196, 160, 110), INK, 4, 120)
    text(p, "Frulets", 156, 42, 40, INK, "mm")
    line(p, [(40, 70), (270, 70)], (150, 100, 60), 2.5)
    return p.finish()


@out("Textures/Mirewick/PanelLeftTab.dds")
def _():
    p = Pic(96, 192)
    pts = rounded_rect_points(-30, 8, 88, 184, 24)
    blob(p, pts, (222, 196, 150), (196, 160, 110), INK, 4, 121)
    ic.frulet(p, 44, 70, 60, 122)
    ic.arrow(p, 44, 140, 40, 1, GOLD, (214, 146, 50), 123)
    return p.finish()


@out("Textures/Mirewick/PanelBottom.dds")
def _():
    p = Pic(1024, 192)
    pts = rounded_rect_points(6, 6, 1018, 230, 30)
    soft_shadow(p, pts)
    blob(p, pts, (222, 196, 150), (196, 160, 110), INK, 4, 124)
    text(p, "Grow a room:", 30, 30, 30, INK, "lm")
    return p.finish()


@out("Textures/Mirewick/PanelBottomTab.dds")
def _():
    # The tab spans the build panel's width (0.6 x 0.05 of a 16:9 window,
    # 21 : 1): a tab in its middle, clear on both sides, so "Build" keeps its
    # shape.
    w, h = 1024, 48
    p = Pic(w, h)
    pts = rounded_rect_points(w / 2 - 150, 3, w / 2 + 150, h + 30, 18)
    blob(p, pts, (222, 196, 150), (196, 160, 110), INK, 3, 125)
    ic.trowel(p, w / 2 - 70, h / 2 + 2, 34, 126)
    text(p, "Build", w / 2 + 24, h / 2 + 2, 30, INK, "mm")
    return p.finish()


def build_button(icon, label, seed, colors=BTN_PAPER):
    p = Pic(160, 160)
    pts = rounded_rect_points(6, 6, 154, 152, 26)
    soft_shadow(p, pts, (2, 3), 3)
    blob(p, pts, colors[0], colors[1], INK, 4, seed)
    icon(p, 80, 66, 92)
    size = fit_size(label, 26, 136)
    text(p, label, 80, 132, size, INK, "mm")
    return p.finish()


OUTPUTS["Textures/Mirewick/BuildAlcove.dds"] = lambda: build_button(ic.lily, "Spore Cleaning", 130)
OUTPUTS["Textures/Mirewick/BuildFarm.dds"] = lambda: build_button(ic.farm, "Farm", 131)
OUTPUTS["Textures/Mirewick/BuildHospital.dds"] = lambda: build_button(ic.pitcher, "Hospital", 132)
OUTPUTS["Textures/Mirewick/BuildJuicer.dds"] = lambda: build_button(ic.flytrap, "Juicer", 133)
OUTPUTS["Textures/Mirewick/BuildHammock.dds"] = lambda: build_button(ic.melon, "Hammock", 134)
OUTPUTS["Textures/Mirewick/BtnDelete.dds"] = lambda: build_button(ic.shovel_cross, "Delete", 135, BTN_RED)


def list_row(stage):
    # name-plate row; the name text sits in the left two thirds
    p = Pic(512, 96)
    pts = rounded_rect_points(6, 8, 506, 86, 24)
    col = [PAPER_HI, (250, 232, 200), (246, 218, 190), (240, 200, 180)][stage]
    blob(p, pts, col, mix(col, (200, 150, 110), 0.35), INK, 3, 140 + stage)
    ic.frulet(p, 46, 44, 64, 145, mood="happy" if stage < 3 else "sad", stage=min(stage, 3))
    for k in range(3):
        x = 390 + k * 40
        if k < stage:
            ic.mushroom(p, x, 42, 40, 150 + k, face=stage == 3)
        else:
            circle(p, x, 48, 9, (240, 228, 206), (220, 200, 170), (170, 130, 100), 1.5, 160 + k, shine=False)
    return p.finish()


OUTPUTS["Textures/Mirewick/FrutletListSet.dds"] = lambda: list_row(0)
OUTPUTS["Textures/Mirewick/FrutletListSet1Shroom.dds"] = lambda: list_row(1)
OUTPUTS["Textures/Mirewick/FrutletListSet2Shroom.dds"] = lambda: list_row(2)
OUTPUTS["Textures/Mirewick/FrutletListSet3Shroom.dds"] = lambda: list_row(3)


def hospital_meter(marks):
    p = Pic(384, 96)
    pts = rounded_rect_points(6, 8, 378, 88, 30)
    blob(p, pts, (255, 244, 240), (236, 214, 206), INK, 3.5, 170 + marks)
    ic.heart(p, 48, 50, 52, 175)
    bar = rounded_rect_points(86, 30, 250, 66, 16)
    blob(p, bar, (90, 70, 64), (70, 52, 48), INK, 2.5, 176, wobble=0.3, shine=False)
    for k in range(3):
        x = 282 + k * 34
        if k < marks:
            ic.mushroom(p, x, 44, 34, 177 + k)
        else:
            circle(p, x, 50, 7, (240, 228, 206), (220, 200, 170), (170, 130, 100), 1.5, 180 + k, shine=False)
    return p.finish()


for _m in range(4):
    OUTPUTS["Textures/Mirewick/HospitalMeter%s.dds" % ("" if _m == 0 else _m)] = (lambda m: (lambda: hospital_meter(m)))(_m)


def bubble(icon, seed):
    p = Pic(160, 128)
    body = ellipse_points(80, 56, 70, 48)
    tail = [(40, 88), (22, 122), (66, 96)]
    soft_shadow(p, body, (2, 3), 3)
    pts = wobble_points(body, seed, 0.8)
    fill(p, densify(tail, 2), (255, 252, 244), (236, 226, 210), seed)
    fill(p, pts, (255, 252, 244), (236, 226, 210), seed)
    stroke(p, pts, INK, 3.5)
    line(p, [(44, 96), (22, 122), (66, 100)], INK, 3.5)
    fill(p, [(46, 88), (24, 118), (64, 94)], (244, 238, 226), None, seed)
    icon(p, 80, 56, 72)
    return p.finish()


OUTPUTS["Textures/Mirewick/BubbleBuild.dds"] = lambda: bubble(ic.trowel, 190)
OUTPUTS["Textures/Mirewick/BubbleSpore.dds"] = lambda: bubble(ic.lily, 191)
OUTPUTS["Textures/Mirewick/BubbleFarm.dds"] = lambda: bubble(ic.farm, 192)
OUTPUTS["Textures/Mirewick/BubbleHospital.dds"] = lambda: bubble(ic.pitcher, 193)
OUTPUTS["Textures/Mirewick/BubbleJuicer.dds"] = lambda: bubble(ic.flytrap, 194)
OUTPUTS["Textures/Mirewick/BubbleMelon.dds"] = lambda: bubble(ic.melon, 195)


# ------------------------------------------------------------------ cursors

@out("Textures/Mirewick/Gamecursor/CursorDefault.dds")
def _():
    p = Pic(64, 64)
    ic.hand(p, 1, 1, 46, "point", 200)
    return p.finish()


@out("Textures/Mirewick/Gamecursor/CursorPickup.dds")
def _():
    p = Pic(64, 64)
    ic.hand(p, 2, 2, 58, "grab", 201)
    return p.finish()


@out("Textures/Mirewick/Gamecursor/CursorClickable.dds")
def _():
    p = Pic(64, 64)
    ic.hand(p, 1, 1, 46, "click", 202)
    return p.finish()


# ------------------------------------------------------------------ world markers

@out("Textures/Mirewick/AssignMarker.dds")
def _():
    p = Pic(128, 128)
    glow(p, 64, 100, 50, (160, 255, 120), 120)
    ring = ellipse_points(64, 104, 44, 14)
    stroke(p, ring, INK, 6)
    stroke(p, ring, (150, 230, 100), 3.5)
    ic.arrow(p, 64, 52, 70, "down", (170, 236, 110), (80, 160, 60), 210)
    return p.finish()


@out("Textures/Mirewick/BuildMarker.dds")
def _():
    p = Pic(128, 128)
    glow(p, 64, 100, 50, (255, 220, 120), 120)
    ring = ellipse_points(64, 104, 44, 14)
    stroke(p, ring, INK, 6)
    stroke(p, ring, GOLD, 3.5)
    ic.trowel(p, 64, 54, 80, 211)
    return p.finish()


@out("Textures/Mirewick/HoverRoom.dds")
def _():
    # room proportions 1.2 x 0.705
    p = Pic(256, 150)
    pts = rounded_rect_points(8, 8, 248, 142, 18)
    # soft inner glow, transparent centre
    for k in range(6):
        inset = k * 3
        stroke(p, rounded_rect_points(8 + inset, 8 + inset, 248 - inset, 142 - inset, 18), (255, 230, 140), 3,
               alpha=int(160 * (1 - k / 6)))
    stroke(p, wobble_points(pts, 212, 1.0), (255, 246, 200), 4)
    return p.finish()


# ------------------------------------------------------------------ particles

def sprite(fn, n=64):
    p = Pic(n, n)
    fn(p)
    return p.finish()


OUTPUTS["Textures/Mirewick/SporeParticle.dds"] = lambda: sprite(lambda p: (
    glow(p, 32, 32, 30, (200, 150, 220), 200), circle(p, 32, 32, 9, (230, 200, 240), (170, 110, 190), None, 0, 220)))
OUTPUTS["Textures/Mirewick/LilySpore.dds"] = lambda: sprite(lambda p: (
    glow(p, 32, 32, 30, (220, 255, 200), 220), circle(p, 32, 32, 8, (255, 255, 240), (210, 240, 190), None, 0, 221)))
OUTPUTS["Textures/Mirewick/BoostSparkle.dds"] = lambda: sprite(lambda p: star(p, 32, 32, 28, (255, 230, 120)))
OUTPUTS["Textures/Mirewick/WinSparkle.dds"] = lambda: sprite(lambda p: star(p, 32, 32, 28, (255, 200, 230)))


def star(p, cx, cy, r, color):
    glow(p, cx, cy, r, color, 170)
    pts = []
    for k in range(8):
        a = k * math.pi / 4 - math.pi / 2
        rr = r * (0.95 if k % 2 == 0 else 0.3)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    fill(p, densify(pts, 1), (255, 255, 255), color, 3, grain=0)


# ------------------------------------------------------------------ pages

def page(title_s, body, illus=None, num=None, total=8, w=768, h=480, seed=300, split=0.58):
    p = paper(w, h, seed)
    title(p, title_s, 20, 44)
    tx1 = w * split if illus else w - 44
    text_block(p, body, (40, 96, tx1, h - 44), 24, line_gap=1.22)
    if illus:
        illus(p, tx1 + 10, 92, w - 36, h - 44)
    if num:
        text(p, "%d / %d" % (num, total), w - 40, h - 30, 20, (140, 100, 70), "rm")
    return p.finish()


def il_goal(p, x0, y0, x1, y1):
    mini_pot(p, x0 + 10, y0 + 40, x1 - x0 - 20, (y1 - y0) * 0.7, {(1, 1): "lily", (1, 2): "frulet"}, 1)
    meter_demo(p, x0 + 10, y0, x1 - 10, y0 + 28, 0.35)


def meter_demo(p, x0, y0, x1, y1, t):
    back = rounded_rect_points(x0, y0, x1, y1, (y1 - y0) / 2)
    blob(p, back, (110, 60, 60), (80, 40, 44), INK, 2.5, 400, wobble=0.3, shine=False)
    fl = rounded_rect_points(x0, y0, x0 + (x1 - x0) * t, y1, (y1 - y0) / 2)
    fill(p, fl, (176, 236, 120), (70, 150, 60), 401)
    stroke(p, back, INK, 2.5)


def il_drag(p, x0, y0, x1, y1):
    gx0, gy0, cw, chh = mini_pot(p, x0 + 10, y0 + 90, x1 - x0 - 20, (y1 - y0) * 0.62, {(1, 2): "lily"}, 1,
                                 focus=(1, 2))
    ic.frulet(p, x0 + 50, y0 + 40, 70, 402)
    tx, ty = gx0 + cw * 1.5, gy0 + chh * 0.5
    path = [(x0 + 90 + t * (tx - x0 - 90), y0 + 40 + t * (ty - y0 - 40) - 40 * math.sin(math.pi * t)) for t in np.linspace(0, 1, 20)]
    for k in range(0, 19, 2):
        line(p, path[k:k + 2], INK, 3)
    ic.hand(p, tx - 4, ty - 4, 44, "grab", 403)


def il_build(p, x0, y0, x1, y1):
    ic.frulet(p, x0 + 60, y0 + 60, 90, 404)
    ic.arrow(p, x0 + 140, y0 + 60, 50, 1, GOLD, (214, 146, 50), 405)
    ic.lily(p, x0 + 215, y0 + 60, 100, 406)
    bx = x0 + 10
    for k, f in enumerate((ic.lily, ic.farm, ic.pitcher, ic.flytrap, ic.melon)):
        pts = rounded_rect_points(bx + k * 56, y0 + 150, bx + k * 56 + 50, y0 + 200, 10)
        blob(p, pts, PAPER_HI, PAPER_LO, INK, 2, 407 + k)
        f(p, bx + k * 56 + 25, y0 + 175, 38)
    text(p, "the build panel", x0 + 150, y0 + 214, 20, (120, 80, 60), "ma")
    ellipse(p, x0 + 70, y0 + 290, 50, 30, (170, 160, 150), (110, 100, 94), INK, 2.5, 412)
    text(p, "rock", x0 + 70, y0 + 322, 20, (120, 80, 60), "ma")
    for k in range(6):
        a = k * math.pi / 3
        glow(p, x0 + 200 + math.cos(a) * 40, y0 + 295 + math.sin(a) * 14, 16, (230, 210, 255), 200)
        ic.mushroom(p, x0 + 200 + math.cos(a) * 40, y0 + 290 + math.sin(a) * 14, 22, k, cap=(200, 160, 255),
                    cap2=PURPLE, tiny=True)
    text(p, "fairy circle", x0 + 190, y0 + 322, 20, (120, 80, 60), "ma")


def il_types(p, x0, y0, x1, y1):
    return


def il_adjacency(p, x0, y0, x1, y1):
    mini_pot(p, x0 + 10, y0 + 20, x1 - x0 - 20, (y1 - y0) * 0.85,
             {(1, 1): "lily", (1, 2): "lily", (2, 2): "melon", (2, 3): "farm", (3, 3): "farm", (2, 1): "pitcher"},
             3, vines=[((1, 1), (1, 2)), ((1, 2), (2, 2)), ((2, 2), (2, 3)), ((2, 3), (3, 3))])


def il_juice(p, x0, y0, x1, y1):
    mini_pot(p, x0 + 10, y0 + 20, x1 - x0 - 20, (y1 - y0) * 0.85,
             {(1, 2): "flytrap", (2, 2): "lily", (3, 2): "farm", (2, 4): "melon", (1, 4): "lily", (3, 4): "farm"},
             4, juice_col=2, vines=[((1, 4), (2, 4)), ((2, 4), (3, 4))])


def il_infection(p, x0, y0, x1, y1):
    cx = (x0 + x1) / 2
    for k in range(4):
        ic.frulet(p, x0 + 40 + k * 70, y0 + 60, 62, 420 + k, mood="sad" if k == 3 else "happy", stage=k)
        text(p, str(k) if k else "0", x0 + 40 + k * 70, y0 + 104, 20, (120, 80, 60), "ma")
    text(p, "infection stage", cx, y0 + 130, 20, (120, 80, 60), "ma")
    mini_pot(p, x0 + 40, y0 + 180, x1 - x0 - 80, (y1 - y0) - 190, {(2, 3): "pitcher"}, 2)


def il_controls(p, x0, y0, x1, y1):
    return


HTP = [
    ("The Goal",
     "Mushrooms have taken over the flower pot, and the Frulets who live in it want it back.\n"
     "The meter at the top of the screen shows the infection. Put Frulets to work cleaning until the "
     "infection reaches zero: then the pot is clean and you win.\n"
     "If every Frulet is gone, you lose.", il_goal),
    ("Dragging Frulets",
     "Press on a Frulet, hold, and drag it onto a room, or drag a name from the Frulet list on the left.\n"
     "Drop it on a built room and it walks there and starts working.\n"
     "Drop it on an empty room and the build panel opens.\n"
     "Drag a worker onto its own room to take it out again. Drag while you see the whole pot.", il_drag),
    ("Building",
     "Drop a Frulet on an empty room, then choose a room in the build panel at the bottom.\n"
     "The Frulet walks over and plants itself: the room grows in about two seconds, and the Frulet "
     "becomes part of it.\n"
     "Rocks block a room. A fairy circle makes its room work 50% better.\n"
     "Zoom onto a room and press Delete to clear its building.", il_build),
    ("Room Types", None, None),
    ("Neighbours",
     "Working rooms of the same type that touch (above, below, left or right) grow a vine with a berry "
     "between them, and every working neighbour adds a bonus:\n"
     "Spore Cleaning Rooms clean more, Farms spawn faster, Hospitals heal faster.\n"
     "A Hammock counts as a neighbour of every type.", il_adjacency),
    ("Juicer and Hammock",
     "Juicer: the Frulet inside boosts every built room below it in the same column. Spore Cleaning Rooms "
     "and Farms there work much harder. It can not leave, and it is used up after a while.\n"
     "Hammock: the Frulet resting inside collects the bonuses of the working rooms around it: cleaning, "
     "spawning and faster healing.", il_juice),
    ("Infection and Floors",
     "Clean the infection past each mark on the meter to open the next floor down - but the infection "
     "then grows faster.\n"
     "Once the second floor is open, Frulets can catch the infection in three stages (mushroom marks in "
     "the list). The deeper they are, the higher the risk. At stage three a Frulet dies after 30 seconds: "
     "send it to a Hospital!", il_infection),
    ("Controls", None, None),
]


def htp_room_types(n):
    p = paper(768, 480, 300 + n)
    title(p, "Room Types", 20, 44)
    rows = [
        (ic.lily, "Spore Cleaning Room", "2 workers. Cleans the infection - the way to win."),
        (ic.farm, "Farm", "2 workers. Fills the spawn meter; when it is full a new Frulet sprouts."),
        (ic.pitcher, "Hospital", "1 patient. Heals one infection stage at a time. Healthy Frulets are sent away."),
        (ic.flytrap, "Juicer", "1 worker. Boosts the rooms below it (next page)."),
        (ic.melon, "Hammock", "1 resting Frulet. Collects its neighbours' bonuses."),
    ]
    for i, (f, name, desc) in enumerate(rows):
        y = 96 + i * 72
        f(p, 72, y + 30, 58)
        text(p, name, 120, y + 4, 26, INK, "la")
        text_block(p, desc, (120, y + 34, 740, y + 70), 21, (100, 66, 44))
    text(p, "%d / 8" % n, 728, 450, 20, (140, 100, 70), "rm")
    return p.finish()


def htp_controls(n):
    p = paper(768, 480, 300 + n)
    title(p, "Controls", 20, 44)
    controls_list(p, 40, 96, 730, 430, 21)
    text(p, "%d / 8" % n, 728, 450, 20, (140, 100, 70), "rm")
    return p.finish()


for _i, (_t, _b, _il) in enumerate(HTP, 1):
    if _t == "Room Types":
        OUTPUTS["Textures/Mirewick/HTP%d.dds" % _i] = (lambda n: (lambda: htp_room_types(n)))(_i)
    elif _t == "Controls":
        OUTPUTS["Textures/Mirewick/HTP%d.dds" % _i] = (lambda n: (lambda: htp_controls(n)))(_i)
    else:
        OUTPUTS["Textures/Mirewick/HTP%d.dds" % _i] = (lambda n, t, b, il: (lambda: page(t, b, il, n, seed=300 + n)))(_i, _t, _b, _il)


CREDITS = [
    ("Credits",
     "Mirewick\n"
     "a game by Tallowen\n\n"
     "Game design, programming, art and sound: the Tallowen team\n"
     "Engine: Vantric, our own\n"
     "Every picture, model and sound was made by our own generator tools."),
    ("Credits",
     "Font: Breip by Adam Breipohl and Alan Hussey, SIL Open Font License 1.0\n\n"
     "Built with: SDL2, OpenAL Soft, libsndfile, Bullet, Assimp, FreeType, Dear ImGui, GLEW, RapidJSON, "
     "spdlog, glm, SOIL and Boost.\n\n"
     "Thank you for playing - and for looking after the Frulets!"),
]


def credits_page(n):
    t, b = CREDITS[n - 1]
    p = paper(768, 480, 350 + n)
    title(p, t, 20, 48)
    text_block(p, b, (60, 100, 560, 440), 27, align="center", valign="center", line_gap=1.25)
    if n == 1:
        ic.candle(p, 660, 260, 150, 352)
    else:
        ic.frulet(p, 660, 250, 150, 353)
    text(p, "%d / 2" % n, 728, 450, 20, (140, 100, 70), "rm")
    return p.finish()


OUTPUTS["Textures/Mirewick/Credits1.dds"] = lambda: credits_page(1)
OUTPUTS["Textures/Mirewick/Credits2.dds"] = lambda: credits_page(2)


# ------------------------------------------------------------------ tutorial cards

TUT = [
    ("Welcome to Mirewick!",
     "Mushrooms have taken over the pot. Drag a Frulet onto an empty room, then choose the Spore "
     "Cleaning Room in the build panel. The Frulet plants itself and the room grows.", ic.lily),
    ("Your first room!",
     "Now drag another Frulet onto the Spore Cleaning Room. Working Frulets clean the infection; "
     "two can work in each Spore Cleaning Room.", ic.frulet),
    ("Farm unlocked",
     "The infection is going down. Frulets working in a Farm fill the spawn meter, and each full "
     "meter brings a new Frulet. Build a Farm and put a Frulet to work there.", ic.farm),
    ("Watch the meter",
     "Hover over the meter to see the infection and cleaning rates. Clean past the next mark to open "
     "the floor below. Right-click a Frulet to poke it: it hurries and works harder.", ic.spore),
    ("Hospital unlocked",
     "The second floor is open, and now Frulets can catch the infection. Mushroom marks in the list "
     "show the stage; at stage three a Frulet dies after 30 seconds. Send sick Frulets to a Hospital.",
     ic.pitcher),
    ("Deeper down",
     "Another floor is open. The deeper a Frulet goes, the higher its risk of infection. A fairy circle "
     "makes its room work 50% better; rocks block rooms. With 10 Frulets at once the Juicer unlocks.",
     ic.mushroom),
    ("Juicer unlocked",
     "A Frulet in a Juicer boosts every built room below it in its column, until it is used up. Working "
     "rooms of one type side by side link up with vines: get 4 links to unlock the Hammock.", ic.flytrap),
    ("Hammock unlocked",
     "A Frulet resting in a Hammock collects the bonuses of the working rooms around it: more cleaning, "
     "faster spawning, quicker healing. Now clean the pot down to zero!", ic.melon),
]


def tut_card(title_s, body, icon, seed, accent=(150, 206, 98)):
    w, h = 640, 400
    p = Pic(w, h)
    pts = rounded_rect_points(8, 8, w - 8, h - 12, 28)
    soft_shadow(p, pts)
    blob(p, pts, PAPER_HI, PAPER_LO, INK, 4, seed)
    band = rounded_rect_points(8, 8, w - 8, 84, 28)
    blob(p, band[:], accent, mix(accent, (40, 60, 20), 0.35), INK, 4, seed + 1, shine=True)
    stain(p, seed + 2, 3)
    text(p, title_s, w / 2, 46, fit_size(title_s, 44, w - 80), CREAM, "mm", stroke_color=INK, stroke_w=2.5)
    circle(p, 120, 220, 82, (255, 250, 236), (236, 222, 196), INK, 3, seed + 3)
    icon(p, 120, 220, 110)
    text_block(p, body, (222, 104, w - 34, h - 36), 25, line_gap=1.2)
    return p.finish()


for _i, (_t, _b, _icon) in enumerate(TUT, 1):
    OUTPUTS["Textures/Mirewick/Tut%d.dds" % _i] = (lambda t, b, i, n: (lambda: tut_card(t, b, i, 500 + n)))(_t, _b, _icon, _i)

# "Deeper down" when the Juicer has already been unlocked by then.
OUTPUTS["Textures/Mirewick/Tut6b.dds"] = lambda: tut_card(
    "Deeper down",
    "Another floor is open. The deeper a Frulet goes, the higher its risk of infection. A fairy circle "
    "makes its room work 50% better; rocks block rooms. Juicers boost every room below them.",
    ic.mushroom, 506)

OUTPUTS["Textures/Mirewick/TutError.dds"] = lambda: tut_card(
    "That did not work",
    "A Frulet can not build on a rock, in a room that is taken, with a room type that is still locked, or "
    "on a floor that is not open yet. A Frulet inside a Juicer can not be moved.",
    lambda p, x, y, s: ic.frulet(p, x, y, s, 520, mood="sad"), 520, accent=(236, 120, 96))


# ------------------------------------------------------------------ objective notepad

OBJECTIVES = [
    "Build a Spore Cleaning Room: drop a Frulet on an empty room and pick the lily.",
    "Put a Frulet to work in your Spore Cleaning Room.",
    "Build a Farm and put a Frulet to work in it.",
    "Clean the infection past the first mark to open the second floor.",
    "Have 10 Frulets alive at the same time.",
    "Get 4 neighbour links: working rooms of one type side by side.",
    "Clean the whole pot: bring the infection down to zero!",
]
OBJ_ICONS = [ic.lily, ic.frulet, ic.farm, ic.spore, ic.frulet, ic.melon, ic.mushroom]


def notepad(n, cleared=False):
    w, h = 320, 400
    p = Pic(w, h)
    sheet = rounded_rect_points(14, 22, w - 14, h - 14, 10)
    soft_shadow(p, sheet)
    blob(p, sheet, (255, 250, 214), (246, 232, 170), INK, 3.5, 600 + n, wobble=1.2)
    for k in range(9):
        y = 110 + k * 30
        line(p, [(28, y), (w - 28, y)], (150, 190, 220), 1.5, 160)
    line(p, [(58, 30), (58, h - 20)], (230, 130, 130), 1.5, 170)
    for k in range(5):
        x = 60 + k * 50
        circle(p, x, 26, 8, (250, 250, 250), (200, 200, 200), INK, 2, 620 + k, shine=False)
    text(p, "Objective", 66, 58, 30, (150, 60, 40), "lm")
    text(p, "%d / 7" % (n + 1), w - 30, 58, 22, (150, 100, 70), "rm")
    end_y = text_block(p, OBJECTIVES[n], (68, 86, w - 30, 300), 26, line_gap=1.15)
    if not cleared:
        OBJ_ICONS[n](p, w - 70, h - 66, 74)
    else:
        y = 100
        while y < end_y:
            line(p, wobble_points([(66 + t * (w - 100), y + 4) for t in np.linspace(0, 1, 12)], 630 + int(y), 1.2, False),
                 (60, 130, 50), 3.5, 220)
            y += 30.5
        ic.checkmark(p, 120, h - 72, 96)
        text(p, "Done!", 190, h - 70, 40, (60, 130, 50), "lm")
    return p.finish()


for _n in range(7):
    OUTPUTS["Textures/Mirewick/Objective%d.dds" % _n] = (lambda n: (lambda: notepad(n)))(_n)
for _n in range(1, 7):
    OUTPUTS["Textures/Mirewick/Objective%d_Cleared.dds" % _n] = (lambda n: (lambda: notepad(n, True)))(_n)


# ------------------------------------------------------------------ app icon

def app_icon(k=1):
    """A sprout in a little terracotta pot, painted at 128 * k pixels."""
    p = Pic(128 * k, 128 * k)
    body = [(30 * k, 66 * k), (98 * k, 66 * k), (90 * k, 120 * k), (38 * k, 120 * k)]
    blob(p, densify(body, 2 * k), TERRA_HI, TERRA_LO, INK, 6 * k, 700, wobble=0.5 * k)
    rim = rounded_rect_points(22 * k, 56 * k, 106 * k, 74 * k, 6 * k)
    blob(p, rim, (236, 150, 100), TERRA_LO, INK, 6 * k, 701, wobble=0.3 * k)
    line(p, [(64 * k, 58 * k), (64 * k, 30 * k)], LEAF_DARK, 7 * k)
    ic.leaf(p, 64 * k, 36 * k, 40 * k, 24 * k, -math.pi / 2 - 1.0, 702)
    ic.leaf(p, 64 * k, 32 * k, 44 * k, 26 * k, -math.pi / 2 + 0.9, 703)
    return p.finish()


@out("Icons/Mirewick.bmp")
def _():
    # painted big, then reduced
    return app_icon().resize((32, 32), Image.LANCZOS)


# The desktop icons (installed into the hicolor theme): the same painting at
# twice the largest size, reduced.
for _size in (48, 128, 256):
    OUTPUTS["Icons/hicolor/%dx%d/apps/org.mirewick.Mirewick.png" % (_size, _size)] = (
        lambda size: (lambda: app_icon(4).resize((size, size), Image.LANCZOS)))(_size)


# Pictures painted at a comfortable layout size and stored smaller.
OUTPUT_SCALE = [
    ("HTP", 0.8), ("Credits", 0.8), ("ControlsPage", 0.8), ("Tut", 0.8), ("Objective", 0.8),
    ("Logo", 0.75), ("Tallowen", 0.75), ("WinText", 0.8), ("LoseText", 0.8),
    ("PauseBackground", 0.72), ("WinBackground", 0.67), ("OptionsPanel", 0.75), ("PanelLeft.dds", 0.8),
    ("PanelBottom.dds", 0.75), ("QuitBackground", 0.7),
]


def output_scale(rel):
    base = os.path.basename(rel)
    for key, f in OUTPUT_SCALE:
        if base.startswith(key) or (key == "Logo" and "Logo" in base):
            return f
    return 1.0


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    only = sys.argv[2:]
    for rel, fn in OUTPUTS.items():
        if only and not any(o in rel for o in only):
            continue
        img = fn()
        f = output_scale(rel)
        if f != 1.0:
            img = img.resize((round(img.size[0] * f), round(img.size[1] * f)), Image.LANCZOS)
        save(img, os.path.join(root, "Resources", rel))
    print("textures: %d interface pictures" % len(OUTPUTS))


if __name__ == "__main__":
    main()
