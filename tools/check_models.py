"""Checks the generated models the way the game reads them.

Builds tools/model_dump.cpp against the system Assimp, imports every model
with the game's import flags (static files again with pre-transformed
vertices) and compares meshes, materials, bones, animations and sizes with
what the game scripts rely on. Prints one summary line per file and every
problem; exits 1 when there is any.

Usage: /usr/bin/python3 tools/check_models.py [repo root] [--verbose] [--preview]

--preview also draws /tmp/contact_models_assimp.png: every model as imported
here (textured, posed by the game's bone evaluation; every Frulet animation at
its start, middle and end), so mistakes of the export show up as pictures."""

import json
import os
import subprocess
import sys

TOOLS = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.join("/tmp", "mirewick_model_dump")

FRULET = ["FrutletIdle", "FrutletWalk", "FrutletPlant", "FrutletBase", "FrutletWork", "FrutletWorkLily",
          "FrutletDeath", "FrutletSpawn", "FrutletVenusIn", "FrutletPitcherIn", "FrutletPitcherIdle",
          "FrutletPitcherOut", "FrutletMelonIn", "FrutletMelonIdle", "FrutletWin"]
FRULET_LOOPS = {"FrutletIdle", "FrutletWalk", "FrutletBase", "FrutletWork", "FrutletWorkLily", "FrutletPitcherIdle",
                "FrutletMelonIdle", "FrutletWin"}
# poses that start standing on the origin
FRULET_STANDING = {"FrutletIdle", "FrutletWalk", "FrutletPlant", "FrutletBase", "FrutletWork", "FrutletWorkLily",
                   "FrutletDeath", "FrutletVenusIn", "FrutletPitcherIn", "FrutletMelonIn", "FrutletWin"}

# file -> (animated, loops, required materials by mesh index, (min, max) size x y z, floor at y 0)
ROOM = ((0.3, 1.16), (0.1, 0.675), (0.1, 0.7))
MODELS = {
    "Pot/SM_Pot.FBX": (False, None, None, ((5.6, 6.4), (3.3, 3.7), (2.8, 3.4)), False),
    "Pot/SM_RoomWall.FBX": (False, None, ["RoomWall"], ((1.199, 1.201), (0.704, 0.706), (0, 0.001)), False),
    "InfectedRoom/SM_InfectedRoom.FBX": (False, None, None, ((1.0, 1.16), (0.5, 0.675), (0.5, 0.72)), False),
    "PeaceLily/SM_PeaceLily.FBX": (False, None, None, ROOM, True),
    "PeaceLily/PeaceLilyAnim.FBX": (True, True, None, ROOM, True),
    "Farm/SM_FarmPatch.FBX": (False, None, None, ROOM, True),
    "Pitcher/PitcherOpenAnim.FBX": (True, False, None, ROOM, True),
    "Pitcher/PitcherCloseAnim.FBX": (True, False, None, ROOM, True),
    "VenusFlytrap/SM_VenusFlytrapShut.FBX": (False, None, None, ROOM, True),
    "VenusFlytrap/SM_VenusFlytrapBase.FBX": (False, None, None, ROOM, True),
    "BuildingMelonLink/SM_MelonHammock.FBX": (False, None, ["Hammock", "Melon"], ROOM, True),
    "RoomMarker/SM_RoomMarkerBaseOpen.FBX": (True, False, None, ((0.1, 0.3), (0.005, 0.12), (0.1, 0.3)), True),
    "RoomMarker/SM_RoomMarkerBaseClosed.FBX": (True, False, None, ((0.1, 0.3), (0.005, 0.12), (0.1, 0.3)), True),
    "Mushroom/SM_SkullshroomMain.FBX": (False, None, ["Skullshroom", "SkullshroomFace"] +
                                         ["SkullTrack%02d" % k for k in range(2, 12)], ROOM, True),
    "AdjacencyLinks/SM_VineLink.FBX": (False, None, ["Vine", "VineWhite", "Berry"],
                                       ((0.38, 0.46), (0.03, 0.2), (0.02, 0.2)), False),
    "Rock/SM_Rock.FBX": (False, None, None, ROOM, True),
    "FairyCircle/SM_FairyCircle.FBX": (False, None, None, ((0.8, 1.16), (0.05, 0.3), (0.3, 0.7)), True),
    "Tree/SM_Tree.FBX": (False, None, ["Bark"], ((0.6, 2.0), (1.4, 2.4), (0.4, 2.0)), False),
    "Tree/SM_TreeLeaves.FBX": (False, None, ["Leaves0", "Leaves1", "Leaves2"], ((1.2, 2.4), (0.8, 2.0), (0.5, 1.6)),
                               False),
}
for _n in FRULET:
    MODELS["FrutletUnwrapped/%s.FBX" % _n] = (True, _n in FRULET_LOOPS, None, None, _n in FRULET_STANDING)

FRULET_MATERIALS = ["Frulet_Body", "Frulet_Growth1", "Frulet_Growth2", "Frulet_Growth3", "Frulet_Tuft", "Frulet_Arms",
                    "Frulet_Feet", "Frulet_Head", "Frulet_Face"]
SAME_RIG = [["FrutletUnwrapped/%s.FBX" % n for n in FRULET],
            ["Pitcher/PitcherOpenAnim.FBX", "Pitcher/PitcherCloseAnim.FBX"],
            ["RoomMarker/SM_RoomMarkerBaseOpen.FBX", "RoomMarker/SM_RoomMarkerBaseClosed.FBX"]]


def build_dump():
    src = os.path.join(TOOLS, "model_dump.cpp")
    exe = os.path.join(BUILD, "model_dump")
    if not os.path.exists(exe) or os.path.getmtime(exe) < os.path.getmtime(src):
        os.makedirs(BUILD, exist_ok=True)
        subprocess.check_call(["g++", "-O1", "-std=c++17", "-o", exe, src, "-lassimp"])
    return exe


def dump(exe, path, ticks=None, tris=None):
    cmd = [exe, path]
    if ticks:
        cmd += ["--ticks", ",".join("%g" % t for t in ticks)]
    if tris:
        cmd += ["--tris", "%g" % tris[0], tris[1]]
    out = subprocess.run(cmd, capture_output=True, text=True)
    return json.loads(out.stdout)


def size(box):
    return [box[3] - box[0], box[4] - box[1], box[5] - box[2]]


def check_file(exe, models, rel, want, problems):
    animated, loops, mats, bounds, grounded = want
    path = os.path.join(models, rel)
    bad = lambda msg: problems.append("%s: %s" % (rel, msg))
    if not os.path.exists(path):
        bad("missing")
        return None
    d = dump(exe, path)
    if "error" in d:
        bad("import failed: " + d["error"])
        return None
    if d["animated"] and d["animations"]:
        a = d["animations"][0]
        dur = a["duration"]
        d = dump(exe, path, [0, dur * 0.25, dur * 0.5, dur * 0.75, dur])
        d["seconds"] = dur / (a["tps"] or 25)
    meshes = d["meshes"]
    if d["animated"] != animated:
        bad("animated is %s, expected %s" % (d["animated"], animated))
    if d["textures"]:
        bad("embedded textures")
    for m in d["materials"]:
        for t in m["diffuse"]:
            if os.path.isabs(t) or ":" in t or t.startswith("*"):
                bad("texture path not relative: " + t)
            elif not os.path.exists(os.path.join(os.path.dirname(path), t)):
                bad("texture missing: " + t)
        if not m["diffuse"] and m["name"] != "DefaultMaterial":
            bad("material %s has no diffuse texture" % m["name"])
    for i, m in enumerate(meshes):
        if not m["uv"]:
            bad("mesh %d has no UVs" % i)
        if not m["normals"]:
            bad("mesh %d has no normals" % i)
    if mats is not None:
        got = [m["material"] for m in meshes]
        if got[:len(mats)] != mats or (rel.endswith(("SkullshroomMain.FBX", "VineLink.FBX", "TreeLeaves.FBX",
                                                     "RoomWall.FBX", "SM_Tree.FBX")) and len(got) != len(mats)):
            bad("mesh order %s, expected %s" % (got, mats))
    if animated and d["animations"]:
        if len(d["animations"]) != 1:
            bad("%d animations, expected 1" % len(d["animations"]))
        a = d["animations"][0]
        if a["tps"] <= 0 or a["duration"] <= 0:
            bad("ticks per second %g, duration %g" % (a["tps"], a["duration"]))
        if d["bones"] > 50:
            bad("%d bones (at most 50)" % d["bones"])
        if d["overflow"]:
            bad("%d weights beyond 12 per vertex" % d["overflow"])
        for i, m in enumerate(meshes):
            if m["maxInfluences"] > 4:
                bad("mesh %d has vertices with %d influences" % (i, m["maxInfluences"]))
            lo, hi = m["weightSum"]
            if lo < 0.999 or hi > 1.001:
                bad("mesh %d has vertex weight sums %.3f..%.3f (every vertex must sum to 1)" % (i, lo, hi))
        poses = d["poses"]
        for p in poses:
            if any(abs(x) > 10 or x != x for x in p["box"]):
                bad("pose at tick %g explodes: %s" % (p["tick"], p["box"]))
        if loops is True:
            a0, a1 = poses[0]["box"], poses[-1]["box"]
            if max(abs(x - y) for x, y in zip(a0, a1)) > 1e-3:
                bad("looping animation ends away from its start: %s vs %s" % (a0, a1))
        box = poses[0]["box"]
    else:
        box = d["poses"][0]["box"]
    if bounds:
        s = size(box)
        for axis, (v, (lo, hi)) in enumerate(zip(s, bounds)):
            if not lo <= v <= hi:
                bad("size %s is %.3f, expected %.3f..%.3f" % ("xyz"[axis], v, lo, hi))
    if grounded and abs(box[1]) > 0.012:
        bad("lowest point at y %.3f, expected to stand on y 0" % box[1])
    d["box"] = box
    return d


def mesh_signature(d):
    return [(m["material"], m["verts"], m["faces"], tuple(m["bones"])) for m in d["meshes"]]


def check_frulet(results, problems):
    first = None
    for n in FRULET:
        rel = "FrutletUnwrapped/%s.FBX" % n
        d = results.get(rel)
        if not d:
            continue
        got = [m["material"] for m in d["meshes"]]
        if got != FRULET_MATERIALS:
            problems.append("%s: mesh order %s, expected %s" % (rel, got, FRULET_MATERIALS))
        if n in FRULET_STANDING:
            h = d["box"][4] - d["box"][1]
            if not 0.22 <= h <= 0.3:
                problems.append("%s: height %.3f at the first frame, expected about 0.25" % (rel, h))
        if n == "FrutletWalk" and not 1.4 <= d["seconds"] <= 1.8:
            problems.append("%s: cycle %.2f s, expected about 1.6 s" % (rel, d["seconds"]))
        if n == "FrutletPlant" and d["poses"][-1]["box"][4] > 0.12:
            problems.append("%s: does not end planted (top at %.3f)" % (rel, d["poses"][-1]["box"][4]))
        first = first or d


def check_same_rig(results, problems):
    for group in SAME_RIG:
        sigs = [(rel, mesh_signature(results[rel])) for rel in group if results.get(rel)]
        for rel, s in sigs[1:]:
            if s != sigs[0][1]:
                problems.append("%s: meshes or bones differ from %s" % (rel, sigs[0][0]))


def check_sphere(exe, root, problems):
    path = os.path.join(root, "Resources", "Models", "_Engine", "sphere.obj")
    if not os.path.exists(path):
        problems.append("_Engine/sphere.obj: missing")
        return
    d = dump(exe, path)
    if "error" in d or len(d["meshes"]) != 1:
        problems.append("_Engine/sphere.obj: expected one mesh: %s" % d.get("error", len(d.get("meshes", []))))
        return
    m = d["meshes"][0]
    if not (m["uv"] and m["normals"]):
        problems.append("_Engine/sphere.obj: needs normals and UVs")
    if any(abs(abs(x) - 1) > 1e-3 for x in m["box"]):
        problems.append("_Engine/sphere.obj: not a unit sphere: %s" % m["box"])
    print("%-44s meshes 1  verts %d  static  box %s" % ("_Engine/sphere.obj", m["verts"], m["box"]))


def load_texture(path):
    import numpy as np
    sys.path.insert(0, TOOLS)
    from paint import load_any
    try:
        return np.asarray(load_any(path).convert("RGB"), np.float32) / 255
    except (OSError, ValueError):
        return None


def draw(exe, path, tick, d, size=200):
    """Flat-lit, textured z-buffer drawing of the posed triangles, seen from +z
    and a little above (the game's camera side)."""
    import numpy as np
    from PIL import Image
    tmp = os.path.join(BUILD, "tris.bin")
    dump(exe, path, [tick], (tick, tmp))
    t = np.fromfile(tmp, np.float32).reshape(-1, 16)
    img = np.full((size, size, 3), (0.2, 0.22, 0.26), np.float32)
    if not len(t):
        return Image.fromarray((img * 255).astype(np.uint8))
    mesh = t[:, 0].astype(int)
    P = t[:, 1:].reshape(-1, 3, 5)
    xyz, uv = P[..., :3], P[..., 3:]
    a = np.radians(20)
    rot = np.array([[1, 0, 0], [0, np.cos(a), -np.sin(a)], [0, np.sin(a), np.cos(a)]], np.float32)
    v = xyz @ rot.T
    lo, hi = v.reshape(-1, 3).min(0), v.reshape(-1, 3).max(0)
    scale = (size - 16) / max(hi[0] - lo[0], hi[1] - lo[1], 1e-6)
    sx = (v[..., 0] - (lo[0] + hi[0]) / 2) * scale + size / 2
    sy = size / 2 - (v[..., 1] - (lo[1] + hi[1]) / 2) * scale
    n = np.cross(xyz[:, 1] - xyz[:, 0], xyz[:, 2] - xyz[:, 0])
    n /= np.linalg.norm(n, axis=1, keepdims=True) + 1e-12
    light = np.abs(n @ np.array([0.3, 0.6, 0.75])) * 0.7 + 0.3
    zbuf = np.full((size, size), -1e9, np.float32)
    texdir = os.path.dirname(path)
    texs = {}
    for i, m in enumerate(d["meshes"]):
        mat = next((x for x in d["materials"] if x["name"] == m["material"]), None)
        texs[i] = load_texture(os.path.join(texdir, mat["diffuse"][0])) if mat and mat["diffuse"] else None
    for k in range(len(t)):
        x, y, z = sx[k], sy[k], v[k, :, 2]
        x0, x1 = int(max(0, np.floor(x.min()))), int(min(size - 1, np.ceil(x.max())))
        y0, y1 = int(max(0, np.floor(y.min()))), int(min(size - 1, np.ceil(y.max())))
        if x0 > x1 or y0 > y1:
            continue
        gx, gy = np.meshgrid(np.arange(x0, x1 + 1) + 0.5, np.arange(y0, y1 + 1) + 0.5)
        den = (y[1] - y[2]) * (x[0] - x[2]) + (x[2] - x[1]) * (y[0] - y[2])
        if abs(den) < 1e-9:
            continue
        w0 = ((y[1] - y[2]) * (gx - x[2]) + (x[2] - x[1]) * (gy - y[2])) / den
        w1 = ((y[2] - y[0]) * (gx - x[2]) + (x[0] - x[2]) * (gy - y[2])) / den
        w2 = 1 - w0 - w1
        inside = (w0 >= 0) & (w1 >= 0) & (w2 >= 0)
        depth = w0 * z[0] + w1 * z[1] + w2 * z[2]
        sub = zbuf[y0:y1 + 1, x0:x1 + 1]
        ok = inside & (depth > sub)
        if not ok.any():
            continue
        sub[ok] = depth[ok]
        tex = texs.get(mesh[k])
        if tex is not None:
            u = (w0 * uv[k, 0, 0] + w1 * uv[k, 1, 0] + w2 * uv[k, 2, 0]) % 1.0
            vv = (w0 * uv[k, 0, 1] + w1 * uv[k, 1, 1] + w2 * uv[k, 2, 1]) % 1.0
            h, w = tex.shape[:2]
            col = tex[(vv[ok] * h).astype(int) % h, (u[ok] * w).astype(int) % w]  # UVs are flipped: row 0 is v 0
        else:
            col = np.array([0.8, 0.8, 0.8], np.float32)
        img[y0:y1 + 1, x0:x1 + 1][ok] = col * light[k]
    return Image.fromarray((np.clip(img, 0, 1) * 255).astype(np.uint8))


def preview(exe, models, results, out="/tmp/contact_models_assimp.png"):
    from PIL import Image, ImageDraw
    cells = []
    for rel, d in results.items():
        if not d:
            continue
        path = os.path.join(models, rel)
        if rel.startswith("FrutletUnwrapped/"):
            dur = d["animations"][0]["duration"]
            for f, tag in ((0, "start"), (0.5, "mid"), (1.0, "end")):
                cells.append((rel.split("/")[1][:-4] + " " + tag, draw(exe, path, dur * f, d)))
        else:
            tick = d["animations"][0]["duration"] if d["animations"] else 0
            cells.append((rel.split("/")[-1][:-4], draw(exe, path, tick, d)))
    cols, cell = 9, 200
    rows = (len(cells) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * cell, rows * (cell + 14)), (30, 30, 34))
    dr = ImageDraw.Draw(sheet)
    for i, (name, im) in enumerate(cells):
        x, y = (i % cols) * cell, (i // cols) * (cell + 14)
        sheet.paste(im, (x, y))
        dr.text((x + 3, y + cell + 1), name, fill=(230, 230, 230))
    sheet.save(out)
    print("preview: " + out)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    verbose = "--verbose" in sys.argv
    root = os.path.abspath(args[0]) if args else os.path.dirname(TOOLS)
    models = os.path.join(root, "Resources", "Models", "Mirewick")
    exe = build_dump()
    problems, results = [], {}
    for rel, want in MODELS.items():
        d = check_file(exe, models, rel, want, problems)
        results[rel] = d
        if not d:
            continue
        s = size(d["box"])
        line = "%-44s meshes %-2d bones %-2d" % (rel, len(d["meshes"]), d["bones"])
        if d["animations"]:
            a = d["animations"][0]
            line += " anims %d  %5.1f ticks @ %g/s (%.2f s)" % (len(d["animations"]), a["duration"], a["tps"],
                                                                d["seconds"])
        else:
            line += " static" + " " * 29
        line += "  size %.2f x %.2f x %.2f" % tuple(s)
        print(line)
        if verbose:
            for i, m in enumerate(d["meshes"]):
                print("    %2d %-18s %-18s verts %5d  bones %d" % (i, m["name"], m["material"], m["verts"],
                                                                  len(m["bones"])))
    check_frulet(results, problems)
    check_same_rig(results, problems)
    check_sphere(exe, root, problems)
    total = sum(os.path.getsize(os.path.join(dp, f)) for dp, _, fs in os.walk(os.path.join(root, "Resources", "Models"))
                for f in fs if f.upper().endswith((".FBX", ".OBJ")))
    print("model files: %.1f MB" % (total / 1e6))
    for p in problems:
        print("PROBLEM " + p)
    if "--preview" in sys.argv:
        preview(exe, models, results)
    print("models: %s" % ("ok" if not problems else "%d problem(s)" % len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
