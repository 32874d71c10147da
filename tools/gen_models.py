"""Builds every game model procedurally and exports binary FBX files.

Run with Blender 3.4 in background mode:

    blender -b -t 1 -noaudio --factory-startup --python-exit-code 1 --python tools/gen_models.py -- <repo root> [NAME...]

NAME limits the run to outputs whose path contains one of the names. With
more than one thread (-t) normals may differ in the last bit between runs.

Modelling is done in Blender's space (z up, the model's front towards -y); the
exporter converts to the engine's space (y up, front towards +z), 1 unit = 1
unit. Every file keeps one object: meshes that the game addresses by index are
material slots of that object, ordered as the index (the importer splits an
object by material in slot order). Animated files carry one armature and
exactly one baked animation at 30 frames per second."""

import datetime
import math
import os
import random
import sys

import bpy
from mathutils import Euler, Matrix, Quaternion, Vector, noise

FPS = 30
TAU = 2 * math.pi


# ------------------------------------------------------------------ mesh building

class MeshBuilder:
    """Vertices, faces with per-corner UVs, a material slot per face and
    per-vertex bone weights."""

    def __init__(self):
        self.verts = []
        self.faces = []
        self.uvs = []
        self.mats = []
        self.weights = []
        self.mat = 0
        self.weight = None  # dict bone -> weight, or callable(position) -> dict
        self.floor = None   # lowest z allowed (drooping leaves rest on the floor)

    def vert(self, p):
        p = Vector(p)
        if self.floor is not None and p.z < self.floor:
            p.z = self.floor
        self.verts.append(p)
        w = self.weight(p) if callable(self.weight) else self.weight
        self.weights.append(dict(w) if w else {})
        return len(self.verts) - 1

    def face(self, idx, uv):
        self.faces.append(tuple(idx))
        self.uvs.append([tuple(x) for x in uv])
        self.mats.append(self.mat)

    def transform_since(self, start, m):
        for i in range(start, len(self.verts)):
            self.verts[i] = m @ self.verts[i]


def surface(mb, rings, wrap, u=(0.0, 1.0), v=(0.0, 1.0), flip=False):
    """Quad surface through rings of points. A ring given as a single point is
    a pole. With wrap the rings close around; faces face outwards when the
    rings run anticlockwise about the direction of progress."""
    n = max(len(r) for r in rings if isinstance(r, list))
    ids = []
    for r in rings:
        ids.append([mb.vert(p) for p in r] if isinstance(r, list) else mb.vert(r))
    cols = n if wrap else n - 1
    span = n if wrap else n - 1
    for i in range(len(rings) - 1):
        a, b = ids[i], ids[i + 1]
        va = v[0] + (v[1] - v[0]) * i / (len(rings) - 1)
        vb = v[0] + (v[1] - v[0]) * (i + 1) / (len(rings) - 1)
        for j in range(cols):
            j1 = (j + 1) % n
            ua = u[0] + (u[1] - u[0]) * j / span
            ub = u[0] + (u[1] - u[0]) * (j + 1) / span
            um = (ua + ub) / 2
            if isinstance(a, int):
                f, uv = (a, b[j1], b[j]), [(um, va), (ub, vb), (ua, vb)]
            elif isinstance(b, int):
                f, uv = (a[j], a[j1], b), [(ua, va), (ub, va), (um, vb)]
            else:
                f, uv = (a[j], a[j1], b[j1], b[j]), [(ua, va), (ub, va), (ub, vb), (ua, vb)]
            if flip:
                f, uv = f[::-1], uv[::-1]
            mb.face(f, uv)


def lathe(mb, prof, seg=16, c=(0, 0, 0), scale=(1, 1, 1), rot=None, a=(0.0, TAU), u=(0.0, 1.0), v=(0.0, 1.0),
          flip=False, deform=None, start=math.pi / 2):
    """Surface of revolution of (radius, height) pairs, bottom to top, about z.
    The seam sits at the back (+y) so that u = 0.5 faces the front (-y)."""
    full = abs(a[1] - a[0] - TAU) < 1e-6
    count = seg if full else seg + 1
    c = Vector(c)
    rings = []
    for r, z in prof:
        if r == 0:
            p = Vector((0, 0, z * scale[2]))
            p = (rot @ p if rot else p) + c
            rings.append(deform(p) if deform else p)
            continue
        ring = []
        for j in range(count):
            t = (start if full else 0) + a[0] + (a[1] - a[0]) * j / seg
            p = Vector((r * math.cos(t) * scale[0], r * math.sin(t) * scale[1], z * scale[2]))
            p = (rot @ p if rot else p) + c
            ring.append(deform(p) if deform else p)
        rings.append(ring)
    surface(mb, rings, full, u, v, flip)


def frame_along(points):
    """Parallel-transport frames (normal, binormal, tangent) along a path."""
    tangents = []
    for i in range(len(points)):
        a = points[max(0, i - 1)]
        b = points[min(len(points) - 1, i + 1)]
        tangents.append((b - a).normalized())
    t0 = tangents[0]
    ref = Vector((0, 0, 1)) if abs(t0.z) < 0.9 else Vector((1, 0, 0))
    n = t0.cross(ref).normalized()
    frames = []
    for t in tangents:
        n = (n - t * n.dot(t)).normalized()
        frames.append((n, t.cross(n), t))
    return frames


def tube(mb, points, radii, seg=8, u=(0.0, 1.0), v=(0.0, 1.0), caps=(True, True), flat=1.0):
    points = [Vector(p) for p in points]
    frames = frame_along(points)
    rings = []
    if caps[0]:
        rings.append(points[0] - frames[0][2] * radii[0] * 0.3)
    for p, r, (n, b, t) in zip(points, radii, frames):
        rings.append([p + (n * math.cos(k * TAU / seg) * flat + b * math.sin(k * TAU / seg)) * r
                      for k in range(seg)])
    if caps[1]:
        rings.append(points[-1] + frames[-1][2] * radii[-1] * 0.5)
    surface(mb, rings, True, u, v)


def blade(mb, base, direction, up, length, width, curl=0.3, droop=0.2, segs=6, u=(0.0, 1.0), v=(0.0, 1.0),
          twist=0.0, shape=0.8, back_uv=None):
    """A leaf: a folded strip from base to tip, with a back side of its own."""
    base, d, up = Vector(base), Vector(direction).normalized(), Vector(up).normalized()
    side = d.cross(up).normalized()
    up = side.cross(d).normalized()
    rows = []
    for i in range(segs + 1):
        s = i / segs
        w = width * (math.sin(math.pi * min(1.0, s * 0.95 + 0.05)) ** shape) * 0.5
        tw = twist * s
        sd = side * math.cos(tw) + up * math.sin(tw)
        upt = up * math.cos(tw) - side * math.sin(tw)
        c = base + d * length * s + Vector((0, 0, -droop * length * s * s))
        mid = c + upt * curl * w
        rows.append([c - sd * w, mid, c + sd * w])
    for side_sign, uvr in ((1, (u, v)), (-1, back_uv or (u, v))):
        off = up * (-0.0015 if side_sign < 0 else 0.0)
        ids = [[mb.vert(p + off) for p in row] for row in rows]
        (u0, u1), (v0, v1) = uvr
        for i in range(segs):
            for j in range(2):
                a, b = ids[i], ids[i + 1]
                ua, ub = u0 + (u1 - u0) * j / 2, u0 + (u1 - u0) * (j + 1) / 2
                va, vb = v0 + (v1 - v0) * i / segs, v0 + (v1 - v0) * (i + 1) / segs
                f = [a[j], a[j + 1], b[j + 1], b[j]]
                uv = [(ua, va), (ub, va), (ub, vb), (ua, vb)]
                if side_sign < 0:
                    f, uv = f[::-1], uv[::-1]
                mb.face(f, uv)


def quad(mb, corners, uv=((0, 0), (1, 0), (1, 1), (0, 1))):
    mb.face([mb.vert(p) for p in corners], uv)


def box(mb, lo, hi, uvr=((0, 0), (1, 1))):
    (x0, y0, z0), (x1, y1, z1) = lo, hi
    (u0, v0), (u1, v1) = uvr
    uv = ((u0, v0), (u1, v0), (u1, v1), (u0, v1))
    for f in (((x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1)),
              ((x1, y1, z0), (x0, y1, z0), (x0, y1, z1), (x1, y1, z1)),
              ((x0, y1, z0), (x0, y0, z0), (x0, y0, z1), (x0, y1, z1)),
              ((x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)),
              ((x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)),
              ((x0, y1, z0), (x1, y1, z0), (x1, y0, z0), (x0, y0, z0))):
        quad(mb, f, uv)


def lumpy(seed, amount, freq):
    off = Vector((seed * 13.1, seed * 7.7, seed * 3.3))

    def f(centre):
        centre = Vector(centre)

        def g(p):
            d = p - centre
            n = noise.noise(p * freq + off)
            return centre + d * (1 + amount * n)
        return g
    return f


def mushroom(mb, base, up, height, cap_r, stem_r, seg=10, cap_v=(0.5, 1.0), stem_v=(0.0, 0.5), droop=0.35,
             cap_mat=None, stem_mat=None):
    """Stem and domed cap with its gills, standing on base along up."""
    base, up = Vector(base), Vector(up).normalized()
    rot = Vector((0, 0, 1)).rotation_difference(up).to_matrix()
    if stem_mat is not None:
        mb.mat = stem_mat
    lathe(mb, [(stem_r * 1.25, 0), (stem_r, height * 0.3), (stem_r * 0.85, height * 0.75), (stem_r * 0.8, height * 0.9)],
          seg, base, rot=rot, v=stem_v)
    if cap_mat is not None:
        mb.mat = cap_mat
    h0 = height * (1 - droop)
    prof = [(stem_r * 0.8, height * 0.88), (cap_r * 0.8, h0 + height * 0.02), (cap_r, h0), (cap_r * 0.97, h0 + height * 0.12),
            (cap_r * 0.75, h0 + height * droop * 0.8), (cap_r * 0.4, height * 1.02), (0, height * 1.05)]
    lathe(mb, prof, seg, base, rot=rot, v=cap_v)


# ------------------------------------------------------------------ scene objects

class Ctx:
    root = None
    models = None
    images = {}


def material(name, rel_tex, folder):
    """Principled material whose base colour is the image rel_tex, a path
    relative to the model folder (the exporter writes it relative to the FBX)."""
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    nt = mat.node_tree
    bsdf = nt.nodes["Principled BSDF"]
    bsdf.inputs["Roughness"].default_value = 0.8
    bsdf.inputs["Specular"].default_value = 0.2
    path = os.path.normpath(os.path.join(Ctx.models, folder, rel_tex))
    img = bpy.data.images.load(path, check_existing=True)
    tex = nt.nodes.new("ShaderNodeTexImage")
    tex.image = img
    nt.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    return mat


def make_object(mb, name, mats):
    order = sorted(range(len(mb.faces)), key=lambda i: mb.mats[i])
    used = sorted(set(range(len(mb.verts))))
    me = bpy.data.meshes.new(name)
    me.from_pydata([tuple(p) for p in mb.verts], [], [mb.faces[i] for i in order])
    uvl = me.uv_layers.new(name="UVMap")
    for poly, i in zip(me.polygons, order):
        poly.material_index = mb.mats[i]
        poly.use_smooth = True
        for k, li in enumerate(poly.loop_indices):
            uvl.data[li].uv = mb.uvs[i][k]
    for m in mats:
        me.materials.append(m)
    me.validate(clean_customdata=False)
    me.update()
    ob = bpy.data.objects.new(name, me)
    bpy.context.scene.collection.objects.link(ob)
    groups = {}
    for vi, w in enumerate(mb.weights):
        total = sum(w.values())
        for bone, x in w.items():
            if x <= 0:
                continue
            if bone not in groups:
                groups[bone] = ob.vertex_groups.new(name=bone)
            groups[bone].add([vi], x / total, 'REPLACE')
    return ob


def make_rig(name, bones):
    """bones: (name, head, tail, parent) in armature space."""
    arm = bpy.data.armatures.new(name)
    rig = bpy.data.objects.new(name, arm)
    bpy.context.scene.collection.objects.link(rig)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.mode_set(mode='EDIT')
    for bname, head, tail, parent in bones:
        eb = arm.edit_bones.new(bname)
        eb.head, eb.tail = head, tail
        eb.roll = 0
        if parent:
            eb.parent = arm.edit_bones[parent]
    bpy.ops.object.mode_set(mode='OBJECT')
    for pb in rig.pose.bones:
        pb.rotation_mode = 'QUATERNION'
    return rig


def bind(ob, rig):
    ob.parent = rig
    mod = ob.modifiers.new("Armature", 'ARMATURE')
    mod.object = rig


def add_action(rig, name, keys):
    """keys: [(frame, {bone: {'r': euler degrees about armature axes, 'aa': (axis, degrees),
    'l': armature-space offset, 's': uniform scale}})]. Unnamed bones rest."""
    act = bpy.data.actions.new(name)
    rig.animation_data_create()
    rig.animation_data.action = act
    last = {}
    for frame, pose in keys:
        for pb in rig.pose.bones:
            bp = pose.get(pb.name, {})
            B = pb.bone.matrix_local.to_3x3()
            if 'aa' in bp:
                axis, deg = bp['aa']
                R = Matrix.Rotation(math.radians(deg), 3, Vector(axis))
            else:
                R = Euler([math.radians(x) for x in bp.get('r', (0, 0, 0))], 'XYZ').to_matrix()
            q = (B.inverted() @ R @ B).to_quaternion()
            if pb.name in last and last[pb.name].dot(q) < 0:
                q.negate()
            last[pb.name] = q.copy()
            pb.rotation_quaternion = q
            pb.location = B.inverted() @ Vector(bp.get('l', (0, 0, 0)))
            s = bp.get('s', 1.0)
            pb.scale = (s, s, s)
            for path in ("rotation_quaternion", "location", "scale"):
                pb.keyframe_insert(path, frame=frame, group=pb.name)
    return act


def clear_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.context.scene.render.fps = FPS
    bpy.context.scene.render.fps_base = 1.0


# ------------------------------------------------------------------ export

def _patch_exporter():
    """Make the FBX bytes depend on the model only: stable object ids, a fixed
    time stamp and no absolute texture paths."""
    import hashlib
    import io_scene_fbx.export_fbx_bin as efb
    import io_scene_fbx.fbx_utils as fu

    if not getattr(fu, "_stable_uuids", False):
        original_uuid = fu._key_to_uuid

        def stable_uuid(uuids, key):
            # the exporter hashes names with Python's per-process string hash
            if not (isinstance(key, int) and 0 <= key < 2 ** 63):
                key = int.from_bytes(hashlib.sha1(repr(key).encode()).digest()[:8], "little") >> 1
            return original_uuid(uuids, key)
        fu._key_to_uuid = stable_uuid
        fu._stable_uuids = True

    class FixedClock:
        class datetime(datetime.datetime):
            @classmethod
            def now(cls, tz=None):
                return datetime.datetime(2024, 1, 1, 0, 0, 0)

    efb.datetime = FixedClock
    if not getattr(efb, "_relative_only", False):
        original = efb._gen_vid_path

        def relative_only(img, scene_data):
            _, rel = original(img, scene_data)
            rel = rel.replace("\\", "/")
            return rel, rel
        efb._gen_vid_path = relative_only
        efb._relative_only = True


WANTED = []
WRITTEN = []


def wanted(rel):
    return not WANTED or any(w in rel for w in WANTED)


def export(rel, objects, frames=None):
    """Export objects to Models/Mirewick/<rel>. frames = (start, end) bakes the
    armature's current action as the file's only animation."""
    path = os.path.join(Ctx.models, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    _patch_exporter()
    scene = bpy.context.scene
    for ob in scene.objects:
        ob.select_set(ob in objects)
    animated = frames is not None
    if animated:
        scene.frame_start, scene.frame_end = frames
    scene.frame_set(frames[0] if animated else 0)
    kinds = {'MESH', 'ARMATURE'} if animated else {'MESH'}
    bpy.ops.export_scene.fbx(
        filepath=path, use_selection=True, object_types=kinds, use_mesh_modifiers=not animated,
        apply_unit_scale=True, apply_scale_options='FBX_SCALE_UNITS', global_scale=1.0,
        axis_forward='-Z', axis_up='Y', bake_space_transform=False,
        mesh_smooth_type='OFF', use_tspace=False, add_leaf_bones=False,
        primary_bone_axis='Y', secondary_bone_axis='X', armature_nodetype='NULL',
        bake_anim=animated, bake_anim_use_all_bones=True, bake_anim_use_nla_strips=False,
        bake_anim_use_all_actions=False, bake_anim_force_startend_keying=True, bake_anim_step=1.0,
        bake_anim_simplify_factor=0.0, path_mode='RELATIVE', embed_textures=False, batch_mode='OFF',
        use_custom_props=False)
    WRITTEN.append(rel)


# ------------------------------------------------------------------ Frulet

FRULET_BONES = [
    ("root", (0, 0, 0), (0, 0, 0.02), None),
    ("hips", (0, 0, 0.02), (0, 0, 0.08), "root"),
    ("chest", (0, 0, 0.08), (0, 0, 0.13), "hips"),
    ("head", (0, 0, 0.13), (0, 0, 0.22), "chest"),
    ("tuft", (0, 0, 0.215), (0, 0, 0.26), "head"),
    ("arm.L", (0.05, 0, 0.105), (0.085, -0.01, 0.062), "chest"),
    ("arm.R", (-0.05, 0, 0.105), (-0.085, -0.01, 0.062), "chest"),
    ("leg.L", (0.03, 0, 0.04), (0.03, -0.005, 0.008), "hips"),
    ("leg.R", (-0.03, 0, 0.04), (-0.03, -0.005, 0.008), "hips"),
]
HEAD_C = Vector((0, 0, 0.163))
HEAD_S = Vector((0.070, 0.064, 0.064))


def smooth(a, b, x):
    t = min(1.0, max(0.0, (x - a) / (b - a)))
    return t * t * (3 - 2 * t)


def body_weights(p):
    up = smooth(0.055, 0.105, p.z)
    w = {"hips": 1 - up, "chest": up}
    h = smooth(0.118, 0.14, p.z)
    if h > 0:
        w = {k: x * (1 - h) for k, x in w.items()}
        w["head"] = h
    return w


def head_point(az, el, lift=0.0):
    """Point on the head surface: azimuth from the front, elevation from the
    head's centre (degrees)."""
    a, e = math.radians(az), math.radians(el)
    d = Vector((math.sin(a) * math.cos(e), -math.cos(a) * math.cos(e), math.sin(e)))
    return HEAD_C + Vector((d.x * HEAD_S.x, d.y * HEAD_S.y, d.z * HEAD_S.z)) * (1 + lift), d


def build_frulet():
    mats = [
        material("Frulet_Body", "FrutletTexture1.DDS", "FrutletUnwrapped"),
        material("Frulet_Growth1", "../Mushroom/Skullshroom.dds", "FrutletUnwrapped"),
        material("Frulet_Growth2", "../Mushroom/Skullshroom.dds", "FrutletUnwrapped"),
        material("Frulet_Growth3", "../Mushroom/Skullshroom.dds", "FrutletUnwrapped"),
        material("Frulet_Tuft", "FrutletParts.dds", "FrutletUnwrapped"),
        material("Frulet_Arms", "FrutletParts.dds", "FrutletUnwrapped"),
        material("Frulet_Feet", "FrutletParts.dds", "FrutletUnwrapped"),
        material("Frulet_Head", "FrutletTexture1.DDS", "FrutletUnwrapped"),
        material("Frulet_Face", "FrutletFace1.dds", "FrutletUnwrapped"),
    ]
    mb = MeshBuilder()

    # 0 body: a pear-shaped trunk, unwrapped around (the belly band of the texture faces front)
    mb.mat, mb.weight = 0, body_weights
    prof = [(0, 0.012), (0.03, 0.014), (0.05, 0.028), (0.06, 0.05), (0.061, 0.075), (0.056, 0.1), (0.046, 0.122),
            (0.03, 0.138), (0, 0.146)]
    lathe(mb, prof, 16, scale=(1, 0.9, 1), v=(0.15, 0.85))

    # 7 head: a squashed sphere; the face patch is its own mesh
    mb.mat, mb.weight = 7, {"head": 1.0}
    prof = []
    for i in range(11):
        e = -90 + 180 * i / 10
        prof.append((math.cos(math.radians(e)) if 0 < i < 10 else 0, math.sin(math.radians(e))))
    lathe(mb, prof, 18, HEAD_C, scale=HEAD_S, v=(0.05, 0.95))

    # 8 face: maps the whole texture; eyes at u 0.33 / 0.67, v 0.42 from the top
    mb.mat = 8
    cols, rows = 10, 8
    az0, az1, el0, el1 = -62, 62, 40, -44
    ids = []
    for r in range(rows + 1):
        row = []
        for cidx in range(cols + 1):
            az = az0 + (az1 - az0) * cidx / cols
            el = el0 + (el1 - el0) * r / rows
            edge = min(cidx, cols - cidx, r, rows - r)
            row.append(mb.vert(head_point(az, el, 0.004 if edge == 0 else 0.012)[0]))
        ids.append(row)
    for r in range(rows):
        for cidx in range(cols):
            u0, u1 = cidx / cols, (cidx + 1) / cols
            v0, v1 = 1 - r / rows, 1 - (r + 1) / rows
            mb.face([ids[r + 1][cidx], ids[r + 1][cidx + 1], ids[r][cidx + 1], ids[r][cidx]],
                    [(u0, v1), (u1, v1), (u1, v0), (u0, v0)])

    # 1-3 infection growths, cumulative: small, medium, large mushrooms
    growth = {
        1: [(35, 55, 0.022, 0.014), (-50, 30, 0.018, 0.012)],
        2: [("body", 40, 0.09, 0.03, 0.018), ("body", -120, 0.07, 0.026, 0.016), (150, 45, 0.028, 0.018)],
        3: [(-10, 75, 0.045, 0.028), ("body", 160, 0.05, 0.038, 0.024), (100, 20, 0.036, 0.022),
            ("body", -60, 0.11, 0.032, 0.02)],
    }
    for stage, items in growth.items():
        mb.mat = stage
        for it in items:
            if it[0] == "body":
                _, az, z, h, r = it
                a = math.radians(az)
                d = Vector((math.sin(a), -math.cos(a) * 0.9, 0.25)).normalized()
                rr = 0.058 if z < 0.1 else 0.05
                base = Vector((math.sin(a) * rr, -math.cos(a) * rr * 0.9, z))
                mb.weight = body_weights(base)
            else:
                az, el, h, r = it
                base, d = head_point(az, el, -0.05)
                mb.weight = {"head": 1.0}
            mushroom(mb, base, d, h, r, r * 0.35, seg=8)

    # 4 leaf tuft
    mb.mat = 4
    for k, (ang, tilt, length) in enumerate(((0, 10, 0.07), (120, 40, 0.05), (-120, 40, 0.055))):
        a = math.radians(ang + 90)
        d = Vector((math.cos(a) * math.sin(math.radians(tilt)), math.sin(a) * math.sin(math.radians(tilt)),
                    math.cos(math.radians(tilt))))
        base = HEAD_C + Vector((0, 0, HEAD_S.z * 0.93))
        mb.weight = lambda p, b=base: {"tuft": smooth(0.0, 0.012, (p - b).length) + 0.01,
                                      "head": 1 - smooth(0.0, 0.012, (p - b).length)}
        blade(mb, base, d, Vector((0, -1, 0.2)) if k == 0 else Vector((0, 0, 1)).cross(d).cross(d) * -1,
              length, length * 0.55, curl=0.5, droop=0.5, segs=5, u=(0.02, 0.48), v=(0.02, 0.98))

    # 5 arms: short tapered tubes with round hands
    mb.mat = 5
    for side in (1, -1):
        name = "arm.L" if side > 0 else "arm.R"
        sh = Vector((0.046 * side, 0.0, 0.108))
        pts = [sh, sh + Vector((0.018 * side, -0.004, -0.014)), sh + Vector((0.03 * side, -0.008, -0.032)),
               sh + Vector((0.036 * side, -0.01, -0.046))]
        mb.weight = lambda p, n=name, s=sh: {n: smooth(0.0, 0.012, (p - s).length) + 0.001,
                                             "chest": 1 - smooth(0.0, 0.012, (p - s).length)}
        tube(mb, pts, [0.011, 0.01, 0.0095, 0.013], seg=8, u=(0.52, 0.98), v=(0.5, 0.98))

    # 6 feet
    mb.mat = 6
    for side in (1, -1):
        mb.weight = {"leg.L" if side > 0 else "leg.R": 1.0}
        lathe(mb, [(0, 0), (0.016, 0.002), (0.02, 0.009), (0.015, 0.018), (0, 0.021)], 10,
              (0.03 * side, -0.012, 0), scale=(1, 1.35, 1), u=(0.52, 0.98), v=(0.02, 0.48))

    ob = make_object(mb, "Frulet", mats)
    rig = make_rig("FruletRig", FRULET_BONES)
    bind(ob, rig)
    return ob, rig


def sym(l_r, r_r=None):
    """Arm or leg pose for both sides: mirror the y and z rotations."""
    r_r = r_r if r_r is not None else (l_r[0], -l_r[1], -l_r[2])
    return {"arm.L": {"r": l_r}, "arm.R": {"r": r_r}}


def P(*parts, L=None, **bones):
    """A pose from part poses (arms, legs) and per-bone settings."""
    pose = {}
    for p in parts + ((L,) if L else ()):
        pose.update(p)
    for k, v in bones.items():
        pose[k.replace("_L", ".L").replace("_R", ".R")] = v
    return pose


def frulet_actions(rig):
    A = {}
    down = ((0, 25, 0), (0, -25, 0))

    def arms(l, r=None):
        r = r if r is not None else (l[0], -l[1], -l[2])
        return {"arm.L": {"r": l}, "arm.R": {"r": r}}

    def legs(l, r=None):
        r = r if r is not None else (l[0], -l[1], -l[2])
        return {"leg.L": {"r": l}, "leg.R": {"r": r}}

    rest = arms((0, 10, 0))
    # idle: breathing, head tilt, tuft sway (3 s)
    A["FrutletIdle"] = (90, [
        (0, P(rest, chest={"r": (0, 0, 0)}, head={"r": (0, 0, 0)}, tuft={"r": (0, 0, 0)})),
        (22, P(arms((-6, 14, 0)), chest={"r": (-3, 0, 0)}, head={"r": (0, 7, 3)}, tuft={"r": (0, -10, 0)},
               root={"l": (0, 0, 0.003)})),
        (45, P(rest, chest={"r": (2, 0, 0)}, head={"r": (4, 0, 0)}, tuft={"r": (8, 0, 0)})),
        (68, P(arms((6, 14, 0)), chest={"r": (-3, 0, 0)}, head={"r": (0, -6, -4)}, tuft={"r": (0, 10, 0)},
               root={"l": (0, 0, 0.003)})),
        (90, P(rest, chest={"r": (0, 0, 0)}, head={"r": (0, 0, 0)}, tuft={"r": (0, 0, 0)})),
    ])
    # walk: two steps in 1.6 s
    def step(s, bob):
        return P(legs((-28 * s, 0, 0), (28 * s, 0, 0)), arms((24 * s, 12, 0), (-24 * s, -12, 0)),
                 root={"l": (0, 0, bob)}, hips={"r": (0, 0, 6 * s)}, chest={"r": (8, 0, -4 * s)},
                 head={"r": (-4, 0, 0)}, tuft={"r": (-12 if bob else 6, 0, 0)})
    A["FrutletWalk"] = (48, [(0, step(1, 0)), (12, step(0, 0.012)), (24, step(-1, 0)), (36, step(0, 0.012)),
                             (48, step(1, 0))])
    # plant: crouch, hop and dig in until only the tuft shows; holds (2 s)
    A["FrutletPlant"] = (60, [
        (0, P(rest)),
        (10, P(arms((-40, 20, 0)), L=legs((-20, 0, 0)), root={"l": (0, 0, -0.012)}, chest={"r": (22, 0, 0)},
               head={"r": (10, 0, 0)})),
        (20, P(arms((0, -150, 0)), root={"l": (0, 0, 0.035)}, chest={"r": (-6, 0, 0)}, tuft={"r": (20, 0, 0)})),
        (32, P(arms((0, -165, 0)), root={"l": (0, 0, -0.07)}, tuft={"r": (-15, 0, 0)})),
        (46, P(arms((0, -170, 0)), root={"l": (0, 0, -0.16)}, head={"r": (0, 6, 0)}, tuft={"r": (10, 0, 0)})),
        (60, P(arms((0, -170, 0)), root={"l": (0, 0, -0.215)}, tuft={"r": (0, 0, 0)})),
    ])
    A["FrutletBase"] = (1, [(0, P(rest)), (1, P(rest))])
    # farm work: hoe up and down (1.6 s)
    A["FrutletWork"] = (48, [
        (0, P(arms((-40, 10, 0)), chest={"r": (18, 0, 0)}, head={"r": (4, 0, 0)})),
        (16, P(arms((-130, 6, 0)), chest={"r": (0, 0, 0)}, head={"r": (-12, 0, 0)}, root={"l": (0, 0, 0.004)},
               tuft={"r": (-10, 0, 0)})),
        (26, P(arms((10, 8, 0)), L=legs((-10, 0, 0)), chest={"r": (34, 0, 0)}, head={"r": (14, 0, 0)},
               tuft={"r": (16, 0, 0)})),
        (48, P(arms((-40, 10, 0)), chest={"r": (18, 0, 0)}, head={"r": (4, 0, 0)})),
    ])
    # lily work: arms up, sweeping spores overhead, swaying (1.6 s)
    A["FrutletWorkLily"] = (48, [
        (0, P(arms((0, -140, 0), (0, 120, 0)), chest={"r": (0, -8, 0)}, head={"r": (-10, -6, 0)})),
        (12, P(arms((-20, -160, 0), (-20, 160, 0)), root={"l": (0, 0, 0.006)}, head={"r": (-14, 0, 0)},
               tuft={"r": (0, 12, 0)})),
        (24, P(arms((0, -120, 0), (0, 140, 0)), chest={"r": (0, 8, 0)}, head={"r": (-10, 6, 0)})),
        (36, P(arms((-20, -160, 0), (-20, 160, 0)), root={"l": (0, 0, 0.006)}, head={"r": (-14, 0, 0)},
               tuft={"r": (0, -12, 0)})),
        (48, P(arms((0, -140, 0), (0, 120, 0)), chest={"r": (0, -8, 0)}, head={"r": (-10, -6, 0)})),
    ])
    # death: wobble, droop and topple backwards; holds lying down (2 s)
    A["FrutletDeath"] = (60, [
        (0, P(rest)),
        (8, P(arms((0, 30, 0)), chest={"r": (0, 12, 0)}, head={"r": (10, 10, 0)})),
        (16, P(arms((0, 20, 0)), chest={"r": (0, -12, 0)}, head={"r": (18, -12, 0)}, tuft={"r": (20, 0, 0)})),
        (26, P(arms((-30, 40, 0)), chest={"r": (20, 0, 0)}, head={"r": (30, 0, 0)}, root={"l": (0, 0, -0.01)},
               tuft={"r": (40, 0, 0)})),
        (40, P(arms((-60, 70, 0)), root={"r": (-88, 0, 0), "l": (0, 0.0, 0.012)}, head={"r": (-10, 0, 0)},
               L=legs((-20, 0, 0)), tuft={"r": (-40, 0, 0)})),
        (48, P(arms((-40, 75, 0)), root={"r": (-84, 0, 0), "l": (0, 0.0, 0.02)}, head={"r": (-20, 0, 0)},
               L=legs((-30, 0, 0)), tuft={"r": (-30, 0, 0)})),
        (60, P(arms((-20, 80, 0)), root={"r": (-90, 0, 0), "l": (0, 0.0, 0.012)}, head={"r": (-24, 0, 10)},
               L=legs((-15, 0, 0)), tuft={"r": (-60, 0, 0)})),
    ])
    # spawn: pop out of the soil, stretch, land, wave (1.5 s)
    A["FrutletSpawn"] = (45, [
        (0, P(arms((0, -160, 0)), root={"l": (0, 0, -0.2), "s": 0.4})),
        (10, P(arms((0, -165, 0)), root={"l": (0, 0, -0.04), "s": 0.85})),
        (18, P(arms((0, -120, 0)), root={"l": (0, 0, 0.06), "s": 1.05}, L=legs((20, 0, 0)), tuft={"r": (-25, 0, 0)})),
        (26, P(arms((0, -40, 0)), root={"l": (0, 0, -0.01), "s": 1.0}, chest={"r": (12, 0, 0)},
               tuft={"r": (30, 0, 0)})),
        (34, P(arms((0, -140, 0), (0, 20, 0)), head={"r": (0, 8, 0)}, tuft={"r": (-10, 0, 0)})),
        (45, P(rest)),
    ])
    # venus in: hop back into the trap, curl up and vanish (1.3 s)
    A["FrutletVenusIn"] = (40, [
        (0, P(rest)),
        (8, P(arms((-30, 20, 0)), root={"l": (0, 0, -0.012)}, chest={"r": (20, 0, 0)})),
        (18, P(arms((0, -150, 0)), root={"l": (0, 0.08, 0.14)}, L=legs((30, 0, 0)))),
        (28, P(arms((-90, 10, 0)), root={"l": (0, 0.16, 0.1), "s": 0.6, "r": (-60, 0, 0)}, chest={"r": (30, 0, 0)},
               head={"r": (30, 0, 0)}, L=legs((-60, 0, 0)))),
        (40, P(arms((-90, 10, 0)), root={"l": (0, 0.2, 0.06), "s": 0.02, "r": (-140, 0, 0)}, chest={"r": (30, 0, 0)},
               head={"r": (30, 0, 0)}, L=legs((-60, 0, 0)))),
    ])
    # pitcher: hop in and soak with the head out; idle there; hop out
    soak = P(arms((-20, -95, 0)), root={"l": (0, 0.06, -0.1)}, head={"r": (-8, 0, 0)})
    A["FrutletPitcherIn"] = (40, [
        (0, P(rest)),
        (8, P(arms((-30, 20, 0)), root={"l": (0, 0, -0.012)}, chest={"r": (20, 0, 0)})),
        (18, P(arms((0, -160, 0)), root={"l": (0, 0.04, 0.15)}, L=legs((25, 0, 0)), tuft={"r": (-20, 0, 0)})),
        (30, P(arms((0, -130, 0)), root={"l": (0, 0.06, -0.12)}, tuft={"r": (25, 0, 0)})),
        (40, soak),
    ])
    A["FrutletPitcherIdle"] = (60, [
        (0, soak),
        (15, P(arms((-20, -100, 0)), root={"l": (0, 0.06, -0.094)}, head={"r": (-8, 8, 3)}, tuft={"r": (0, -10, 0)})),
        (30, P(soak, root={"l": (0, 0.06, -0.104)})),
        (45, P(arms((-20, -100, 0)), root={"l": (0, 0.06, -0.094)}, head={"r": (-8, -8, -3)}, tuft={"r": (0, 10, 0)})),
        (60, soak),
    ])
    A["FrutletPitcherOut"] = (40, [
        (0, soak),
        (10, P(arms((0, -150, 0)), root={"l": (0, 0.04, 0.16)}, L=legs((25, 0, 0)))),
        (22, P(arms((0, -60, 0)), root={"l": (0, 0, -0.01)}, chest={"r": (10, 0, 0)}, tuft={"r": (30, 0, 0)})),
        (40, P(rest)),
    ])
    # melon: hop up and lie back in the hammock; rest with hands behind the head
    lie = P(arms((0, -150, 0)), root={"r": (-80, 0, 0), "l": (0, 0.05, 0.1)}, L=legs((-20, 0, 0)),
            head={"r": (10, 0, 0)})
    A["FrutletMelonIn"] = (40, [
        (0, P(rest)),
        (8, P(arms((-30, 20, 0)), root={"l": (0, 0, -0.012)}, chest={"r": (20, 0, 0)})),
        (18, P(arms((0, -120, 0)), root={"l": (0, 0.03, 0.16), "r": (-30, 0, 0)}, L=legs((25, 0, 0)))),
        (30, P(arms((0, -140, 0)), root={"r": (-85, 0, 0), "l": (0, 0.05, 0.11)}, L=legs((-30, 0, 0)))),
        (40, lie),
    ])
    A["FrutletMelonIdle"] = (90, [
        (0, lie),
        (22, P(lie, root={"r": (-80, 6, 0), "l": (0, 0.05, 0.1)}, chest={"r": (-3, 0, 0)})),
        (45, P(lie, head={"r": (10, 0, 8)})),
        (68, P(lie, root={"r": (-80, -6, 0), "l": (0, 0.05, 0.1)}, chest={"r": (-3, 0, 0)})),
        (90, lie),
    ])
    # win: cheer and jump with both arms up (1 s)
    A["FrutletWin"] = (30, [
        (0, P(arms((0, -150, 0)), root={"l": (0, 0, 0)}, tuft={"r": (0, 0, 0)})),
        (7, P(arms((-20, -120, 0)), root={"l": (0, 0, -0.012)}, chest={"r": (12, 0, 0)}, L=legs((-15, 0, 0)))),
        (15, P(arms((0, -170, 0)), root={"l": (0, 0, 0.07)}, head={"r": (-15, 0, 0)}, L=legs((15, 0, 0)),
               tuft={"r": (-25, 0, 0)})),
        (23, P(arms((0, -160, 0)), root={"l": (0, 0, 0.02)}, tuft={"r": (20, 0, 0)})),
        (30, P(arms((0, -150, 0)), root={"l": (0, 0, 0)}, tuft={"r": (0, 0, 0)})),
    ])
    return A


FRULET_FILES = ["FrutletIdle", "FrutletWalk", "FrutletPlant", "FrutletBase", "FrutletWork", "FrutletWorkLily",
                "FrutletDeath", "FrutletSpawn", "FrutletVenusIn", "FrutletPitcherIn", "FrutletPitcherIdle",
                "FrutletPitcherOut", "FrutletMelonIn", "FrutletMelonIdle", "FrutletWin"]


def gen_frulet():
    if not any(wanted("FrutletUnwrapped/%s.FBX" % n) for n in FRULET_FILES):
        return
    clear_scene()
    ob, rig = build_frulet()
    actions = frulet_actions(rig)
    for name in FRULET_FILES:
        rel = "FrutletUnwrapped/%s.FBX" % name
        if not wanted(rel):
            continue
        end, keys = actions[name]
        add_action(rig, name, keys)
        export(rel, [ob, rig], (0, end))


# ------------------------------------------------------------------ the pot

ROOM_W, ROOM_H, ROOM_D = 1.2, 0.705, 0.72
SOIL_TOP = 2.75
WALL = 0.02  # half thickness of the soil walls between rooms


def room_centre(col, floor):
    """col 1..4 left to right, floor 1 (top) .. 4 (bottom); Blender x and z."""
    return -1.8 + 1.2 * (col - 1), 2.35 - 0.705 * (floor - 1)


def pot_outer(z):
    return 2.66 + 0.30 * (z + 0.38) / 3.23


def pot_inner(z):
    return pot_outer(z) - 0.13


def soil_uv(x, z):
    return (0.5 + x / 6.2, 0.01 + 0.23 * (z + 0.38) / 3.2)


def gen_pot():
    if not wanted("Pot/SM_Pot.FBX"):
        return
    clear_scene()
    mats = [material("Pot", "Pot_Diffuse.dds", "Pot")]
    mb = MeshBuilder()
    half = (0.0, math.pi)
    zb, zt = -0.38, 2.86
    # The rim's curve is seen against the sky in every view: 48 sides over the
    # half turn keep its silhouette round (28 showed corners). The soil top
    # shares its inner rings, so no seam opens there; the outer wall, seen
    # from behind only, keeps 28.
    rim_sides = 48
    # outer wall of the back half, the rim and the inside above the soil
    lathe(mb, [(2.5, zb), (pot_outer(zb + 0.06), zb + 0.06)] +
          [(pot_outer(z), z) for z in (0.4, 1.2, 2.0, zt)], 28, a=half, u=(0, 1), v=(0.3, 0.8))
    lathe(mb, [(pot_outer(zt), zt), (3.1, zt + 0.01), (3.12, 3.05), (3.08, 3.16), (2.98, 3.18), (2.9, 3.14),
               (pot_inner(SOIL_TOP) + 0.06, 2.95), (pot_inner(SOIL_TOP), SOIL_TOP)], rim_sides, a=half, v=(0.78, 0.99))
    # bottom and the soil surface
    lathe(mb, [(0, zb), (2.5, zb)], 28, a=half, flip=True, v=(0.3, 0.35))
    lathe(mb, [(pot_inner(SOIL_TOP), SOIL_TOP), (1.6, SOIL_TOP), (0, SOIL_TOP)], rim_sides, a=half, v=(0.24, 0.02),
          deform=lambda p: p + Vector((0, 0, 0.012 * noise.noise(p * 1.7))) if p.z > 2.7 and p.y > 0.05 else p)
    # the cut face (y = 0): terracotta walls at both sides and the bottom slab
    profile = [(zb, pot_outer(zb) - 0.16), (zb + 0.06, pot_outer(zb + 0.06))] + \
              [(z, pot_outer(z)) for z in (0.4, 1.2, 2.0, zt)] + [(zt + 0.01, 3.1), (3.05, 3.12), (3.16, 3.08)]
    inner = [(zb + 0.13, pot_inner(zb + 0.13))] + [(z, pot_inner(z)) for z in (0.4, 1.2, 2.0, SOIL_TOP)] + \
            [(2.95, pot_inner(SOIL_TOP) + 0.06), (3.14, 2.9), (3.18, 2.98)]
    for side in (1, -1):
        n = max(len(profile), len(inner))
        for i in range(n - 1):
            o0, o1 = profile[min(i, len(profile) - 1)], profile[min(i + 1, len(profile) - 1)]
            i0, i1 = inner[min(i, len(inner) - 1)], inner[min(i + 1, len(inner) - 1)]
            pts = [(side * o0[1], 0, o0[0]), (side * o1[1], 0, o1[0]), (side * i1[1], 0, i1[0]),
                   (side * i0[1], 0, i0[0])]
            uv = [(0.1 + 0.02 * k, 0.3 + 0.6 * (p[2] + 0.4) / 3.6) for k, p in enumerate(pts)]
            if side < 0:
                pts, uv = pts[::-1], uv[::-1]
            quad(mb, pts, uv)
    zs = zb + 0.13
    ro, ri = pot_outer(zb) - 0.16, pot_inner(zs)
    quad(mb, [(-ro, 0, zb), (ro, 0, zb), (ri, 0, zs), (-ri, 0, zs)],
         [(0.1, 0.3), (0.9, 0.3), (0.9, 0.34), (0.1, 0.34)])
    # the soil section with the 16 room openings
    xs = [None]
    for c in range(1, 5):
        x, _ = room_centre(c, 1)
        xs += [x - ROOM_W / 2 + WALL, x + ROOM_W / 2 - WALL]
    xs.append(None)
    zl = [zs]
    for f in range(4, 0, -1):
        _, z = room_centre(1, f)
        zl += [z - ROOM_H / 2 + WALL * 0.75, z + ROOM_H / 2 - WALL * 0.75]
    zl.append(SOIL_TOP)
    grid = {}

    def gv(i, j):
        if (i, j) not in grid:
            z = zl[j]
            x = xs[i] if xs[i] is not None else (-1 if i == 0 else 1) * pot_inner(z)
            grid[(i, j)] = (mb.vert((x, 0, z)), soil_uv(x, z))
        return grid[(i, j)]
    for j in range(len(zl) - 1):
        for i in range(len(xs) - 1):
            if i % 2 == 1 and j % 2 == 1:
                continue  # a room opening
            cs = [gv(i, j), gv(i + 1, j), gv(i + 1, j + 1), gv(i, j + 1)]
            mb.face([c[0] for c in cs], [c[1] for c in cs])
    # the rooms: floor, ceiling, sides and back, soil all round
    for c in range(1, 5):
        for f in range(1, 5):
            x, z = room_centre(c, f)
            x0, x1 = x - ROOM_W / 2 + WALL, x + ROOM_W / 2 - WALL
            z0, z1 = z - ROOM_H / 2 + WALL * 0.75, z + ROOM_H / 2 - WALL * 0.75
            d = ROOM_D + 0.02
            for pts in (((x0, 0, z0), (x1, 0, z0), (x1, d, z0), (x0, d, z0)),
                        ((x0, d, z1), (x1, d, z1), (x1, 0, z1), (x0, 0, z1)),
                        ((x0, d, z0), (x0, d, z1), (x0, 0, z1), (x0, 0, z0)),
                        ((x1, 0, z0), (x1, 0, z1), (x1, d, z1), (x1, d, z0)),
                        ((x0, d, z0), (x1, d, z0), (x1, d, z1), (x0, d, z1))):
                uv = [soil_uv(p[0] + p[1] * 0.3, p[2] + p[1] * 0.2) for p in pts]
                quad(mb, pts, uv)
    ob = make_object(mb, "Pot", mats)
    export("Pot/SM_Pot.FBX", [ob])


def gen_room_wall():
    if not wanted("Pot/SM_RoomWall.FBX"):
        return
    clear_scene()
    mats = [material("RoomWall", "Pot_Room.DDS", "Pot")]
    mb = MeshBuilder()
    cols, rows = 4, 2
    ids = [[mb.vert((-0.6 + 1.2 * i / cols, 0, -0.3525 + 0.705 * j / rows)) for i in range(cols + 1)]
           for j in range(rows + 1)]
    for j in range(rows):
        for i in range(cols):
            mb.face([ids[j][i], ids[j][i + 1], ids[j + 1][i + 1], ids[j + 1][i]],
                    [(i / cols, j / rows), ((i + 1) / cols, j / rows), ((i + 1) / cols, (j + 1) / rows),
                     (i / cols, (j + 1) / rows)])
    export("Pot/SM_RoomWall.FBX", [make_object(mb, "RoomWall", mats)])


def gen_infected_room():
    if not wanted("InfectedRoom/SM_InfectedRoom.FBX"):
        return
    clear_scene()
    mats = [material("InfectedRoom", "InfectedRoom.dds", "InfectedRoom")]
    mb = MeshBuilder()
    # mould lining the room: origin at the room centre on the cut face
    w, h, d = ROOM_W / 2 - WALL - 0.012, ROOM_H / 2 - WALL - 0.012, ROOM_D - 0.01
    lump = lambda p: p + Vector((0, 0, 0))
    n = 6
    def panel(origin, du, dv, cols, rows, inward, bulge, seed):
        ids = []
        for j in range(rows + 1):
            row = []
            for i in range(cols + 1):
                p = origin + du * (i / cols) + dv * (j / rows)
                edge = min(i, cols - i, j, rows - j)
                b = bulge * (0.5 + 0.5 * noise.noise(p * 6 + Vector((seed, 0, 0)))) if edge else 0
                row.append(mb.vert(p + inward * b))
            ids.append(row)
        for j in range(rows):
            for i in range(cols):
                mb.face([ids[j][i], ids[j][i + 1], ids[j + 1][i + 1], ids[j + 1][i]],
                        [(i / cols, j / rows), ((i + 1) / cols, j / rows), ((i + 1) / cols, (j + 1) / rows),
                         (i / cols, (j + 1) / rows)])
    V = Vector
    panel(V((-w, 0, -h)), V((2 * w, 0, 0)), V((0, d, 0)), 8, 5, V((0, 0, 1)), 0.03, 1)      # floor
    panel(V((-w, d, h)), V((2 * w, 0, 0)), V((0, -d, 0)), 8, 5, V((0, 0, -1)), 0.02, 2)     # ceiling
    panel(V((-w, d, -h)), V((2 * w, 0, 0)), V((0, 0, 2 * h)), 8, 5, V((0, -1, 0)), 0.03, 3)  # back
    panel(V((-w, 0, -h)), V((0, d, 0)), V((0, 0, 2 * h)), 5, 5, V((1, 0, 0)), 0.02, 4)      # left
    panel(V((w, d, -h)), V((0, -d, 0)), V((0, 0, 2 * h)), 5, 5, V((-1, 0, 0)), 0.02, 5)     # right
    rng = random.Random(11)
    for k in range(9):
        x = rng.uniform(-w + 0.08, w - 0.08)
        y = rng.uniform(0.1, d - 0.08)
        mushroom(mb, (x, y, -h + 0.01), (rng.uniform(-0.2, 0.2), rng.uniform(-0.2, 0.2), 1),
                 rng.uniform(0.05, 0.12), rng.uniform(0.03, 0.06), 0.012, seg=6, cap_v=(0.75, 0.95), stem_v=(0.2, 0.4))
    for k in range(4):
        x = rng.uniform(-w + 0.1, w - 0.1)
        mushroom(mb, (x, d - 0.01, rng.uniform(-h + 0.1, h - 0.1)), (0, -1, 0.3), rng.uniform(0.04, 0.08),
                 rng.uniform(0.025, 0.04), 0.01, seg=6, cap_v=(0.75, 0.95), stem_v=(0.2, 0.4))
    export("InfectedRoom/SM_InfectedRoom.FBX", [make_object(mb, "InfectedRoom", mats)])


# ------------------------------------------------------------------ buildings

def gen_peace_lily():
    rels = ("PeaceLily/SM_PeaceLily.FBX", "PeaceLily/PeaceLilyAnim.FBX")
    if not any(wanted(r) for r in rels):
        return
    clear_scene()
    mats = [material("PeaceLily", "PeaceLily.dds", "PeaceLily")]
    mb = MeshBuilder()
    mb.floor = 0.004
    rng = random.Random(21)
    bones = [("root", (0, 0, 0), (0, 0, 0.1), None)]
    # soil mound
    mb.weight = {"root": 1.0}
    lathe(mb, [(0.3, 0), (0.26, 0.03), (0.16, 0.055), (0, 0.065)], 16, scale=(0.8, 0.6, 1), v=(0.5, 0.62),
          deform=lumpy(3, 0.08, 6)(Vector((0, 0, 0))))
    # leaves arching out of the clump
    for k in range(9):
        a = math.radians(-80 + 160 * (k / 8) + rng.uniform(-8, 8)) + (math.pi if k % 2 else 0) * 0
        ang = math.radians(rng.uniform(0, 360)) if k > 6 else a - math.pi / 2
        length = rng.uniform(0.4, 0.5)
        d = Vector((math.cos(ang) * 0.6, math.sin(ang) * 0.45, 1.0)).normalized()
        base = Vector((math.cos(ang) * 0.03, math.sin(ang) * 0.03, 0.05))
        name = "leaf%d" % k
        bones.append((name, tuple(base), tuple(base + d * 0.1), "root"))
        mb.weight = lambda p, n=name, b=base: {n: smooth(0.0, 0.08, (p - b).length) + 0.001,
                                               "root": 1 - smooth(0.0, 0.08, (p - b).length)}
        blade(mb, base, d, Vector((0, 0, 1)), length, length * 0.4, curl=0.35, droop=0.6, segs=6,
              u=(0.05 + 0.1 * (k % 9), 0.14 + 0.1 * (k % 9)), v=(0.52, 0.98))
    # white spathes on tall stalks
    for k, (x, y, hgt, tilt) in enumerate(((0.02, -0.02, 0.44, 0), (-0.16, 0.06, 0.36, -18), (0.17, 0.04, 0.39, 16))):
        name = "flower%d" % k
        top = Vector((x + math.sin(math.radians(tilt)) * 0.15, y, hgt))
        base = Vector((x * 0.3, y, 0.05))
        bones.append((name, tuple(base), tuple(top), "root"))
        mb.weight = lambda p, n=name, b=base: {n: smooth(0.0, 0.25, p.z - b.z) + 0.001,
                                               "root": 1 - smooth(0.0, 0.25, p.z - b.z)}
        mid = base.lerp(top, 0.5) + Vector((0, -0.03, 0))
        tube(mb, [base, mid, top], [0.008, 0.007, 0.006], seg=6, u=(0.3, 0.4), v=(0.55, 0.95), caps=(False, True))
        # spathe: a cupped white petal behind the spadix, facing front
        blade(mb, top - Vector((0, -0.005, 0.03)), Vector((math.sin(math.radians(tilt)) * 0.3, 0.15, 1)),
              Vector((0, -1, 0)), 0.16, 0.1, curl=-0.9, droop=0.25, segs=6, u=(0.2, 0.8), v=(0.05, 0.4),
              shape=0.6)
        # spadix
        tube(mb, [top + Vector((0, -0.02, 0.0)), top + Vector((0, -0.03, 0.06))], [0.012, 0.008], seg=6,
             u=(0.4, 0.6), v=(0.18, 0.24))
    if wanted(rels[0]):
        export(rels[0], [make_object(mb, "PeaceLily", mats)])
    if not wanted(rels[1]):
        return
    ob = make_object(mb, "PeaceLilyAnim", mats)
    rig = make_rig("PeaceLilyRig", bones)
    bind(ob, rig)
    keys = []
    for f in range(0, 61, 15):
        ph = f / 60 * TAU
        pose = {}
        for k in range(9):
            pose["leaf%d" % k] = {"r": (4 * math.sin(ph + k), 4 * math.cos(ph + k * 0.7), 0)}
        for k in range(3):
            pose["flower%d" % k] = {"r": (6 * math.sin(ph + k * 2), 5 * math.cos(ph + k), 0)}
        keys.append((f, pose))
    add_action(rig, "PeaceLilyWork", keys)
    export(rels[1], [ob, rig], (0, 60))


def gen_farm():
    if not wanted("Farm/SM_FarmPatch.FBX"):
        return
    clear_scene()
    mats = [material("FarmPatch", "FarmPatch.dds", "Farm"), material("FarmSprouts", "../PeaceLily/PeaceLily.dds", "Farm")]
    mb = MeshBuilder()
    mb.floor = 0.004
    # a raised bed with four furrows
    nx, ny = 24, 14
    W, D = 0.52, 0.27
    ids = []
    for j in range(ny + 1):
        row = []
        for i in range(nx + 1):
            x, y = -W + 2 * W * i / nx, -D + 2 * D * j / ny
            edge = min(1.0, (W - abs(x)) / 0.08, (D - abs(y)) / 0.08)
            ridge = 0.5 + 0.5 * math.cos((y + D) / (2 * D) * 4 * TAU)
            z = max(0.0, edge) * (0.05 + 0.03 * ridge) + 0.004 * noise.noise(Vector((x, y, 0)) * 12)
            row.append(mb.vert((x, y, z)))
        ids.append(row)
    for j in range(ny):
        for i in range(nx):
            mb.face([ids[j][i], ids[j][i + 1], ids[j + 1][i + 1], ids[j + 1][i]],
                    [(i / nx, j / ny), ((i + 1) / nx, j / ny), ((i + 1) / nx, (j + 1) / ny), (i / nx, (j + 1) / ny)])
    # wooden stakes at the corners
    for sx in (-1, 1):
        for sy in (-1, 1):
            tube(mb, [(sx * (W - 0.02), sy * (D - 0.02), 0), (sx * (W - 0.02), sy * (D - 0.02), 0.14)], [0.014, 0.012],
                 seg=6, u=(0.0, 0.2), v=(0.0, 0.3))
    mb.mat = 1
    rng = random.Random(31)
    for r in range(4):
        y = -D + 2 * D * (r + 0.5) / 4
        for k in range(6):
            x = -W + 0.1 + (2 * W - 0.2) * k / 5 + rng.uniform(-0.02, 0.02)
            base = Vector((x, y, 0.07))
            tall = 1.8 if r == 3 and k % 2 == 0 else 1.0
            for l in range(3):
                a = l * TAU / 3 + rng.uniform(0, 1)
                d = Vector((math.cos(a) * 0.6, math.sin(a) * 0.6, 1)).normalized()
                blade(mb, base, d, Vector((0, 0, 1)), 0.08 * tall, 0.045 * tall, curl=0.4, droop=0.8, segs=4,
                      u=(0.1 + 0.2 * l, 0.25 + 0.2 * l), v=(0.55, 0.95))
    # two tall sunflower-like stalks at the back fill the room
    for x in (-0.38, 0.36):
        base = Vector((x, 0.2, 0.04))
        tube(mb, [base, base + Vector((0.02, 0, 0.25)), base + Vector((0, 0, 0.5))], [0.012, 0.01, 0.008], seg=6,
             u=(0.3, 0.4), v=(0.55, 0.95))
        for l in range(4):
            a = l * TAU / 4 + 0.4
            blade(mb, base + Vector((0, 0, 0.12 + 0.1 * l)), Vector((math.cos(a), math.sin(a), 0.6)),
                  Vector((0, 0, 1)), 0.12, 0.06, curl=0.3, droop=0.8, segs=4, u=(0.6, 0.75), v=(0.55, 0.95))
        mushroom(mb, base + Vector((0, 0, 0.5)), (0, -1, 0.6), 0.05, 0.07, 0.02, seg=10, cap_v=(0.18, 0.24),
                 stem_v=(0.6, 0.7), droop=0.5)
    export("Farm/SM_FarmPatch.FBX", [make_object(mb, "FarmPatch", mats)])


def pitcher_cup(mb, c, h, r, lid_weight):
    """A pitcher: striped cup with an inner wall, a lip and a lid (weighted to lid_weight)."""
    c = Vector(c)
    prof = [(0, 0), (r * 0.7, 0.01), (r * 1.05, h * 0.25), (r, h * 0.55), (r * 0.78, h * 0.82), (r * 0.85, h * 0.95),
            (r * 1.05, h)]
    lathe(mb, prof, 14, c, v=(0.02, 0.46))
    lathe(mb, [(r * 1.05, h), (r * 0.8, h * 0.97), (r * 0.7, h * 0.75)], 14, c, v=(0.3, 0.34))
    lathe(mb, [(r * 0.7, h * 0.75), (0, h * 0.7)], 14, c, v=(0.05, 0.06), flip=False)
    # lid: a rounded leaf over the mouth, hinged at the back rim
    mb.weight = lid_weight
    hinge = c + Vector((0, r * 1.0, h + 0.005))
    blade(mb, hinge, Vector((0, -1, 0.35)), Vector((0, 0.35, 1)), r * 1.9, r * 1.8, curl=0.2, droop=0.0, segs=5,
          u=(0.2, 0.8), v=(0.55, 0.95), shape=0.5, back_uv=((0.2, 0.8), (0.1, 0.4)))
    return hinge


def gen_pitcher():
    rels = ("Pitcher/PitcherOpenAnim.FBX", "Pitcher/PitcherCloseAnim.FBX")
    if not any(wanted(r) for r in rels):
        return
    clear_scene()
    mats = [material("Pitcher", "Pitcher.dds", "Pitcher")]
    mb = MeshBuilder()
    mb.floor = 0.004
    mb.weight = {"root": 1.0}
    lathe(mb, [(0.32, 0), (0.28, 0.025), (0.15, 0.05), (0, 0.055)], 16, scale=(1.5, 0.85, 1), v=(0.56, 0.62),
          deform=lumpy(5, 0.1, 6)(Vector((0, 0, 0))))
    bones = [("root", (0, 0, 0), (0, 0, 0.1), None)]
    cups = [((0.0, 0.02, 0.03), 0.4, 0.12), ((-0.32, 0.05, 0.02), 0.32, 0.08), ((0.33, 0.0, 0.02), 0.36, 0.085)]
    for k, (c, h, r) in enumerate(cups):
        mb.weight = {"root": 1.0}
        name = "lid%d" % k
        hinge = pitcher_cup(mb, c, h, r, {name: 1.0})
        bones.append((name, tuple(hinge), tuple(hinge + Vector((0, -0.05, 0))), "root"))
    mb.weight = {"root": 1.0}
    rng = random.Random(41)
    for k in range(7):
        a = math.radians(-150 + 50 * k + rng.uniform(-10, 10))
        d = Vector((math.cos(a), math.sin(a) * 0.6 - 0.2, 0.45)).normalized()
        blade(mb, (0, 0.02, 0.03), d, (0, 0, 1), rng.uniform(0.26, 0.34), 0.1, curl=0.3, droop=0.6, segs=5,
              u=(0.05 + 0.12 * k, 0.15 + 0.12 * k), v=(0.55, 0.97))
    ob = make_object(mb, "Pitcher", mats)
    rig = make_rig("PitcherRig", bones)
    bind(ob, rig)
    shut = {"lid%d" % k: {"r": (0, 0, 0)} for k in range(3)}
    open_ = {"lid%d" % k: {"r": (-105 + 10 * k, 0, 0)} for k in range(3)}
    half = {"lid%d" % k: {"r": (-60, 0, 0)} for k in range(3)}
    for rel, keys in ((rels[0], [(0, shut), (10, half), (20, open_), (26, {k: {"r": (v["r"][0] + 8, 0, 0)}
                                                                            for k, v in open_.items()}),
                                 (30, open_)]),
                      (rels[1], [(0, open_), (14, half), (22, shut), (26, {k: {"r": (-8, 0, 0)} for k in shut}),
                                 (30, shut)])):
        if wanted(rel):
            add_action(rig, os.path.basename(rel)[:-4], keys)
            export(rel, [ob, rig], (0, 30))


def trap_lobe(mb, hinge, length, width, angle, front, inside_v, outside_v, teeth=True):
    """One jaw of a flytrap: a cupped lobe from a hinge along x, opened by angle
    from upright (degrees); front = -1 for the lobe facing -y."""
    a = math.radians(angle)
    d = Vector((0, front * math.sin(a), math.cos(a)))
    n_out = Vector((0, front * math.cos(a), -math.sin(a)))
    cols, rows = 8, 4
    grid = []
    for j in range(rows + 1):
        t = j / rows
        row = []
        for i in range(cols + 1):
            s = i / cols
            w = width * math.sqrt(max(0.0, 1 - (2 * s - 1) ** 2)) * 0.95 + width * 0.05
            p = Vector(hinge) + Vector((length * (s - 0.5), 0, 0)) + d * (t * w) + \
                n_out * (0.35 * w * math.sin(math.pi * t) * (0.4 + 0.6 * math.sin(math.pi * s)))
            row.append(p)
        grid.append(row)
    for side, vr in ((1, outside_v), (-1, inside_v)):
        ids = [[mb.vert(p + n_out * (0.002 * side)) for p in row] for row in grid]
        for j in range(rows):
            for i in range(cols):
                f = [ids[j][i], ids[j][i + 1], ids[j + 1][i + 1], ids[j + 1][i]]
                uv = [(i / cols, vr[0] + (vr[1] - vr[0]) * j / rows), ((i + 1) / cols, vr[0] + (vr[1] - vr[0]) * j / rows),
                      ((i + 1) / cols, vr[0] + (vr[1] - vr[0]) * (j + 1) / rows),
                      (i / cols, vr[0] + (vr[1] - vr[0]) * (j + 1) / rows)]
                if (side > 0) == (front > 0):
                    f, uv = f[::-1], uv[::-1]
                mb.face(f, uv)
    if teeth:
        rim = grid[rows]
        for i in range(1, cols):
            p = rim[i]
            tip = p + d * 0.045 + n_out * -0.006
            sdir = Vector((0.008, 0, 0))
            for flip in (False, True):
                f = [mb.vert(p - sdir), mb.vert(p + sdir), mb.vert(tip)]
                uv = [(0.1 * i, 0.44), (0.1 * i + 0.02, 0.44), (0.1 * i + 0.01, 0.49)]
                mb.face(f[::-1] if flip else f, uv[::-1] if flip else uv)


def gen_venus(rel, opening):
    if not wanted(rel):
        return
    clear_scene()
    mats = [material("VenusFlytrap", "VenusFlytrap.dds", "VenusFlytrap")]
    mb = MeshBuilder()
    mb.floor = 0.004
    lathe(mb, [(0.3, 0), (0.26, 0.025), (0.14, 0.05), (0, 0.055)], 16, scale=(1.6, 0.9, 1), v=(0.55, 0.62),
          deform=lumpy(7, 0.1, 6)(Vector((0, 0, 0))))
    rng = random.Random(51)
    for k in range(8):
        a = k * TAU / 8 + rng.uniform(-0.2, 0.2)
        blade(mb, (0, 0, 0.04), (math.cos(a), math.sin(a) * 0.7, 0.25), (0, 0, 1), rng.uniform(0.25, 0.32), 0.1,
              curl=0.35, droop=0.5, segs=5, u=(0.1 * k, 0.1 * k + 0.12), v=(0.55, 0.97))
    for (x, y, h, size, yaw) in ((0.0, 0.04, 0.3, 1.6, 0), (-0.3, 0.06, 0.18, 1.1, 20), (0.31, 0.02, 0.22, 1.15, -25)):
        start = len(mb.verts)
        stem = [Vector((0, 0, 0.03)), Vector((0, 0.02, h * 0.5)), Vector((0, 0, h))]
        tube(mb, stem, [0.014 * size, 0.012 * size, 0.011 * size], seg=6, u=(0.3, 0.4), v=(0.55, 0.95))
        hinge = Vector((0, 0, h + 0.01))
        for front in (-1, 1):
            trap_lobe(mb, hinge, 0.26 * size, 0.13 * size, opening, front, (0.05, 0.45), (0.6, 0.95))
        m = Matrix.Translation((x, y, 0)) @ Matrix.Rotation(math.radians(yaw), 4, 'Z') @ \
            Matrix.Rotation(math.radians(-25), 4, 'X')
        # tilt the trap towards the front, pivoting at its foot
        mb.transform_since(start, m)
    export(rel, [make_object(mb, "VenusFlytrap", mats)])


def gen_melon():
    rel = "BuildingMelonLink/SM_MelonHammock.FBX"
    if not wanted(rel):
        return
    clear_scene()
    mats = [material("Hammock", "Hammock.dds", "BuildingMelonLink"),
            material("Melon", "MelonDeactivated.dds", "BuildingMelonLink")]
    mb = MeshBuilder()
    mb.floor = 0.004
    # 0: two twig posts with vine ropes and a few leaves
    for sx in (-1, 1):
        base = Vector((sx * 0.5, 0.0, 0))
        tube(mb, [base, base + Vector((sx * 0.01, 0.01, 0.3)), base + Vector((-sx * 0.02, 0, 0.56))],
             [0.028, 0.022, 0.018], seg=8, u=(0, 1), v=(0, 1))
        top = base + Vector((-sx * 0.02, 0, 0.53))
        for dy in (-0.09, 0.09):
            end = Vector((sx * 0.33, dy, 0.26))
            mid = top.lerp(end, 0.5) + Vector((0, 0, -0.03))
            tube(mb, [top, mid, end], [0.007, 0.007, 0.007], seg=5, u=(0, 0.2), v=(0, 1), caps=(False, False))
        for l in range(3):
            a = l * 2.1 + (0 if sx > 0 else 1)
            blade(mb, top + Vector((0, 0, 0.02)), (math.cos(a), math.sin(a), 0.6), (0, 0, 1), 0.1, 0.05, curl=0.3,
                  droop=0.6, segs=3, u=(0.3, 0.6), v=(0.2, 0.8))
    # 1: the half melon bed, rind outside and flesh on the cut face (top band of the texture)
    mb.mat = 1
    rot = Matrix.Rotation(math.radians(90), 3, 'Y')
    c = Vector((0, 0, 0.27))
    prof = []
    for i in range(9):
        t = -1 + 2 * i / 8
        prof.append((math.sqrt(max(0.0, 1 - t * t)), t))
    # a lathe about x: half shell below the cut (angles facing down)
    lathe(mb, prof, 12, c, scale=(0.19, 0.2, 0.36), rot=rot, a=(math.pi / 2, 3 * math.pi / 2), v=(0.0, 0.8),
          u=(0.0, 1.0))
    # cut face: flesh with a hollow
    cols, rows = 8, 4
    ids = []
    for j in range(rows + 1):
        row = []
        for i in range(cols + 1):
            t = -1 + 2 * i / cols
            s = -1 + 2 * j / rows
            r = math.sqrt(max(0.0, 1 - t * t))
            x, y = 0.36 * t, 0.2 * r * s
            dip = -0.05 * (1 - t * t) * (1 - s * s)
            row.append(mb.vert((x, y, 0.27 + dip)))
        ids.append(row)
    for j in range(rows):
        for i in range(cols):
            mb.face([ids[j][i], ids[j][i + 1], ids[j + 1][i + 1], ids[j + 1][i]],
                    [(i / cols, 0.84 + 0.14 * j / rows), ((i + 1) / cols, 0.84 + 0.14 * j / rows),
                     ((i + 1) / cols, 0.84 + 0.14 * (j + 1) / rows), (i / cols, 0.84 + 0.14 * (j + 1) / rows)])
    export(rel, [make_object(mb, "MelonHammock", mats)])


# ------------------------------------------------------------------ other game models

def gen_room_marker():
    rels = ("RoomMarker/SM_RoomMarkerBaseOpen.FBX", "RoomMarker/SM_RoomMarkerBaseClosed.FBX")
    if not any(wanted(r) for r in rels):
        return
    clear_scene()
    mats = [material("RoomMarker", "RoomMarker.dds", "RoomMarker")]
    mb = MeshBuilder()
    mb.weight = {"root": 1.0}
    # a ring pad, and five petals that fold up into a bud when closed
    lathe(mb, [(0.075, 0), (0.078, 0.006), (0.07, 0.012), (0.05, 0.012), (0.045, 0.008), (0, 0.006)], 20,
          u=(0, 1), v=(0.1, 0.9))
    bones = [("root", (0, 0, 0), (0, 0, 0.05), None)]
    for k in range(5):
        a = k * TAU / 5 - math.pi / 2
        d = Vector((math.cos(a), math.sin(a), 0))
        base = d * 0.045 + Vector((0, 0, 0.01))
        name = "petal%d" % k
        bones.append((name, tuple(base), tuple(base + d * 0.05), "root"))
        mb.weight = {name: 1.0}
        blade(mb, base, d + Vector((0, 0, 0.15)), (0, 0, 1), 0.07, 0.05, curl=0.3, droop=0.0, segs=4,
              u=(0.3, 0.7), v=(0.2, 0.8))
    ob = make_object(mb, "RoomMarker", mats)
    rig = make_rig("RoomMarkerRig", bones)
    bind(ob, rig)

    def petals(deg, lift):
        pose = {"root": {"l": (0, 0, lift)}}
        for k in range(5):
            a = k * TAU / 5 - math.pi / 2
            pose["petal%d" % k] = {"aa": ((-math.sin(a), math.cos(a), 0), -deg)}
        return pose
    opened, closed = petals(0, 0.0), petals(75, 0.0)
    for rel, keys in ((rels[0], [(0, closed), (10, petals(-10, 0.01)), (16, petals(5, 0.004)), (20, opened)]),
                      (rels[1], [(0, opened), (12, petals(82, 0)), (16, petals(70, 0)), (20, closed)])):
        if wanted(rel):
            add_action(rig, os.path.basename(rel)[:-4], keys)
            export(rel, [ob, rig], (0, 20))


def gen_skullshroom():
    rel = "Mushroom/SM_SkullshroomMain.FBX"
    if not wanted(rel):
        return
    clear_scene()
    mats = [material("Skullshroom", "Skullshroom.dds", "Mushroom"),
            material("SkullshroomFace", "Mushroomspoisonface.dds", "Mushroom")]
    mats += [material("SkullTrack%02d" % k, "Skullshroom.dds", "Mushroom") for k in range(2, 12)]
    mb = MeshBuilder()
    # 0: fat stem and a big spotted cap
    lathe(mb, [(0.19, 0), (0.17, 0.05), (0.155, 0.15), (0.14, 0.27), (0.12, 0.34)], 18, v=(0.02, 0.48))
    lathe(mb, [(0.12, 0.33), (0.3, 0.3), (0.34, 0.32), (0.33, 0.4), (0.27, 0.52), (0.16, 0.6), (0, 0.63)], 20,
          v=(0.52, 0.98), deform=lumpy(9, 0.04, 5)(Vector((0, 0, 0.4))))
    # 1: the face on the front of the stem, the whole texture
    mb.mat = 1
    cols, rows = 8, 6
    ids = []
    for j in range(rows + 1):
        row = []
        z = 0.04 + 0.27 * j / rows
        for i in range(cols + 1):
            a = math.radians(-62 + 124 * i / cols) - math.pi / 2
            r = 0.19 - 0.05 * (z / 0.34) + 0.008
            row.append(mb.vert((r * math.cos(a), r * math.sin(a), z)))
        ids.append(row)
    for j in range(rows):
        for i in range(cols):
            mb.face([ids[j][i], ids[j][i + 1], ids[j + 1][i + 1], ids[j + 1][i]],
                    [(i / cols, j / rows), ((i + 1) / cols, j / rows), ((i + 1) / cols, (j + 1) / rows),
                     (i / cols, (j + 1) / rows)])
    # 2-11: skull tracks; 6-9 the inner ring at the foot, the rest spread outwards
    spots = {2: (-0.46, -0.12, 0.16), 3: (-0.38, 0.16, 0.19), 4: (0.4, 0.15, 0.18), 5: (0.47, -0.1, 0.15),
             6: (-0.24, -0.13, 0.11), 7: (-0.2, 0.15, 0.12), 8: (0.21, 0.14, 0.12), 9: (0.25, -0.12, 0.1),
             10: (-0.1, -0.22, 0.09), 11: (0.12, -0.23, 0.08)}
    rng = random.Random(61)
    for k in range(2, 12):
        mb.mat = k
        x, y, h = spots[k]
        lean = Vector((x * 0.6, y * 0.6, 1)).normalized()
        mushroom(mb, (x, y, 0), lean, h, h * 0.55, h * 0.18, seg=7, cap_v=(0.52, 0.98), stem_v=(0.02, 0.48))
        for _ in range(2):
            a = rng.uniform(0, TAU)
            mushroom(mb, (x + 0.05 * math.cos(a), y + 0.04 * math.sin(a), 0), (math.cos(a), math.sin(a), 2.5),
                     h * 0.4, h * 0.25, h * 0.08, seg=5, cap_v=(0.52, 0.98), stem_v=(0.02, 0.48))
    export(rel, [make_object(mb, "Skullshroom", mats)])


def gen_vine_link():
    rel = "AdjacencyLinks/SM_VineLink.FBX"
    if not wanted(rel):
        return
    clear_scene()
    mats = [material("Vine", "VineDeactivated.dds", "AdjacencyLinks"), material("VineWhite", "White.dds", "AdjacencyLinks"),
            material("Berry", "BerryCleaningDeactivated.dds", "AdjacencyLinks")]
    mb = MeshBuilder()
    # 0: a vine twisting along x over the room boundary, with small leaves
    pts = [Vector((-0.21 + 0.42 * i / 12, 0.012 * math.sin(i * 1.3), 0.018 * math.sin(i * 0.9 + 0.5)))
           for i in range(13)]
    tube(mb, pts, [0.016 - 0.004 * abs(i - 6) / 6 for i in range(13)], seg=8, u=(0, 1), v=(0, 1))
    for k, (i, up) in enumerate(((2, 1), (5, -1), (9, 1), (11, -1))):
        d = Vector((0.4, -0.5, up)).normalized()
        blade(mb, pts[i], d, (0, -1, 0), 0.07, 0.04, curl=0.3, droop=0.3, segs=3, u=(0.2, 0.8), v=(0.1, 0.9))
    # 1: white blossoms at both ends
    mb.mat = 1
    for x in (-0.15, 0.15):
        c = Vector((x, -0.02, 0.02))
        for p in range(5):
            a = p * TAU / 5
            blade(mb, c, (math.cos(a), -0.5, math.sin(a)), (0, -1, 0), 0.03, 0.022, curl=0.2, droop=0.1, segs=2)
        lathe(mb, [(0, -0.008), (0.008, 0), (0, 0.008)], 6, c + Vector((0, -0.006, 0)),
              rot=Matrix.Rotation(math.radians(90), 3, 'X'))
    # 2: a cluster of three berries hanging at the middle
    mb.mat = 2
    for (dx, dz, r) in ((0.0, -0.045, 0.024), (-0.026, -0.03, 0.02), (0.025, -0.032, 0.019)):
        c = pts[6] + Vector((dx, -0.02, dz))
        prof = [(math.cos(math.radians(e)) if abs(e) < 90 else 0, math.sin(math.radians(e)))
                for e in (-90, -60, -30, 0, 30, 60, 90)]
        lathe(mb, prof, 10, c, scale=(r, r, r))
    export(rel, [make_object(mb, "VineLink", mats)])


def gen_rock():
    rel = "Rock/SM_Rock.FBX"
    if not wanted(rel):
        return
    clear_scene()
    mats = [material("Rock", "Rock.dds", "Rock")]
    mb = MeshBuilder()
    prof = [(0, 0), (0.85, 0.0)] + [(math.cos(math.radians(e)), 0.05 + 0.95 * math.sin(math.radians(e)))
                                     for e in (15, 35, 55, 75)] + [(0, 1.0)]
    lathe(mb, prof, 18, scale=(0.5, 0.28, 0.56),
          deform=lambda p: p + Vector((p.x, p.y, max(0.0, p.z) * 0.6)) * 0.14 * noise.noise(p * 4.0 + Vector((3, 1, 2)))
          if p.z > 0.001 else p)
    for (x, y, s) in ((0.42, -0.18, 0.09), (-0.45, -0.15, 0.07), (-0.3, -0.26, 0.05)):
        lathe(mb, [(0, 0), (0.9, 0), (1, 0.4), (0.7, 0.85), (0, 1)], 8, (x, y, 0), scale=(s, s * 0.8, s * 0.9))
    export(rel, [make_object(mb, "Rock", mats)])


def gen_fairy_circle():
    rel = "FairyCircle/SM_FairyCircle.FBX"
    if not wanted(rel):
        return
    clear_scene()
    mats = [material("FairyCircle", "FairyCircle.dds", "FairyCircle")]
    mb = MeshBuilder()
    rng = random.Random(71)
    n = 11
    for k in range(n):
        a = k * TAU / n + rng.uniform(-0.12, 0.12)
        x, y = 0.44 * math.cos(a), 0.22 * math.sin(a)
        h = rng.uniform(0.07, 0.13)
        mushroom(mb, (x, y, 0), (rng.uniform(-0.15, 0.15), rng.uniform(-0.15, 0.15), 1), h, h * 0.55, h * 0.15,
                 seg=7, droop=0.4)
        if k % 3 == 0:
            mushroom(mb, (x * 1.1, y * 1.15, 0), (x, y, 2.5), h * 0.5, h * 0.3, h * 0.08, seg=5)
    # moss ring they stand on
    ring = []
    for r in (0.36, 0.52):
        ring.append([Vector((r * math.cos(k * TAU / 32), r * 0.5 * math.sin(k * TAU / 32), 0.004)) for k in range(32)])
    surface(mb, ring[::-1], True, u=(0.0, 1.0), v=(0.6, 0.7))
    export(rel, [make_object(mb, "FairyCircle", mats)])


CANOPY = Vector((0, 0, 1.3))  # the leaves model's origin, from the tree's origin


def gen_tree():
    rels = ("Tree/SM_Tree.FBX", "Tree/SM_TreeLeaves.FBX")
    if wanted(rels[0]):
        clear_scene()
        mats = [material("Bark", "Tree.dds", "Tree")]
        mb = MeshBuilder()
        trunk = [Vector((0, 0, 0)), Vector((0.04, 0.0, 0.35)), Vector((-0.03, 0.02, 0.7)), Vector((0.0, 0, 1.05))]
        tube(mb, trunk, [0.16, 0.11, 0.09, 0.07], seg=12, u=(0, 1), v=(0, 1), caps=(False, True))
        # roots flare over the soil
        for k in range(5):
            a = k * TAU / 5 + 0.3
            d = Vector((math.cos(a), math.sin(a), 0))
            tube(mb, [d * 0.08 + Vector((0, 0, 0.1)), d * 0.22 + Vector((0, 0, 0.02)), d * 0.34 + Vector((0, 0, -0.02))],
                 [0.06, 0.035, 0.015], seg=6, v=(0, 0.3))
        # branches into the three leaf clusters
        for off in (Vector((-0.5, 0.05, -0.05)), Vector((0.5, 0.0, 0.0)), Vector((0.05, 0.05, 0.4)),
                    Vector((-0.2, -0.2, 0.1))):
            tgt = CANOPY + off
            s = trunk[2] + (trunk[3] - trunk[2]) * 0.4
            mid = s.lerp(tgt, 0.5) + Vector((0, 0, 0.08))
            tube(mb, [s, mid, tgt], [0.05, 0.035, 0.02], seg=7, v=(0.1, 0.9))
        export(rels[0], [make_object(mb, "Tree", mats)])
    if wanted(rels[1]):
        clear_scene()
        mats = [material("Leaves%d" % k, "Leaves.dds", "Tree") for k in range(3)]
        mb = MeshBuilder()
        # three clusters around the canopy centre (the model origin): left, right, top
        for k, (c, s) in enumerate(((Vector((-0.5, 0.05, -0.05)), 0.42), (Vector((0.5, 0.0, 0.0)), 0.44),
                                    (Vector((0.05, 0.05, 0.38)), 0.5))):
            mb.mat = k
            prof = [(math.cos(math.radians(e)) if abs(e) < 90 else 0, math.sin(math.radians(e)))
                    for e in (-90, -65, -40, -15, 10, 35, 60, 90)]
            lathe(mb, prof, 16, c, scale=(s, s * 0.85, s * 0.75), deform=lumpy(20 + k, 0.22, 2.6)(c))
            rng = random.Random(80 + k)
            for j in range(5):
                a = rng.uniform(0, TAU)
                e = rng.uniform(-0.2, 0.8)
                d = Vector((math.cos(a) * math.cos(e), math.sin(a) * math.cos(e), math.sin(e)))
                cc = c + Vector((d.x * s, d.y * s * 0.85, d.z * s * 0.75)) * 0.7
                lathe(mb, prof, 10, cc, scale=(s * 0.45, s * 0.4, s * 0.35), deform=lumpy(30 + j + 7 * k, 0.2, 4)(cc))
        export(rels[1], [make_object(mb, "TreeLeaves", mats)])


# ------------------------------------------------------------------ engine sphere

def write_sphere(path, rings=16, segs=24):
    """Unit sphere (radius 1) as OBJ with normals and UVs, y up."""
    lines = ["# unit sphere: radius 1, %d x %d" % (segs, rings), "o Sphere"]
    vs, vts = [], []
    for i in range(rings + 1):
        th = math.pi * i / rings
        for j in range(segs + 1):
            ph = TAU * j / segs
            vs.append((math.sin(th) * math.cos(ph), math.cos(th), -math.sin(th) * math.sin(ph)))
            vts.append((j / segs, 1 - i / rings))
    lines += ["v %.6f %.6f %.6f" % v for v in vs]
    lines += ["vt %.6f %.6f" % t for t in vts]
    lines += ["vn %.6f %.6f %.6f" % v for v in vs]
    lines.append("s 1")
    for i in range(rings):
        for j in range(segs):
            a = i * (segs + 1) + j + 1
            b = a + segs + 1
            if i != 0:
                lines.append("f %d/%d/%d %d/%d/%d %d/%d/%d" % (a, a, a, b, b, b, a + 1, a + 1, a + 1))
            if i != rings - 1:
                lines.append("f %d/%d/%d %d/%d/%d %d/%d/%d" % (a + 1, a + 1, a + 1, b, b, b, b + 1, b + 1, b + 1))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    Ctx.root = os.path.abspath(argv[0]) if argv else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    WANTED[:] = argv[1:]
    Ctx.models = os.path.join(Ctx.root, "Resources", "Models", "Mirewick")
    gen_frulet()
    gen_pot()
    gen_room_wall()
    gen_infected_room()
    gen_peace_lily()
    gen_farm()
    gen_pitcher()
    gen_venus("VenusFlytrap/SM_VenusFlytrapBase.FBX", 58)
    gen_venus("VenusFlytrap/SM_VenusFlytrapShut.FBX", 6)
    gen_melon()
    gen_room_marker()
    gen_skullshroom()
    gen_vine_link()
    gen_rock()
    gen_fairy_circle()
    gen_tree()
    if wanted("_Engine/sphere.obj"):
        write_sphere(os.path.join(Ctx.root, "Resources", "Models", "_Engine", "sphere.obj"))
        WRITTEN.append("../_Engine/sphere.obj")
    print("models: %d files" % len(WRITTEN))


if __name__ == "__main__":
    main()
