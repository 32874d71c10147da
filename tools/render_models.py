"""Contact sheet of the generated models, for review (not committed).

    /usr/bin/python3 tools/render_models.py [repo root] [out.png]

Runs Blender on this same file to import every FBX under
Resources/Models/Mirewick and render it (Workbench, textured, from the front
and a little above; animated files at 40 % of their animation), then lays the
pictures out with their names. Default output: /tmp/contact_models.png."""

import os
import subprocess
import sys

CELL = 240
SHOTS = "/tmp/mirewick_model_shots"


def render_all(root):
    import math
    import bpy
    from mathutils import Vector

    models = os.path.join(root, "Resources", "Models", "Mirewick")
    files = []
    for dp, _, fs in os.walk(models):
        files += [os.path.join(dp, f) for f in fs if f.upper().endswith(".FBX")]
    files.sort(key=lambda p: (("Frutlet" in p) * -1, p))
    os.makedirs(SHOTS, exist_ok=True)
    for old in os.listdir(SHOTS):
        os.remove(os.path.join(SHOTS, old))
    for n, path in enumerate(files):
        bpy.ops.wm.read_factory_settings(use_empty=True)
        sc = bpy.context.scene
        bpy.ops.import_scene.fbx(filepath=path)
        frame = 0
        for ob in sc.objects:
            ad = ob.animation_data
            if ob.type == 'ARMATURE' and ad and ad.action:
                a, b = ad.action.frame_range
                frame = int(round(a + 0.4 * (b - a)))
        sc.frame_set(frame)
        deps = bpy.context.evaluated_depsgraph_get()
        pts = []
        for ob in sc.objects:
            if ob.type == 'MESH':
                ev = ob.evaluated_get(deps)
                pts += [ev.matrix_world @ v.co for v in ev.to_mesh().vertices]
        lo = Vector([min(p[i] for p in pts) for i in range(3)])
        hi = Vector([max(p[i] for p in pts) for i in range(3)])
        c = (lo + hi) / 2
        r = max((hi - lo).length / 2, 0.05)
        cam = bpy.data.objects.new("cam", bpy.data.cameras.new("cam"))
        sc.collection.objects.link(cam)
        sc.camera = cam
        cam.data.lens = 50
        elev = math.radians(18)
        dist = r / math.tan(cam.data.angle / 2) * 1.05
        cam.location = c + Vector((0, -math.cos(elev), math.sin(elev))) * dist
        cam.rotation_euler = (math.pi / 2 - elev, 0, 0)
        cam.data.clip_start = dist * 0.01
        cam.data.clip_end = dist * 10
        world = bpy.data.worlds.new("w")
        world.color = (0.18, 0.2, 0.24)
        sc.world = world
        sc.render.engine = 'BLENDER_WORKBENCH'
        sc.display.shading.light = 'STUDIO'
        sc.display.shading.color_type = 'TEXTURE'
        sc.display.shading.show_backface_culling = False
        sc.render.resolution_x = sc.render.resolution_y = CELL
        sc.render.filepath = os.path.join(SHOTS, "%02d__%s.png" % (n, os.path.relpath(path, models).replace("/", "__")))
        bpy.ops.render.render(write_still=True)


def compose(out):
    from PIL import Image, ImageDraw, ImageFont
    shots = sorted(os.listdir(SHOTS))
    cols = 7
    rows = (len(shots) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * CELL, rows * (CELL + 18)), (30, 30, 34))
    draw = ImageDraw.Draw(sheet)
    try:
        font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 11)
    except OSError:
        font = ImageFont.load_default()
    for i, f in enumerate(shots):
        x, y = (i % cols) * CELL, (i // cols) * (CELL + 18)
        sheet.paste(Image.open(os.path.join(SHOTS, f)).convert("RGB"), (x, y))
        name = f.split("__", 1)[1][:-4].replace("__", "/")
        draw.text((x + 4, y + CELL + 2), name, fill=(230, 230, 230), font=font)
    sheet.save(out)
    print("contact sheet: %s (%d models)" % (out, len(shots)))


def main():
    if "bpy" in sys.modules:
        render_all(sys.argv[sys.argv.index("--") + 1])
        return
    args = sys.argv[1:]
    root = os.path.abspath(args[0]) if args else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = args[1] if len(args) > 1 else "/tmp/contact_models.png"
    subprocess.run(["blender", "-b", "-noaudio", "--factory-startup", "--python", os.path.abspath(__file__), "--", root],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    compose(out)


if __name__ == "__main__":
    main()
