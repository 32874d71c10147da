"""Tiles every generated picture with its name onto one PNG for review.

Usage: contact_sheet.py [repo root] [output.png] [name filter ...]"""

import os
import sys

from PIL import Image, ImageDraw, ImageFont

from paint import load_any, FONT_PATH

TILE = 200
LABEL = 28


def checker(w, h, n=10):
    img = Image.new("RGBA", (w, h), (200, 200, 200, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, n):
        for x in range(0, w, n):
            if (x // n + y // n) % 2:
                d.rectangle((x, y, x + n - 1, y + n - 1), fill=(150, 150, 150, 255))
    return img


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    dest = sys.argv[2] if len(sys.argv) > 2 else "/tmp/contact_textures.png"
    filters = sys.argv[3:]
    res = os.path.join(root, "Resources")
    files = []
    for sub in ("Textures", "Models", "Icons"):
        for dirpath, _, names in os.walk(os.path.join(res, sub)):
            for n in names:
                if n.lower().endswith((".dds", ".png", ".bmp")):
                    rel = os.path.relpath(os.path.join(dirpath, n), res)
                    if not filters or any(f in rel for f in filters):
                        files.append(rel)
    files.sort()
    cols = 8
    rows = (len(files) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * TILE, rows * (TILE + LABEL)), (60, 60, 60, 255))
    d = ImageDraw.Draw(sheet)
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 11) \
        if os.path.exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf") else ImageFont.truetype(FONT_PATH, 14)
    bg = checker(TILE - 8, TILE - 8)
    for i, rel in enumerate(files):
        x, y = (i % cols) * TILE, (i // cols) * (TILE + LABEL)
        img = load_any(os.path.join(res, rel))
        w, h = img.size
        s = min((TILE - 8) / w, (TILE - 8) / h)
        thumb = img.resize((max(1, int(w * s)), max(1, int(h * s))), Image.LANCZOS)
        tile = bg.copy()
        tile.alpha_composite(thumb, ((TILE - 8 - thumb.size[0]) // 2, (TILE - 8 - thumb.size[1]) // 2))
        sheet.paste(tile, (x + 4, y + 4))
        name = rel.split("/", 1)[1] if "/" in rel else rel
        name = name.replace("Textures/", "").replace("Mirewick/", "")
        d.text((x + 4, y + TILE - 2), name[-34:], font=font, fill=(255, 255, 255, 255))
        d.text((x + 4, y + TILE + 12), "%dx%d" % (w, h), font=font, fill=(190, 190, 190, 255))
    sheet.convert("RGB").save(dest)
    print("contact sheet: %s (%d pictures)" % (dest, len(files)))


if __name__ == "__main__":
    main()
