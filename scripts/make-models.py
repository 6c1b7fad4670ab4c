"""Generates the game's skinned character models, content/models/**/*.glb, and their manifest.

Run inside Blender (3.4, headless):  blender -b --factory-startup -P scripts/make-models.py -- [options]
or simply:                           bash scripts/make-models.sh [options]
Options: --only NAME[,NAME]   build only these models (the manifest keeps the other entries)
         --render DIR         also render contact sheets of every group into DIR
         --no-check           skip re-importing the files
         --sheets-only        only render the contact sheets of the files there are

Every model is built here from numbers: a skeleton of bones, a smooth body grown over a graph of
points with Blender's skin modifier and a subdivision surface (then decimated to a triangle
budget), weights from Blender's automatic (bone heat) weighting, small parts (eyes, brows, mouth,
hooves, beaks) riding rigidly on their bone, and keyframed clips. Nothing is downloaded.

Conventions of the files (the engine relies on them; the manifest repeats them):
  * glTF 2.0 binary, Y up, metres, the model faces +Z; "L" bones are on the model's left (+X).
  * Every skeleton has a joint "root" on the ground between the feet, the parent of everything.
    It carries root motion: over a walking clip its translation is the distance travelled;
    in-place clips keep it still.
  * Clips are glTF animations named in snake_case; at most 4 weights a vertex, at most 128 joints.
  * Materials are plain metallic-roughness PBR colours (no textures).
  * Fighters: one mesh "Body" (skin, face, hands) and, for each of the five clothing slots, one
    mesh per piece named <Stem><index>_<style> like the fighters' templates (Hair0_ponytail,
    Top1_vest, Bottom0_hakama, Gloves2_bracers, Shoes0_wraps); the game shows one piece a slot.
    Move clips are named after the move (5LP -> 5lp, j.HK -> j_hk, 236236P -> 236236p) and last
    the move's frames at 60 frames a second; the manifest gives each move's phase times.
  * The horse has a joint "back" with a child node "horseMountPoint" and a mesh "saddle".

The script is deterministic: the same Blender gives the same files.
"""
import bmesh
import bpy
import importlib.util
import json
import math
import os
import sys
from mathutils import Euler, Matrix, Quaternion, Vector
from mathutils.bvhtree import BVHTree
from mathutils.kdtree import KDTree

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(REPO, "content", "models")
FPS = 30
MOVE_FPS = 60

ARGV = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []


def option(name, default=None):
    if name in ARGV:
        i = ARGV.index(name)
        return ARGV[i + 1] if i + 1 < len(ARGV) and not ARGV[i + 1].startswith("--") else True
    return default


def load_templates():
    """The fighters' measures, palettes and clothing lists live in the template generator."""
    path = os.path.join(REPO, "scripts", "make-fighter-templates.py")
    found = importlib.util.spec_from_file_location("fighter_templates", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


# ---- Scene, materials ----------------------------------------------------------------------

MATERIALS = {}


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.context.scene.render.fps = FPS
    MATERIALS.clear()


def linear(hex_colour):
    def channel(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    return tuple(channel(int(hex_colour[i:i + 2], 16)) for i in (1, 3, 5))


def material(hex_colour, rough=0.8, metal=0.0):
    key = (hex_colour.upper(), rough, metal)
    if key in MATERIALS:
        return MATERIALS[key]
    m = bpy.data.materials.new("m_%s_%d_%d" % (hex_colour[1:].upper(), rough * 10, metal * 10))
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    rgb = linear(hex_colour)
    bsdf.inputs["Base Color"].default_value = (*rgb, 1)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metal
    bsdf.inputs["Specular"].default_value = 0.3
    m.diffuse_color = (*rgb, 1)
    m.roughness = rough
    m.metallic = metal
    MATERIALS[key] = m
    return m


def shade(hex_colour, factor):
    rgb = [int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)]
    if factor <= 1:
        rgb = [round(c * factor) for c in rgb]
    else:
        rgb = [round(c + (255 - c) * (factor - 1)) for c in rgb]
    return "#" + "".join("%02X" % min(255, max(0, c)) for c in rgb)


def link(ob):
    bpy.context.scene.collection.objects.link(ob)
    return ob


# ---- Geometry ------------------------------------------------------------------------------

class Graph:
    """Points with radii joined by edges: the skin modifier grows a tube body over it."""

    def __init__(self):
        self.points, self.radii, self.edges, self.index, self.roots = [], [], [], {}, []

    def add(self, name, position, radius, parent=None):
        if not isinstance(radius, (tuple, list)):
            radius = (radius, radius)
        self.index[name] = len(self.points)
        self.points.append(Vector(position))
        self.radii.append((max(radius[0], 0.004), max(radius[1], 0.004)))
        if parent is not None:
            self.edges.append((self.index[parent], self.index[name]))
        else:
            self.roots.append(self.index[name])
        return name

    def chain(self, names, positions, radii, parent=None):
        for name, p, r in zip(names, positions, radii):
            self.add(name, p, r, parent)
            parent = name
        return parent


def skin_mesh(graph, subdiv=2, budget=None, smooth_branches=0.0):
    """The smooth tube mesh over `graph` (a bpy mesh), decimated to about `budget` triangles."""
    me = bpy.data.meshes.new("skin_src")
    me.from_pydata([tuple(p) for p in graph.points], graph.edges, [])
    ob = link(bpy.data.objects.new("skin_src", me))
    ob.modifiers.new("skin", "SKIN").branch_smoothing = smooth_branches
    for i, r in enumerate(graph.radii):
        me.skin_vertices[0].data[i].radius = r
    for root in graph.roots:
        me.skin_vertices[0].data[root].use_root = True
    if subdiv:
        ob.modifiers.new("sub", "SUBSURF").levels = subdiv
    if budget:
        dec = ob.modifiers.new("dec", "DECIMATE")
        dg = bpy.context.evaluated_depsgraph_get()
        tris = sum(len(p.vertices) - 2 for p in ob.evaluated_get(dg).data.polygons)
        ob.modifiers.remove(dec)
        if tris > budget:
            dec = ob.modifiers.new("dec", "DECIMATE")
            dec.ratio = budget / tris
    dg = bpy.context.evaluated_depsgraph_get()
    result = bpy.data.meshes.new_from_object(ob.evaluated_get(dg))
    bpy.data.objects.remove(ob)
    bpy.data.meshes.remove(me)
    return result


class Parts:
    """One mesh gathered from pieces, each piece with its material and its bone."""

    def __init__(self):
        self.bm = bmesh.new()
        self.materials = []
        # Faces carry the code of their rigid bone (index + 2 into `bones`; 1 for none) in a
        # layer, because bmesh operators reuse freed face slots and face order cannot be trusted.
        self.layer = self.bm.faces.layers.int.new("bone")
        self.bones = []

    def _mat(self, m):
        if m not in self.materials:
            self.materials.append(m)
        return self.materials.index(m)

    def _tag(self, before, m, bone):
        index = self._mat(m)
        if bone is not None and bone not in self.bones:
            self.bones.append(bone)
        code = 1 if bone is None else self.bones.index(bone) + 2
        for f in self.bm.faces:
            if f[self.layer] == 0:
                f.material_index = index
                f[self.layer] = code

    def mesh(self, me, m, bone=None):
        self.bm.from_mesh(me)
        self._tag(0, m, bone)
        bpy.data.meshes.remove(me)

    def skin(self, graph, m, bone=None, subdiv=2, budget=None):
        self.mesh(skin_mesh(graph, subdiv, budget), m, bone)

    def sphere(self, center, radii, m, bone=None, seg=10, rings=7, rot=(0, 0, 0)):
        before = len(self.bm.faces)
        mat = (Matrix.Translation(center) @ Euler([math.radians(a) for a in rot]).to_matrix().to_4x4()
               @ Matrix.Diagonal((*radii, 1)))
        bmesh.ops.create_uvsphere(self.bm, u_segments=seg, v_segments=rings, radius=1.0, matrix=mat)
        self._tag(before, m, bone)

    def box(self, center, size, m, bone=None, rot=(0, 0, 0), bevel=0.0):
        before = len(self.bm.faces)
        mat = (Matrix.Translation(center) @ Euler([math.radians(a) for a in rot]).to_matrix().to_4x4()
               @ Matrix.Diagonal((*size, 1)))
        geom = bmesh.ops.create_cube(self.bm, size=1.0, matrix=mat)
        if bevel:
            edges = list({e for v in geom["verts"] for e in v.link_edges})
            bmesh.ops.bevel(self.bm, geom=edges, offset=bevel, segments=1, affect="EDGES",
                            profile=0.5)
        self._tag(before, m, bone)

    def cone(self, base, tip, r1, r2, m, bone=None, seg=8):
        before = len(self.bm.faces)
        base, tip = Vector(base), Vector(tip)
        axis = tip - base
        rot = axis.to_track_quat("Z", "Y").to_matrix().to_4x4()
        mat = Matrix.Translation((base + tip) / 2) @ rot
        bmesh.ops.create_cone(self.bm, cap_ends=True, segments=seg, radius1=r1, radius2=r2,
                              depth=axis.length, matrix=mat)
        self._tag(before, m, bone)

    def paint(self, inside, m):
        """Gives material `m` to the faces so far whose centre passes `inside`."""
        index = self._mat(m)
        for f in self.bm.faces:
            if inside(f.calc_center_median()):
                f.material_index = index

    def empty(self):
        return len(self.bm.faces) == 0

    def rigid(self):
        """{vertex index: bone} of the faces tagged with a bone."""
        result = {}
        self.bm.verts.index_update()
        for f in self.bm.faces:
            if f[self.layer] >= 2:
                for v in f.verts:
                    result[v.index] = self.bones[f[self.layer] - 2]
        return result

    def build(self, name):
        self.rigid_bones = self.rigid()
        self.bm.faces.layers.int.remove(self.layer)
        me = bpy.data.meshes.new(name)
        self.bm.to_mesh(me)
        self.bm.free()
        for m in self.materials:
            me.materials.append(m)
        for p in me.polygons:
            p.use_smooth = True
        ob = link(bpy.data.objects.new(name, me))
        return ob


def _to_mesh(parts):
    me = bpy.data.meshes.new("piece")
    parts.bm.faces.layers.int.remove(parts.layer)
    parts.bm.to_mesh(me)
    parts.bm.free()
    return me


def triangles(ob):
    return sum(len(p.vertices) - 2 for p in ob.data.polygons)


# ---- Skeletons, weights ----------------------------------------------------------------------

class Skeleton:
    """Bones as (name, parent, head, tail, deform); `neutral` turns a bone's rest direction into
    the direction its pose angles are measured from (arms rest spread but pose from hanging)."""

    def __init__(self):
        self.bones = []
        self.neutral = {}
        self.side = {}  # +1 left, -1 right, 0 middle: the sign of outward swings

    def add(self, name, parent, head, tail, deform=True, neutral=None):
        self.bones.append((name, parent, Vector(head), Vector(tail), deform))
        if neutral is not None:
            self.neutral[name] = neutral
        self.side[name] = 1 if name.endswith("L") else -1 if name.endswith("R") else 0
        return name

    def names(self):
        return [b[0] for b in self.bones]


def build_armature(name, skeleton):
    arm = bpy.data.armatures.new(name)
    ob = link(bpy.data.objects.new(name, arm))
    bpy.context.view_layer.objects.active = ob
    bpy.ops.object.mode_set(mode="EDIT")
    for bname, parent, head, tail, deform in skeleton.bones:
        eb = arm.edit_bones.new(bname)
        eb.head, eb.tail, eb.roll = head, tail, 0.0
        eb.use_deform = deform
        if parent:
            eb.parent = arm.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    ob.rotation_mode = "QUATERNION"
    for pb in ob.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return ob


def bind(ob, arm):
    ob.parent = arm
    mod = ob.modifiers.new("Armature", "ARMATURE")
    mod.object = arm


def auto_weights(ob, arm):
    """Bone-heat weights for the smooth parts; faces tagged with a bone ride on it alone."""
    bpy.ops.object.select_all(action="DESELECT")
    ob.select_set(True)
    arm.select_set(True)
    bpy.context.view_layer.objects.active = arm
    bpy.ops.object.parent_set(type="ARMATURE_AUTO")
    ob.select_set(False)
    arm.select_set(False)


def side_of(bone):
    return 1 if bone.endswith("L") else -1 if bone.endswith("R") else 0


def segment_distance(p, a, b):
    ab = b - a
    t = max(0.0, min(1.0, (p - a).dot(ab) / max(ab.length_squared, 1e-12)))
    return (a + ab * t - p).length


def fix_weights(ob, arm, rigid, adjust=None):
    """Rigid parts onto their bone; vertices bone heat missed onto their nearest bone; at most 4
    weights, normalised."""
    groups = {g.name: g for g in ob.vertex_groups}

    def group(name):
        if name not in groups:
            groups[name] = ob.vertex_groups.new(name=name)
        return groups[name]

    deform = [b for b in arm.data.bones if b.use_deform]
    for v in ob.data.vertices:
        weights = {ob.vertex_groups[g.group].name: g.weight for g in v.groups if g.weight > 1e-4}
        bone = rigid.get(v.index)
        if bone:
            weights = {bone: 1.0}
        # Bone heat lets legs that stand close share weights; a vertex off the middle keeps only
        # the bones of its own side.
        if abs(v.co.x) > 0.015:
            own = {n: w for n, w in weights.items() if side_of(n) * v.co.x >= 0}
            weights = own or weights
        if adjust and weights:
            weights = adjust(v.co, weights)
        if not weights:
            nearest = min(deform, key=lambda b: segment_distance(v.co, b.head_local, b.tail_local))
            weights = {nearest.name: 1.0}
        best = sorted(weights.items(), key=lambda kv: (-kv[1], kv[0]))[:4]
        total = sum(w for _, w in best)
        for g in list(v.groups):
            ob.vertex_groups[g.group].remove([v.index])
        for name, w in best:
            group(name).add([v.index], w / total, "REPLACE")


def copy_weights(ob, source, arm, rigid=None, k=4):
    """Weights of `ob` taken from the nearest vertices of `source` (clothing from the body),
    never from the other side of the body (a trouser leg takes no weight from the other leg)."""
    tree = KDTree(len(source.data.vertices))
    for v in source.data.vertices:
        tree.insert(v.co, v.index)
    tree.balance()
    names = [g.name for g in source.vertex_groups]
    table = [{names[g.group]: g.weight for g in v.groups} for v in source.data.vertices]
    groups = {}
    for v in ob.data.vertices:
        bone = (rigid or {}).get(v.index)
        if bone:
            blend = {bone: 1.0}
        else:
            blend = {}
            found = [c for c in tree.find_n(v.co, k * 4)
                     if not (abs(v.co.x) > 0.02 and c[0].x * v.co.x < 0)][:k]
            for co, index, dist in found or tree.find_n(v.co, k):
                w = 1.0 / (dist + 0.005) ** 2
                for name, gw in table[index].items():
                    blend[name] = blend.get(name, 0.0) + gw * w
        best = sorted(blend.items(), key=lambda kv: (-kv[1], kv[0]))[:4]
        total = sum(w for _, w in best) or 1.0
        for name, w in best:
            if name not in groups:
                groups[name] = ob.vertex_groups.new(name=name)
            groups[name].add([v.index], w / total, "REPLACE")
    bind(ob, arm)


def skinned(name, parts, arm, source=None, adjust=None):
    """The gathered parts as a mesh weighted onto `arm`: by bone heat, or from `source`."""
    ob = parts.build(name)
    rigid = parts.rigid_bones
    if source is None:
        auto_weights(ob, arm)
        fix_weights(ob, arm, rigid, adjust)
    else:
        copy_weights(ob, source, arm, rigid)
    return ob


# ---- Poses and clips ---------------------------------------------------------------------------

def rotation(angles):
    """Pose angles (forward swing, outward swing, twist) in degrees: positive forward turns a
    hanging limb to the front and leans an upright one back; positive outward moves a limb away
    from the middle (toward the model's left for middle bones); positive twist turns left."""
    if not isinstance(angles, (tuple, list)):
        angles = (angles, 0, 0)
    fwd, out, twist = (list(angles) + [0, 0])[:3]
    return fwd, out, twist


class Poser:
    """Turns pose dictionaries into keyed actions on an armature."""

    def __init__(self, arm, skeleton, contacts=None):
        self.arm = arm
        self.skeleton = skeleton
        self.order = skeleton.names()
        self.parent = {b[0]: b[1] for b in skeleton.bones}
        self.rest = {b.name: b.matrix_local.to_3x3() for b in arm.data.bones}
        self.contacts = contacts or []  # (bone, rest point) that may touch the ground

    def local_rotations(self, pose):
        world, posed, local = {}, {}, {}
        for name in self.order:
            fwd, out, twist = rotation(pose.get(name, 0))
            side = self.skeleton.side[name] or 1
            q = (Matrix.Rotation(math.radians(twist), 3, "Z")
                 @ Matrix.Rotation(math.radians(-fwd), 3, "X")
                 @ Matrix.Rotation(math.radians(-side * out), 3, "Y"))
            parent = self.parent[name]
            w = (world[parent] if parent else Matrix.Identity(3)) @ q
            world[name] = w
            n = self.skeleton.neutral.get(name, Matrix.Identity(3))
            m = w @ n @ self.rest[name]
            posed[name] = m
            if parent:
                basis = self.rest[name].inverted() @ self.rest[parent] @ posed[parent].inverted() @ m
            else:
                basis = self.rest[name].inverted() @ m
            local[name] = basis.to_quaternion()
        return local

    def apply(self, pose):
        """Sets the pose on the armature; returns {bone: (quaternion, location or None)}."""
        local = self.local_rotations(pose)
        result = {}
        for name in self.order:
            pb = self.arm.pose.bones[name]
            pb.rotation_quaternion = local[name]
            pb.location = (0, 0, 0)
        root = Vector(pose.get("_root", (0, 0, 0)))
        hips = Vector(pose.get("_hips", (0, 0, 0)))
        hips_bone = self.order[1]
        self.arm.pose.bones["root"].location = self.rest["root"].inverted() @ root
        self.arm.pose.bones[hips_bone].location = self.rest[hips_bone].inverted() @ hips
        if pose.get("_ground", True) and self.contacts:
            bpy.context.view_layer.update()
            low = min((self.arm.pose.bones[b].matrix @ self.arm.data.bones[b].matrix_local.inverted()
                       @ Vector(p)).z for b, p in self.contacts)
            hips.z -= low - pose.get("_lift", 0.0)
            self.arm.pose.bones[hips_bone].location = self.rest[hips_bone].inverted() @ hips
        elif "_lift" in pose:
            hips.z += pose["_lift"]
            self.arm.pose.bones[hips_bone].location = self.rest[hips_bone].inverted() @ hips
        for name in self.order:
            pb = self.arm.pose.bones[name]
            result[name] = (pb.rotation_quaternion.copy(), pb.location.copy())
        return result

    def clip(self, name, keys, loop=False):
        """An action from [(seconds, pose), ...]; a looping clip ends on its first pose (the root
        keeps its own travel)."""
        action = bpy.data.actions.new(name)
        action.use_fake_user = True
        action.id_root = "OBJECT"
        previous = {}
        for t, pose in keys:
            frame = t * bpy.context.scene.render.fps
            values = self.apply(pose)
            for bone, (q, loc) in values.items():
                pb = self.arm.pose.bones[bone]
                # Keep quaternions on one hemisphere so interpolation takes the short way.
                if bone in previous and previous[bone].dot(q) < 0:
                    q.negate()
                    pb.rotation_quaternion = q
                previous[bone] = q
                path = 'pose.bones["%s"]' % bone
                for i in range(4):
                    fc = action.fcurves.find(path + ".rotation_quaternion", index=i) or \
                        action.fcurves.new(path + ".rotation_quaternion", index=i, action_group=bone)
                    fc.keyframe_points.insert(frame, q[i], options={"FAST"})
                if bone in ("root", self.order[1]):
                    for i in range(3):
                        fc = action.fcurves.find(path + ".location", index=i) or \
                            action.fcurves.new(path + ".location", index=i, action_group=bone)
                        fc.keyframe_points.insert(frame, loc[i], options={"FAST"})
        for fc in action.fcurves:
            travel = fc.data_path == 'pose.bones["root"].location'
            for kp in fc.keyframe_points:
                kp.interpolation = "LINEAR" if travel else "BEZIER"
                kp.handle_left_type = kp.handle_right_type = "AUTO_CLAMPED"
            fc.update()
        return action


def rest_pose(arm):
    for pb in arm.pose.bones:
        pb.rotation_quaternion = Quaternion()
        pb.location = (0, 0, 0)


# ---- Humanoids -----------------------------------------------------------------------------
#
# A humanoid is described by the fighters' template measures (metres): thigh, shin, foot (ankle
# height), torso, depth, hipWidth, shoulderWidth, headSize, arm, forearm, fist, armRadii and
# legRadii. Extra keys shape the body: "neck" (thickness factor), "belly", "chestDepth".

ARM_SPREAD = 50  # degrees from hanging of the arms at rest


def humanoid_points(b):
    """Named key points of the body (Blender space: X left, -Y front, Z up) and their radii."""
    P = {}
    hz = b["thigh"] + b["shin"] + b["foot"]
    waist = hz + 0.09
    top = waist + b["torso"]
    shz = top - 0.05
    neck_top = top + 0.045
    hs = b["headSize"] * 1.12
    sw, hw, depth = b["shoulderWidth"], b["hipWidth"], b["depth"]
    # The skin modifier's subdivided tube is thinner than its radii: grow them to the measures.
    ra = [r * 1.45 for r in b["armRadii"]]
    rl = [r * 1.25 for r in b["legRadii"]]
    sw, hw, depth = sw * 1.12, hw, depth * 1.2
    nk = b.get("neck", 1.0) * 1.2
    belly = b.get("belly", 1.0)
    P["pelvis"] = ((0, 0.005, hz - 0.01), (hw + rl[0] * 0.8, depth * 0.5))
    P["waist"] = ((0, 0.0, waist), (sw * 0.72 * belly, depth * 0.46 * belly))
    P["belly"] = ((0, -0.005, waist + b["torso"] * 0.38), (sw * 0.82 * belly, depth * 0.5 * belly))
    P["chest"] = ((0, -0.005, shz - 0.07), (sw * 0.98, depth * 0.55 * b.get("chestDepth", 1.0)))
    P["neckBase"] = ((0, 0.005, top), (0.06 * nk, 0.055 * nk))
    P["neck"] = ((0, 0.005, top + 0.03), (0.05 * nk, 0.05 * nk))
    P["jaw"] = ((0, -0.012, neck_top + hs * 0.25), (hs * 0.47, hs * 0.47))
    P["skull"] = ((0, 0.0, neck_top + hs * 0.52), (hs * 0.6, hs * 0.64))
    P["crown"] = ((0, 0.01, neck_top + hs * 0.86), (hs * 0.48, hs * 0.5))
    a = math.radians(ARM_SPREAD)
    for side, sx in (("L", 1), ("R", -1)):
        d = Vector((sx * math.sin(a), 0, -math.cos(a)))
        shoulder = Vector((sx * (sw + 0.01), 0, shz))
        elbow = shoulder + d * b["arm"]
        wrist = elbow + d * b["forearm"]
        f = b["fist"]
        P["shoulder" + side] = (tuple(shoulder), ra[0] * 1.35)
        P["upperArm" + side] = (tuple(shoulder + d * b["arm"] * 0.45), ra[0] * 1.08)
        P["elbow" + side] = (tuple(elbow), ra[1] * 1.02)
        P["forearm" + side] = (tuple(elbow + d * b["forearm"] * 0.35), ra[1] * 1.15)
        P["wrist" + side] = (tuple(wrist), ra[1] * 0.72)
        P["palm" + side] = (tuple(wrist + d * f * 0.55 + Vector((0, -f * 0.06, 0))), (f * 0.56, f * 0.4))
        P["knuckles" + side] = (tuple(wrist + d * f * 1.05 + Vector((0, -f * 0.1, 0))), (f * 0.54, f * 0.38))
        P["thumbBase" + side] = (tuple(wrist + d * f * 0.35 + Vector((0, -f * 0.3, 0))), f * 0.24)
        P["thumbTip" + side] = (tuple(wrist + d * f * 0.85 + Vector((0, -f * 0.55, 0))), f * 0.19)
        x = sx * hw
        P["hip" + side] = ((x, 0.0, hz - 0.05), rl[0] * 1.05)
        P["thigh" + side] = ((x, -0.005, hz - b["thigh"] * 0.5), rl[0] * 0.95)
        P["knee" + side] = ((x, -0.01, b["foot"] + b["shin"]), rl[1] * 1.0)
        P["calf" + side] = ((x, 0.008, b["foot"] + b["shin"] * 0.68), rl[1] * 1.12)
        P["ankle" + side] = ((x, 0.015, b["foot"] + 0.01), rl[1] * 0.6)
        P["heel" + side] = ((x, 0.035, 0.035), (0.038, 0.035))
        P["ball" + side] = ((x * 1.05, -0.1, 0.026), (0.045, 0.026))
        P["toe" + side] = ((x * 1.07, -0.16, 0.022), (0.036, 0.022))
    return P, dict(hz=hz, waist=waist, top=top, shz=shz, neck_top=neck_top)


def humanoid_skeleton(b):
    P, H = humanoid_points(b)
    s = Skeleton()
    hz, waist, top, neck_top = H["hz"], H["waist"], H["top"], H["neck_top"]
    hs = b["headSize"]
    spine = waist + b["torso"] * 0.42
    s.add("root", None, (0, 0, 0), (0, 0, 0.2), deform=False)
    s.add("Hips", "root", (0, 0, hz), (0, 0, waist))
    s.add("Spine", "Hips", (0, 0, waist), (0, 0, spine))
    s.add("Chest", "Spine", (0, 0, spine), (0, 0, top))
    s.add("Neck", "Chest", (0, 0, top), (0, 0, neck_top))
    s.add("Head", "Neck", (0, 0, neck_top), (0, 0, neck_top + hs * 1.1))
    for side, sx in (("L", 1), ("R", -1)):
        neutral = Matrix.Rotation(math.radians(sx * ARM_SPREAD), 3, "Y")
        sh = Vector(P["shoulder" + side][0])
        el = Vector(P["elbow" + side][0])
        wr = Vector(P["wrist" + side][0])
        kn = Vector(P["knuckles" + side][0])
        s.add("Shoulder" + side, "Chest", (sx * 0.04, 0, H["shz"]), sh)
        s.add("Arm" + side, "Shoulder" + side, sh, el, neutral=neutral)
        s.add("Forearm" + side, "Arm" + side, el, wr, neutral=neutral)
        s.add("Hand" + side, "Forearm" + side, wr, kn + (kn - wr) * 0.3, neutral=neutral)
        x = sx * b["hipWidth"]
        s.add("Leg" + side, "Hips", (x, 0, hz - 0.02), P["knee" + side][0])
        s.add("Shin" + side, "Leg" + side, P["knee" + side][0], (x, 0.015, b["foot"]))
        s.add("Foot" + side, "Shin" + side, (x, 0.015, b["foot"]), (x * 1.05, -0.1, 0.03))
        s.add("Toe" + side, "Foot" + side, (x * 1.05, -0.1, 0.03), (x * 1.07, -0.18, 0.025))
    # Points that may touch the floor: soles, and for lying poses the head, back, knees, hands.
    contacts = [("Head", (0, 0.02, neck_top + hs * 1.05)), ("Chest", (0, b["depth"] * 0.7, H["shz"])),
                ("Spine", (0, b["depth"] * 0.65, waist)), ("Hips", (0, b["depth"] * 0.65, hz - 0.05))]
    for side, sx in (("L", 1), ("R", -1)):
        x = sx * b["hipWidth"]
        contacts += [("Hand" + side, P["knuckles" + side][0]),
                     ("Shin" + side, (x, -b["legRadii"][1] * 1.3, b["foot"] + b["shin"])),("Foot" + side, (x, 0.06, -0.01)), ("Foot" + side, (x * 1.05, -0.1, -0.01)),
                     ("Toe" + side, (x * 1.07, -0.185, -0.01))]
    return s, P, H, contacts


BODY_EDGES = [("pelvis", "waist"), ("waist", "belly"), ("belly", "chest"), ("chest", "neckBase"),
              ("neckBase", "neck"), ("neck", "jaw"), ("jaw", "skull"), ("skull", "crown")]
for _s in "LR":
    BODY_EDGES += [("chest", "shoulder" + _s), ("shoulder" + _s, "upperArm" + _s),
                   ("upperArm" + _s, "elbow" + _s), ("elbow" + _s, "forearm" + _s),
                   ("forearm" + _s, "wrist" + _s), ("wrist" + _s, "palm" + _s),
                   ("palm" + _s, "knuckles" + _s), ("wrist" + _s, "thumbBase" + _s),
                   ("thumbBase" + _s, "thumbTip" + _s),
                   ("pelvis", "hip" + _s), ("hip" + _s, "thigh" + _s), ("thigh" + _s, "knee" + _s),
                   ("knee" + _s, "calf" + _s), ("calf" + _s, "ankle" + _s),
                   ("ankle" + _s, "heel" + _s), ("heel" + _s, "ball" + _s), ("ball" + _s, "toe" + _s)]


def graph_from(P, edges, scale=1.0, grow=0.0, radius=None, move=None):
    """A skin graph over the body's key points `edges` (name pairs, parents first), radii scaled
    and grown; `radius` and `move` override single points' radius and offset."""
    g = Graph()
    for a, c in edges:
        for name in (a, c):
            if name in g.index:
                continue
            pos, r = P[name]
            if not isinstance(r, (tuple, list)):
                r = (r, r)
            r = (r[0] * scale + grow, r[1] * scale + grow)
            if radius and name in radius:
                rr = radius[name]
                r = rr if isinstance(rr, (tuple, list)) else (rr, rr)
            pos = Vector(pos) + Vector((move or {}).get(name, (0, 0, 0)))
            g.add(name, pos, r, a if name == c else None)
    return g


def ray_extent(bvh, origin, direction):
    hit = bvh.ray_cast(Vector(origin), Vector(direction).normalized(), 2.0)
    return hit[0]


class Head:
    """Where the face surface is, found by casting rays at the body mesh from the skull's
    centre."""

    def __init__(self, me, P):
        self.bvh = BVHTree.FromPolygons([v.co.copy() for v in me.vertices],
                                        [tuple(p.vertices) for p in me.polygons])
        self.c = Vector(P["skull"][0])
        self.front = self.reach((0, -1, 0))
        self.back = self.reach((0, 1, 0))
        self.top = self.reach((0, 0, 1))
        self.side = self.reach((1, 0, 0))

    def reach(self, direction, offset=(0, 0, 0)):
        """Distance from the skull centre (shifted by `offset`) to the outer surface along
        `direction`, found from outside so inner faces never answer."""
        d = Vector(direction).normalized()
        start = self.c + Vector(offset) + d * 0.6
        hit = self.bvh.ray_cast(start, -d, 0.6)
        return (hit[0] - self.c - Vector(offset)).length if hit[0] else 0.1

    def surface(self, x, z, direction=(0, -1, 0)):
        """The outer surface point in front of the skull centre shifted by x (left) and z (up)."""
        d = Vector(direction).normalized()
        origin = self.c + Vector((x, 0, z))
        hit = self.bvh.ray_cast(origin + d * 0.6, -d, 0.6)
        return hit[0] if hit[0] else origin + d * self.front


def face(parts, head, hs, pal, look):
    """Eyes, pupils, brows, nose, mouth and ears, riding on the head bone."""
    white = material("#F4F1EA", 0.4)
    dark = material(look.get("eyes", "#2B1D14"), 0.3)
    brow = material(look.get("brows", pal["hair"]), 0.9)
    skin = material(pal["skin"], 0.65)
    lip = material(look.get("lips", shade(pal["skin"], 0.62)), 0.6)
    er = hs * 0.085 * look.get("eyeSize", 1.0)
    ex = hs * 0.2
    ez = -hs * 0.04
    for sx in (1, -1):
        p = head.surface(sx * ex, ez)
        parts.sphere(p + Vector((0, er * 0.45, 0)), (er, er * 0.7, er * 1.1), white, "Head", 10, 7)
        parts.sphere(p + Vector((-sx * er * 0.05, -er * 0.12, -er * 0.05)),
                     (er * 0.58, er * 0.4, er * 0.68), dark, "Head", 8, 6)
        b = head.surface(sx * ex, ez + er * 1.75)
        tilt = look.get("browTilt", 12)
        parts.box(b + Vector((0, -er * 0.1, 0)),
                  (er * 2.3 * look.get("browLength", 1.0), er * 0.55, er * 0.5 * look.get("browThick", 1.0)),
                  brow, "Head", rot=(0, sx * tilt, 0))
        ear = head.c + Vector((sx * head.side * 0.96, head.back * 0.05, -hs * 0.05))
        parts.sphere(ear, (hs * 0.05, hs * 0.11, hs * 0.16), skin, "Head", 8, 6)
    n = head.surface(0, -hs * 0.14)
    parts.sphere(n + Vector((0, hs * 0.01, 0)), (hs * 0.07, hs * 0.09, hs * 0.11), skin, "Head", 8, 6,
                 rot=(20, 0, 0))
    m = head.surface(0, -hs * 0.31)
    parts.box(m + Vector((0, -0.002, 0)), (hs * 0.26 * look.get("mouth", 1.0), hs * 0.05, hs * 0.045),
              lip, "Head", bevel=hs * 0.015)
    if look.get("beard"):
        c = material(pal["hair"], 0.95)
        chin = head.surface(0, -hs * 0.46)
        parts.sphere(chin + Vector((0, hs * 0.1, -hs * 0.04)), (hs * 0.34, hs * 0.2, hs * 0.24), c,
                     "Head", 10, 6)
    if look.get("goatee"):
        c = material(pal["hair"], 0.95)
        chin = head.surface(0, -hs * 0.45)
        parts.cone(chin + Vector((0, hs * 0.02, 0.0)), chin + Vector((0, -hs * 0.04, -hs * 0.2)),
                   hs * 0.09, hs * 0.02, c, "Head", 6)


def trim_covered(body_ob, b, P, H):
    """Every bottom covers the hips and the upper thighs: once the clothing has taken its
    weights from the whole body, the skin there is left out, so it never shows through the
    cloth when the legs swing."""
    top = Vector(P["thighL"][0]).z + 0.04
    low = H["waist"] - 0.045
    reach = b["hipWidth"] + b["legRadii"][0] * 1.6
    bm = bmesh.new()
    bm.from_mesh(body_ob.data)
    covered = [f for f in bm.faces if top < f.calc_center_median().z < low
               and abs(f.calc_center_median().x) < reach]
    bmesh.ops.delete(bm, geom=covered, context="FACES")
    loose = [v for v in bm.verts if not v.link_faces]
    bmesh.ops.delete(bm, geom=loose, context="VERTS")
    bm.to_mesh(body_ob.data)
    bm.free()
    body_ob.data.update()


# Skin regions split off the fighters' body by the bone that carries them most, and the pieces
# that cover a region whole (the game hides a region while such a piece is worn, so the skin
# never shows through the cloth of a bent limb).
BODY_REGIONS = [("BodyThighs", ("LegL", "LegR")), ("BodyShins", ("ShinL", "ShinR")),
                ("BodyUpperArms", ("ArmL", "ArmR")), ("BodyForearms", ("ForearmL", "ForearmR"))]
COVERS = {"pants": ["BodyThighs", "BodyShins"], "hakama": ["BodyThighs", "BodyShins"],
          "tights": ["BodyThighs", "BodyShins"], "jacket": ["BodyUpperArms", "BodyForearms"],
          "gi": ["BodyUpperArms"]}


def split_regions(body_ob, arm):
    """Moves the faces of each region of BODY_REGIONS out of the body into a mesh of its own
    (same weights and materials); returns the region names."""
    names = [g.name for g in body_ob.vertex_groups]
    dominant = []
    for v in body_ob.data.vertices:
        best = max(v.groups, key=lambda g: g.weight, default=None)
        dominant.append(names[best.group] if best else "")
    made = []
    for region, bones in BODY_REGIONS:
        ob = body_ob.copy()
        ob.data = body_ob.data.copy()
        ob.name = ob.data.name = region
        link(ob)
        for target, keep in ((ob, True), (body_ob, False)):
            bm = bmesh.new()
            bm.from_mesh(target.data)
            bm.verts.ensure_lookup_table()
            def inside(f):
                votes = [dominant[v.index] for v in f.verts]
                bone = max(sorted(set(votes)), key=votes.count)
                if bone not in bones:
                    return False
                # Only the part of the limb the sleeve or trouser leg reaches: not the wrist
                # and the hand, not the ankle.
                b = arm.data.bones[bone]
                axis = b.tail_local - b.head_local
                t = (f.calc_center_median() - b.head_local).dot(axis) / axis.length_squared
                return t < 0.8
            doomed = [f for f in bm.faces if inside(f) != keep]
            bmesh.ops.delete(bm, geom=doomed, context="FACES")
            bmesh.ops.delete(bm, geom=[v for v in bm.verts if not v.link_faces], context="VERTS")
            bm.to_mesh(target.data)
            bm.free()
            if target is body_ob:
                # Vertex indices changed: recompute the bone carrying each remaining vertex.
                dominant_left = []
                for v in body_ob.data.vertices:
                    best = max(v.groups, key=lambda g: g.weight, default=None)
                    dominant_left.append(names[best.group] if best else "")
        dominant = dominant_left
        made.append(region)
    return made


def fighter_body(b, pal, look, arm, P, H):
    """The skin body with underwear, belt, face and hands; returns (object, Head)."""
    parts = Parts()
    body = skin_mesh(graph_from(P, BODY_EDGES), budget=look.get("bodyBudget", 2700))
    head = Head(body, P)
    parts.mesh(body, material(pal["skin"], 0.65))
    # Underwear is a band of the body's own faces, so it never sinks inside it.
    hz, waist = H["hz"], H["waist"]
    reach = b["hipWidth"] + b["legRadii"][0] * 1.6
    parts.paint(lambda c: abs(c.x) < reach and waist - 0.03 > c.z > hz - 0.13,
                material(pal["under"], 0.85))
    # The belt is a ring sized on the body at the waist, outside any trousers.
    centre = Vector((0, 0, waist - 0.02))
    rx = max(head.bvh.ray_cast(centre + Vector((sx * 0.6, 0, 0)), Vector((-sx, 0, 0)), 0.6)[0].x * sx
             for sx in (1, -1))
    ry = max(head.bvh.ray_cast(centre + Vector((0, sy * 0.6, 0)), Vector((0, -sy, 0)), 0.6)[0].y * sy
             for sy in (1, -1))
    ring = Parts()
    ring.cone(centre - Vector((0, 0, 0.026)), centre + Vector((0, 0, 0.026)), 1.0, 1.0,
              material(pal["belt"], 0.7), None, 16)
    for v in ring.bm.verts:
        v.co.x = v.co.x * (rx + 0.035)
        v.co.y = v.co.y * (ry + 0.035)
    parts.mesh(_to_mesh(ring), material(pal["belt"], 0.7))
    face(parts, head, b["headSize"] * 1.12, pal, look)

    def crotch(co, weights):
        """Between the thighs the hips carry the skin, so a split stance does not tear it."""
        span = b["hipWidth"] * 0.8
        if co.z > hz or abs(co.x) > span:
            return weights
        t = abs(co.x) / span
        t = t * t * (3 - 2 * t)
        out = {}
        for n, w in weights.items():
            if n.startswith("Leg"):
                out[n] = w * t
                out["Hips"] = out.get("Hips", 0.0) + w * (1 - t)
            else:
                out[n] = out.get(n, 0.0) + w
        return out
    return skinned("Body", parts, arm, adjust=crotch), head


# ---- Export, check, render -------------------------------------------------------------------

def quantise():
    """Rounds positions and weights of every mesh: ray casts and threaded steps upstream can
    differ in the last float bits between runs, and the files should not."""
    for ob in bpy.context.scene.objects:
        if ob.type != "MESH":
            continue
        me = ob.data
        co = [0.0] * (len(me.vertices) * 3)
        me.vertices.foreach_get("co", co)
        me.vertices.foreach_set("co", [round(c, 5) for c in co])
        for v in me.vertices:
            for g in v.groups:
                g.weight = round(g.weight, 4)
        me.update()


def deterministic_normals():
    """Makes the exporter write normals computed here, in a fixed order: Blender's own normals
    differ in their last bits between runs (threaded sums), which also reorders the vertices the
    exporter merges. Every generated mesh is smooth shaded, so a loop takes its vertex's normal
    (the area-weighted sum of its faces' normals)."""
    import numpy as np
    from io_scene_gltf2.blender.exp import gltf2_blender_gather_primitives_extract as extract
    cls = extract.PrimitiveCreator
    if getattr(cls, "_fixed_normals", False):
        return
    original = cls._PrimitiveCreator__get_normals

    def normals(self):
        original(self)
        me = self.blender_mesh
        co = np.empty(len(me.vertices) * 3, np.float64)
        me.vertices.foreach_get("co", co)
        co = co.reshape(-1, 3)
        loop_vertex = np.empty(len(me.loops), np.int64)
        me.loops.foreach_get("vertex_index", loop_vertex)
        start = np.empty(len(me.polygons), np.int64)
        total = np.empty(len(me.polygons), np.int64)
        me.polygons.foreach_get("loop_start", start)
        me.polygons.foreach_get("loop_total", total)
        poly = np.repeat(np.arange(len(me.polygons)), total)
        following = np.arange(len(me.loops)) + 1
        last = start + total - 1
        following[last] = start
        cross = np.cross(co[loop_vertex], co[loop_vertex[following]])
        face = np.zeros((len(me.polygons), 3))
        np.add.at(face, poly, cross)
        vertex = np.zeros((len(me.vertices), 3))
        np.add.at(vertex, loop_vertex, face[poly])
        length = np.linalg.norm(vertex, axis=1)
        length[length == 0] = 1
        vertex /= length[:, None]
        n = vertex[loop_vertex]
        n = np.stack([n[:, 0], n[:, 2], -n[:, 1]], axis=1)  # Blender Z up to glTF Y up
        self.normals = np.round(n, 6).astype(np.float32)

    cls._PrimitiveCreator__get_normals = normals
    cls._fixed_normals = True


def export(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    deterministic_normals()
    quantise()
    bpy.ops.object.select_all(action="DESELECT")
    bpy.context.scene.frame_set(1)
    for ob in bpy.context.scene.objects:
        if ob.type == "ARMATURE":
            if ob.animation_data is None:
                ob.animation_data_create()
            ob.animation_data.action = None
    bpy.ops.export_scene.gltf(
        filepath=path, export_format="GLB", export_yup=True, export_apply=False,
        export_texcoords=False, export_normals=True, export_tangents=False, export_colors=False,
        export_materials="EXPORT", export_cameras=False, export_lights=False, export_extras=False,
        export_animations=True, export_force_sampling=False, export_frame_step=1,
        export_nla_strips=True, export_anim_single_armature=True, export_def_bones=False,
        export_optimize_animation_size=True, export_reset_pose_bones=True,
        export_current_frame=False, export_skins=True, export_all_influences=False,
        export_morph=False)
    canonical_triangles(path)


def canonical_triangles(path):
    """Rewrites every index buffer of a written .glb with its triangles in a canonical order
    (each starting at its lowest index, winding kept, then sorted): Blender triangulates the
    same faces in an order that can change between runs."""
    import struct
    with open(path, "rb") as f:
        data = bytearray(f.read())
    size = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(bytes(data[20:20 + size]))
    base = 20 + size + 8
    for mesh in doc["meshes"]:
        for prim in mesh["primitives"]:
            acc = doc["accessors"][prim["indices"]]
            view = doc["bufferViews"][acc["bufferView"]]
            fmt = {5121: "B", 5123: "H", 5125: "I"}[acc["componentType"]]
            offset = base + view.get("byteOffset", 0) + acc.get("byteOffset", 0)
            values = struct.unpack_from("<%d%s" % (acc["count"], fmt), data, offset)
            tris = []
            for i in range(0, len(values), 3):
                t = values[i:i + 3]
                m = t.index(min(t))
                tris.append(t[m:] + t[:m])
            flat = [i for t in sorted(tris) for i in t]
            struct.pack_into("<%d%s" % (len(flat), fmt), data, offset, *flat)
    with open(path, "wb") as f:
        f.write(data)


def import_glb(path):
    import numpy
    if "bool" not in numpy.__dict__:
        numpy.bool = bool  # Blender 3.4's importer still names the alias newer numpy removed
    before = set(bpy.data.objects)
    bpy.ops.import_scene.gltf(filepath=path)
    for m in bpy.data.materials:
        if m.use_nodes and "Principled BSDF" in m.node_tree.nodes:
            m.diffuse_color = m.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value
    return [o for o in bpy.data.objects if o not in before]


def render_setup(width, height):
    scene = bpy.context.scene
    scene.render.engine = "BLENDER_EEVEE"
    scene.eevee.taa_render_samples = 16
    scene.eevee.use_soft_shadows = True
    scene.eevee.use_gtao = True
    scene.render.resolution_x, scene.render.resolution_y = width, height
    scene.render.resolution_percentage = 100
    scene.render.image_settings.file_format = "PNG"
    scene.view_settings.view_transform = "Standard"
    world = bpy.data.worlds.new("w")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.32, 0.36, 0.42, 1)
    world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.9
    scene.world = world
    sun = bpy.data.lights.new("sun", "SUN")
    sun.energy = 3.5
    sun.angle = math.radians(8)
    ob = link(bpy.data.objects.new("sun", sun))
    ob.rotation_euler = (math.radians(50), 0, math.radians(-30))
    ground = bpy.data.meshes.new("ground")
    ground.from_pydata([(-50, -50, 0), (50, -50, 0), (50, 50, 0), (-50, 50, 0)], [], [(0, 1, 2, 3)])
    g = link(bpy.data.objects.new("ground", ground))
    g.data.materials.append(material("#8A8F7A", 0.95))


def camera(location, target, ortho=None, lens=50):
    cam = bpy.data.cameras.new("cam")
    if ortho:
        cam.type = "ORTHO"
        cam.ortho_scale = ortho
    cam.lens = lens
    ob = link(bpy.data.objects.new("cam", cam))
    ob.location = location
    direction = Vector(target) - Vector(location)
    ob.rotation_euler = direction.to_track_quat("-Z", "Y").to_euler()
    bpy.context.scene.camera = ob
    return ob


def render(path):
    bpy.context.scene.frame_set(SHEET_FRAME)
    bpy.context.scene.render.filepath = path
    bpy.ops.render.render(write_still=True)


# ---- Clothing ---------------------------------------------------------------------------------
#
# A piece builder fills Parts with the piece's shapes: shells grown over the body's key points
# (their weights are copied from the body) and small rigid shapes tagged with their bone. Every
# builder takes (P, b, head, colour, palette).

def sides(fn):
    for side, sx in (("L", 1), ("R", -1)):
        fn(side, sx)


def pt(P, name):
    return Vector(P[name][0])


def rad(P, name):
    r = P[name][1]
    return r if isinstance(r, (tuple, list)) else (r, r)


def hair_cap(parts, head, colour, lift=0.014, front=0.3, nape=0.45, volume=0.0):
    """A shell over the skull, fitted to it ray by ray and cut open for the face; `volume`
    puffs it up at the top."""
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=16, v_segments=10, radius=1.0)
    kill = [v for v in bm.verts
            if v.co.z < -nape
            or (v.co.y < -0.15 and v.co.z < front)
            or (v.co.y < 0.3 and v.co.z < -0.05)]
    bmesh.ops.delete(bm, geom=kill, context="VERTS")
    for v in bm.verts:
        d = v.co.normalized()
        v.co = head.c + d * (head.reach(d) + lift + volume * max(0.0, d.z) ** 2)
    me = bpy.data.meshes.new("cap")
    bm.to_mesh(me)
    bm.free()
    # The cut sphere is open: give it thickness so it also reads from below.
    ob = link(bpy.data.objects.new("cap", me))
    ob.modifiers.new("solid", "SOLIDIFY").thickness = 0.01
    dg = bpy.context.evaluated_depsgraph_get()
    result = bpy.data.meshes.new_from_object(ob.evaluated_get(dg))
    bpy.data.objects.remove(ob)
    bpy.data.meshes.remove(me)
    parts.mesh(result, material(colour, 0.9), "Head")


def crest_point(head, angle, lift=0.0):
    """A point on the head's midline `angle` degrees back from the top."""
    a = math.radians(angle)
    return head.c + Vector((0, math.sin(a) * (head.back + lift), math.cos(a) * (head.top + lift)))


def hair_ponytail(parts, P, b, head, colour, pal):
    hair_cap(parts, head, colour, volume=0.015)
    g = Graph()
    base = crest_point(head, 70, 0.0)
    g.chain(["a", "b", "c", "d"],
            [base, base + Vector((0, 0.07, -0.02)), base + Vector((0, 0.1, -0.13)),
             base + Vector((0, 0.1, -0.26))],
            [0.035, 0.045, 0.04, 0.012])
    parts.skin(g, material(colour, 0.9), "Head", budget=400)
    parts.cone(base + Vector((0, 0.04, 0.0)), base + Vector((0, 0.075, -0.015)), 0.04, 0.04,
               material(pal["accent"], 0.6), "Head", 10)


def hair_spikes(parts, P, b, head, colour, pal):
    hair_cap(parts, head, colour)
    m = material(colour, 0.9)
    for angle, yaw in [(-20, 0), (15, 0), (50, 0), (85, 0), (115, 0), (20, 40), (20, -40),
                       (60, 50), (60, -50), (95, 45), (95, -45)]:
        a, y = math.radians(angle), math.radians(yaw)
        direction = Vector((math.sin(y) * math.cos(a) * 0.8, math.sin(a), math.cos(a) * math.cos(y)))
        base = head.c + Vector((direction.x * head.side, direction.y * head.back,
                                direction.z * head.top)) * 0.92
        parts.cone(base, base + direction.normalized() * head.top * 0.75, head.top * 0.22, 0.002,
                   m, "Head", 6)


def hair_bun(parts, P, b, head, colour, pal):
    hair_cap(parts, head, colour, volume=0.01)
    top = crest_point(head, 40, head.top * 0.25)
    parts.sphere(top, (head.top * 0.42,) * 3, material(colour, 0.9), "Head", 10, 7)
    parts.cone(top + Vector((-head.top * 0.6, 0, 0.02)), top + Vector((head.top * 0.6, 0, -0.02)),
               0.006, 0.006, material(pal["accent"], 0.5, 0.6), "Head", 6)


def hair_mohawk(parts, P, b, head, colour, pal):
    hair_cap(parts, head, shade(colour, 0.55), lift=0.009, front=0.4)
    m = material(colour, 0.9)
    for i, angle in enumerate([-30, 0, 30, 60, 90, 120]):
        base = crest_point(head, angle, -0.01)
        tip = crest_point(head, angle + 12, head.top * (0.55 if 0 < i < 5 else 0.4))
        parts.box((base + tip) / 2, (0.03, 0.05, (tip - base).length), m, "Head",
                  rot=(-(angle + 8), 0, 0))


def hair_bandana(parts, P, b, head, colour, pal):
    hair_cap(parts, head, colour)
    band = shade(colour, 0.7)
    g = Graph()
    z = head.c + Vector((0, (head.back - head.front) / 2 * 0.2, head.top * 0.35))
    g.add("a", z + Vector((0, 0, -0.02)), (head.side * 1.12, (head.front + head.back) / 2 * 1.12))
    g.add("b", z + Vector((0, 0, 0.02)), (head.side * 1.1, (head.front + head.back) / 2 * 1.1), "a")
    parts.skin(g, material(band, 0.85), "Head", subdiv=2, budget=300)
    knot = head.c + Vector((0, head.back * 1.05, head.top * 0.3))
    for sx in (1, -1):
        parts.box(knot + Vector((sx * 0.03, 0.04, -0.06)), (0.035, 0.015, 0.12), material(colour, 0.85),
                  "Head", rot=(20, sx * 25, 0))


def torso_shell(P, grow, scale=1.06, arms=None, sleeve_flare=1.0, low="waist"):
    """The torso (from `low` up to the chest and shoulders) and optional sleeves down to `arms`."""
    edges = [(low, "belly") if low != "belly" else ("belly", "chest")]
    if low == "pelvis":
        edges = [("pelvis", "waist"), ("waist", "belly")]
    edges += [("belly", "chest"), ("chest", "neckBase"), ("chest", "shoulderL"), ("chest", "shoulderR")]
    chain = ["shoulder", "upperArm", "elbow", "forearm", "wrist"]
    radius = {"neckBase": tuple(r * 1.4 for r in rad(P, "neckBase"))}
    if arms:
        for s in "LR":
            names = chain[:chain.index(arms) + 1]
            for a, c in zip(names, names[1:]):
                edges.append((a + s, c + s))
            last = names[-1] + s
            radius[last] = tuple(r * scale * sleeve_flare + grow for r in rad(P, last))
    return graph_from(P, edges, scale, grow, radius=radius)


def top_vest(parts, P, b, head, colour, pal):
    parts.skin(torso_shell(P, 0.014, low="pelvis"), material(colour, 0.8), budget=900)
    chest, neck = pt(P, "chest"), pt(P, "neckBase")
    front = rad(P, "chest")[1]
    parts.skin(graph_from(P, [("waist", "belly")], 1.1, 0.02, move={"belly": (0, 0, -0.1)}),
               material(shade(colour, 0.6), 0.8), budget=200)


def top_jacket(parts, P, b, head, colour, pal):
    parts.skin(torso_shell(P, 0.016, arms="wrist", sleeve_flare=1.3, low="pelvis"),
               material(colour, 0.75), budget=1300)
    n = pt(P, "neckBase")
    g = Graph()
    g.add("a", n + Vector((0, 0, -0.02)), tuple(r * 1.9 for r in rad(P, "neckBase")))
    g.add("b", n + Vector((0, 0, 0.04)), tuple(r * 1.75 for r in rad(P, "neckBase")), "a")
    parts.skin(g, material(shade(colour, 0.7), 0.75), budget=200)
    chest = pt(P, "chest")
    parts.box(chest + Vector((0, -rad(P, "chest")[1] * 0.98, -0.1)), (0.022, 0.012, 0.3),
              material(shade(colour, 1.5), 0.4, 0.6), "Chest")


def top_gi(parts, P, b, head, colour, pal):
    parts.skin(torso_shell(P, 0.016, arms="elbow", sleeve_flare=1.6, low="pelvis"),
               material(colour, 0.85), budget=1100)
    chest, neck = pt(P, "chest"), pt(P, "neckBase")
    front = rad(P, "chest")[1]
    lapel = material(shade(colour, 0.75), 0.85)
    for sx in (1, -1):
        parts.box(chest + Vector((sx * 0.035, -front * 0.98, 0.0)), (0.045, 0.014, (neck - chest).z + 0.16),
                  lapel, "Chest", rot=(0, -sx * 28, 0))


def top_shoulder_pads(parts, P, b, head, colour, pal):
    parts.skin(torso_shell(P, 0.012, low="belly"), material(shade(colour, 0.55), 0.7), budget=700)
    m = material(colour, 0.45, 0.5)
    def pad(side, sx):
        s = pt(P, "shoulder" + side)
        r = rad(P, "shoulder" + side)[0]
        parts.sphere(s + Vector((sx * 0.01, 0, r * 0.35)), (r * 1.55, r * 1.45, r * 1.0), m,
                     "Shoulder" + side, 12, 8)
    sides(pad)
    n = pt(P, "neckBase")
    g = Graph()
    g.add("a", n + Vector((0, 0, -0.02)), tuple(r * 1.8 for r in rad(P, "neckBase")))
    g.add("b", n + Vector((0, 0, 0.03)), tuple(r * 1.7 for r in rad(P, "neckBase")), "a")
    parts.skin(g, m, budget=200)


def legs_shell(P, scale, grow, to="ankle", flare=None, pelvis=1.0):
    chain = ["hip", "thigh", "knee", "calf", "ankle"]
    names = chain[:chain.index(to) + 1]
    edges = [("waist", "pelvis")]
    radius = {"waist": tuple(r * 1.02 + grow for r in rad(P, "waist")),
              "pelvis": tuple(r * scale * pelvis + grow for r in rad(P, "pelvis"))}
    for s in "LR":
        edges.append(("pelvis", names[0] + s))
        for a, c in zip(names, names[1:]):
            edges.append((a + s, c + s))
        for i, n in enumerate(names):
            if flare:
                k = flare[i] if i < len(flare) else flare[-1]
                base = rad(P, "thigh" + s)[0]
                radius[n + s] = (base * k, base * k)
    return graph_from(P, edges, scale, grow, radius=radius, move={"waist": (0, 0, 0.02)})


def bottom_pants(parts, P, b, head, colour, pal):
    radius = None
    parts.skin(legs_shell(P, 1.16, 0.02), material(colour, 0.85), budget=1200)


def bottom_shorts(parts, P, b, head, colour, pal):
    parts.skin(legs_shell(P, 1.22, 0.02, to="thigh"), material(colour, 0.8), budget=800)


def bottom_hakama(parts, P, b, head, colour, pal):
    parts.skin(legs_shell(P, 1.2, 0.016, flare=(1.45, 1.6, 1.85, 2.05, 2.2), pelvis=1.15),
               material(colour, 0.9), budget=1200)


def bottom_tights(parts, P, b, head, colour, pal):
    parts.skin(legs_shell(P, 1.08, 0.012), material(colour, 0.5), budget=1100)
    m = material(shade(colour, 0.5), 0.6)
    sides(lambda side, sx: parts.sphere(pt(P, "knee" + side) + Vector((0, -rad(P, "knee" + side)[0] * 0.75, 0)),
                                        (rad(P, "knee" + side)[0] * 0.9,) * 2 + (rad(P, "knee" + side)[0] * 1.0,),
                                        m, "Shin" + side, 10, 7))


def hand_shell(P, scale, grow, start="forearm"):
    edges = []
    for s in "LR":
        edges += [(start + s, "wrist" + s), ("wrist" + s, "palm" + s), ("palm" + s, "knuckles" + s)]
    return graph_from(P, edges, scale, grow)


def gloves_wraps(parts, P, b, head, colour, pal):
    edges = []
    for s in "LR":
        edges += [("wrist" + s, "palm" + s), ("palm" + s, "knuckles" + s)]
    parts.skin(graph_from(P, edges, 1.08, 0.006, radius={"wristL": rad(P, "forearmL")[0] * 0.95,
                                                          "wristR": rad(P, "forearmR")[0] * 0.95}),
               material(colour, 0.9), budget=500)


def gloves_big(parts, P, b, head, colour, pal):
    m = material(colour, 0.45)
    def glove(side, sx):
        palm, k = pt(P, "palm" + side), pt(P, "knuckles" + side)
        f = b["fist"]
        parts.sphere((palm + k) / 2 + Vector((0, -f * 0.1, 0)), (f * 0.95, f * 0.85, f * 0.95), m,
                     "Hand" + side, 12, 8)
        w = pt(P, "wrist" + side)
        parts.cone(w + (w - palm).normalized() * 0.04, w + (palm - w).normalized() * 0.02,
                   f * 0.6, f * 0.62, material(shade(colour, 1.6), 0.6), "Hand" + side, 10)
    sides(glove)


def gloves_claws(parts, P, b, head, colour, pal):
    edges = []
    for s in "LR":
        edges += [("wrist" + s, "palm" + s), ("palm" + s, "knuckles" + s)]
    parts.skin(graph_from(P, edges, 1.12, 0.008), material(shade(colour, 0.5), 0.6), budget=400)
    blade = material(colour, 0.25, 0.9)
    def claws(side, sx):
        w, k = pt(P, "wrist" + side), pt(P, "knuckles" + side)
        d = (k - w).normalized()
        across = Vector((0, -1, 0))
        for i in (-1, 0, 1):
            base = k + across * (i * 0.025) + Vector((0, -0.02, 0))
            parts.cone(base, base + d * b["fist"] * 1.5 + across * (i * 0.01), 0.008, 0.001, blade,
                       "Hand" + side, 4)
    sides(claws)


def gloves_bracers(parts, P, b, head, colour, pal):
    edges = []
    for s in "LR":
        edges += [("forearm" + s, "wrist" + s)]
    parts.skin(graph_from(P, edges, 1.3, 0.01), material(colour, 0.5, 0.3), budget=400)
    stud = material(shade(colour, 1.5), 0.3, 0.8)
    def studs(side, sx):
        c = (pt(P, "forearm" + side) + pt(P, "wrist" + side)) / 2
        parts.sphere(c + Vector((0, -rad(P, "forearm" + side)[0] * 1.25, 0)), (0.018,) * 3, stud,
                     "Forearm" + side, 6, 5)
    sides(studs)


def foot_shell(P, scale, grow, top="ankle", toes=True):
    edges = []
    for s in "LR":
        if top == "calf":
            edges.append(("calf" + s, "ankle" + s))
        edges += [("ankle" + s, "heel" + s), ("heel" + s, "ball" + s)]
        if toes:
            edges.append(("ball" + s, "toe" + s))
    return graph_from(P, edges, scale, grow)


def sole(parts, P, m, thick, length=1.0, width=1.0, sx_list=(("L", 1), ("R", -1))):
    for side, sx in sx_list:
        heel, toe = pt(P, "heel" + side), pt(P, "toe" + side)
        c = Vector(((heel.x + toe.x) / 2, (heel.y + toe.y) / 2 - 0.01, thick / 2 - 0.01))
        parts.box(c, (0.095 * width, (heel.y - toe.y + 0.06) * length, thick), m, "Foot" + side,
                  bevel=0.01)


def shoes_boots(parts, P, b, head, colour, pal):
    parts.skin(foot_shell(P, 1.15, 0.012, top="calf"), material(colour, 0.6), budget=700)
    sole(parts, P, material(shade(colour, 0.5), 0.8), 0.025)


def shoes_sandals(parts, P, b, head, colour, pal):
    sole(parts, P, material(colour, 0.85), 0.022)
    strap = material(shade(colour, 0.7), 0.8)
    def straps(side, sx):
        ball, ankle = pt(P, "ball" + side), pt(P, "ankle" + side)
        parts.box(ball + Vector((0, 0.01, 0.0)), (0.1, 0.03, 0.06), strap, "Foot" + side)
        parts.box(ankle + Vector((0, 0.0, -0.015)), (0.09, 0.09, 0.02), strap, "Foot" + side)
    sides(straps)


def shoes_hightops(parts, P, b, head, colour, pal):
    parts.skin(foot_shell(P, 1.2, 0.012), material(colour, 0.7), budget=600)
    sole(parts, P, material("#FAFAFA", 0.6), 0.03, width=1.05)
    lace = material("#FAFAFA", 0.7)
    sides(lambda side, sx: parts.box(pt(P, "ball" + side) + Vector((0, 0.03, 0.04)), (0.05, 0.07, 0.01),
                                     lace, "Foot" + side, rot=(-30, 0, 0)))


def shoes_wraps(parts, P, b, head, colour, pal):
    edges = []
    for s in "LR":
        edges += [("calf" + s, "ankle" + s), ("ankle" + s, "heel" + s), ("heel" + s, "ball" + s)]
    parts.skin(graph_from(P, edges, 1.06, 0.006, radius={"calfL": rad(P, "ankleL")[0] * 1.15,
                                                          "calfR": rad(P, "ankleR")[0] * 1.15}),
               material(colour, 0.9), budget=500)


PIECES = {
    "hairs": {"ponytail": hair_ponytail, "spikes": hair_spikes, "bun": hair_bun,
              "mohawk": hair_mohawk, "bandana": hair_bandana},
    "tops": {"vest": top_vest, "jacket": top_jacket, "gi": top_gi,
             "shoulderPads": top_shoulder_pads},
    "bottoms": {"pants": bottom_pants, "shorts": bottom_shorts, "hakama": bottom_hakama,
                "tights": bottom_tights},
    "gloves": {"wraps": gloves_wraps, "bigGloves": gloves_big, "claws": gloves_claws,
               "bracers": gloves_bracers},
    "shoes": {"boots": shoes_boots, "sandals": shoes_sandals, "highTops": shoes_hightops,
              "wraps": shoes_wraps},
}
# The record's slot arrays and the object-name stem of their pieces (as in the templates).
SLOTS = [("hairs", "Hair"), ("tops", "Top"), ("bottoms", "Bottom"), ("gloves", "Gloves"),
         ("shoes", "Shoes")]


def dress(fighter, P, head, arm, body):
    """Every piece of every slot as its own skinned mesh; returns {slot: [names]}."""
    slots = {}
    for slot, stem in SLOTS:
        names = []
        for index, (style, colour) in enumerate(fighter[slot]):
            parts = Parts()
            PIECES[slot][style](parts, P, fighter["body"], head, colour, fighter["palette"])
            name = "%s%d_%s" % (stem, index, style)
            skinned(name, parts, arm, source=body)
            names.append(name)
        slots[slot] = names
    return slots


# ---- Reading the written files ------------------------------------------------------------------

def read_glb(path):
    """The JSON and binary chunks of a .glb file."""
    import struct
    with open(path, "rb") as f:
        data = f.read()
    magic, version, length = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67 or version != 2 or length != len(data):
        raise ValueError("%s: not a glTF 2 binary" % path)
    size, kind = struct.unpack_from("<II", data, 12)
    doc = json.loads(data[20:20 + size])
    offset = 20 + size
    binary = b""
    if offset < len(data):
        bsize, _ = struct.unpack_from("<II", data, offset)
        binary = data[offset + 8:offset + 8 + bsize]
    return doc, binary


def accessor_values(doc, binary, index):
    import struct
    acc = doc["accessors"][index]
    view = doc["bufferViews"][acc["bufferView"]]
    width = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}[acc["type"]]
    fmt = {5126: "f", 5123: "H", 5121: "B"}[acc["componentType"]]
    stride = view.get("byteStride", struct.calcsize(fmt) * width)
    start = view.get("byteOffset", 0) + acc.get("byteOffset", 0)
    return [struct.unpack_from("<%d%s" % (width, fmt), binary, start + i * stride)
            for i in range(acc["count"])]


def describe(path):
    """What the manifest says about a written file: joints, clips (duration, root travel),
    meshes and their triangles."""
    doc, binary = read_glb(path)
    skin = doc["skins"][0]
    joints = [doc["nodes"][j]["name"] for j in skin["joints"]]
    root = next(i for i in skin["joints"] if doc["nodes"][i]["name"] == "root")
    clips = []
    for anim in doc.get("animations", []):
        duration, travel, turn = 0.0, [0.0, 0.0, 0.0], 0.0
        for ch in anim["channels"]:
            sampler = anim["samplers"][ch["sampler"]]
            duration = max(duration, doc["accessors"][sampler["input"]]["max"][0])
            if ch["target"].get("node") != root:
                continue
            values = accessor_values(doc, binary, sampler["output"])
            if sampler["interpolation"] == "CUBICSPLINE":
                values = values[1::3]  # in-tangent, value, out-tangent per key
            if ch["target"]["path"] == "translation":
                travel = [round(values[-1][i] - values[0][i], 4) for i in range(3)]
            elif ch["target"]["path"] == "rotation":
                a, b = Quaternion((values[0][3], *values[0][:3])), Quaternion((values[-1][3], *values[-1][:3]))
                delta = b @ a.inverted()
                if delta.w < 0:
                    delta.negate()
                # Yaw about +Y (glTF up) in the model's space, degrees, positive turning left.
                turn = round(math.degrees(2 * math.atan2(delta.y, delta.w)), 2)
        clip = {"name": anim["name"], "duration": round(duration, 4), "rootTravel": travel}
        if turn:
            clip["rootTurn"] = turn
        clips.append(clip)
    meshes = {}
    for node in doc["nodes"]:
        if "mesh" in node:
            tris = 0
            for prim in doc["meshes"][node["mesh"]]["primitives"]:
                tris += doc["accessors"][prim["indices"]]["count"] // 3
            meshes[node["name"]] = tris
    return {"joints": len(joints), "jointNames": joints, "clips": clips, "meshes": meshes}


def check(path, expect_clips):
    """Re-imports a written file and checks joints, clips and weights; returns the problems."""
    problems = []
    info = describe(path)
    doc, _ = read_glb(path)
    if info["joints"] > 128:
        problems.append("%d joints" % info["joints"])
    if "root" not in info["jointNames"]:
        problems.append("no root joint")
    names = [c["name"] for c in info["clips"]]
    missing = [c for c in expect_clips if c not in names]
    if missing:
        problems.append("missing clips " + ", ".join(missing))
    for mesh in doc["meshes"]:
        for prim in mesh["primitives"]:
            if "JOINTS_1" in prim["attributes"] or "JOINTS_0" not in prim["attributes"]:
                problems.append("mesh %s: not 4 weights a vertex" % mesh["name"])
    reset()
    objects = import_glb(path)
    arms = [o for o in objects if o.type == "ARMATURE"]
    if len(arms) != 1 or len(arms[0].data.bones) != info["joints"]:
        problems.append("re-import: armature does not match the joints")
    for ob in objects:
        if ob.type == "MESH":
            worst = max((len([g for g in v.groups if g.weight > 0]) for v in ob.data.vertices), default=0)
            if worst > 4 or worst == 0:
                problems.append("re-import: %s has %d weights a vertex" % (ob.name, worst))
    return info, problems


# ---- Fighter clips ------------------------------------------------------------------------------
#
# The fighters' poses start from the side-view angles of their templates (a swing in the side
# plane per joint: Hips, Torso, Head, Arm/Forearm, Leg/Shin L and R) and gain what a 3D body
# needs: a bladed stance (hips turned so the lead side, L, is forward), spread feet, level soles,
# a spine and neck sharing the bend, and hands.

def add(a, b):
    a, b = rotation(a), rotation(b)
    return tuple(x + y for x, y in zip(a, b))


STANCE = {"Hips": (0, 0, -22), "Chest": (0, 0, 10), "Neck": (0, 0, 5), "Head": (0, 0, 8),
          "ArmL": (0, -6, 0), "ArmR": (0, -12, 0), "LegL": (0, 7, 0), "LegR": (0, 7, 0),
          "ShoulderL": (0, 0, 0), "HandL": (0, 0, 0), "HandR": (0, 0, 0)}


def to3d(p, extra=None, lift=0.0, ground=True, stance=STANCE):
    """A body pose from side-view angles `p` (template names); `extra` adds (fwd, out, twist)
    per body bone."""
    q = {
        "Hips": p.get("Hips", 0), "Spine": p.get("Torso", 0) * 0.5, "Chest": p.get("Torso", 0) * 0.5,
        "Neck": p.get("Head", 0) * 0.4, "Head": p.get("Head", 0) * 0.6,
    }
    for s in "LR":
        q["Arm" + s] = p.get("Arm" + s, 0)
        q["Forearm" + s] = p.get("Forearm" + s, 0)
        q["Leg" + s] = p.get("Leg" + s, 0)
        q["Shin" + s] = p.get("Shin" + s, 0)
        # Soles stay level with the ground whatever the leg does, toes relaxed.
        q["Foot" + s] = -(p.get("Hips", 0) + p.get("Leg" + s, 0) + p.get("Shin" + s, 0))
    for table in (stance, extra or {}):
        for bone, v in table.items():
            q[bone] = add(q.get(bone, 0), v)
    q["_lift"] = lift
    q["_ground"] = ground
    return q


def template_keys(clip, body, T):
    """[(time, side-view pose, lift, grounded)] from a template clip."""
    times = sorted({k["time"] for tr in clip["tracks"] for k in tr["keys"]})
    out = []
    for t in times:
        p, y = {}, None
        for tr in clip["tracks"]:
            for k in tr["keys"]:
                if k["time"] == t:
                    if tr["property"] == "localRotation":
                        p[tr["path"].split("/")[-1]] = k["value"][2]
                    else:
                        y = k["value"][1]
        grounded_y = T.grounded_hip_height(p, body)
        if abs(y - body["hip"]) < 1e-3 and abs(y - grounded_y) > 1e-3:
            out.append((t, p, 0.0, False))
        else:
            out.append((t, p, round(y - grounded_y, 3), True))
    return out


def move_time(t, move):
    """Phase time (0-1 startup, 1-2 active, 2-3 recovery) to seconds of the move."""
    s, a, r = move["startup"], move["active"], move["recovery"]
    edges = [0, s, s + a, s + a + r]
    i = min(int(t), 2)
    return (edges[i] + (t - i) * (edges[i + 1] - edges[i])) / MOVE_FPS


def clip_name(move_name):
    return move_name.lower().replace(".", "_")


def twist_for(name):
    """Extra turns that make a side-view move read in 3D."""
    punch_rear = {"Hips": (0, 0, 18), "Chest": (0, 0, 12), "ArmR": (0, -8, 0)}
    punch_lead = {"Hips": (0, 0, -8), "Chest": (0, 0, -6), "ArmL": (0, -6, 0)}
    kick = {"Hips": (0, 0, 25), "Chest": (0, 0, -15), "LegL": (0, -4, 0)}
    return {"5LP": punch_lead, "2LP": punch_lead, "j.LP": punch_lead,
            "5HP": punch_rear, "2HP": punch_rear, "j.HP": punch_rear,
            "5HK": kick, "2HK": kick, "5LK": {"Hips": (0, 0, 10)}}.get(name, {})


def extra_normals(T):
    """Normals the templates do not pose (crouching jab and sweep, air jab and knee)."""
    crouch = T.pose(T.CROUCH_LEGS)
    tuck = T.pose(T.TUCK_LEGS)
    def move(base, extended, windup=None):
        frames = [(0, T.pose(base))]
        if windup:
            frames.append((0.6, T.pose(base, windup)))
        frames += [(1, T.pose(base, extended)), (2, T.pose(base, extended)), (3, T.pose(base))]
        return frames
    return {
        "2LP": (move(crouch, {"ArmL": 86, "ForearmL": 0, "Torso": -16}), True),
        "2HK": (move(crouch, {"LegL": 88, "ShinL": 0, "LegR": 50, "ShinR": -130, "Torso": 10,
                              "Hips": -8}, {"LegL": 60, "ShinL": -90}), True),
        "j.LP": (move(tuck, {"ArmL": 70, "ForearmL": 0, "Torso": -8}), False),
        "j.LK": (move(tuck, {"LegL": 60, "ShinL": -25, "LegR": 30, "ShinR": -100}), False),
        "j.HP": (move(tuck, {"ArmR": 35, "ForearmR": 0, "ArmL": 50, "ForearmL": 60, "Torso": -40},
                      {"ArmR": 170, "ForearmR": 30}), False),
        "j.HK": (move(tuck, {"LegL": 48, "ShinL": 0, "LegR": 20, "ShinR": -110, "Torso": 10}), False),
        "5LK": (move(T.GUARD, {"LegL": 72, "ShinL": -8, "LegR": -6, "Torso": 6}), True),
    }


NORMALS = ["5LP", "5HP", "5LK", "5HK", "2LP", "2HP", "2LK", "2HK", "j.LP", "j.HP", "j.LK", "j.HK"]
DEFAULT_FRAMES = {"5LP": (4, 2, 8), "5HP": (9, 3, 18), "5LK": (5, 3, 10), "5HK": (11, 3, 20),
                  "2LP": (4, 2, 8), "2HP": (8, 4, 16), "2LK": (5, 2, 10), "2HK": (10, 3, 22),
                  "j.LP": (4, 4, 4), "j.HP": (6, 5, 5), "j.LK": (4, 5, 4), "j.HK": (6, 6, 5)}


def fighter_clips(poser, fighter, record, T):
    """Every battle clip of a fighter; returns the manifest's clip extras and moves."""
    body = fighter["body"]
    style, special, super_move = fighter["moves"]
    tmpl = {c["name"]: c for c in T.common_clips(body) + T.move_clips(fighter, body)}
    moves = {m["name"]: m for m in record["moves"]}
    info = {"loops": [], "moves": {}, "events": {}}

    def from_template(name, clip, timing=None, extra=None, loop=False, speed=1.0):
        keys = []
        for t, p, lift, grounded in template_keys(clip, body, T):
            time = timing(t) if timing else t * speed
            x = extra(t) if callable(extra) else extra
            keys.append((time, to3d(p, x, lift, grounded)))
        return keys

    def key(name, keys, loop=False, travel=None):
        if travel:
            end = keys[-1][0]
            keys = [(t, dict(p, _root=(0, -travel * t / end, 0))) for t, p in keys]
        poser.clip(name, keys, loop)
        if loop:
            info["loops"].append(name)

    g = T.GUARD
    key("idle", from_template("idle", tmpl["idle"],
                              extra=lambda t: {"Chest": (-2 * math.sin(t / 1.4 * 2 * math.pi), 0, 0)}),
        loop=True)
    v_fwd = record["walk"]["forward"] * MOVE_FPS / 100.0
    v_back = record["walk"]["back"] * MOVE_FPS / 100.0
    hip = body["thigh"] + body["shin"] + body["foot"]
    # A cycle lasts as long as the body needs to cover its own stride at the walking speed (the
    # poses' feet reach 1.69 leg lengths a cycle forward, 1.15 back), so the feet do not slide.
    cycle = max(0.45, min(1.4, 1.69 * hip / v_fwd))
    walk = from_template("walk", tmpl["walk"], speed=cycle / 1.4)
    key("walk_forward", walk, loop=True, travel=v_fwd * cycle)
    # Walking back: the legs reach behind first and the body leans away, not the walk reversed.
    back_cycle = max(0.45, min(1.4, 1.15 * hip / v_back))
    wb = [(0, T.pose(LegL=-4, ShinL=-30, LegR=-26, ShinR=-6)),
          (0.25, T.pose(LegL=10, ShinL=-10, LegR=-6, ShinR=-40)),
          (0.5, T.pose(LegL=26, ShinL=-8, LegR=8, ShinR=-12)),
          (0.75, T.pose(LegL=-8, ShinL=-44, LegR=16, ShinR=-6)),
          (1.0, T.pose(LegL=-4, ShinL=-30, LegR=-26, ShinR=-6))]
    keys = [(t * back_cycle, to3d(p, {"Spine": (3, 0, 0), "Head": (-3, 0, 0)})) for t, p in wb]
    key("walk_back", keys, loop=True, travel=-v_back * back_cycle)
    key("crouch", from_template("crouch", tmpl["crouch"]))
    jump_time = 2 * record["jump"]["up"] / record["jump"]["gravity"] / MOVE_FPS
    key("jump", from_template("jump", tmpl["jump"], speed=jump_time / 0.6))
    key("block", from_template("block", tmpl["block"], extra={"Head": (8, 0, 0)}))
    key("crouch_block", from_template("crouchBlock", tmpl["crouchBlock"]))
    key("hit_high", from_template("hit", tmpl["hit"], extra={"Head": (10, 0, 10)}))
    low = [(0, T.pose()),
           (0.07, T.pose(Torso=-26, Head=-10, Hips=-10, ArmL=20, ForearmL=40, ArmR=10, ForearmR=50,
                         LegL=30, ShinL=-50, LegR=-10, ShinR=-40)),
           (0.3, T.pose(Torso=-14, Head=-4, ArmL=35, ForearmL=70, ArmR=20, ForearmR=90,
                        LegL=25, ShinL=-35, LegR=-12, ShinR=-25))]
    key("hit_low", [(t, to3d(p)) for t, p in low])
    kd = from_template("knockdown", tmpl["knockdown"], speed=1.2)
    key("knockdown", kd)
    lying = tmpl["knockdown"]
    last = template_keys(lying, body, T)[-1][1]
    wake = [(0, to3d(last, stance={}, lift=0.0)),
            (0.25, to3d(T.pose(Hips=50, Torso=-35, Head=-10, ArmL=60, ForearmL=30, ArmR=-40,
                               ForearmR=20, LegL=80, ShinL=-120, LegR=60, ShinR=-130), stance={})),
            (0.5, to3d(T.pose(T.CROUCH_LEGS))),
            (0.7, to3d(T.pose()))]
    key("wake_up", wake)
    key("victory", from_template("victory", tmpl["victory"], speed=1.3,
                                 extra={"Hips": (0, 0, 22), "Chest": (0, 0, -10)}))
    throw = moves.get("throw", {"startup": 4, "active": 2, "recovery": 22})
    key("throw", from_template("throw", tmpl["throw"], timing=lambda t: move_time(t, throw),
                               extra={"Chest": (0, 0, -8)}))
    info["moves"]["throw"] = {"clip": "throw"}
    thrown = [(0, to3d(T.pose())),
              (0.12, to3d(T.pose(Torso=20, Head=20, ArmL=70, ForearmL=40, ArmR=60, ForearmR=40,
                                 LegL=20, LegR=-10), lift=0.15)),
              (0.35, to3d(T.pose(Hips=70, Torso=10, ArmL=150, ForearmL=30, ArmR=140, ForearmR=20,
                                 LegL=50, ShinL=-60, LegR=30, ShinR=-40), lift=0.4, stance={})),
              (0.6, to3d(last, lift=0.0, stance={}))]
    key("thrown", thrown)

    extras = extra_normals(T)
    for name in NORMALS + [special, super_move]:
        if name in tmpl:
            clip = tmpl[name]
            keys_raw = template_keys(clip, body, T)
        else:
            frames, grounded = extras[name]
            keys_raw = []
            for t, p in frames:
                keys_raw.append((t, p, 0.0, grounded))
        m = moves.get(name)
        if m is None:
            s, a, r = DEFAULT_FRAMES[name]
            m = {"startup": s, "active": a, "recovery": r}
        cname = clip_name(name)
        x = twist_for(name)
        keys = [(move_time(t, m), to3d(p, x, lift, grounded)) for t, p, lift, grounded in keys_raw]
        advance = 0.0
        for part in m.get("advance", []):
            f0, f1 = part["frames"]
            advance += (f1 - f0 + 1) * part["speed"] / 100.0
        key(cname, keys, travel=advance or None)
        end = (m["startup"] + m["active"] + m["recovery"]) / MOVE_FPS
        info["moves"][name] = {"clip": cname,
                               "activeStart": round(m["startup"] / MOVE_FPS, 4),
                               "activeEnd": round((m["startup"] + m["active"]) / MOVE_FPS, 4),
                               "end": round(end, 4),
                               "inMoveList": name in moves}
    return info


# ---- Fighters -----------------------------------------------------------------------------------

# What the templates do not say about a face and build.
LOOKS = {
    "Kaede": {"browTilt": 10},
    "Brann": {"beard": True, "browThick": 1.4, "browTilt": 16, "eyeSize": 0.9, "chestDepth": 1.15},
    "Rika": {"eyeSize": 1.2, "browTilt": -4, "browLength": 0.9, "lips": "#D0707A", "mouth": 0.8},
    "Dmitri": {"goatee": True, "browTilt": 20, "eyes": "#3A4A5A"},
    "Moku": {"browThick": 1.8, "browLength": 1.25, "browTilt": 6, "eyeSize": 0.85, "belly": 1.28,
             "neck": 1.6},
    "Vesper": {"eyeSize": 1.1, "browTilt": 22, "lips": "#8E2C48", "eyes": "#3B5F2A"},
}


def build_fighter(fighter, T):
    name = fighter["name"]
    look = LOOKS.get(name, {})
    body = dict(fighter["body"])
    for k in ("belly", "neck", "chestDepth"):
        if k in look:
            body[k] = look[k]
    fighter = dict(fighter, body=body)
    record = json.load(open(os.path.join(REPO, "content", "fighters", name.lower() + ".json")))
    reset()
    bpy.context.scene.render.fps = MOVE_FPS
    skeleton, P, H, contacts = humanoid_skeleton(body)
    arm = build_armature(name, skeleton)
    body_ob, head = fighter_body(body, fighter["palette"], look, arm, P, H)
    slots = dress(fighter, P, head, arm, body_ob)
    trim_covered(body_ob, body, P, H)
    regions = split_regions(body_ob, arm)
    covers = {}
    for slot, names in slots.items():
        for n in names:
            covers[n] = COVERS.get(n.split("_", 1)[1], [])
    poser = Poser(arm, skeleton, contacts)
    info = fighter_clips(poser, fighter, record, T)
    rest_pose(arm)
    path = os.path.join(OUT, "fighters", name.lower() + ".glb")
    export(path)
    worn = ["Body"] + [names[0] for names in slots.values()]
    worn += [r for r in regions if not any(r in covers[n] for n in worn[1:])]
    return path, {"kind": "fighter", "name": name, "characterId": fighter["id"],
                  "slots": slots, "worn": worn, "bodyRegions": regions, "covers": covers, "moves": info["moves"], "loops": info["loops"],
                  "attachments": {"rightHand": "HandR", "leftHand": "HandL", "head": "Head",
                                  "chest": "Chest", "rightFoot": "FootR", "leftFoot": "FootL"},
                  "battleClips": {"walk": "walk_forward", "crouchBlock": "crouch_block",
                                  "hit": "hit_high"}}


FIGHTER_CLIPS = ["idle", "walk_forward", "walk_back", "crouch", "jump", "block", "crouch_block",
                 "hit_high", "hit_low", "knockdown", "wake_up", "victory", "throw", "thrown"] + \
    [clip_name(n) for n in NORMALS]


# ---- Village humanoids ---------------------------------------------------------------------------
#
# The player, the villagers and the enemy share the fighters' body generator. Their clips use
# the same side-view angles (0 is a limb hanging straight down) without the fighting stance.

RELAX = {"ArmL": (0, 7, 0), "ArmR": (0, 7, 0), "LegL": (0, 2, 0), "LegR": (0, 2, 0)}


def relaxed(p=None, extra=None, lift=0.0, ground=True, **angles):
    q = dict(p or {})
    q.update(angles)
    return to3d(q, extra, lift, ground, RELAX)


def mirror(p):
    """The same side-view pose with left and right swapped."""
    out = {}
    for k, v in p.items():
        if k.endswith("L"):
            out[k[:-1] + "R"] = v
        elif k.endswith("R"):
            out[k[:-1] + "L"] = v
        else:
            out[k] = v
    return out


def cycle(frames, duration):
    """Keys at fractions of a looping clip's duration; the last repeats the first."""
    keys = [(f * duration, p) for f, p in frames]
    return keys + [(duration, frames[0][1])]


def with_root(keys, travel):
    """Root travel spread evenly over the clip (travel in Blender space: -Y forward)."""
    end = keys[-1][0]
    return [(t, dict(p, _root=tuple(c * t / end for c in travel))) for t, p in keys]


def gait_keys(contact, passing, duration, extra=None, lift_passing=0.0):
    """A two-step walking cycle from the contact and passing poses of the left step."""
    x = extra or {}
    frames = [(0, relaxed(contact, x)), (0.25, relaxed(passing, x, lift_passing)),
              (0.5, relaxed(mirror(contact), x)), (0.75, relaxed(mirror(passing), x, lift_passing))]
    return cycle(frames, duration)


WALK_CONTACT = dict(LegL=24, ShinL=-6, LegR=-18, ShinR=-16, ArmL=-16, ForearmL=12, ArmR=16,
                    ForearmR=22, Torso=-3)
WALK_PASSING = dict(LegL=2, ShinL=-8, LegR=10, ShinR=-58, ArmL=0, ForearmL=14, ArmR=0,
                    ForearmR=14, Torso=-2)
RUN_CONTACT = dict(LegL=42, ShinL=-18, LegR=-28, ShinR=-70, ArmL=-40, ForearmL=85, ArmR=45,
                   ForearmR=85, Torso=-14, Head=10)
RUN_PASSING = dict(LegL=-5, ShinL=-30, LegR=55, ShinR=-110, ArmL=5, ForearmL=85, ArmR=-5,
                   ForearmR=85, Torso=-12, Head=10)


def humanoid_walks(poser, name_walk="walk", travel=1.4, duration=1.1, extra=None, events=None):
    keys = gait_keys(WALK_CONTACT, WALK_PASSING, duration, extra)
    poser.clip(name_walk, with_root(keys, (0, -travel, 0)), True)
    if events is not None:
        events[name_walk] = [{"name": "footStep", "time": 0.0},
                             {"name": "footStep", "time": round(duration / 2, 4)}]


def add_prop(name, parts_fn, arm, bone):
    parts = Parts()
    parts_fn(parts, bone)
    ob = skinned(name, parts, arm)
    return ob


def village_body(name, body, pal, look, outfit):
    reset()
    bpy.context.scene.render.fps = MOVE_FPS
    skeleton, P, H, contacts = humanoid_skeleton(body)
    arm = build_armature(name, skeleton)
    body_ob, head = fighter_body(body, pal, look, arm, P, H)
    for mesh_name, fn, colour in outfit:
        parts = Parts()
        fn(parts, P, body, head, colour, pal)
        skinned(mesh_name, parts, arm, source=body_ob)
    trim_covered(body_ob, body, P, H)
    # The outfit never changes: the skin it covers goes, the rest joins the body again.
    covered = {r for _, fn, _ in outfit for r in COVERS.get(fn.__name__.split("_", 1)[1], [])}
    keep = []
    for region in split_regions(body_ob, arm):
        ob = bpy.data.objects[region]
        if region in covered:
            bpy.data.objects.remove(ob)
        else:
            keep.append(ob)
    if keep:
        bpy.ops.object.select_all(action="DESELECT")
        for ob in keep + [body_ob]:
            ob.select_set(True)
        bpy.context.view_layer.objects.active = body_ob
        bpy.ops.object.join()
    return arm, Poser(arm, skeleton, contacts), P, H, head


PLAYER_BODY = {"thigh": 0.44, "shin": 0.42, "foot": 0.07, "torso": 0.52, "depth": 0.21,
               "hipWidth": 0.095, "shoulderWidth": 0.16, "headSize": 0.22, "arm": 0.31,
               "forearm": 0.28, "fist": 0.1, "armRadii": (0.048, 0.042), "legRadii": (0.072, 0.056)}
# Where the mount clip ends relative to where it starts (the horse's mount point): to the
# rider's right over the horse's back, seated; the dismount clip goes back.
MOUNT_SHIFT = (-0.75, 0.0, 1.45)


def build_player():
    pal = {"skin": "#E8B894", "hair": "#4E342E", "under": "#3E2723", "belt": "#5D4037",
           "accent": "#C9A227"}
    outfit = [("Hair", hair_spikes, "#4E342E"), ("Top", top_jacket, "#2E6B8A"),
              ("Bottom", bottom_pants, "#5B4A3A"), ("Shoes", shoes_boots, "#3E2723")]
    arm, poser, P, H, head = village_body("player", PLAYER_BODY, pal, {"browTilt": 6}, outfit)
    events, loops = {}, ["idle", "walk", "run", "strafe_left", "strafe_right", "swim", "ride"]
    hz = H["hz"]
    poser.clip("idle", cycle([(0, relaxed()),
                              (0.5, relaxed({"Torso": 2, "ArmL": 3, "ArmR": 3}, lift=-0.008))], 2.0), True)
    humanoid_walks(poser, "walk", 1.4, 1.1, events=events)
    keys = gait_keys(RUN_CONTACT, RUN_PASSING, 0.7, lift_passing=0.07)
    poser.clip("run", with_root(keys, (0, -2.8, 0)), True)
    events["run"] = [{"name": "footStep", "time": 0.0}, {"name": "footStep", "time": 0.35}]
    wide = {"LegL": (4, 16, 0), "LegR": (0, 4, 0), "ShinL": -12}
    close = {"LegL": (0, 2, 0), "ShinR": -30, "LegR": (6, 0, 0)}
    for name, sign in (("strafe_left", 1), ("strafe_right", -1)):
        a = wide if sign > 0 else mirror(wide)
        b = close if sign > 0 else mirror(close)
        keys = cycle([(0, relaxed(extra=a)), (0.5, relaxed(extra=b))], 0.9)
        poser.clip(name, with_root(keys, (sign * 0.9, 0, 0)), True)
        events[name] = [{"name": "footStep", "time": 0.0}, {"name": "footStep", "time": 0.45}]
    crouch = dict(LegL=55, ShinL=-100, LegR=45, ShinR=-95, Torso=-25, ArmL=-30, ArmR=-30)
    tuck = dict(LegL=85, ShinL=-110, LegR=30, ShinR=-100, ArmL=150, ForearmL=20, ArmR=120,
                ForearmR=30, Torso=-10)
    reach = dict(LegL=40, ShinL=-20, LegR=20, ShinR=-40, ArmL=70, ArmR=70, Torso=-5)
    keys = [(0, relaxed()), (0.15, relaxed(crouch)), (0.35, relaxed(tuck, lift=0.55)),
            (0.6, relaxed(reach, lift=0.3)), (0.75, relaxed(crouch)), (1.0, relaxed())]
    poser.clip("jump_over", with_root(keys, (0, -1.6, 0)))
    events["jump_over"] = [{"name": "landing", "time": 0.75}]
    flat = {"Hips": -80, "Head": -60}
    strokes = [dict(flat, ArmL=170, ForearmL=0, ArmR=170, ForearmR=0, LegL=0, ShinL=-10, LegR=0, ShinR=-10),
               dict(flat, ArmL=110, ForearmL=10, ArmR=110, ForearmR=10, LegL=25, ShinL=-80, LegR=25, ShinR=-80),
               dict(flat, ArmL=45, ForearmL=110, ArmR=45, ForearmR=110, LegL=10, ShinL=-20, LegR=10, ShinR=-20)]
    out = [{"ArmL": (0, 0, 0)}, {"ArmL": (0, 60, 0), "ArmR": (0, 60, 0), "LegL": (0, 20, 0), "LegR": (0, 20, 0)},
           {"ArmL": (0, 20, 0), "ArmR": (0, 20, 0)}]
    keys = cycle([(i / 3, dict(relaxed(s, x, ground=False), _hips=(0, 0, -hz + 0.2))) for i, (s, x)
                  in enumerate(zip(strokes, out))], 1.2)
    poser.clip("swim", keys, True)
    seat = dict(LegL=62, ShinL=-75, LegR=62, ShinR=-75, ArmL=35, ForearmL=55, ArmR=35, ForearmR=55,
                Torso=-4)
    spread = {"LegL": (0, 24, 0), "LegR": (0, 24, 0)}
    ride = lambda dz=0.0, p=seat: dict(relaxed(p, spread, ground=False), _hips=(0, 0, -hz + 0.14 + dz))
    poser.clip("ride", cycle([(0, ride()), (0.5, ride(0.02))], 0.8), True)
    mx, my, mz = MOUNT_SHIFT
    stirrup = relaxed(dict(ArmL=120, ForearmL=30, ArmR=110, ForearmR=30, LegL=75, ShinL=-95, Torso=-10))
    swing = dict(relaxed(dict(ArmL=100, ForearmL=40, ArmR=100, ForearmR=40, LegL=70, ShinL=-90, LegR=20,
                              Torso=-25), {"LegR": (0, 70, 0)}, ground=False), _hips=(0, 0, -hz * 0.6))
    mount = [(0, relaxed()), (0.45, dict(stirrup, _root=(mx * 0.1, 0, 0))),
             (1.0, dict(swing, _root=(mx * 0.6, 0, mz * 0.75))), (1.6, dict(ride(), _root=MOUNT_SHIFT))]
    poser.clip("mount", mount)
    dismount = [(0, dict(ride(), _root=(0, 0, 0))),
                (0.6, dict(swing, _root=(-mx * 0.4, 0, -mz * 0.25))),
                (1.15, dict(stirrup, _root=(-mx * 0.9, 0, -mz))),
                (1.6, dict(relaxed(), _root=(-mx, 0, -mz)))]
    poser.clip("dismount", dismount)
    events["dismount"] = [{"name": "landing", "time": 1.15}]
    rest_pose(arm)
    path = os.path.join(OUT, "village", "player.glb")
    export(path)
    return path, {"kind": "player", "name": "player", "loops": loops, "events": events,
                  "attachments": {"rightHand": "HandR", "leftHand": "HandL", "head": "Head",
                                  "seat": "Hips"},
                  "notes": "mount ends seated with the root at the horse's back joint (the rider "
                           "is then parented there); dismount starts there and ends standing at "
                           "the mount point; swim and ride are in place"}


def hammer(parts, bone, P):
    k = pt(P, "knucklesR")
    parts.cone(k + Vector((0, 0.02, -0.1)), k + Vector((0, -0.02, 0.22)), 0.016, 0.014,
               material("#8D6E63", 0.8), bone, 6)
    parts.box(k + Vector((0, -0.02, 0.24)), (0.06, 0.14, 0.06), material("#616161", 0.4, 0.8), bone)


def broom(parts, bone, P):
    k = pt(P, "knucklesR")
    parts.cone(k + Vector((0, 0, 0.55)), k + Vector((0, 0, -0.75)), 0.014, 0.014,
               material("#A1887F", 0.8), bone, 6)
    parts.box(k + Vector((0, 0, -0.85)), (0.26, 0.06, 0.2), material("#D7B56D", 0.95), bone)


def crate(parts, bone, P):
    c = (pt(P, "chest") + pt(P, "belly")) / 2 + Vector((0, -0.32, -0.12))
    parts.box(c, (0.42, 0.3, 0.3), material("#9C6B3C", 0.9), bone, bevel=0.015)


VILLAGERS = [
    {"name": "villager_smith", "body": dict(PLAYER_BODY, depth=0.27, shoulderWidth=0.2, belly=1.2,
                                            armRadii=(0.06, 0.052), torso=0.5),
     "palette": {"skin": "#C68A62", "hair": "#212121", "under": "#3E2723", "belt": "#3E2723",
                 "accent": "#9E9E9E"},
     "look": {"beard": True, "browThick": 1.5},
     "outfit": [("Hair", hair_bandana, "#8D6E63"), ("Top", top_vest, "#5D4037"),
                ("Bottom", bottom_pants, "#37474F"), ("Shoes", shoes_boots, "#212121")]},
    {"name": "villager_sweeper", "body": dict(PLAYER_BODY, thigh=0.41, shin=0.39, torso=0.46,
                                              shoulderWidth=0.14, hipWidth=0.1, headSize=0.21),
     "palette": {"skin": "#F0C8A8", "hair": "#9E9E9E", "under": "#6A1B9A", "belt": "#6A1B9A",
                 "accent": "#FFFFFF"},
     "look": {"eyeSize": 0.9, "browTilt": -6},
     "outfit": [("Hair", hair_bun, "#BDBDBD"), ("Top", top_gi, "#7E57C2"),
                ("Bottom", bottom_hakama, "#4A148C"), ("Shoes", shoes_sandals, "#6D4C41")]},
    {"name": "villager_porter", "body": dict(PLAYER_BODY, thigh=0.46, shin=0.44, torso=0.55,
                                             shoulderWidth=0.17, depth=0.22),
     "palette": {"skin": "#8D5A3C", "hair": "#1B1B1B", "under": "#33691E", "belt": "#827717",
                 "accent": "#FFFFFF"},
     "look": {"browTilt": 4},
     "outfit": [("Hair", hair_ponytail, "#1B1B1B"), ("Top", top_vest, "#9E9D24"),
                ("Bottom", bottom_shorts, "#33691E"), ("Shoes", shoes_wraps, "#D7CCC8")]},
]


def build_villager(v):
    arm, poser, P, H, head = village_body(v["name"], v["body"], v["palette"], v["look"], v["outfit"])
    add_prop("prop_hammer", lambda parts, bone: hammer(parts, bone, P), arm, "HandR")
    add_prop("prop_broom", lambda parts, bone: broom(parts, bone, P), arm, "HandR")
    add_prop("prop_crate", lambda parts, bone: crate(parts, bone, P), arm, "Chest")
    events = {}
    poser.clip("idle", cycle([(0, relaxed()), (0.5, relaxed({"Torso": 2}, lift=-0.006))], 2.2), True)
    humanoid_walks(poser, "walk", 1.3, 1.2, events=events)
    talk = [(0, relaxed(dict(ArmR=30, ForearmR=70))),
            (0.3, relaxed(dict(ArmR=45, ForearmR=60, Head=-6), {"ArmR": (0, 20, 0)})),
            (0.6, relaxed(dict(ArmL=25, ForearmL=70, ArmR=20, ForearmR=60, Head=4)))]
    poser.clip("talk", cycle(talk, 2.0), True)
    lifted = dict(ArmR=165, ForearmR=40, ArmL=40, ForearmL=60, Torso=6, Head=-5, LegL=15, ShinL=-10)
    strike = dict(ArmR=70, ForearmR=10, ArmL=35, ForearmL=65, Torso=-22, Head=10, LegL=15, ShinL=-10)
    poser.clip("hammering", cycle([(0, relaxed(lifted)), (0.45, relaxed(lifted)), (0.6, relaxed(strike)),
                                   (0.8, relaxed(strike))], 1.0), True)
    events["hammering"] = [{"name": "hammerHit", "time": 0.6}]
    hold = dict(ArmR=40, ForearmR=35, ArmL=55, ForearmL=50, Torso=-20, LegL=15, ShinL=-15, LegR=-5)
    poser.clip("sweeping", cycle([(0, relaxed(hold, {"Chest": (0, 0, 22), "Hips": (0, 0, 8)})),
                                  (0.5, relaxed(hold, {"Chest": (0, 0, -22), "Hips": (0, 0, -8)}))], 1.6), True)
    carry = {"ArmL": (0, -18, 0), "ArmR": (0, -18, 0)}
    c = dict(WALK_CONTACT, ArmL=45, ForearmL=75, ArmR=45, ForearmR=75, Torso=4)
    pa = dict(WALK_PASSING, ArmL=45, ForearmL=75, ArmR=45, ForearmR=75, Torso=4)
    frames = [(0, relaxed(c, carry)), (0.25, relaxed(pa, carry)), (0.5, relaxed(mirror(c), carry)),
              (0.75, relaxed(mirror(pa), carry))]
    frames = [(f, dict(p, ArmL=add(p["ArmL"], (0, -18, 0)), ArmR=add(p["ArmR"], (0, -18, 0)))) for f, p in frames]
    poser.clip("carrying", with_root(cycle(frames, 1.3), (0, -1.1, 0)), True)
    events["carrying"] = [{"name": "footStep", "time": 0.0}, {"name": "footStep", "time": 0.65}]
    rest_pose(arm)
    path = os.path.join(OUT, "village", v["name"] + ".glb")
    export(path)
    return path, {"kind": "villager", "name": v["name"], "events": events,
                  "loops": ["idle", "walk", "talk", "hammering", "sweeping", "carrying"],
                  "props": {"prop_hammer": "hammering", "prop_broom": "sweeping",
                            "prop_crate": "carrying"},
                  "attachments": {"rightHand": "HandR", "leftHand": "HandL", "head": "Head"}}


ENEMY_BODY = {"thigh": 0.4, "shin": 0.38, "foot": 0.08, "torso": 0.66, "depth": 0.4,
              "hipWidth": 0.14, "shoulderWidth": 0.3, "headSize": 0.26, "arm": 0.42,
              "forearm": 0.4, "fist": 0.17, "armRadii": (0.085, 0.08), "legRadii": (0.11, 0.09),
              "belly": 1.15, "neck": 1.9, "chestDepth": 1.15}


def build_enemy():
    pal = {"skin": "#6B8E4E", "hair": "#2E3B1F", "under": "#4E342E", "belt": "#3E2723",
           "accent": "#E0D8C0"}
    outfit = [("Bottom", bottom_shorts, "#5D4037"), ("Gloves", gloves_claws, "#E0D8C0")]
    arm, poser, P, H, head = village_body("enemy", ENEMY_BODY, pal,
                                          {"browThick": 2.0, "browTilt": 28, "eyes": "#C62828",
                                           "eyeSize": 0.8, "mouth": 1.5, "lips": "#3A2A1A"}, outfit)
    horns = Parts()
    bone = material("#E0D8C0", 0.6)
    for sx in (1, -1):
        base = head.c + Vector((sx * head.side * 0.6, 0, head.top * 0.7))
        horns.cone(base, base + Vector((sx * 0.1, 0.04, 0.16)), 0.035, 0.004, bone, "Head", 8)
        tusk = head.surface(sx * 0.035, -0.07)
        horns.cone(tusk, tusk + Vector((sx * 0.01, -0.01, 0.06)), 0.012, 0.002, bone, "Head", 6)
    skinned("Horns", horns, arm)
    hunch = {"Spine": (-12, 0, 0), "Chest": (-8, 0, 0), "Neck": (10, 0, 0), "Head": (12, 0, 0),
             "ArmL": (0, 12, 0), "ArmR": (0, 12, 0)}
    R = lambda p=None, lift=0.0, **a: relaxed(dict(p or {}, **a), hunch, lift)
    events = {}
    poser.clip("idle", cycle([(0, R(ArmL=8, ArmR=8, ForearmL=20, ForearmR=20)),
                              (0.5, R(ArmL=5, ArmR=5, ForearmL=25, ForearmR=25, lift=-0.015))], 2.4), True)
    walk = gait_keys(dict(WALK_CONTACT, ArmL=-20, ArmR=25, ForearmL=25, ForearmR=30),
                     WALK_PASSING, 1.3, hunch)
    poser.clip("walk", with_root(walk, (0, -1.2, 0)), True)
    events["walk"] = [{"name": "footStep", "time": 0.0}, {"name": "footStep", "time": 0.65}]
    run = gait_keys(RUN_CONTACT, RUN_PASSING, 0.8, hunch, 0.05)
    poser.clip("run", with_root(run, (0, -3.2, 0)), True)
    events["run"] = [{"name": "footStep", "time": 0.0}, {"name": "footStep", "time": 0.4}]
    roar = dict(ArmL=70, ForearmL=40, ArmR=70, ForearmR=40, Torso=18, Head=-25, LegL=15, LegR=-10)
    spread = {"ArmL": (0, 55, 0), "ArmR": (0, 55, 0)}
    poser.clip("roar", [(0, R()), (0.4, relaxed(roar, dict(hunch, **spread))),
                        (1.6, relaxed(dict(roar, Torso=22), dict(hunch, **spread))), (2.0, R())])
    events["roar"] = [{"name": "SwitchToAttack", "time": 2.0}]
    wind = dict(ArmR=150, ForearmR=50, ArmL=30, ForearmL=40, Torso=10, LegL=20, LegR=-15)
    swipe = dict(ArmR=70, ForearmR=5, ArmL=20, ForearmL=40, Torso=-20, LegL=25, LegR=-15)
    poser.clip("attack", [(0, R()), (0.35, R(wind)), (0.5, relaxed(swipe, dict(hunch, Chest=(-8, 0, -35)))),
                          (0.8, relaxed(swipe, dict(hunch, Chest=(-8, 0, -35)))), (1.2, R())])
    events["attack"] = [{"name": "ApplyDamage", "time": 0.5, "argument": 15.0}]
    up = dict(ArmL=170, ForearmL=20, ArmR=170, ForearmR=20, Torso=12, LegL=15, LegR=-15)
    smash = dict(ArmL=80, ForearmL=10, ArmR=80, ForearmR=10, Torso=-35, LegL=45, ShinL=-60, LegR=-20)
    poser.clip("attack_2", [(0, R()), (0.5, R(up)), (0.75, R(smash)), (1.1, R(smash)), (1.4, R())])
    events["attack_2"] = [{"name": "ApplyDamage", "time": 0.75, "argument": 25.0}]
    poser.clip("hit", [(0, R()), (0.1, R(Torso=25, Head=25, ArmL=30, ArmR=-10, LegL=20)), (0.5, R())])
    poser.clip("death", [(0, R()), (0.3, R(Torso=30, Head=30, ArmL=60, ArmR=40, LegL=30, ShinL=-50)),
                         (0.9, relaxed(dict(Hips=80, Torso=10, ArmL=150, ArmR=120, LegL=20, LegR=5),
                                       {}, 0.0)),
                         (1.5, relaxed(dict(Hips=90, Torso=4, Head=-10, ArmL=160, ArmR=110, LegL=8,
                                            ShinL=-10, LegR=0), {}, 0.0))])
    kneel = dict(LegL=90, ShinL=-95, LegR=-10, ShinR=-100, Torso=-40, Head=30, ArmL=60, ForearmL=50,
                 ArmR=60, ForearmR=50)
    poser.clip("eat", cycle([(0, R(kneel)), (0.5, R(dict(kneel, Torso=-50, Head=40)))], 1.2), True)
    rest_pose(arm)
    path = os.path.join(OUT, "village", "enemy.glb")
    export(path)
    ragdoll = []
    for b in arm.data.bones:
        if b.name in ("Hips", "Spine", "Chest", "Head", "ArmL", "ForearmL", "ArmR", "ForearmR",
                      "LegL", "ShinL", "LegR", "ShinR"):
            r = {"Hips": ENEMY_BODY["depth"] * 0.6, "Spine": ENEMY_BODY["depth"] * 0.6,
                 "Chest": ENEMY_BODY["shoulderWidth"] * 0.9, "Head": ENEMY_BODY["headSize"] * 0.6}
            radius = r.get(b.name, (ENEMY_BODY["armRadii"][0] if "rm" in b.name else
                                    ENEMY_BODY["legRadii"][0]) * 1.3)
            ragdoll.append({"joint": b.name, "shape": "capsule", "radius": round(radius, 3),
                            "length": round(b.length, 3), "head": b.name == "Head",
                            "parent": b.parent.name if b.parent and b.parent.name != "root" else None})
    return path, {"kind": "enemy", "name": "enemy", "events": events,
                  "loops": ["idle", "walk", "run", "eat"],
                  "attackClips": {"1": "attack", "2": "attack_2"}, "ragdoll": ragdoll,
                  "attachments": {"rightHand": "HandR", "leftHand": "HandL", "head": "Head"}}


# ---- Animals ------------------------------------------------------------------------------------
#
# A four-legged animal: spine from the rump (Hips) over "back" to the Chest, Neck and Head
# forward (-Y), a Tail, and legs FrontLeg/FrontShin/FrontFoot and BackLeg/BackShin/BackFoot on
# each side. Measures (metres): length (hip to shoulder), height (withers), girth (body radii),
# leg (thickness), neck (length, angle from vertical), head (length, radius), tail.

def quadruped(a):
    L, Hh = a["length"], a["height"]
    gw, gh = a["girth"]
    lw = a.get("legSpread", gw * 0.55)
    r = a["leg"]
    hy, cy = L / 2, -L / 2
    P = {}
    P["rump"] = ((0, hy + gw * 0.35, Hh - gh * 0.3), (gw * 0.85, gh * 0.9))
    P["hips"] = ((0, hy, Hh - gh * 0.25), (gw, gh))
    P["belly"] = ((0, 0, Hh - gh * 0.4), (gw * a.get("belly", 1.05), gh * a.get("belly", 1.05)))
    P["chest"] = ((0, cy, Hh - gh * 0.3), (gw * 0.95, gh * 1.05))
    na = math.radians(a["neck"][1])
    nb = Vector((0, cy - gw * 0.5, Hh - gh * 0.1))
    nt = nb + Vector((0, -math.sin(na), math.cos(na))) * a["neck"][0]
    hr = a["head"][1]
    P["neckBase"] = (tuple(nb), (gw * 0.55, gh * 0.7))
    P["neckTop"] = (tuple(nt), (hr * 0.8, hr * 0.9))
    ha = math.radians(a.get("headAngle", 60))
    muzzle = nt + Vector((0, -math.sin(ha), -math.cos(ha))) * a["head"][0]
    P["skull"] = (tuple(nt + (muzzle - nt) * 0.25), (hr, hr * 1.05))
    P["muzzle"] = (tuple(muzzle), (hr * a.get("muzzle", 0.62), hr * a.get("muzzle", 0.62) * 0.9))
    tb = Vector(P["rump"][0]) + Vector((0, gw * 0.3, gh * 0.2))
    tt = tb + Vector((0, a["tail"][0] * 0.5, -a["tail"][0] * 0.85))
    P["tailBase"] = (tuple(tb), a["tail"][1])
    P["tailTip"] = (tuple(tt), a["tail"][1] * 0.6)
    for s, sx in (("L", 1), ("R", -1)):
        x = sx * lw
        fk = Hh * 0.5
        P["shoulder" + s] = ((x, cy, Hh - gh * 0.5), r * 1.7)
        P["elbow" + s] = ((x, cy + 0.02, fk), r * 1.05)
        P["fetlock" + s] = ((x, cy, Hh * 0.12), r * 0.75)
        P["hoof" + s] = ((x, cy - r * 0.3, r * 0.75), (r * 0.95, r * 0.95))
        P["thigh" + s] = ((x, hy - 0.02, Hh - gh * 0.45), r * 2.0)
        P["stifle" + s] = ((x, hy - gw * 0.25, Hh * 0.58), r * 1.2)
        P["hock" + s] = ((x, hy + gw * 0.35, Hh * 0.3), r * 0.8)
        P["hindFetlock" + s] = ((x, hy + gw * 0.3, Hh * 0.12), r * 0.75)
        P["hindHoof" + s] = ((x, hy + gw * 0.3 - r * 0.3, r * 0.75), (r * 0.95, r * 0.95))
    edges = [("hips", "rump"), ("hips", "belly"), ("belly", "chest"), ("chest", "neckBase"),
             ("neckBase", "neckTop"), ("neckTop", "skull"), ("skull", "muzzle"),
             ("rump", "tailBase"), ("tailBase", "tailTip")]
    for s in "LR":
        edges += [("chest", "shoulder" + s), ("shoulder" + s, "elbow" + s), ("elbow" + s, "fetlock" + s),
                  ("fetlock" + s, "hoof" + s), ("hips", "thigh" + s), ("thigh" + s, "stifle" + s),
                  ("stifle" + s, "hock" + s), ("hock" + s, "hindFetlock" + s),
                  ("hindFetlock" + s, "hindHoof" + s)]
    sk = Skeleton()
    v = lambda n: Vector(P[n][0])
    sk.add("root", None, (0, 0, 0), (0, 0, 0.2), deform=False)
    sk.add("Hips", "root", v("hips") + Vector((0, gw * 0.3, 0)), (0, 0, Hh - gh * 0.3))
    sk.add("back", "Hips", (0, 0, Hh - gh * 0.3), (0, cy * 0.7, Hh - gh * 0.3))
    sk.add("Chest", "back", (0, cy * 0.7, Hh - gh * 0.3), v("neckBase"))
    sk.add("Neck", "Chest", v("neckBase"), v("neckTop"))
    sk.add("Head", "Neck", v("neckTop"), v("muzzle"))
    sk.add("Tail", "Hips", v("tailBase"), v("tailTip"))
    for s in "LR":
        sk.add("FrontLeg" + s, "Chest", v("shoulder" + s) + Vector((0, 0, gh * 0.3)), v("elbow" + s))
        sk.add("FrontShin" + s, "FrontLeg" + s, v("elbow" + s), v("fetlock" + s))
        sk.add("FrontFoot" + s, "FrontShin" + s, v("fetlock" + s), v("hoof" + s) - Vector((0, 0, r * 0.7)))
        sk.add("BackLeg" + s, "Hips", v("thigh" + s) + Vector((0, 0, gh * 0.2)), v("stifle" + s))
        sk.add("BackShin" + s, "BackLeg" + s, v("stifle" + s), v("hock" + s))
        sk.add("BackFoot" + s, "BackShin" + s, v("hock" + s), v("hindHoof" + s) - Vector((0, 0, r * 0.7)))
    contacts = []
    for s in "LR":
        contacts += [("FrontFoot" + s, tuple(v("hoof" + s) - Vector((0, 0, r * 0.75)))),
                     ("BackFoot" + s, tuple(v("hindHoof" + s) - Vector((0, 0, r * 0.75)))),
                     ("Chest", (0, cy, Hh - gh * 1.3)), ("Head", tuple(v("muzzle") - Vector((0, 0, hr * 0.6))))]
    return sk, P, edges, contacts


def animal_eyes(parts, P, a, bone="Head"):
    hr = a["head"][1]
    s = Vector(P["skull"][0])
    white = material("#F2EFE6", 0.4)
    dark = material(a.get("eyes", "#1A1410"), 0.25)
    for sx in (1, -1):
        e = s + Vector((sx * hr * 0.78, -hr * 0.25, hr * 0.35))
        parts.sphere(e, (hr * 0.2,) * 3, white, bone, 8, 6)
        parts.sphere(e + Vector((sx * hr * 0.1, -hr * 0.05, 0)), (hr * 0.13,) * 3, dark, bone, 8, 6)


def build_animal(a):
    reset()
    bpy.context.scene.render.fps = MOVE_FPS
    sk, P, edges, contacts = quadruped(a)
    arm = build_armature(a["name"], sk)
    parts = Parts()
    parts.skin(graph_from(P, edges), material(a["coat"], 0.85), budget=a.get("budget", 2600))
    hooves = material(a.get("hooves", "#2B2118"), 0.6)
    for s in "LR":
        for n, bone in (("hoof" + s, "FrontFoot" + s), ("hindHoof" + s, "BackFoot" + s)):
            c = Vector(P[n][0])
            rr = a["leg"]
            parts.cone(c - Vector((0, 0, rr * 0.78)), c - Vector((0, 0, rr * 0.05)), rr * 1.15, rr * 1.0,
                       hooves, bone, 8)
    animal_eyes(parts, P, a)
    if a.get("extras"):
        a["extras"](parts, P, a)
    # Patches of a second coat colour painted on the body's own faces.
    if a.get("patches"):
        parts.paint(a["patches"], material(a["patchColour"], 0.85))
    ob = skinned("Body", parts, arm)
    if a.get("saddle"):
        a["saddle"](arm, P, a, ob)
    poser = Poser(arm, sk, contacts)
    info = a["clips"](poser, a)
    rest_pose(arm)
    path = os.path.join(OUT, "village", a["name"] + ".glb")
    export(path)
    extra = {"kind": "animal", "name": a["name"], "attachments": {"head": "Head", "back": "back"}}
    extra.update(info)
    return path, extra


def legs_pose(phase, swing, lift_bend, t, hind_sign=1.0):
    """Leg angles at time fraction t for legs with the given phases: a swing forward and back
    and a bend while the leg is carried forward."""
    p = {}
    for leg, ph in phase.items():
        a = 2 * math.pi * (t - ph)
        front = leg.startswith("Front")
        s = leg[-1]
        forward = math.cos(a)
        carried = max(0.0, math.sin(a))
        p[("FrontLeg" if front else "BackLeg") + s] = swing * forward
        if front:
            p["FrontShin" + s] = -lift_bend * carried
            p["FrontFoot" + s] = -lift_bend * 0.6 * carried
        else:
            p["BackShin" + s] = lift_bend * 0.5 * carried * hind_sign
            p["BackFoot" + s] = -lift_bend * 0.9 * carried
    return p


WALK_PHASES = {"BackL": 0.0, "FrontL": 0.25, "BackR": 0.5, "FrontR": 0.75}
TROT_PHASES = {"FrontL": 0.0, "BackR": 0.0, "FrontR": 0.5, "BackL": 0.5}
GALLOP_PHASES = {"BackL": 0.0, "BackR": 0.1, "FrontL": 0.45, "FrontR": 0.55}


def gait_clip(poser, name, phases, duration, travel, swing, bend, extra=None, steps=8, lift=0.0,
              spine=0.0):
    keys = []
    for i in range(steps + 1):
        t = i / steps
        p = legs_pose(phases, swing, bend, t)
        p["back"] = spine * math.sin(2 * math.pi * t)
        p["Chest"] = -spine * math.sin(2 * math.pi * t)
        for k, v in (extra(t) if callable(extra) else (extra or {})).items():
            p[k] = add(p.get(k, 0), v)
        up = lift * max(0.0, math.sin(2 * math.pi * (t - 0.3))) if lift else 0.0
        p["_lift"] = up
        p["_root"] = (0, -travel * t, 0)
        keys.append((t * duration, p))
    poser.clip(name, keys, True)


def stand(extra=None):
    p = {}
    for k, v in (extra or {}).items():
        p[k] = v
    return p


def horse_extras(parts, P, a):
    mane = material(a["mane"], 0.9)
    nb, nt = Vector(P["neckBase"][0]), Vector(P["neckTop"][0])
    for i in range(6):
        f = i / 5
        c = nb + (nt - nb) * f + Vector((0, 0.1 - f * 0.02, 0.14 - f * 0.03))
        parts.box(c, (0.05, 0.14, 0.16), mane, "Neck" if f < 0.9 else "Head", rot=(-30, 0, 0))
    tb = Vector(P["tailBase"][0])
    parts.cone(tb, tb + Vector((0, 0.18, -0.65)), 0.07, 0.03, mane, "Tail", 8)
    s = Vector(P["skull"][0])
    for sx in (1, -1):
        parts.cone(s + Vector((sx * 0.06, 0.06, 0.1)), s + Vector((sx * 0.08, 0.1, 0.25)), 0.035, 0.005,
                   material(a["coat"], 0.85), "Head", 6)


def horse_saddle(arm, P, a, body):
    parts = Parts()
    bvh = BVHTree.FromPolygons([v.co.copy() for v in body.data.vertices],
                               [tuple(p.vertices) for p in body.data.polygons])
    top = bvh.ray_cast(Vector((0, 0, 3)), Vector((0, 0, -1)), 5)[0]
    centre = Vector((0, 0, a["height"] - a["girth"][1] * 0.3))
    side = bvh.ray_cast(centre + Vector((2, 0, 0)), Vector((-1, 0, 0)), 5)[0].x
    leather = material("#5D3A1A", 0.6)
    # The blanket: the top of an ellipsoid just outside the body, hanging down the flanks.
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=16, v_segments=10, radius=1.0)
    bmesh.ops.delete(bm, geom=[v for v in bm.verts if v.co.z < 0.45], context="VERTS")
    rz = top.z - centre.z
    for v in bm.verts:
        v.co = centre + Vector((v.co.x * (side + 0.02), v.co.y * 0.34, v.co.z * (rz + 0.02)))
    me = bpy.data.meshes.new("blanket")
    bm.to_mesh(me)
    bm.free()
    ob = link(bpy.data.objects.new("blanket", me))
    ob.modifiers.new("solid", "SOLIDIFY").thickness = 0.015
    result = bpy.data.meshes.new_from_object(ob.evaluated_get(bpy.context.evaluated_depsgraph_get()))
    bpy.data.objects.remove(ob)
    bpy.data.meshes.remove(me)
    parts.mesh(result, material("#8E2C2C", 0.9), "back")
    seat = top + Vector((0, 0, 0.04))
    parts.box(seat, (0.34, 0.5, 0.07), leather, "back", bevel=0.02)
    parts.box(seat + Vector((0, -0.22, 0.06)), (0.18, 0.07, 0.1), leather, "back", bevel=0.02)
    parts.box(seat + Vector((0, 0.24, 0.04)), (0.3, 0.05, 0.08), leather, "back", bevel=0.02)
    for sx in (1, -1):
        parts.box(Vector((sx * (side + 0.035), 0, top.z - 0.3)), (0.015, 0.04, 0.55), leather, "back")
        parts.box(Vector((sx * (side + 0.045), 0, top.z - 0.6)), (0.03, 0.1, 0.025),
                  material("#9E9E9E", 0.3, 0.9), "back")
    skinned("saddle", parts, arm)
    # Where a rider stands to mount and lands after dismounting: beside the horse's left flank.
    point = bpy.data.objects.new("horseMountPoint", None)
    link(point)
    point.parent = arm
    point.parent_type = "BONE"
    point.parent_bone = "root"
    # A bone parent places the child at the bone's tail; put the point back on the ground.
    bpy.context.view_layer.update()
    point.matrix_world = Matrix.Translation((0.75, 0.0, 0.0))


def horse_clips(poser, a):
    poser.clip("idle", cycle([(0, stand()), (0.5, stand({"Neck": 4, "Head": -4, "Tail": (0, 0, 10)}))], 3.0), True)
    gait_clip(poser, "walk", WALK_PHASES, 1.0, 3.0, 18, 45, lambda t: {"Neck": 4 * math.sin(4 * math.pi * t)})
    gait_clip(poser, "run", GALLOP_PHASES, 0.6, 4.8, 32, 70, lambda t: {"Neck": 10 * math.sin(2 * math.pi * t)},
              lift=0.12, spine=6)
    for name, sign in (("turn_left", 1), ("turn_right", -1)):
        keys = []
        for i in range(9):
            t = i / 8
            p = legs_pose(WALK_PHASES, 10, 40, t)
            p["Neck"] = (0, 0, sign * 12)
            p["Head"] = (0, 0, sign * 8)
            p["root"] = (0, 0, sign * 60 * t)
            keys.append((t * 1.0, p))
        poser.clip(name, keys, True)
    poser.clip("eat", cycle([(0, stand({"Neck": -70, "Head": -20})), (0.5, stand({"Neck": -74, "Head": -26}))], 2.0), True)
    return {"loops": ["idle", "walk", "run", "turn_left", "turn_right", "eat"],
            "events": {"walk": [{"name": "footStep", "time": 0.0}, {"name": "footStep", "time": 0.5}],
                       "run": [{"name": "footStep", "time": 0.0}, {"name": "footStep", "time": 0.3}]},
            "attachments": {"head": "Head", "back": "back", "rider": "back", "saddle": "saddle",
                            "mountPoint": "horseMountPoint"},
            "riderOffset": [0, 0.1, 0],
            "notes": "turn clips turn the root 60 degrees a second (the rate the horse steers at); "
                     "horseMountPoint is a child node of the root joint, on the ground beside the "
                     "left flank, facing forward"}


def grazer_clips(poser, a):
    walk_time = a.get("walkTime", 1.2)
    poser.clip("idle", cycle([(0, stand()), (0.5, stand({"Head": 6, "Tail": (0, 0, 15)}))], 3.0), True)
    gait_clip(poser, "walk", WALK_PHASES, walk_time, a.get("walkTravel", 1.0), 16, 40)
    poser.clip("eat", cycle([(0, stand({"Neck": -55, "Head": -25})),
                             (0.35, stand({"Neck": -58, "Head": -32})),
                             (0.7, stand({"Neck": -55, "Head": -22, "Tail": (0, 0, 20)}))], 2.4), True)
    return {"loops": ["idle", "walk", "eat"]}


def dog_clips(poser, a):
    poser.clip("idle", cycle([(0, stand({"Tail": (0, 0, 25)})), (0.5, stand({"Tail": (0, 0, -25)}))], 0.6), True)
    gait_clip(poser, "walk", TROT_PHASES, 0.5, 1.5, 28, 60, {"Tail": (20, 0, 0)})
    gait_clip(poser, "run", GALLOP_PHASES, 0.4, 2.4, 40, 70, {"Tail": (30, 0, 0)}, lift=0.06, spine=10)
    sit = {"Hips": -35, "BackLegL": 90, "BackLegR": 90, "BackShinL": -150, "BackShinR": -150,
           "BackFootL": 95, "BackFootR": 95, "Chest": 10, "Neck": 20, "FrontLegL": 35, "FrontLegR": 35}
    poser.clip("sit", [(0, stand()), (0.5, stand(sit))])
    return {"loops": ["idle", "walk", "run"],
            "speedClips": {"0": "idle", "3": "walk", "6": "run"},
            "events": {"walk": [{"name": "footStep", "time": 0.0}], "run": [{"name": "footStep", "time": 0.0}]}}


def dog_extras(parts, P, a):
    s = Vector(P["skull"][0])
    ear = material(a["patchColour"], 0.9)
    for sx in (1, -1):
        parts.box(s + Vector((sx * 0.07, 0.03, 0.08)), (0.05, 0.02, 0.1), ear, "Head", rot=(0, sx * 25, 0))
    m = Vector(P["muzzle"][0])
    parts.sphere(m + Vector((0, -0.012, 0.014)), (0.022,) * 3, material("#1A1A1A", 0.3), "Head", 8, 6)


def cow_extras(parts, P, a):
    s = Vector(P["skull"][0])
    hornm = material("#E8E0C8", 0.5)
    for sx in (1, -1):
        parts.cone(s + Vector((sx * 0.1, 0.06, 0.12)), s + Vector((sx * 0.22, 0.04, 0.2)), 0.03, 0.006, hornm, "Head", 8)
        parts.box(s + Vector((sx * 0.16, 0.08, 0.04)), (0.1, 0.03, 0.06), material(a["coat"], 0.85), "Head",
                  rot=(0, sx * 20, 0))
    m = Vector(P["muzzle"][0])
    parts.sphere(m + Vector((0, -0.03, -0.01)), (0.12, 0.07, 0.09), material("#E6A3A3", 0.7), "Head", 10, 6)
    tt = Vector(P["tailTip"][0])
    parts.sphere(tt + Vector((0, 0.0, -0.05)), (0.04, 0.04, 0.07), material("#2B2118", 0.9), "Tail", 8, 6)
    b = Vector(P["belly"][0])
    parts.sphere(b + Vector((0, 0.15, -a["girth"][1] * 0.95)), (0.09, 0.09, 0.07), material("#E6A3A3", 0.7),
                 "Hips", 8, 6)


def sheep_extras(parts, P, a):
    wool = material("#F1EEE6", 1.0)
    for n, bone, k in (("hips", "Hips", 1.25), ("belly", "back", 1.3), ("chest", "Chest", 1.25), ("rump", "Hips", 1.2)):
        c = Vector(P[n][0])
        rx, ry = P[n][1]
        parts.sphere(c, (rx * k, rx * k * 1.1, ry * k), wool, bone, 12, 8)
    s = Vector(P["skull"][0])
    for sx in (1, -1):
        parts.box(s + Vector((sx * 0.08, 0.02, 0.03)), (0.09, 0.03, 0.04), material(a["coat"], 0.85), "Head",
                  rot=(0, sx * 30, -10))


ANIMALS = [
    {"name": "horse", "length": 1.2, "height": 1.45, "girth": (0.3, 0.36), "leg": 0.068,
     "neck": (0.62, 48), "head": (0.52, 0.12), "headAngle": 62, "tail": (0.3, 0.05), "belly": 1.1,
     "coat": "#8B5A2B", "mane": "#2B1B10", "patches": lambda c: c.z < 0.35, "patchColour": "#F1EEE6",
     "extras": horse_extras, "saddle": horse_saddle, "clips": horse_clips, "budget": 3000},
    {"name": "dog", "length": 0.5, "height": 0.44, "girth": (0.13, 0.145), "leg": 0.036,
     "neck": (0.12, 62), "head": (0.21, 0.085), "headAngle": 92, "muzzle": 0.5, "tail": (0.28, 0.025),
     "coat": "#C58B4A", "patches": lambda c: c.z > 0.43 and -0.2 < c.y < 0.3, "patchColour": "#4A3222",
     "hooves": "#8A5A2E",
     "extras": dog_extras, "clips": dog_clips, "budget": 2200},
    {"name": "cow", "length": 1.0, "height": 1.3, "girth": (0.32, 0.36), "leg": 0.06,
     "neck": (0.35, 70), "head": (0.45, 0.14), "headAngle": 70, "tail": (0.7, 0.03), "belly": 1.15,
     "coat": "#F2EFE8", "patches": lambda c: (math.sin(c.y * 9) + math.sin(c.z * 7 + c.x * 5)) > 1.0,
     "patchColour": "#2B2B2B", "extras": cow_extras, "clips": grazer_clips, "walkTravel": 1.1,
     "walkTime": 1.3, "budget": 2800},
    {"name": "sheep", "length": 0.55, "height": 0.72, "girth": (0.2, 0.22), "leg": 0.03,
     "neck": (0.18, 50), "head": (0.24, 0.08), "headAngle": 70, "tail": (0.12, 0.04),
     "coat": "#3A322C", "extras": sheep_extras, "clips": grazer_clips, "walkTravel": 0.7,
     "walkTime": 1.0, "budget": 2000},
]


def build_crow():
    reset()
    bpy.context.scene.render.fps = MOVE_FPS
    z = 0.16
    sk = Skeleton()
    sk.add("root", None, (0, 0, 0), (0, 0, 0.1), deform=False)
    sk.add("Hips", "root", (0, 0.05, z), (0, -0.05, z + 0.02))
    sk.add("Neck", "Hips", (0, -0.05, z + 0.02), (0, -0.09, z + 0.07))
    sk.add("Head", "Neck", (0, -0.09, z + 0.07), (0, -0.17, z + 0.07))
    sk.add("Tail", "Hips", (0, 0.05, z), (0, 0.2, z - 0.03))
    for s, sx in (("L", 1), ("R", -1)):
        sk.add("Wing" + s, "Hips", (sx * 0.05, -0.03, z + 0.03), (sx * 0.2, 0.0, z + 0.03))
        sk.add("WingTip" + s, "Wing" + s, (sx * 0.2, 0.0, z + 0.03), (sx * 0.36, 0.04, z + 0.03))
        sk.add("Leg" + s, "Hips", (sx * 0.025, 0.02, z - 0.03), (sx * 0.025, 0.0, 0.0))
    arm = build_armature("crow", sk)
    black = material("#1E1F26", 0.6)
    parts = Parts()
    g = Graph()
    g.chain(["tail", "body", "chest", "neck", "head"],
            [(0, 0.1, z - 0.005), (0, 0.03, z), (0, -0.04, z + 0.015), (0, -0.08, z + 0.05), (0, -0.11, z + 0.075)],
            [(0.03, 0.025), (0.055, 0.05), (0.05, 0.048), (0.032, 0.03), (0.036, 0.034)])
    parts.skin(g, black, budget=900)
    parts.box((0, 0.17, z - 0.02), (0.08, 0.14, 0.012), black, "Tail", rot=(8, 0, 0))
    parts.cone((0, -0.135, z + 0.07), (0, -0.19, z + 0.06), 0.014, 0.002, material("#2A2A2A", 0.3), "Head", 6)
    for sx in (1, -1):
        s = "L" if sx > 0 else "R"
        parts.sphere((sx * 0.026, -0.12, z + 0.085), (0.007,) * 3, material("#D9C27A", 0.3), "Head", 6, 5)
        parts.box((sx * 0.125, -0.015, z + 0.03), (0.15, 0.1, 0.01), black, "Wing" + s, rot=(0, 0, sx * 8))
        parts.box((sx * 0.28, 0.03, z + 0.03), (0.17, 0.08, 0.008), black, "WingTip" + s, rot=(0, 0, sx * 18))
        parts.cone((sx * 0.025, 0.015, z - 0.04), (sx * 0.025, 0.0, 0.005), 0.006, 0.004, material("#3A3A3A", 0.5),
                   "Leg" + s, 5)
        parts.box((sx * 0.025, -0.01, 0.004), (0.02, 0.05, 0.006), material("#3A3A3A", 0.5), "Leg" + s)
    skinned("Body", parts, arm)
    poser = Poser(arm, sk, [("LegL", (0.025, 0.0, 0.0)), ("LegR", (-0.025, 0.0, 0.0))])
    folded = {"WingL": (0, -10, 80), "WingTipL": (0, 0, 150), "WingR": (0, -10, -80), "WingTipR": (0, 0, -150)}
    poser.clip("idle", cycle([(0, dict(folded)), (0.3, dict(folded, Neck=-10, Head=-15)),
                              (0.45, dict(folded)), (0.7, dict(folded, Tail=8))], 2.0), True)
    poser.clip("peck", [(0, dict(folded)), (0.15, dict(folded, Neck=-60, Head=-30, Hips=-10)), (0.3, dict(folded))])
    tuck = {"LegL": 60, "LegR": 60}
    up = {"WingL": (0, 45, 0), "WingTipL": (0, 20, 0), "WingR": (0, 45, 0), "WingTipR": (0, 20, 0)}
    down = {"WingL": (0, -35, 0), "WingTipL": (0, -15, 0), "WingR": (0, -35, 0), "WingTipR": (0, -15, 0)}
    fly = lambda w, dz: dict(w, **tuck, _ground=False, _hips=(0, 0, dz))
    poser.clip("fly", cycle([(0, fly(up, 0.0)), (0.5, fly(down, 0.015))], 0.36), True)
    rest_pose(arm)
    path = os.path.join(OUT, "village", "crow.glb")
    export(path)
    return path, {"kind": "animal", "name": "crow", "loops": ["idle", "fly"],
                  "attachments": {"head": "Head"}}


VILLAGE = ["player", "villager_smith", "villager_sweeper", "villager_porter", "horse", "dog",
           "cow", "sheep", "crow", "enemy"]


def build_village(name):
    if name == "player":
        return build_player()
    if name == "enemy":
        return build_enemy()
    if name == "crow":
        return build_crow()
    for v in VILLAGERS:
        if v["name"] == name:
            return build_villager(v)
    for a in ANIMALS:
        if a["name"] == name:
            return build_animal(a)
    raise ValueError(name)


# ---- Manifest, contact sheets, main -------------------------------------------------------------

def manifest_entry(path, extra):
    info = describe(path)
    loops = set(extra.pop("loops", []))
    for c in info["clips"]:
        c["loop"] = c["name"] in loops
        # glTF space: travel along +Z is forward.
    entry = {"file": os.path.relpath(path, OUT), "bytes": os.path.getsize(path),
             "joints": info["joints"], "triangles": info["meshes"],
             "clips": sorted(info["clips"], key=lambda c: c["name"])}
    entry.update(extra)
    if "worn" in entry:
        entry["wornTriangles"] = sum(info["meshes"].get(m, 0) for m in entry["worn"])
    return entry


def write_manifest(entries):
    path = os.path.join(OUT, "manifest.json")
    old = {}
    if os.path.exists(path):
        old = {e["file"]: e for e in json.load(open(path))["models"]}
    for e in entries:
        old[e["file"]] = e
    doc = {"conventions": {
        "up": "+Y", "forward": "+Z", "units": "metres", "left": "+X (bones ending in L)",
        "root": "joint 'root' on the ground between the feet carries root motion; rootTravel is "
                "its translation from the first to the last key of a clip",
        "weights": "at most 4 a vertex", "maxJoints": 128,
        "fighterMoves": "a move's clip lasts its frames at 60 a second: startup until "
                        "activeStart, active until activeEnd, recovery until end"},
        "models": [old[k] for k in sorted(old)]}
    with open(path, "w") as f:
        json.dump(doc, f, indent=1, sort_keys=True)
        f.write("\n")


SHEET_FRAME = 500


def place(path, x, yaw=0.0, show=None, clip=None, frame=None, y=0.0, hide=()):
    """Imports a model for a contact sheet at x, turned by yaw degrees; only `show` meshes
    render; `clip` poses it at `frame`."""
    objects = import_glb(path)
    root = [o for o in objects if o.parent is None][0]
    root.location = (x, y, 0)
    root.rotation_mode = "XYZ"
    root.rotation_euler = (root.rotation_euler.x, root.rotation_euler.y, math.radians(yaw))
    for o in objects:
        if o.type == "MESH" and show is not None:
            o.hide_render = o.name.split(".")[0] not in show
        if o.type == "MESH" and o.name.split(".")[0] in hide:
            o.hide_render = True
    arm = next((o for o in objects if o.type == "ARMATURE"), None)
    if arm is not None:
        if arm.animation_data is None:
            arm.animation_data_create()
        action = None
        if clip:
            action = next((a for a in bpy.data.actions if a.name.split("_" + arm.name)[0] == clip
                           or a.name == clip), None)
        arm.animation_data.action = None
        if action is None:
            for pb in arm.pose.bones:
                pb.rotation_quaternion = Quaternion()
                pb.location = (0, 0, 0)
        else:
            # Every model of a sheet renders at one scene frame: an NLA strip shifts each clip
            # so that frame shows its own moment.
            track = arm.animation_data.nla_tracks.new()
            start = action.frame_range[0]
            strip = track.strips.new(action.name, int(SHEET_FRAME - (frame or 1) + 1 + start), action)
            strip.extrapolation = "HOLD"
            bpy.context.scene.frame_set(SHEET_FRAME)
    return objects


def main():
    only = option("--only")
    only = set(only.split(",")) if isinstance(only, str) else None
    T = load_templates()
    entries, problems = [], []
    for fighter in ([] if option("--sheets-only") else T.FIGHTERS):
        if only and fighter["name"].lower() not in only:
            continue
        path, extra = build_fighter(fighter, T)
        entries.append(manifest_entry(path, extra))
        print("built", path, os.path.getsize(path), "bytes")
    for name in ([] if option("--sheets-only") else VILLAGE):
        if only and name not in only:
            continue
        path, extra = build_village(name)
        entries.append(manifest_entry(path, extra))
        print("built", path, os.path.getsize(path), "bytes")
    if entries:
        write_manifest(entries)
    if not option("--no-check") and not option("--sheets-only"):
        manifest = json.load(open(os.path.join(OUT, "manifest.json")))
        for e in manifest["models"]:
            if only and os.path.splitext(os.path.basename(e["file"]))[0] not in only:
                continue
            expect = FIGHTER_CLIPS if e["kind"] == "fighter" else [c["name"] for c in e["clips"]]
            _, found = check(os.path.join(OUT, e["file"]), expect)
            problems += ["%s: %s" % (e["file"], p) for p in found]
            print("checked", e["file"], "ok" if not found else found)
    render_dir = option("--render")
    if isinstance(render_dir, str):
        os.makedirs(render_dir, exist_ok=True)
        if isinstance(option("--look"), str):
            sheet_one(render_dir, option("--look"))
        else:
            sheets(render_dir)
    if problems:
        print("PROBLEMS:\n  " + "\n  ".join(problems))
        sys.exit(1)


def sheet_one(directory, name):
    """A close look at one model: rest pose front and side, idle at three quarters."""
    manifest = {e["file"]: e for e in json.load(open(os.path.join(OUT, "manifest.json")))["models"]}
    e = next(e for e in manifest.values() if os.path.basename(e["file"]).startswith(name))
    reset()
    render_setup(1600, 900)
    path = os.path.join(OUT, e["file"])
    show = e.get("worn")
    place(path, 0, 0, show)
    place(path, 1.2, 90, show)
    place(path, 2.4, 35, show, "idle", 1)
    place(path, 3.6, 180, show, "idle", 1)
    camera((1.8, -12, 1.0), (1.8, 0, 1.0), ortho=5.0)
    render(os.path.join(directory, name + ".png"))


def village_sheets(directory, manifest):
    cast = [manifest["village/%s.glb" % n] for n in VILLAGE if "village/%s.glb" % n in manifest]
    if not cast:
        return
    widths = {"horse": 2.6, "cow": 2.4, "sheep": 1.4, "dog": 1.2, "crow": 0.8, "enemy": 1.9}
    props = ["prop_hammer", "prop_broom", "prop_crate"]
    reset()
    render_setup(2400, 700)
    x = 0.0
    for e in cast:
        w = widths.get(e["name"], 1.3)
        place(os.path.join(OUT, e["file"]), x + w / 2, 50 if e["kind"] == "animal" else 25, None,
              "idle", 1, hide=props)
        x += w
    camera((x / 2, -14, 1.6), (x / 2, 0, 0.85), ortho=x)
    render(os.path.join(directory, "village.png"))
    # Moments of the clips: a rider on the walking horse, the enemy roaring and striking, the
    # smith hammering, the sweeper sweeping, the porter carrying, the dog running, the crow
    # flying, the player running and mounting.
    reset()
    render_setup(2400, 700)
    horse = manifest.get("village/horse.glb")
    player = manifest.get("village/player.glb")
    x = 1.4
    if horse and player:
        objects = place(os.path.join(OUT, horse["file"]), x, 60, None, "walk", 10)
        arm = next(o for o in objects if o.type == "ARMATURE")
        bpy.context.view_layer.update()
        back = arm.matrix_world @ arm.pose.bones["back"].head
        rider = place(os.path.join(OUT, player["file"]), 0, 60, None, "ride", 10)
        root = [o for o in rider if o.parent is None][0]
        root.location = back + Vector((0, 0, 0.1))
    moments = [("enemy", "roar", 40, 25), ("enemy", "attack", 30, 40), ("villager_smith", "hammering", 30, 25),
               ("villager_sweeper", "sweeping", 20, 25), ("villager_porter", "carrying", 20, 60),
               ("dog", "run", 10, 70), ("crow", "fly", 5, 30), ("player", "run", 20, 70),
               ("player", "mount", 70, 30), ("player", "jump_over", 24, 80)]
    x += 2.4
    for name, clip, frame, yaw in moments:
        e = manifest.get("village/%s.glb" % name)
        if e:
            keep = e.get("props", {})
            place(os.path.join(OUT, e["file"]), x, yaw, None, clip, frame,
                  hide=[p for p, c in keep.items() if c != clip])
            x += 1.6 if name == "enemy" else 1.3
    camera((x / 2, -14, 1.6), (x / 2, 0, 0.9), ortho=x)
    render(os.path.join(directory, "village-moves.png"))


def fighter_poses(directory, e):
    """One fighter through its clips: idle, walks, crouch, block, moves at their first active
    frame, knockdown, wake-up, victory, thrown."""
    reset()
    render_setup(2400, 760)
    path = os.path.join(OUT, e["file"])
    active = {m["clip"]: round(m["activeStart"] * MOVE_FPS) + 1 for m in e["moves"].values()
              if "activeStart" in m}
    poses = [("idle", 1), ("walk_forward", 10), ("walk_back", 10), ("crouch", 10), ("block", 8),
             ("5lp", 0), ("5hp", 0), ("5hk", 0), ("2hk", 0), ("j_hk", 0)]
    poses += [(m["clip"], 0) for k, m in sorted(e["moves"].items()) if k not in NORMALS and k != "throw"]
    poses += [("knockdown", 36), ("wake_up", 16), ("victory", 30), ("thrown", 20)]
    poses = [(c, f or active.get(c, 1)) for c, f in poses]
    for i, (clip, frame) in enumerate(poses):
        place(path, i * 1.3, 60, e["worn"], clip, frame)
    width = len(poses) * 1.3
    camera((width / 2 - 0.65, -12, 1.1), (width / 2 - 0.65, 0, 0.95), ortho=max(width, 2.3 * 2400 / 760))
    render(os.path.join(directory, "poses-%s.png" % e["name"].lower()))


def sheets(directory):
    manifest = {e["file"]: e for e in json.load(open(os.path.join(OUT, "manifest.json")))["models"]}
    village_sheets(directory, manifest)
    fighters = [e for e in manifest.values() if e["kind"] == "fighter"]
    if fighters:
        reset()
        render_setup(2400, 760)
        for i, e in enumerate(fighters):
            path = os.path.join(OUT, e["file"])
            place(path, i * 2.0 - 0.45, 0, e["worn"], "idle", 1)
            place(path, i * 2.0 + 0.45, 40, e["worn"], "idle", 1)
        width = len(fighters) * 2.0
        camera((width / 2 - 1.0, -12, 1.1), (width / 2 - 1.0, 0, 0.95), ortho=max(width, 2.3 * 2400 / 760))
        render(os.path.join(directory, "fighters.png"))
        reset()
        render_setup(2400, 760)
        for i, e in enumerate(fighters):
            path = os.path.join(OUT, e["file"])
            move = ["5HP", "5HK", "2HP", [k for k in e["moves"] if k.startswith("2362")][0], "2HK",
                    [k for k in e["moves"] if k[0].isdigit() and k[1].isdigit() and not k.startswith("2362")][0]][i % 6]
            m = e["moves"][move]
            place(path, i * 2.0, 35, e["worn"], m["clip"], round(m["activeStart"] * MOVE_FPS) + 1)
        camera((width / 2 - 1.0, -12, 1.1), (width / 2 - 1.0, 0, 0.95), ortho=max(width, 2.3 * 2400 / 760))
        render(os.path.join(directory, "fighters-moves.png"))
        for e in fighters:
            fighter_poses(directory, e)


if __name__ == "__main__":
    main()
