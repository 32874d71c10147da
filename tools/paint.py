"""Shared painting kit for the texture generators: the warm hand-painted look
(wobbly outlines, soft gradients, paper grain), text in the game font, and the
image writers (uncompressed DDS, PNG, 32-bit BMP)."""

import math
import os
import struct

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 3  # supersampling factor: everything is drawn large, then reduced

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
FONT_PATH = os.path.join(ROOT, "Resources", "Fonts", "Game", "MireHand", "MireHand.ttf")

# palette
INK = (70, 42, 28)
PAPER_HI = (250, 238, 206)
PAPER_LO = (234, 210, 164)
CREAM = (255, 246, 222)
LEAF_HI = (150, 198, 92)
LEAF_LO = (78, 134, 52)
LEAF_DARK = (46, 86, 34)
TERRA_HI = (222, 132, 84)
TERRA_LO = (160, 80, 48)
SHROOM_RED = (198, 58, 48)
SHROOM_DARK = (120, 30, 30)
SOIL = (92, 62, 42)
SOIL_DARK = (58, 38, 26)
GOLD = (244, 196, 72)
SKY = (126, 178, 206)
PINK = (232, 128, 150)
PURPLE = (140, 96, 170)


def rgba(c, a=255):
    return tuple(c[:3]) + (a,)


def mix(c1, c2, t):
    return tuple(int(round(a + (b - a) * t)) for a, b in zip(c1, c2))


# ---------------------------------------------------------------- noise

def value_noise(w, h, seed, cells=8, octaves=4):
    """Smooth fractal noise in [0, 1], shape (h, w)."""
    rng = np.random.default_rng(seed)
    out = np.zeros((h, w), np.float32)
    amp, total = 1.0, 0.0
    for o in range(octaves):
        n = cells * (2 ** o)
        grid = (rng.random((n + 1, n + 1)) * 255).astype(np.uint8)
        layer = Image.fromarray(grid, "L").resize((w, h), Image.BICUBIC)
        out += amp * np.asarray(layer, np.float32) / 255.0
        total += amp
        amp *= 0.5
    return out / total


# ---------------------------------------------------------------- canvas

class Pic:
    """An RGBA picture drawn at SS times its final size.  All coordinates
    passed to the helpers are final-size pixels."""

    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), bg)
        self.draw = ImageDraw.Draw(self.img)

    def s(self, v):
        return v * SS

    def pts(self, points):
        return [(x * SS, y * SS) for x, y in points]

    def paste(self, other_img, x, y):
        """Alpha-composite an SS-scale RGBA image at final-size position."""
        self.img.alpha_composite(other_img, (int(x * SS), int(y * SS)))

    def finish(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


# ---------------------------------------------------------------- shapes

def wobble_points(points, seed, amount, closed=True):
    """Displace a dense outline a little along its normals, as a hand would."""
    rng = np.random.default_rng(seed)
    n = len(points)
    ph = rng.random(3) * 6.283
    fr = (3 + rng.integers(0, 3), 7 + rng.integers(0, 4), 13 + rng.integers(0, 5))
    out = []
    for i, (x, y) in enumerate(points):
        x0, y0 = points[i - 1] if (closed or i > 0) else points[i]
        x1, y1 = points[(i + 1) % n] if (closed or i < n - 1) else points[i]
        dx, dy = x1 - x0, y1 - y0
        l = math.hypot(dx, dy) or 1.0
        nx, ny = -dy / l, dx / l
        t = i / n * 6.283
        d = amount * (0.6 * math.sin(fr[0] * t + ph[0]) + 0.3 * math.sin(fr[1] * t + ph[1])
                      + 0.15 * math.sin(fr[2] * t + ph[2]))
        out.append((x + nx * d, y + ny * d))
    return out


def rounded_rect_points(x0, y0, x1, y1, r, steps=10):
    r = max(0.0, min(r, (x1 - x0) / 2, (y1 - y0) / 2))
    pts = []
    corners = [(x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)]
    for cx, cy, a0 in corners:
        for k in range(steps + 1):
            a = math.radians(a0 + 90 * k / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return densify(pts, 4)


def ellipse_points(cx, cy, rx, ry, n=96, a0=0.0):
    return [(cx + rx * math.cos(a0 + 6.283185 * k / n), cy + ry * math.sin(a0 + 6.283185 * k / n))
            for k in range(n)]


def densify(pts, step):
    out = []
    n = len(pts)
    for i in range(n):
        x0, y0 = pts[i]
        x1, y1 = pts[(i + 1) % n]
        k = max(1, int(math.hypot(x1 - x0, y1 - y0) / step))
        for j in range(k):
            out.append((x0 + (x1 - x0) * j / k, y0 + (y1 - y0) * j / k))
    return out


def _bbox(pic, points, pad):
    xs = [p[0] * SS for p in points]
    ys = [p[1] * SS for p in points]
    x0 = max(0, int(min(xs) - pad * SS))
    y0 = max(0, int(min(ys) - pad * SS))
    x1 = min(pic.img.size[0], int(max(xs) + pad * SS) + 1)
    y1 = min(pic.img.size[1], int(max(ys) + pad * SS) + 1)
    return x0, y0, max(x0 + 1, x1), max(y0 + 1, y1)


def _local_mask(pic, points, box):
    x0, y0, x1, y1 = box
    m = Image.new("L", (x1 - x0, y1 - y0), 0)
    ImageDraw.Draw(m).polygon([(x * SS - x0, y * SS - y0) for x, y in points], fill=255)
    return m


def shape_mask(pic, points):
    m = Image.new("L", pic.img.size, 0)
    ImageDraw.Draw(m).polygon(pic.pts(points), fill=255)
    return m


_grain_cache = {}


def _grain(w, h, seed):
    key = (w, h, seed)
    if key not in _grain_cache:
        n = value_noise(max(8, w // SS), max(8, h // SS), seed, cells=4, octaves=5)
        n = np.asarray(Image.fromarray((n * 255).astype(np.uint8)).resize((w, h), Image.BICUBIC),
                       np.float32) / 255.0
        rng = np.random.default_rng(seed + 77)
        fine = rng.random((h // SS + 1, w // SS + 1)).astype(np.float32)
        fine = np.asarray(Image.fromarray((fine * 255).astype(np.uint8)).resize((w, h), Image.BILINEAR),
                          np.float32) / 255.0
        _grain_cache.clear()
        _grain_cache[key] = (n - 0.5) * 2.0 + 0.35 * (fine - 0.5)
    return _grain_cache[key]


def gradient_image(size, top, bottom, seed=1, grain=0.07, horizontal=False):
    """Gradient (vertical by default) with painted grain; size at SS scale."""
    w, h = size
    if horizontal:
        t = np.linspace(0, 1, w, dtype=np.float32)[None, :].repeat(h, 0)
    else:
        t = np.linspace(0, 1, h, dtype=np.float32)[:, None].repeat(w, 1)
    top = np.array(top[:3], np.float32)
    bottom = np.array(bottom[:3], np.float32)
    rgb = top[None, None, :] * (1 - t[..., None]) + bottom[None, None, :] * t[..., None]
    if grain:
        rgb *= (1.0 + grain * _grain(w, h, seed)[..., None])
    rgb = np.clip(rgb, 0, 255).astype(np.uint8)
    a = np.full((h, w, 1), 255, np.uint8)
    return Image.fromarray(np.concatenate([rgb, a], 2), "RGBA")


def fill(pic, points, top, bottom=None, seed=1, grain=0.07, alpha=255, horizontal=False):
    """Fill a polygon with a grainy gradient spanning the polygon's extent."""
    bottom = top if bottom is None else bottom
    box = _bbox(pic, points, 0)
    x0, y0, x1, y1 = box
    grad = gradient_image((x1 - x0, y1 - y0), top, bottom, seed, grain, horizontal)
    m = _local_mask(pic, points, box)
    if alpha < 255:
        m = m.point(lambda v: v * alpha // 255)
    layer = Image.new("RGBA", grad.size, (0, 0, 0, 0))
    layer.paste(grad, (0, 0), m)
    pic.img.alpha_composite(layer, (x0, y0))


def stroke(pic, points, color=INK, width=3, closed=True, alpha=255):
    box = _bbox(pic, points, width + 2)
    x0, y0, x1, y1 = box
    p = [(x * SS - x0, y * SS - y0) for x, y in points]
    if closed:
        p = p + p[:2]
    layer = Image.new("RGBA", (x1 - x0, y1 - y0), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    d.line(p, fill=rgba(color, alpha), width=int(width * SS), joint="curve")
    r = width * SS / 2
    if not closed:
        for x, y in (p[0], p[-1]):
            d.ellipse((x - r, y - r, x + r, y + r), fill=rgba(color, alpha))
    pic.img.alpha_composite(layer, (x0, y0))


def blob(pic, points, top, bottom=None, outline=INK, width=3, seed=1, wobble=1.2, grain=0.07,
         shine=True):
    """The house style: grainy gradient, soft inner highlight, wobbly ink line."""
    pts = wobble_points(points, seed, wobble) if wobble else points
    fill(pic, pts, top, bottom, seed, grain)
    if shine:
        inner_shine(pic, pts)
    if outline is not None and width > 0:
        stroke(pic, pts, outline, width)
    return pts


def inner_shine(pic, pts, strength=70):
    """Light rim on the upper part of a shape, shadow on the lower part."""
    box = _bbox(pic, pts, 2)
    x0, y0, x1, y1 = box
    m = _local_mask(pic, pts, box)
    blur = max(2, min(SS * 3, (min(x1 - x0, y1 - y0)) // 8))
    sh = m.filter(ImageFilter.GaussianBlur(blur))
    a = np.asarray(m, np.float32) / 255
    b = np.asarray(sh, np.float32) / 255
    rim = np.clip(a - b, 0, 1)
    h = a.shape[0]
    t = np.linspace(0, 1, h, dtype=np.float32)[:, None]
    light = rim * np.clip(1.0 - 2 * t, 0, 1)
    dark = rim * np.clip(2 * t - 1, 0, 1)
    layer = np.zeros(a.shape + (4,), np.uint8)
    layer[..., 0:3] = 255
    layer[..., 3] = np.clip(light * strength * 1.6, 0, 255).astype(np.uint8)
    pic.img.alpha_composite(Image.fromarray(layer, "RGBA"), (x0, y0))
    layer2 = np.zeros(a.shape + (4,), np.uint8)
    layer2[..., 0:3] = (40, 20, 10)
    layer2[..., 3] = np.clip(dark * strength, 0, 255).astype(np.uint8)
    pic.img.alpha_composite(Image.fromarray(layer2, "RGBA"), (x0, y0))


def soft_shadow(pic, points, offset=(3, 4), blur=4, alpha=90):
    pts = [(x + offset[0], y + offset[1]) for x, y in points]
    box = _bbox(pic, pts, blur * 3)
    x0, y0, x1, y1 = box
    m = _local_mask(pic, pts, box)
    m = m.filter(ImageFilter.GaussianBlur(blur * SS)).point(lambda v: v * alpha // 255)
    layer = Image.new("RGBA", m.size, (30, 16, 8, 0))
    layer.putalpha(m)
    pic.img.alpha_composite(layer, (x0, y0))


def glow(pic, cx, cy, r, color, alpha=200):
    """Radial soft light."""
    box = _bbox(pic, [(cx - r, cy - r), (cx + r, cy + r)], 1)
    x0, y0, x1, y1 = box
    yy, xx = np.mgrid[y0:y1, x0:x1].astype(np.float32)
    d = np.sqrt((xx - cx * SS) ** 2 + (yy - cy * SS) ** 2) / (r * SS)
    a = np.clip(1 - d, 0, 1) ** 2 * alpha
    layer = np.zeros(a.shape + (4,), np.uint8)
    layer[..., :3] = color[:3]
    layer[..., 3] = a.astype(np.uint8)
    pic.img.alpha_composite(Image.fromarray(layer, "RGBA"), (x0, y0))


def line(pic, points, color=INK, width=3, alpha=255):
    stroke(pic, points, color, width, closed=False, alpha=alpha)


def circle(pic, cx, cy, r, top, bottom=None, outline=INK, width=2.5, seed=1, wobble=0.6, shine=True):
    return blob(pic, ellipse_points(cx, cy, r, r), top, bottom, outline, width, seed, wobble, shine=shine)


def ellipse(pic, cx, cy, rx, ry, top, bottom=None, outline=INK, width=2.5, seed=1, wobble=0.6, shine=True):
    return blob(pic, ellipse_points(cx, cy, rx, ry), top, bottom, outline, width, seed, wobble, shine=shine)


def dot(pic, cx, cy, r, color, alpha=255):
    pic.draw.ellipse(((cx - r) * SS, (cy - r) * SS, (cx + r) * SS, (cy + r) * SS), fill=rgba(color, alpha))


def panel(pic, x0, y0, x1, y1, r=18, top=PAPER_HI, bottom=PAPER_LO, width=4, seed=1, shadow=True,
          wobble=1.5):
    pts = rounded_rect_points(x0, y0, x1, y1, r)
    if shadow:
        soft_shadow(pic, pts)
    return blob(pic, pts, top, bottom, INK, width, seed, wobble)


def stain(pic, seed, count=5, color=(150, 110, 60), alpha=22):
    """Faint watercolour blotches for paper surfaces."""
    rng = np.random.default_rng(seed)
    for _ in range(count):
        cx, cy = rng.random() * pic.w, rng.random() * pic.h
        r = (0.08 + rng.random() * 0.15) * min(pic.w, pic.h)
        pts = wobble_points(ellipse_points(cx, cy, r, r * (0.6 + rng.random() * 0.5)), int(rng.integers(1e6)), r * 0.2)
        m = shape_mask(pic, pts).filter(ImageFilter.GaussianBlur(SS * 6)).point(lambda v: v * alpha // 255)
        layer = Image.new("RGBA", pic.img.size, rgba(color, 0))
        layer.putalpha(m)
        # keep stains inside what is already painted
        base_a = pic.img.getchannel("A")
        layer.putalpha(Image.fromarray(np.minimum(np.asarray(layer.getchannel("A")), np.asarray(base_a))))
        pic.img.alpha_composite(layer)


# ---------------------------------------------------------------- text

_fonts = {}


def font(size):
    key = int(size * SS)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(FONT_PATH, key)
    return _fonts[key]


def text_width(s, size):
    return font(size).getlength(s) / SS


def wrap(text, size, width):
    lines = []
    for para in text.split("\n"):
        words = para.split(" ")
        cur = ""
        for w in words:
            t = (cur + " " + w) if cur else w
            if text_width(t, size) <= width or not cur:
                cur = t
            else:
                lines.append(cur)
                cur = w
        lines.append(cur)
    return lines


def text(pic, s, x, y, size, color=INK, anchor="la", stroke_color=None, stroke_w=0, bold=0.6,
         alpha=255):
    """Draw one line.  `bold` thickens the thin hand strokes for legibility."""
    f = font(size)
    sw = int(round(bold * SS * size / 24)) if bold else 0
    if stroke_color is not None and stroke_w:
        pic.draw.text((x * SS, y * SS), s, font=f, anchor=anchor, fill=rgba(stroke_color, alpha),
                      stroke_width=sw + int(stroke_w * SS), stroke_fill=rgba(stroke_color, alpha))
    pic.draw.text((x * SS, y * SS), s, font=f, anchor=anchor, fill=rgba(color, alpha),
                  stroke_width=sw, stroke_fill=rgba(color, alpha))


def text_block(pic, s, box, size, color=INK, align="left", line_gap=1.18, valign="top", min_size=10,
               stroke_color=None, stroke_w=0, para_gap=0.35):
    """Word-wrapped paragraphs inside box=(x0, y0, x1, y1); shrinks to fit.
    Returns the y below the last line."""
    x0, y0, x1, y1 = box
    paras = s.split("\n")
    while True:
        blocks = [wrap(p, size, x1 - x0) if p else [] for p in paras]
        lh = size * line_gap
        total = sum(lh * len(b) for b in blocks) + lh * para_gap * (len(blocks) - 1)
        total += sum(lh * (1 - para_gap) for b in blocks if not b)
        if total <= (y1 - y0) or size <= min_size:
            break
        size -= 1
    y = y0 + ((y1 - y0) - total) / 2 if valign == "center" else y0
    for bi, b in enumerate(blocks):
        if not b:
            y += lh * (1 - para_gap)
        for ln in b:
            if align == "center":
                text(pic, ln, (x0 + x1) / 2, y, size, color, "ma", stroke_color, stroke_w)
            else:
                text(pic, ln, x0, y, size, color, "la", stroke_color, stroke_w)
            y += lh
        if bi < len(blocks) - 1:
            y += lh * para_gap
    return y


def fit_size(s, size, width):
    while size > 8 and text_width(s, size) > width:
        size -= 1
    return size


# ---------------------------------------------------------------- writers

def save_dds(img, path):
    """Uncompressed 32-bit BGRA DDS with alpha, top row first, no mipmaps."""
    img = img.convert("RGBA")
    w, h = img.size
    a = np.asarray(img, np.uint8)
    bgra = a[..., [2, 1, 0, 3]].tobytes()
    DDSD_CAPS, DDSD_HEIGHT, DDSD_WIDTH, DDSD_PITCH, DDSD_PIXELFORMAT = 0x1, 0x2, 0x4, 0x8, 0x1000
    DDPF_ALPHAPIXELS, DDPF_RGB = 0x1, 0x40
    DDSCAPS_TEXTURE = 0x1000
    header = struct.pack("<4s7I44x", b"DDS ", 124,
                         DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT,
                         h, w, w * 4, 0, 0)
    pixfmt = struct.pack("<8I", 32, DDPF_RGB | DDPF_ALPHAPIXELS, 0, 32,
                         0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    caps = struct.pack("<4I4x", DDSCAPS_TEXTURE, 0, 0, 0)
    assert len(header) + len(pixfmt) + len(caps) == 128
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(header + pixfmt + caps + bgra)


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.convert("RGBA").save(path, "PNG", optimize=False, compress_level=9)


def save_bmp32(img, path):
    """32-bit BMP with a BITMAPV4HEADER whose masks include alpha."""
    img = img.convert("RGBA")
    w, h = img.size
    a = np.asarray(img, np.uint8)[::-1]  # bottom row first
    data = a[..., [2, 1, 0, 3]].tobytes()
    BI_BITFIELDS = 3
    info = struct.pack("<IiiHHIIiiII", 108, w, h, 1, 32, BI_BITFIELDS, len(data), 2835, 2835, 0, 0)
    masks = struct.pack("<4I", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    cs = struct.pack("<I36x3I", 0x73524742, 0, 0, 0)  # 'sRGB'
    dib = info + masks + cs
    assert len(dib) == 108
    off = 14 + len(dib)
    fh = struct.pack("<2sIHHI", b"BM", off + len(data), 0, 0, off)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(fh + dib + data)


def save(img, path):
    ext = os.path.splitext(path)[1].lower()
    if ext == ".dds":
        save_dds(img, path)
    elif ext == ".png":
        save_png(img, path)
    elif ext == ".bmp":
        save_bmp32(img, path)
    else:
        raise ValueError(path)


def load_any(path):
    """Read back what the writers produce (used by the contact sheet)."""
    if path.lower().endswith(".dds"):
        with open(path, "rb") as f:
            data = f.read()
        h, w = struct.unpack_from("<2I", data, 12)
        a = np.frombuffer(data, np.uint8, w * h * 4, 128).reshape(h, w, 4)[..., [2, 1, 0, 3]]
        return Image.fromarray(a.copy(), "RGBA")
    return Image.open(path).convert("RGBA")
