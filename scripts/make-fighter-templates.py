#!/usr/bin/env python3
"""Writes the fighters' model templates, content/templates/fighter_<name>.json.

Each fighter is a jointed figure of primitives that faces +X with its feet's middle at the root:
Hips (pelvis and legs) carries Torso (chest, Head, both arms); every limb is a joint object with
its mesh as a child and the next joint below it (ArmL/ForearmL/HandL, LegL/ShinL/FootL). "L" is
the lead side (+Z, away from the camera while facing right), "R" the rear side. The root carries
the Animation with the pose clips and the fighter record (CharacterProperties: id, price, base
stats and the five clothing slots' pieces).

Clothing: every slot has pieces of different shapes, each one object on the slot's joint named
<Slot><index>_<style> (Hips/Torso/Head/Hair2_bun, Hips/Torso/Top0_gi, Hips/Bottom1_pants,
Hips/Torso/ArmL/ForearmL/HandL/Gloves0_wraps, Hips/LegL/ShinL/FootL/Shoes3_boots). A piece that
also covers other joints has parts there, <name>_<joint> (Gloves0_wraps_HandR), which its
ClothingPiece shows and hides with it. Piece 0 of each slot is what the template wears; the
others start inactive. The body under the clothes is skin with a dark pelvis and the belt.

Clips pose joints by child path with Z rotations (a swing in the fighter's side plane: a limb
hanging down turns forward for positive angles, the torso leans back). Every clip keys every
joint, so a clip poses the whole body whatever played before. Grounded poses put the hips at
the height where the lower foot touches the floor.

Attack clips are 3 seconds of move phase, not of time: 0 to 1 is the move's startup, 1 to 2 its
active frames (the limb extended), 2 to 3 its recovery; BattleStage maps the move's frame onto
that. Their names are the move names of content/fighters/<name>.json.

Run from the repository root after changing a figure or a pose: python3 scripts/make-fighter-templates.py
"""
import json
import math
import os

JOINTS = ["Hips", "Hips/Torso", "Hips/Torso/Head", "Hips/Torso/ArmL", "Hips/Torso/ArmL/ForearmL",
          "Hips/Torso/ArmR", "Hips/Torso/ArmR/ForearmR", "Hips/LegL", "Hips/LegL/ShinL",
          "Hips/LegR", "Hips/LegR/ShinR"]
SHORT = {path.split("/")[-1]: path for path in JOINTS}

# The guard every pose starts from.
GUARD = {"Hips": 0, "Torso": -6, "Head": 6, "ArmL": 55, "ForearmL": 95, "ArmR": 30,
         "ForearmR": 125, "LegL": 18, "ShinL": -14, "LegR": -14, "ShinR": -10}
CROUCH_LEGS = {"Hips": 0, "Torso": -18, "Head": 18, "LegL": 75, "ShinL": -125, "LegR": 35,
               "ShinR": -120}
TUCK_LEGS = {"LegL": 75, "ShinL": -105, "LegR": 40, "ShinR": -95}
BLOCK_ARMS = {"ArmL": 75, "ForearmL": 115, "ArmR": 60, "ForearmR": 130, "Torso": -12, "Head": 10}


def pose(*parts, **angles):
    result = dict(GUARD)
    for part in parts:
        result.update(part)
    result.update(angles)
    return result


def rot(angle, length):
    """The end of a segment hanging down, turned `angle` degrees forward."""
    a = math.radians(angle)
    return (length * math.sin(a), -length * math.cos(a))


def grounded_hip_height(p, body):
    lowest = 0.0
    for side in "LR":
        thigh = rot(p["Hips"] + p["Leg" + side], body["thigh"])
        shin = rot(p["Hips"] + p["Leg" + side] + p["Shin" + side], body["shin"])
        lowest = min(lowest, thigh[1] + shin[1] - body["foot"])
    return -lowest


def keys_for(frames, body, grounded):
    """Tracks for a clip from [(time, pose), ...]: every joint's rotation and the hips' height."""
    tracks = []
    for path in JOINTS:
        name = path.split("/")[-1]
        keys = [{"time": t, "value": [0, 0, round(p[name], 1)], "interpolation": "EaseInOut"}
                for t, p in frames]
        tracks.append({"path": path, "property": "localRotation", "keys": keys})
    heights = []
    for t, p in frames:
        y = grounded_hip_height(p, body) if grounded else body["hip"]
        if "lift" in p:
            y += p["lift"]
        heights.append({"time": t, "value": [0, round(y, 3), 0], "interpolation": "EaseInOut"})
    tracks.append({"path": "Hips", "property": "localPosition", "keys": heights})
    return tracks


def clip(name, frames, body, wrap="ClampForever", grounded=True, length=None):
    result = {"name": name, "wrapMode": wrap,
              "tracks": keys_for(frames, body, grounded)}
    if length is not None:
        result["length"] = length
    return result


def attack(name, body, extended, windup=None, grounded=True, base=None, middle=None):
    """A move in phase time: guard at 0, windup, extended from 1 to 2, back to guard at 3."""
    start = base or GUARD
    frames = [(0, pose(start))]
    if windup:
        frames.append((0.6, pose(start, windup)))
    frames.append((1, pose(start, extended)))
    for t, extra in middle or []:
        frames.append((t, pose(start, extended, extra)))
    frames.append((2, pose(start, extended)))
    frames.append((3, pose(start)))
    return clip(name, frames, body, grounded=grounded, length=3)


WALK = [(0, pose(LegL=28, ShinL=-8, LegR=-22, ShinR=-20)),
        (0.35, pose(LegL=2, ShinL=-45, LegR=4, ShinR=-8)),
        (0.7, pose(LegL=-20, ShinL=-18, LegR=26, ShinR=-8)),
        (1.05, pose(LegL=4, ShinL=-8, LegR=2, ShinR=-45)),
        (1.4, pose(LegL=28, ShinL=-8, LegR=-22, ShinR=-20))]


def backward(frames):
    """The same keys played from the last to the first."""
    end = frames[-1][0]
    return [(round(end - t, 3), p) for t, p in reversed(frames)]


def common_clips(body):
    crouch = pose(CROUCH_LEGS)
    tuck = pose(TUCK_LEGS)
    return [
        clip("idle", [(0, pose()), (0.7, pose(ArmL=50, ForearmL=100, Torso=-4, lift=-0.02)),
                      (1.4, pose())], body, wrap="Loop"),
        clip("walk", WALK, body, wrap="Loop"),
        clip("walk_back", backward(WALK), body, wrap="Loop"),
        clip("crouch", [(0, pose()), (0.08, crouch)], body),
        clip("jump", [(0, pose(LegL=10, ShinL=-20, LegR=-10, ShinR=-20)), (0.15, tuck),
                      (0.6, pose(LegL=30, ShinL=-50, LegR=-5, ShinR=-40))], body,
             grounded=False),
        clip("block", [(0, pose()), (0.06, pose(BLOCK_ARMS))], body),
        clip("crouchBlock", [(0, crouch), (0.06, pose(CROUCH_LEGS, BLOCK_ARMS, Torso=-20))], body),
        clip("hit", [(0, pose()),
                     (0.07, pose(Torso=24, Head=22, ArmL=25, ForearmL=40, ArmR=-15,
                                 ForearmR=30, LegL=25, LegR=-20, ShinR=-25)),
                     (0.3, pose(Torso=14, Head=12, ArmL=35, ForearmL=60, ArmR=5, ForearmR=60))],
             body),
        clip("knockdown", [(0, pose(Torso=25, Head=20, ArmL=40, ForearmL=30, ArmR=20, ForearmR=20)),
                           (0.25, pose(Hips=60, Torso=20, Head=15, ArmL=150, ForearmL=20,
                                       ArmR=130, ForearmR=20, LegL=60, ShinL=-40, LegR=30,
                                       ShinR=-30, lift=0.1)),
                           (0.5, pose(Hips=90, Torso=5, Head=-10, ArmL=160, ForearmL=10,
                                      ArmR=120, ForearmR=30, LegL=10, ShinL=-20, LegR=-5,
                                      ShinR=-10, lift=0.1))], body),
        clip("victory", [(0, pose()),
                         (0.3, pose(ArmR=172, ForearmR=15, ArmL=25, ForearmL=100, Torso=4,
                                    Head=-8, LegL=10, ShinL=-4, LegR=-8, ShinR=-4)),
                         (0.6, pose(ArmR=160, ForearmR=40, ArmL=25, ForearmL=100, Torso=4,
                                    Head=-8, LegL=10, ShinL=-4, LegR=-8, ShinR=-4)),
                         (0.9, pose(ArmR=172, ForearmR=15, ArmL=25, ForearmL=100, Torso=4,
                                    Head=-8, LegL=10, ShinL=-4, LegR=-8, ShinR=-4))], body),
        attack("throw", body, {"ArmL": 88, "ForearmL": 15, "ArmR": 85, "ForearmR": 20,
                               "Torso": -15},
               middle=[(1.5, {"ArmL": 95, "ForearmL": 40, "ArmR": 92, "ForearmR": 45})]),
    ]


def striker_normals(body):
    """Quick straight punches and kicks, a snapping jump kick."""
    crouch = pose(CROUCH_LEGS)
    tuck = pose(TUCK_LEGS)
    return [
        attack("5LP", body, {"ArmL": 84, "ForearmL": 0, "Torso": -10}),
        attack("5HP", body, {"ArmR": 88, "ForearmR": 0, "ArmL": 20, "ForearmL": 110, "Torso": -22,
                             "LegL": 28, "ShinL": -20, "LegR": -24},
               windup={"ArmR": 10, "ForearmR": 130, "Torso": 4}),
        attack("5LK", body, {"LegL": 72, "ShinL": -8, "LegR": -6, "Torso": 6}),
        attack("5HK", body, {"LegL": 100, "ShinL": 0, "LegR": -4, "ShinR": 0, "Torso": 28,
                             "Head": -14}, windup={"LegL": 70, "ShinL": -100}),
        attack("2LK", body, {"LegL": 62, "ShinL": 0}, base=crouch),
        attack("2HP", body, {"ArmR": 172, "ForearmR": 8, "Torso": 8, "LegL": 35, "ShinL": -60,
                             "LegR": 10, "ShinR": -60}, base=crouch),
        attack("j.HK", body, {"LegL": 48, "ShinL": 0, "LegR": 20, "ShinR": -110, "Torso": 10},
               grounded=False, base=tuck),
    ]


def brawler_normals(body):
    """Heavier swings leaning into the blow, a hammering jump punch."""
    crouch = pose(CROUCH_LEGS)
    tuck = pose(TUCK_LEGS)
    return [
        attack("5LP", body, {"ArmL": 86, "ForearmL": 0, "Torso": -8}),
        attack("5HP", body, {"ArmR": 86, "ForearmR": 0, "ArmL": 15, "ForearmL": 115, "Torso": -24,
                             "LegL": 30, "ShinL": -24, "LegR": -26},
               windup={"ArmR": -10, "ForearmR": 120, "Torso": 6}),
        attack("5LK", body, {"LegL": 70, "ShinL": -6, "LegR": -6, "Torso": 8}),
        attack("5HK", body, {"LegL": 90, "ShinL": 0, "LegR": -4, "ShinR": 0, "Torso": 24,
                             "Head": -12}, windup={"LegL": 65, "ShinL": -95}),
        attack("2LK", body, {"LegL": 62, "ShinL": 0}, base=crouch),
        attack("2HP", body, {"ArmR": 168, "ForearmR": 12, "Torso": 8, "LegL": 35, "ShinL": -60,
                             "LegR": 10, "ShinR": -60}, base=crouch),
        attack("j.HP", body, {"ArmR": 35, "ForearmR": 0, "ArmL": 50, "ForearmL": 60,
                              "Torso": -40}, windup={"ArmR": 170, "ForearmR": 30},
               grounded=False, base=tuck),
    ]


def special_clip(name, body):
    """The clip of a special or super move (the move names of the fighters' battle content)."""
    crouch = pose(CROUCH_LEGS)
    if name == "236LP":  # both palms pushing out a fireball
        return attack(name, body, {"ArmL": 88, "ForearmL": 0, "ArmR": 86, "ForearmR": 4,
                                   "Torso": -14, "LegL": 30, "ShinL": -24, "LegR": -26},
                      windup={"ArmL": -25, "ForearmL": 100, "ArmR": -30, "ForearmR": 100,
                              "Torso": 8})
    if name == "214HP":  # shoulder charge
        return attack(name, body, {"Torso": -36, "Head": 30, "ArmL": 55, "ForearmL": 70,
                                   "ArmR": 15, "ForearmR": 100, "LegL": 48, "ShinL": -40,
                                   "LegR": -38, "ShinR": 0})
    if name == "623LP":  # rising uppercut, leaving the floor
        return attack(name, body, {"ArmR": 175, "ForearmR": 5, "ArmL": 30, "ForearmL": 110,
                                   "Torso": 10, "Head": -10, "LegL": 40, "ShinL": -70,
                                   "LegR": -5, "ShinR": -20, "lift": 0.35},
                      windup={"ArmR": 20, "ForearmR": 120}, base=crouch)
    if name == "236HK":  # long sliding kick along the floor
        return attack(name, body, {"Hips": -25, "LegL": 115, "ShinL": 0, "LegR": 60,
                                   "ShinR": -120, "Torso": 40, "Head": -30, "ArmL": 40,
                                   "ForearmL": 60, "ArmR": -40, "ForearmR": 30})
    if name == "22HP":  # both fists hammering the floor
        return attack(name, body, {"ArmL": 120, "ForearmL": 20, "ArmR": 120, "ForearmR": 20,
                                   "Torso": -45, "Head": 35, "LegL": 60, "ShinL": -80,
                                   "LegR": -20, "ShinR": -30},
                      windup={"ArmL": 175, "ForearmL": 20, "ArmR": 175, "ForearmR": 20,
                              "Torso": 10})
    if name == "214LK":  # hopping axe kick coming down on the head
        return attack(name, body, {"LegL": 150, "ShinL": -10, "LegR": -10, "ShinR": -10,
                                   "Torso": 25, "Head": -15, "lift": 0.12},
                      windup={"LegL": 170, "ShinL": 0, "Torso": 30}, grounded=False,
                      middle=[(1.5, {"LegL": 95})])
    if name == "236236P":  # dashing flurry of punches
        return attack(name, body, {"ArmR": 90, "ForearmR": 0, "ArmL": 40, "ForearmL": 100,
                                   "LegL": 95, "ShinL": -115, "Torso": -12},
                      middle=[(1.33, {"ArmL": 90, "ForearmL": 0, "ArmR": 40, "ForearmR": 100}),
                              (1.66, {"ArmR": 90, "ForearmR": 0, "ArmL": 40, "ForearmL": 100})])
    if name == "236236K":  # rising crescent kick
        return attack(name, body, {"LegL": 165, "ShinL": 0, "LegR": -4, "ShinR": 0, "Torso": 30,
                                   "Head": -20, "ArmL": -20, "ForearmL": 40, "ArmR": 40,
                                   "ForearmR": 40},
                      middle=[(1.5, {"LegL": 85})], windup={"LegL": 90, "ShinL": -110})
    raise ValueError("no clip for the move " + name)


NORMALS = {"striker": striker_normals, "brawler": brawler_normals}


def move_clips(fighter, body):
    """The fighter's attack clips: its archetype's normals, its special and its super."""
    style, special, super_move = fighter["moves"]
    return NORMALS[style](body) + [special_clip(special, body), special_clip(super_move, body)]


class Builder:
    def __init__(self):
        self.objects = []
        self.next_id = 1

    def add(self, name, parent=None, position=None, rotation=None, scale=None, components=None,
            active=True):
        obj = {"id": self.next_id, "name": name}
        if parent is not None:
            obj["parent"] = parent
        if not active:
            obj["active"] = False
        if position is not None:
            obj["position"] = [round(v, 3) for v in position]
        if rotation is not None:
            obj["rotation"] = rotation
        if scale is not None:
            obj["scale"] = [round(v, 3) for v in scale]
        if components:
            obj["components"] = components
        self.objects.append(obj)
        self.next_id += 1
        return obj["id"]

    def mesh(self, name, parent, mesh, color, position, scale, rotation=None):
        return self.add(name, parent, position, rotation, scale,
                        [{"type": "MeshRenderer", "mesh": mesh, "materials": [{"color": color}]}])

    def attach(self, obj_id, component):
        self.objects[obj_id - 1].setdefault("components", []).append(component)


def limb(b, parent, side, names, lengths, color, position, radii):
    """A two-segment limb: joint, its mesh, the lower joint with its mesh and the end joint.
    Returns the ids of the three joints."""
    upper_name, lower_name, end_name = names
    upper_len, lower_len = lengths
    upper = b.add(upper_name + side, parent, position)
    b.mesh(upper_name + side + "Mesh", upper, "Capsule", color, (0, -upper_len / 2, 0),
           (radii[0] * 2, upper_len / 2, radii[0] * 2))
    lower = b.add(lower_name + side, upper, (0, -upper_len, 0))
    b.mesh(lower_name + side + "Mesh", lower, "Capsule", color, (0, -lower_len / 2, 0),
           (radii[1] * 2, lower_len / 2, radii[1] * 2))
    end = b.add(end_name + side, lower, (0, -lower_len, 0))
    return upper, lower, end


def shade(color, factor):
    """`color` darkened (factor below 1) or lightened toward white (above 1)."""
    rgb = [int(color[i:i + 2], 16) for i in (1, 3, 5)]
    if factor <= 1:
        rgb = [round(c * factor) for c in rgb]
    else:
        rgb = [round(c + (255 - c) * (factor - 1)) for c in rgb]
    return "#" + "".join("%02X" % min(255, max(0, c)) for c in rgb)


# ---- Clothing pieces ------------------------------------------------------------------------
#
# A piece builder returns the piece's meshes grouped by the joint they ride on:
# [(joint, [mesh, ...]), ...]. The first group is the piece the fighter record switches (its
# object sits on the slot's joint: Head, Torso, Hips, HandL, FootL); the others are its parts on
# other joints (the second glove, the sleeves), which ClothingPiece shows and hides with it.
# Builders take the body's measures, the piece's colour and the fighter's palette.

def m(name, mesh, color, position, scale, rotation=None):
    return (name, mesh, color, position, scale, rotation)


def both(joint, meshes_for):
    """The same meshes on the lead (L) and rear (R) joint; `meshes_for(z_sign)` mirrors z."""
    return [(joint + "L", meshes_for(1)), (joint + "R", meshes_for(-1))]


def skull(body):
    s = body["headSize"]
    return s, s / 0.22, s / 2 + 0.04  # size, scale against the smallest head, skull centre


def crest(body, angle, lift=0.0):
    """A point on the skull's crest `angle` degrees back from the top, and that angle."""
    s, _, centre = skull(body)
    r = s * 0.52 + lift
    a = math.radians(angle)
    return (0.01 - r * math.sin(a), centre + r * math.cos(a), 0)


def hair_cap(body, color, flat=1.0):
    s, _, _ = skull(body)
    return m("Cap", "Sphere", color, (-0.015, s / 2 + 0.07 - (1 - flat) * s * 0.3, 0),
             (s * 1.04, s * flat, s * 1.0))


def hair_ponytail(body, color, pal):
    s, k, _ = skull(body)
    return [("Head", [hair_cap(body, color),
                      m("Tail", "Capsule", color, (-0.17 * k, s / 2 - 0.02, 0),
                        (0.07 * k, 0.13 * k, 0.07 * k), [0, 0, -35]),
                      m("Tie", "Cylinder", pal["accent"], (-0.125 * k, s / 2 + 0.045, 0),
                        (0.06 * k, 0.02, 0.06 * k), [0, 0, -55])])]


def hair_spikes(body, color, pal):
    s, k, _ = skull(body)
    spikes = [m("Spike%d" % i, "Cube", color, crest(body, angle, 0.02 * k),
                (0.05 * k, 0.15 * k, 0.05 * k), [tilt, 0, angle])
              for i, (angle, tilt) in enumerate([(-15, 0), (20, 0), (55, 0), (90, 0),
                                                 (25, 35), (25, -35), (60, 40), (60, -40)])]
    for i, spike in enumerate(spikes[4:]):
        name, mesh, c, (x, y, z), scale, rotation = spike
        spikes[4 + i] = m(name, mesh, c, (x, y - 0.02, 0.07 * k * (1 if rotation[0] > 0 else -1)),
                          scale, rotation)
    return [("Head", [hair_cap(body, color, 0.85)] + spikes)]


def hair_bun(body, color, pal):
    s, k, _ = skull(body)
    top = crest(body, 35, 0.04 * k)
    return [("Head", [hair_cap(body, color),
                      m("Bun", "Sphere", color, top, (0.12 * k, 0.12 * k, 0.12 * k)),
                      m("Pin", "Cylinder", pal["accent"], top, (0.012, 0.11 * k, 0.012),
                        [70, 0, 0])])]


def hair_mohawk(body, color, pal):
    s, k, _ = skull(body)
    crests = [m("Crest%d" % i, "Cube", color, crest(body, angle, 0.025 * k),
                (0.09 * k, 0.11 * k, 0.035 * k), [0, 0, angle])
              for i, angle in enumerate([-25, 10, 45, 80, 115])]
    return [("Head", crests)]


def hair_bandana(body, color, pal):
    s, k, _ = skull(body)
    return [("Head", [hair_cap(body, color, 0.9),
                      m("Band", "Cylinder", shade(color, 0.7), (-0.005, s / 2 + 0.06, 0),
                        (s * 1.08, 0.025, s * 1.02)),
                      m("KnotA", "Cube", color, (-0.14 * k, s / 2 + 0.02, 0.02),
                        (0.03, 0.1 * k, 0.05), [20, 0, -30]),
                      m("KnotB", "Cube", color, (-0.14 * k, s / 2 + 0.02, -0.02),
                        (0.03, 0.09 * k, 0.05), [-20, 0, -45])])]


def chest(body, color, height=1.0, grow=0.03):
    t = body["torso"]
    return m("Body", "Cube", color, (0, t * (1 - height / 2), 0),
             (body["depth"] + grow, t * height + 0.01, body["shoulderWidth"] * 2 + grow))


def sleeves(body, color, length, flare=1.3, forearm=False):
    def side(z):
        r = body["armRadii"]
        meshes = [m("Sleeve", "Capsule", color, (0, -body["arm"] * length / 2, 0),
                    (r[0] * 2 * flare, body["arm"] * length / 2 + 0.01, r[0] * 2 * flare))]
        return meshes
    groups = both("Arm", side)
    if forearm:
        r = body["armRadii"]
        groups += both("Forearm", lambda z: [
            m("Sleeve", "Capsule", color, (0, -body["forearm"] * 0.42, 0),
              (r[1] * 2 * flare, body["forearm"] * 0.42, r[1] * 2 * flare))])
    return groups


def top_vest(body, color, pal):
    t = body["torso"]
    return [("Torso", [chest(body, color, 0.92),
                       m("Opening", "Cube", pal["skin"], (body["depth"] / 2 + 0.017, t * 0.55, 0),
                         (0.01, t * 0.8, 0.07)),
                       m("Trim", "Cube", shade(color, 0.6), (0, t * 0.1, 0),
                         (body["depth"] + 0.035, 0.035, body["shoulderWidth"] * 2 + 0.035))])]


def top_jacket(body, color, pal):
    t = body["torso"]
    return [("Torso", [chest(body, color),
                       m("Collar", "Cylinder", shade(color, 0.7), (0, t, 0),
                         (body["depth"] + 0.06, 0.05, body["shoulderWidth"] * 1.4)),
                       m("Zip", "Cube", shade(color, 1.5), (body["depth"] / 2 + 0.017, t / 2, 0),
                         (0.01, t, 0.025))])] + sleeves(body, color, 1.0, forearm=True)


def top_gi(body, color, pal):
    t = body["torso"]
    lapel = shade(color, 0.75)
    return [("Torso", [chest(body, color),
                       m("LapelL", "Cube", lapel, (body["depth"] / 2 + 0.018, t * 0.68, 0.035),
                         (0.01, t * 0.6, 0.045), [28, 0, 0]),
                       m("LapelR", "Cube", lapel, (body["depth"] / 2 + 0.02, t * 0.68, -0.035),
                         (0.01, t * 0.6, 0.045), [-28, 0, 0])])] + sleeves(body, color, 0.75,
                                                                             flare=1.6)


def top_shoulder_pads(body, color, pal):
    t = body["torso"]
    sw = body["shoulderWidth"]
    k = sw / 0.25
    return [("Torso", [chest(body, shade(color, 0.55), 0.85),
                       m("PadL", "Sphere", color, (0, t - 0.02, sw + 0.03), (0.24 * k + 0.04,
                                                                               0.16, 0.2)),
                       m("PadR", "Sphere", color, (0, t - 0.02, -sw - 0.03), (0.24 * k + 0.04,
                                                                                0.16, 0.2)),
                       m("Collar", "Cylinder", color, (0, t, 0),
                         (body["depth"] + 0.04, 0.035, sw * 1.4))])]


def seat(body, color, wide=0.0):
    return m("Seat", "Cube", color, (0, 0.02, 0),
             (body["depth"] + 0.025 + wide, 0.205, body["hipWidth"] * 2 + 0.165 + wide))


def bottom_pants(body, color, pal):
    r = body["legRadii"]
    return ([("Hips", [seat(body, color)])] +
            both("Leg", lambda z: [m("Thigh", "Capsule", color, (0, -body["thigh"] / 2, 0),
                                     (r[0] * 2.4, body["thigh"] / 2 + 0.01, r[0] * 2.4))]) +
            both("Shin", lambda z: [m("Shin", "Capsule", color, (0, -body["shin"] * 0.45, 0),
                                      (r[1] * 2.5, body["shin"] * 0.45 + 0.01, r[1] * 2.5))]))


def bottom_shorts(body, color, pal):
    r = body["legRadii"]
    return ([("Hips", [seat(body, color)])] +
            both("Leg", lambda z: [m("Leg", "Capsule", color, (0, -body["thigh"] * 0.28, 0),
                                     (r[0] * 2.6, body["thigh"] * 0.3, r[0] * 2.6)),
                                   m("Hem", "Cylinder", shade(color, 1.5),
                                     (0, -body["thigh"] * 0.52, 0), (r[0] * 2.45, 0.02, r[0] * 2.45))]))


def bottom_hakama(body, color, pal):
    r = body["legRadii"]
    return ([("Hips", [seat(body, color, 0.06)])] +
            both("Leg", lambda z: [m("Flare", "Cube", color, (0, -body["thigh"] / 2, 0),
                                     (r[0] * 2.6, body["thigh"] + 0.04, r[0] * 2.3))]) +
            both("Shin", lambda z: [m("Flare", "Cube", color, (0, -body["shin"] * 0.42, 0),
                                      (r[1] * 3.6, body["shin"] * 0.84, r[1] * 2.9))]))


def bottom_tights(body, color, pal):
    r = body["legRadii"]
    pad = shade(color, 0.5)
    return ([("Hips", [seat(body, color)])] +
            both("Leg", lambda z: [m("Thigh", "Capsule", color, (0, -body["thigh"] / 2, 0),
                                     (r[0] * 2.15, body["thigh"] / 2, r[0] * 2.15))]) +
            both("Shin", lambda z: [m("Shin", "Capsule", color, (0, -body["shin"] * 0.47, 0),
                                      (r[1] * 2.2, body["shin"] * 0.47, r[1] * 2.2)),
                                    m("KneePad", "Sphere", pad, (0.03, -0.01, 0),
                                      (r[0] * 2.2, r[0] * 2.3, r[0] * 2.3))]))


def fist(body):
    return body["fist"]


def gloves_wraps(body, color, pal):
    f = fist(body)
    return both("Hand", lambda z: [m("Wrap", "Cylinder", color, (0, -0.04, 0),
                                     (f * 1.06, f * 0.34, f * 1.06)),
                                   m("Wrist", "Cylinder", color, (0, 0.015, 0),
                                     (f * 0.8, 0.03, f * 0.8))])


def gloves_big(body, color, pal):
    f = fist(body)
    return both("Hand", lambda z: [m("Glove", "Sphere", color, (0.01, -0.055, 0),
                                     (f * 1.65, f * 1.75, f * 1.55)),
                                   m("Cuff", "Cylinder", shade(color, 1.6), (0, 0.02, 0),
                                     (f * 1.05, 0.045, f * 1.05))])


def gloves_claws(body, color, pal):
    f = fist(body)
    return both("Hand", lambda z: [m("Guard", "Cube", shade(color, 0.5), (0, -0.035, 0),
                                     (f * 1.0, f * 0.9, f * 1.0))] +
                [m("Blade%d" % i, "Cube", color, (0.025, -0.04 - f * 0.85, dz),
                   (0.012, f * 1.3, 0.016)) for i, dz in enumerate((-0.028, 0, 0.028))])


def gloves_bracers(body, color, pal):
    f = fist(body)
    r = body["armRadii"]
    return (both("Hand", lambda z: [m("Band", "Cylinder", shade(color, 0.7), (0, -0.005, 0),
                                      (f * 0.9, 0.03, f * 0.9))]) +
            both("Forearm", lambda z: [m("Bracer", "Cylinder", color,
                                         (0, -body["forearm"] * 0.62, 0),
                                         (r[1] * 3.0, body["forearm"] * 0.3, r[1] * 3.0)),
                                       m("Stud", "Sphere", shade(color, 1.5),
                                         (r[1] * 1.4, -body["forearm"] * 0.62, 0),
                                         (0.035, 0.035, 0.035))]))


def sole(body, height, color, length=0.26, width=0.13, x=0.06):
    h = body["foot"]
    return m("Sole", "Cube", color, (x, -h + height / 2, 0), (length, height, width))


def shoes_boots(body, color, pal):
    h = body["foot"]
    r = body["legRadii"]
    return (both("Foot", lambda z: [sole(body, h + 0.025, color, 0.27, 0.13)]) +
            both("Shin", lambda z: [m("Shaft", "Cylinder", color, (0, -body["shin"] + 0.08, 0),
                                      (r[1] * 2.7, 0.1, r[1] * 2.7))]))


def shoes_sandals(body, color, pal):
    h = body["foot"]
    return both("Foot", lambda z: [sole(body, 0.022, color, 0.26, 0.12),
                                   m("Strap", "Cube", shade(color, 0.7), (0.07, -h / 2, 0),
                                     (0.045, h + 0.01, 0.118)),
                                   m("Heel", "Cube", shade(color, 0.7), (-0.02, -h / 2, 0),
                                     (0.03, h + 0.01, 0.118))])


def shoes_hightops(body, color, pal):
    h = body["foot"]
    return both("Foot", lambda z: [sole(body, h + 0.11, color, 0.26, 0.13, 0.05),
                                   sole(body, 0.025, "#FAFAFA", 0.27, 0.135, 0.05),
                                   m("Lace", "Cube", "#FAFAFA", (0.12, -h + 0.07, 0),
                                     (0.09, 0.012, 0.06), [0, 0, -25])])


def shoes_wraps(body, color, pal):
    h = body["foot"]
    r = body["legRadii"]
    return (both("Foot", lambda z: [m("Instep", "Cube", color, (0.09, -h / 2 + 0.003, 0),
                                      (0.07, h + 0.012, 0.118)),
                                    m("Ankle", "Cylinder", color, (0, -0.005, 0),
                                      (0.1, 0.03, 0.1))]) +
            both("Shin", lambda z: [m("Wrap", "Cylinder", color, (0, -body["shin"] + 0.06, 0),
                                      (r[1] * 2.3, 0.06, r[1] * 2.3))]))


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
# Slot: the record's array, the object-name stem of its pieces.
SLOTS = [("hairs", "Hairs", "Hair"), ("tops", "Tops", "Top"), ("bottoms", "Bottoms", "Bottom"),
         ("gloves", "arms", "Gloves"), ("shoes", "Shoes", "Shoes")]


def build_piece(b, joints, name, groups, active):
    """The piece's group objects (named `name`, parts `name`_JOINT), inactive unless `active`;
    returns the id of the one on the slot's joint."""
    ids = []
    for i, (joint, meshes) in enumerate(groups):
        group = b.add(name if i == 0 else name + "_" + joint, joints[joint], active=active)
        for mesh_name, mesh, color, position, scale, rotation in meshes:
            b.mesh(mesh_name, group, mesh, color, position, scale, rotation)
        ids.append(group)
    if len(ids) > 1:
        b.attach(ids[0], {"type": "ClothingPiece", "parts": ids[1:]})
    return ids[0]


def dress(b, joints, fighter):
    """Every slot's pieces; piece 0 shows, the others wait inactive. Returns the record's
    arrays."""
    arrays = {}
    for slot, field, stem in SLOTS:
        ids = []
        for index, (style, color) in enumerate(fighter[slot]):
            groups = PIECES[slot][style](fighter["body"], color, fighter["palette"])
            ids.append(build_piece(b, joints, "%s%d_%s" % (stem, index, style), groups,
                                   index == 0))
        arrays[field] = ids
    return arrays


def figure(fighter):
    """The fighter's model: jointed body, clothing, pose clips and the fighter record."""
    body = fighter["body"]
    pal = fighter["palette"]
    skin = pal["skin"]
    b = Builder()
    clips = common_clips(body) + move_clips(fighter, body)
    root = b.add(fighter["name"], components=[{"type": "Animation", "clips": clips}])
    joints = {}
    hips = joints["Hips"] = b.add("Hips", root, (0, body["hip"], 0))
    b.mesh("Pelvis", hips, "Cube", pal["under"], (0, 0.02, 0),
           (body["depth"], 0.2, body["hipWidth"] * 2 + 0.14))
    b.mesh("Belt", hips, "Cube", pal["belt"], (0, 0.12, 0),
           (body["depth"] + 0.045, 0.06, body["hipWidth"] * 2 + 0.19))
    for side, z in (("L", body["hipWidth"]), ("R", -body["hipWidth"])):
        joints["Leg" + side], joints["Shin" + side], foot = limb(
            b, hips, side, ("Leg", "Shin", "Foot"), (body["thigh"], body["shin"]), skin,
            (0, 0, z), body["legRadii"])
        joints["Foot" + side] = foot
        b.mesh("FootMesh" + side, foot, "Cube", skin, (0.06, -body["foot"] / 2, 0),
               (0.24, body["foot"], 0.11))
    torso = joints["Torso"] = b.add("Torso", hips, (0, 0.1, 0))
    b.mesh("Chest", torso, "Cube", skin, (0, body["torso"] / 2, 0),
           (body["depth"], body["torso"], body["shoulderWidth"] * 2))
    head = joints["Head"] = b.add("Head", torso, (0, body["torso"] + 0.05, 0))
    b.mesh("Neck", head, "Cylinder", skin, (0, 0.02, 0), (0.1, 0.05, 0.1))
    b.mesh("Skull", head, "Sphere", skin, (0.01, body["headSize"] / 2 + 0.04, 0),
           (body["headSize"], body["headSize"] * 1.1, body["headSize"] * 0.95))
    for side, z in (("L", body["shoulderWidth"] + 0.04), ("R", -body["shoulderWidth"] - 0.04)):
        joints["Arm" + side], joints["Forearm" + side], hand = limb(
            b, torso, side, ("Arm", "Forearm", "Hand"), (body["arm"], body["forearm"]), skin,
            (0, body["torso"] - 0.06, z), body["armRadii"])
        joints["Hand" + side] = hand
        b.mesh("Fist" + side, hand, "Sphere", skin, (0, -0.04, 0),
               (body["fist"], body["fist"], body["fist"]))
    fighter["features"](b, joints, body, pal)
    record = {"type": "CharacterProperties", "CharacterId": fighter["id"],
              "Price": fighter["price"], "health": fighter["health"],
              "stamina": fighter["stamina"], "power": fighter["power"]}
    record.update(dress(b, joints, fighter))
    b.attach(root, record)
    return {"objects": b.objects}


# ---- Fighters -------------------------------------------------------------------------------
#
# Features are the parts of a fighter that no clothing changes (a beard, a scar).

def no_features(b, joints, body, pal):
    pass


def brann_features(b, joints, body, pal):
    size = body["headSize"]
    b.mesh("Beard", joints["Head"], "Cube", pal["hair"], (0.06, size * 0.3, 0), (0.1, 0.14, 0.16))


KAEDE = {
    "name": "Kaede", "id": 0, "price": 0, "health": 1000, "stamina": 100, "power": 100,
    "moves": ("striker", "236LP", "236236P"), "features": no_features,
    "body": {"hip": 0.92, "thigh": 0.44, "shin": 0.42, "foot": 0.07, "torso": 0.5,
             "depth": 0.2, "hipWidth": 0.09, "shoulderWidth": 0.15, "headSize": 0.22,
             "arm": 0.3, "forearm": 0.28, "fist": 0.1, "armRadii": (0.045, 0.04),
             "legRadii": (0.07, 0.055)},
    "palette": {"skin": "#F1C9A5", "hair": "#1B1B1B", "under": "#212121", "belt": "#212121",
                "accent": "#FAFAFA"},
    "hairs": [("ponytail", "#1B1B1B"), ("bun", "#1B1B1B"), ("spikes", "#5D4037"),
              ("mohawk", "#D81B60"), ("bandana", "#C62828")],
    "tops": [("gi", "#C62828"), ("vest", "#37474F"), ("jacket", "#F9A825"),
             ("shoulderPads", "#6A1B9A")],
    "bottoms": [("hakama", "#ECEFF1"), ("pants", "#263238"), ("shorts", "#C62828"),
                ("tights", "#00897B")],
    "gloves": [("wraps", "#FAFAFA"), ("bigGloves", "#C62828"), ("bracers", "#8D6E63"),
               ("claws", "#B0BEC5")],
    "shoes": [("wraps", "#FAFAFA"), ("sandals", "#6D4C41"), ("highTops", "#C62828"),
              ("boots", "#212121")],
}
BRANN = {
    "name": "Brann", "id": 1, "price": 1500, "health": 1100, "stamina": 90, "power": 100,
    "moves": ("brawler", "214HP", "236236K"), "features": brann_features,
    "body": {"hip": 0.96, "thigh": 0.46, "shin": 0.44, "foot": 0.07, "torso": 0.6,
             "depth": 0.32, "hipWidth": 0.12, "shoulderWidth": 0.25, "headSize": 0.25,
             "arm": 0.34, "forearm": 0.3, "fist": 0.15, "armRadii": (0.075, 0.068),
             "legRadii": (0.1, 0.08)},
    "palette": {"skin": "#C58C63", "hair": "#6D4C41", "under": "#3E2723", "belt": "#FFB300",
                "accent": "#FFB300"},
    "hairs": [("mohawk", "#6D4C41"), ("bandana", "#1565C0"), ("spikes", "#6D4C41"),
              ("ponytail", "#6D4C41"), ("bun", "#9E9E9E")],
    "tops": [("shoulderPads", "#1565C0"), ("jacket", "#4E342E"), ("vest", "#2E7D32"),
             ("gi", "#ECEFF1")],
    "bottoms": [("pants", "#5D4037"), ("tights", "#1565C0"), ("shorts", "#FFB300"),
                ("hakama", "#263238")],
    "gloves": [("bigGloves", "#263238"), ("wraps", "#ECEFF1"), ("bracers", "#FFB300"),
               ("claws", "#90A4AE")],
    "shoes": [("boots", "#3E2723"), ("highTops", "#1565C0"), ("sandals", "#8D6E63"),
              ("wraps", "#ECEFF1")],
}
RIKA = {
    "name": "Rika", "id": 2, "price": 2500, "health": 900, "stamina": 125, "power": 90,
    "moves": ("striker", "623LP", "236236K"), "features": no_features,
    "body": {"hip": 0.8, "thigh": 0.38, "shin": 0.36, "foot": 0.065, "torso": 0.44,
             "depth": 0.19, "hipWidth": 0.085, "shoulderWidth": 0.14, "headSize": 0.21,
             "arm": 0.26, "forearm": 0.24, "fist": 0.09, "armRadii": (0.04, 0.036),
             "legRadii": (0.065, 0.05)},
    "palette": {"skin": "#FFE0C7", "hair": "#FF8A65", "under": "#004D40", "belt": "#FFEB3B",
                "accent": "#FFEB3B"},
    "hairs": [("bun", "#FF8A65"), ("ponytail", "#FF8A65"), ("spikes", "#FFEB3B"),
              ("bandana", "#00897B"), ("mohawk", "#7E57C2")],
    "tops": [("vest", "#00897B"), ("gi", "#FAFAFA"), ("jacket", "#E53935"),
             ("shoulderPads", "#455A64")],
    "bottoms": [("shorts", "#00695C"), ("tights", "#FF7043"), ("pants", "#3949AB"),
                ("hakama", "#212121")],
    "gloves": [("wraps", "#FFEB3B"), ("claws", "#CFD8DC"), ("bigGloves", "#00897B"),
               ("bracers", "#5D4037")],
    "shoes": [("highTops", "#00897B"), ("wraps", "#FFEB3B"), ("sandals", "#8D6E63"),
              ("boots", "#37474F")],
}


def dmitri_features(b, joints, body, pal):
    b.mesh("Goatee", joints["Head"], "Cube", pal["hair"], (0.1, body["headSize"] * 0.22, 0),
           (0.05, 0.08, 0.07))


DMITRI = {
    "name": "Dmitri", "id": 3, "price": 4000, "health": 1050, "stamina": 95, "power": 100,
    "moves": ("striker", "236HK", "236236P"), "features": dmitri_features,
    "body": {"hip": 1.085, "thigh": 0.52, "shin": 0.5, "foot": 0.075, "torso": 0.58,
             "depth": 0.22, "hipWidth": 0.1, "shoulderWidth": 0.18, "headSize": 0.23,
             "arm": 0.37, "forearm": 0.35, "fist": 0.11, "armRadii": (0.05, 0.045),
             "legRadii": (0.075, 0.06)},
    "palette": {"skin": "#E0B190", "hair": "#CFD8DC", "under": "#1A1A2E", "belt": "#B0BEC5",
                "accent": "#B0BEC5"},
    "hairs": [("spikes", "#CFD8DC"), ("mohawk", "#CFD8DC"), ("bandana", "#6A1B9A"),
              ("ponytail", "#CFD8DC"), ("bun", "#424242")],
    "tops": [("jacket", "#6A1B9A"), ("shoulderPads", "#37474F"), ("gi", "#212121"),
             ("vest", "#AD1457")],
    "bottoms": [("pants", "#212121"), ("hakama", "#4A148C"), ("tights", "#9E9E9E"),
                ("shorts", "#6A1B9A")],
    "gloves": [("bracers", "#90A4AE"), ("claws", "#ECEFF1"), ("wraps", "#6A1B9A"),
               ("bigGloves", "#212121")],
    "shoes": [("boots", "#212121"), ("highTops", "#6A1B9A"), ("wraps", "#B0BEC5"),
              ("sandals", "#5D4037")],
}


def moku_features(b, joints, body, pal):
    size = body["headSize"]
    b.mesh("Brows", joints["Head"], "Cube", pal["hair"], (size * 0.42, size * 0.78, 0),
           (0.04, 0.03, size * 0.7))


MOKU = {
    "name": "Moku", "id": 4, "price": 6000, "health": 1300, "stamina": 70, "power": 125,
    "moves": ("brawler", "22HP", "236236P"), "features": moku_features,
    "body": {"hip": 0.89, "thigh": 0.42, "shin": 0.4, "foot": 0.08, "torso": 0.62,
             "depth": 0.42, "hipWidth": 0.15, "shoulderWidth": 0.28, "headSize": 0.27,
             "arm": 0.32, "forearm": 0.3, "fist": 0.16, "armRadii": (0.09, 0.08),
             "legRadii": (0.13, 0.1)},
    "palette": {"skin": "#8D5524", "hair": "#212121", "under": "#1B5E20", "belt": "#FFFFFF",
                "accent": "#FFFFFF"},
    "hairs": [("bun", "#212121"), ("bandana", "#558B2F"), ("mohawk", "#212121"),
              ("spikes", "#212121"), ("ponytail", "#5D4037")],
    "tops": [("shoulderPads", "#558B2F"), ("vest", "#795548"), ("gi", "#F5F5F5"),
             ("jacket", "#1B5E20")],
    "bottoms": [("hakama", "#33691E"), ("shorts", "#F5F5F5"), ("pants", "#4E342E"),
                ("tights", "#827717")],
    "gloves": [("bigGloves", "#558B2F"), ("bracers", "#795548"), ("wraps", "#F5F5F5"),
               ("claws", "#9E9E9E")],
    "shoes": [("sandals", "#5D4037"), ("boots", "#33691E"), ("wraps", "#F5F5F5"),
              ("highTops", "#212121")],
}
VESPER = {
    "name": "Vesper", "id": 5, "price": 9000, "health": 950, "stamina": 110, "power": 110,
    "moves": ("striker", "214LK", "236236K"), "features": no_features,
    "body": {"hip": 1.03, "thigh": 0.5, "shin": 0.47, "foot": 0.07, "torso": 0.48,
             "depth": 0.18, "hipWidth": 0.085, "shoulderWidth": 0.14, "headSize": 0.21,
             "arm": 0.32, "forearm": 0.3, "fist": 0.09, "armRadii": (0.04, 0.035),
             "legRadii": (0.065, 0.05)},
    "palette": {"skin": "#F3D3BD", "hair": "#FDD835", "under": "#212121", "belt": "#F9A825",
                "accent": "#212121"},
    "hairs": [("ponytail", "#FDD835"), ("bandana", "#F9A825"), ("bun", "#FDD835"),
              ("mohawk", "#E91E63"), ("spikes", "#FDD835")],
    "tops": [("vest", "#F9A825"), ("jacket", "#212121"), ("shoulderPads", "#FF6F00"),
             ("gi", "#FFF8E1")],
    "bottoms": [("tights", "#212121"), ("shorts", "#F9A825"), ("hakama", "#BF360C"),
                ("pants", "#FFF8E1")],
    "gloves": [("claws", "#FFD54F"), ("wraps", "#212121"), ("bracers", "#F9A825"),
               ("bigGloves", "#BF360C")],
    "shoes": [("boots", "#F9A825"), ("sandals", "#212121"), ("highTops", "#FFF8E1"),
              ("wraps", "#F9A825")],
}
FIGHTERS = [KAEDE, BRANN, RIKA, DMITRI, MOKU, VESPER]


def write(name, data):
    path = os.path.join("content", "templates", "fighter_" + name + ".json")
    with open(path, "w") as f:
        f.write('{\n  "objects": [\n')
        lines = [json.dumps(o, separators=(", ", ": ")) for o in data["objects"]]
        f.write(",\n".join("    " + line for line in lines))
        f.write("\n  ]\n}\n")


def main():
    os.makedirs(os.path.join("content", "templates"), exist_ok=True)
    for fighter in FIGHTERS:
        write(fighter["name"].lower(), figure(fighter))


if __name__ == "__main__":
    main()
