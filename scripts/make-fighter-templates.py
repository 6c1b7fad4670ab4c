#!/usr/bin/env python3
"""Writes the fighters' model templates, content/templates/fighter_<name>.json.

Each fighter is a jointed figure of primitives that faces +X with its feet's middle at the root:
Hips (pelvis and legs) carries Torso (chest, Head, both arms); every limb is a joint object with
its mesh as a child and the next joint below it (ArmL/ForearmL/HandL, LegL/ShinL/FootL). "L" is
the lead side (+Z, away from the camera while facing right), "R" the rear side. The root carries
only the Animation with the pose clips, so it stays free for the game's own components.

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


def common_clips(body):
    crouch = pose(CROUCH_LEGS)
    tuck = pose(TUCK_LEGS)
    return [
        clip("idle", [(0, pose()), (0.7, pose(ArmL=50, ForearmL=100, Torso=-4, lift=-0.02)),
                      (1.4, pose())], body, wrap="Loop"),
        clip("walk", [(0, pose(LegL=28, ShinL=-8, LegR=-22, ShinR=-20)),
                      (0.35, pose(LegL=2, ShinL=-45, LegR=4, ShinR=-8)),
                      (0.7, pose(LegL=-20, ShinL=-18, LegR=26, ShinR=-8)),
                      (1.05, pose(LegL=4, ShinL=-8, LegR=2, ShinR=-45)),
                      (1.4, pose(LegL=28, ShinL=-8, LegR=-22, ShinR=-20))], body, wrap="Loop"),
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


def kaede_moves(body):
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
        attack("236LP", body, {"ArmL": 88, "ForearmL": 0, "ArmR": 86, "ForearmR": 4,
                               "Torso": -14, "LegL": 30, "ShinL": -24, "LegR": -26},
               windup={"ArmL": -25, "ForearmL": 100, "ArmR": -30, "ForearmR": 100, "Torso": 8}),
        attack("236236P", body, {"ArmR": 90, "ForearmR": 0, "ArmL": 40, "ForearmL": 100,
                                 "LegL": 95, "ShinL": -115, "Torso": -12},
               middle=[(1.33, {"ArmL": 90, "ForearmL": 0, "ArmR": 40, "ForearmR": 100}),
                       (1.66, {"ArmR": 90, "ForearmR": 0, "ArmL": 40, "ForearmL": 100})]),
    ]


def brann_moves(body):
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
        attack("214HP", body, {"Torso": -36, "Head": 30, "ArmL": 55, "ForearmL": 70, "ArmR": 15,
                               "ForearmR": 100, "LegL": 48, "ShinL": -40, "LegR": -38,
                               "ShinR": 0}),
        attack("236236K", body, {"LegL": 165, "ShinL": 0, "LegR": -4, "ShinR": 0, "Torso": 30,
                                 "Head": -20, "ArmL": -20, "ForearmL": 40, "ArmR": 40,
                                 "ForearmR": 40},
               middle=[(1.5, {"LegL": 85})], windup={"LegL": 90, "ShinL": -110}),
    ]


class Builder:
    def __init__(self):
        self.objects = []
        self.next_id = 1

    def add(self, name, parent=None, position=None, rotation=None, scale=None, components=None):
        obj = {"id": self.next_id, "name": name}
        if parent is not None:
            obj["parent"] = parent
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


def limb(b, parent, side, names, lengths, colors, position, radii):
    """A two-segment limb: joint, its mesh, the lower joint with its mesh and the end piece."""
    upper_name, lower_name, end_name = names
    upper_len, lower_len = lengths
    upper = b.add(upper_name + side, parent, position)
    b.mesh(upper_name + side + "Mesh", upper, "Capsule", colors[0], (0, -upper_len / 2, 0),
           (radii[0] * 2, upper_len / 2, radii[0] * 2))
    lower = b.add(lower_name + side, upper, (0, -upper_len, 0))
    b.mesh(lower_name + side + "Mesh", lower, "Capsule", colors[1], (0, -lower_len / 2, 0),
           (radii[1] * 2, lower_len / 2, radii[1] * 2))
    end = b.add(end_name + side, lower, (0, -lower_len, 0))
    return end


def figure(name, body, colors, extras, clips):
    b = Builder()
    root = b.add(name, components=[{"type": "Animation", "clips": clips}])
    hips = b.add("Hips", root, (0, body["hip"], 0))
    b.mesh("Pelvis", hips, "Cube", colors["pants"], (0, 0.02, 0),
           (body["depth"], 0.2, body["hipWidth"] * 2 + 0.14))
    b.mesh("Belt", hips, "Cube", colors["belt"], (0, 0.12, 0),
           (body["depth"] + 0.02, 0.06, body["hipWidth"] * 2 + 0.16))
    for side, z in (("L", body["hipWidth"]), ("R", -body["hipWidth"])):
        foot = limb(b, hips, side, ("Leg", "Shin", "Foot"), (body["thigh"], body["shin"]),
                    (colors["pants"], colors["pants"]), (0, 0, z), body["legRadii"])
        b.mesh("FootMesh" + side, foot, "Cube", colors["shoes"], (0.06, -body["foot"] / 2, 0),
               (0.24, body["foot"], 0.11))
    torso = b.add("Torso", hips, (0, 0.1, 0))
    b.mesh("Chest", torso, "Cube", colors["top"], (0, body["torso"] / 2, 0),
           (body["depth"], body["torso"], body["shoulderWidth"] * 2))
    head = b.add("Head", torso, (0, body["torso"] + 0.05, 0))
    b.mesh("Neck", head, "Cylinder", colors["skin"], (0, 0.02, 0), (0.1, 0.05, 0.1))
    b.mesh("Skull", head, "Sphere", colors["skin"], (0.01, body["headSize"] / 2 + 0.04, 0),
           (body["headSize"], body["headSize"] * 1.1, body["headSize"] * 0.95))
    for side, z in (("L", body["shoulderWidth"] + 0.04), ("R", -body["shoulderWidth"] - 0.04)):
        hand = limb(b, torso, side, ("Arm", "Forearm", "Hand"), (body["arm"], body["forearm"]),
                    (colors["sleeves"], colors["skin"]), (0, body["torso"] - 0.06, z),
                    body["armRadii"])
        b.mesh("Fist" + side, hand, "Sphere", colors["hands"], (0, -0.04, 0),
               (body["fist"], body["fist"], body["fist"]))
    extras(b, head, torso, body, colors)
    return {"objects": b.objects}


def kaede_extras(b, head, torso, body, colors):
    size = body["headSize"]
    b.mesh("Hair", head, "Sphere", colors["hair"], (-0.015, size / 2 + 0.07, 0),
           (size * 1.04, size * 1.0, size * 1.0))
    b.mesh("Headband", head, "Cylinder", colors["band"], (0.0, size / 2 + 0.07, 0),
           (size * 1.08, 0.022, size * 1.02))
    b.mesh("Ponytail", head, "Capsule", colors["hair"], (-0.17, size / 2 - 0.02, 0),
           (0.07, 0.13, 0.07), rotation=[0, 0, -35])
    b.mesh("Sash", torso, "Cube", colors["band"], (0, 0.02, 0),
           (body["depth"] + 0.03, 0.05, body["shoulderWidth"] * 2 + 0.03))


def brann_extras(b, head, torso, body, colors):
    size = body["headSize"]
    b.mesh("Beard", head, "Cube", colors["hair"], (0.06, size * 0.3, 0), (0.1, 0.14, 0.16))
    for side, z in (("L", body["shoulderWidth"] + 0.02), ("R", -body["shoulderWidth"] - 0.02)):
        b.mesh("ShoulderPad" + side, torso, "Sphere", colors["pads"],
               (0, body["torso"] - 0.02, z), (0.22, 0.16, 0.2))
    b.mesh("Collar", torso, "Cylinder", colors["pads"], (0, body["torso"], 0), (0.3, 0.03, 0.34))


KAEDE_BODY = {"hip": 0.92, "thigh": 0.44, "shin": 0.42, "foot": 0.07, "torso": 0.5,
              "depth": 0.2, "hipWidth": 0.09, "shoulderWidth": 0.15, "headSize": 0.22,
              "arm": 0.3, "forearm": 0.28, "fist": 0.1, "armRadii": (0.045, 0.04),
              "legRadii": (0.07, 0.055)}
BRANN_BODY = {"hip": 0.96, "thigh": 0.46, "shin": 0.44, "foot": 0.07, "torso": 0.6,
              "depth": 0.32, "hipWidth": 0.12, "shoulderWidth": 0.25, "headSize": 0.25,
              "arm": 0.34, "forearm": 0.3, "fist": 0.15, "armRadii": (0.075, 0.068),
              "legRadii": (0.1, 0.08)}
KAEDE_COLORS = {"top": "#C62828", "sleeves": "#C62828", "pants": "#ECEFF1", "belt": "#212121",
                "shoes": "#212121", "skin": "#F1C9A5", "hands": "#F1C9A5", "hair": "#1B1B1B",
                "band": "#FAFAFA"}
BRANN_COLORS = {"top": "#1565C0", "sleeves": "#C58C63", "pants": "#5D4037", "belt": "#FFB300",
                "shoes": "#3E2723", "skin": "#C58C63", "hands": "#263238", "hair": "#6D4C41",
                "pads": "#0D47A1"}


def write(name, data):
    path = os.path.join("content", "templates", "fighter_" + name + ".json")
    with open(path, "w") as f:
        f.write('{\n  "objects": [\n')
        lines = [json.dumps(o, separators=(", ", ": ")) for o in data["objects"]]
        f.write(",\n".join("    " + line for line in lines))
        f.write("\n  ]\n}\n")


def main():
    os.makedirs(os.path.join("content", "templates"), exist_ok=True)
    write("kaede", figure("Kaede", KAEDE_BODY, KAEDE_COLORS, kaede_extras,
                          common_clips(KAEDE_BODY) + kaede_moves(KAEDE_BODY)))
    write("brann", figure("Brann", BRANN_BODY, BRANN_COLORS, brann_extras,
                          common_clips(BRANN_BODY) + brann_moves(BRANN_BODY)))


if __name__ == "__main__":
    main()
