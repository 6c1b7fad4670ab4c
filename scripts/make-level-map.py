#!/usr/bin/env python3
"""Writes the career's level map into content/scenes/main.json: three continent buttons and a
panel of ten level buttons per continent, on the stage selection screen.

The map's objects are the ids 20000-20999 of main.json, one object per line, placed right after
the stage selection screen's line; running the script again replaces them. Every level's data
(name, reward, round time, opponent, stage) is in LEVELS below; edit it here, never in main.json.

Usage: python3 scripts/make-level-map.py
"""
import json
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENE = ROOT / "content" / "scenes" / "main.json"
FIRST_ID, LAST_ID = 20000, 20999
SCREEN_ID = 500  # the stage selection screen: the map goes in after its line

STAGE_LIST, LEVEL_MAP, TITLE, HINT, LEVELS_VIEW = 20001, 20002, 20003, 20004, 20200

# name, colour of its buttons, stage most of its levels are fought on
CONTINENTS = [
    ("Iron Coast", "#1E3A5F", "#3D6FA8"),
    ("Jade Peaks", "#1F4D3A", "#3C8A68"),
    ("Neon Skyline", "#4A2352", "#8A4A98"),
]

# Per continent, ten levels: (name, round seconds, opponent's roster position, stage index).
# Opponents rise through the roster (Brann first); stages follow the continent; the rounds get
# shorter towards the end of the career, and the computer plays one tier harder per continent.
LEVELS = [
    [("First Bell", 60, 1, 0), ("Dock Brawl", 60, 2, 0), ("Pier Pressure", 60, 1, 0),
     ("Salt and Steel", 60, 3, 0), ("Night Shift", 75, 2, 1), ("Cargo Clash", 75, 4, 0),
     ("Lighthouse Duel", 75, 3, 0), ("Storm Warning", 90, 5, 2), ("Tidebreaker", 90, 4, 0),
     ("Harbour King", 90, 5, 0)],
    [("Mountain Gate", 60, 2, 1), ("Bamboo Path", 60, 3, 1), ("Temple Steps", 60, 1, 1),
     ("Falling Leaves", 60, 4, 1), ("Stone Garden", 60, 5, 0), ("Misty Ridge", 75, 3, 1),
     ("Iron Monk", 75, 0, 1), ("Thunder Hall", 75, 4, 2), ("Jade Trial", 90, 5, 1),
     ("Peak Master", 90, 2, 1)],
    [("City Lights", 45, 3, 2), ("Rooftop Run", 45, 4, 2), ("Neon Alley", 60, 5, 2),
     ("Skyline Sprint", 60, 2, 2), ("Midnight Bout", 60, 0, 1), ("Glass Tower", 60, 4, 2),
     ("Antenna Fight", 75, 5, 2), ("Last Train", 75, 1, 0), ("Crown Heights", 90, 3, 2),
     ("Champion", 125, 5, 2)],
]

GOLD, GREY, WHITE = "#FFD54F", "#455A64", "#FFFFFF"


def stretch(**extra):
    rt = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    rt.update(extra)
    return rt


def rect(pos, size, **extra):
    rt = {"type": "RectTransform", "anchoredPosition": pos, "sizeDelta": size}
    rt.update(extra)
    return rt


def top(y, size, **extra):
    return rect([0, y], size, anchorMin=[0.5, 1], anchorMax=[0.5, 1], pivot=[0.5, 1], **extra)


def text(value, size, color=WHITE, **extra):
    t = {"type": "Text", "text": value, "fontSize": size, "color": color}
    t.update(extra)
    return t


def obj(oid, name, parent, components, active=True, **extra):
    o = {"id": oid, "name": name, "parent": parent}
    if not active:
        o["active"] = False
    o.update(extra)
    o["components"] = components
    return o


def button(normal, light, on_click, interactable=True):
    return {"type": "Button", "onClick": on_click, "interactable": interactable,
            "normalColor": normal, "highlightedColor": light, "pressedColor": GOLD,
            "disabledColor": "#37414A"}


def pulse(track_property, low, high, length):
    return {"type": "Animation", "enabled": False, "playAutomatically": True,
            "wrapMode": "PingPong",
            "clips": [{"name": "pulse", "length": length, "tracks": [
                {"property": track_property, "keys": [
                    {"time": 0, "value": low, "interpolation": "EaseInOut"},
                    {"time": length, "value": high, "interpolation": "EaseInOut"}]}]}]}


def level_id(number):
    return 20300 + (number - 1) * 20


def map_objects():
    out = [
        obj(STAGE_LIST, "StageList", SCREEN_ID, [stretch()]),
        obj(LEVEL_MAP, "LevelMap", SCREEN_ID, [stretch()], active=False),
        obj(TITLE, "Title", LEVEL_MAP, [rect([0, 318], [1000, 64]), text("CAREER", 48, GOLD),
                                        {"type": "Outline", "effectColor": [0, 0, 0, 0.8],
                                         "effectDistance": [3, -3]}]),
        obj(HINT, "Hint", LEVEL_MAP, [rect([0, 163], [1000, 28]),
                                      text("Arrows: move   Enter: choose   Esc: back", 20,
                                           "#78909C")]),
    ]
    for k, (name, dark, light) in enumerate(CONTINENTS):
        base = 20100 + 10 * k
        x = -400 + 400 * k
        first = 10 * k + 1
        line = base + 4 if k > 0 else None
        if line:
            # The path from the previous continent, shown once this one is open.
            out.append(obj(line, f"Path{k}", LEVEL_MAP, [rect([x - 200, 238], [40, 8]),
                                                        {"type": "Image", "color": GOLD}],
                           active=False))
        out.append(obj(base, f"Continent{k}", LEVEL_MAP, [
            rect([x, 238], [360, 84]), {"type": "Image", "color": WHITE},
            # The current continent's frame is white: gold is the focus frame's colour.
            {"type": "Outline", "enabled": False, "effectColor": WHITE, "effectDistance": [5, 5]},
            pulse("localScale", [1, 1, 1], [1.06, 1.06, 1], 0.6),
            button(dark, light, [
                {"target": base, "component": "Continent", "method": "SelectContinent"},
                {"target": LEVELS_VIEW, "component": "LevelManager", "method": "ShowWorld"}]),
            {"type": "Continent", "NameText": base + 1, "_name": name, "xLock": base + 2,
             "id": k, "_line": line, "_levelsBox": 20210 + k}]))
        out.append(obj(base + 1, "Name", base, [top(-8, [340, 40]), text("", 30)]))
        out.append(obj(base + 5, "Levels", base, [
            rect([0, 10], [340, 26], anchorMin=[0.5, 0], anchorMax=[0.5, 0], pivot=[0.5, 0]),
            text(f"Levels {first} - {first + 9}", 18, "#CFD8DC")]))
        out.append(obj(base + 2, "Lock", base, [stretch(), {"type": "Image",
                                                            "color": [0.05, 0.07, 0.1, 0.85]}],
                       active=False))
        out.append(obj(base + 3, "Label", base + 2, [stretch(), text("LOCKED", 26, "#B0BEC5")]))
    out.append(obj(LEVELS_VIEW, "Levels", LEVEL_MAP, [
        stretch(), {"type": "LevelManager", "_worlds": [20210 + k for k in range(3)]}]))
    for k, (name, dark, light) in enumerate(CONTINENTS):
        world = 20210 + k
        out.append(obj(world, f"World{k}", LEVELS_VIEW, [
            rect([0, -58], [1230, 404]), {"type": "Image", "color": [0, 0, 0, 0.3]}],
            active=False))
        for i, (level_name, seconds, opponent, stage) in enumerate(LEVELS[k]):
            number = 10 * k + i + 1
            b = level_id(number)
            col, row = i % 5, i // 5
            out.append(obj(b, f"Level{number}", world, [
                rect([-492 + 246 * col, 86 - 190 * row], [226, 176]),
                {"type": "Image", "color": WHITE},
                # Clear until the level has the focus: then the screen draws it in gold.
                {"type": "Outline", "effectColor": [0, 0, 0, 0], "effectDistance": [5, 5]},
                button(dark, light, [{"target": b, "component": "Level", "method": "Choose"}]),
                {"type": "Level", "LeveLId": number, "xLock": b + 12, "CharacterId": opponent,
                 "StageId": stage, "levelName": level_name, "levelReward": 500 + 50 * (number - 1),
                 "levelTime": seconds, "LevelText": b + 1, "LevelNameText": b + 2,
                 "LevelRewardText": b + 3, "LevelTimeText": b + 5,
                 "Stars": [b + 9, b + 10, b + 11]}],
                scale=[0.9, 0.9, 1]))
            out.append(obj(b + 1, "Number", b, [top(-2, [200, 38]), text("", 34, GOLD),
                                                pulse("localPosition", [0, 0, 0], [0, 6, 0],
                                                      0.5)]))
            out.append(obj(b + 2, "Name", b, [top(-38, [216, 26]), text("", 20)]))
            for s in range(3):
                out.append(obj(b + 6 + s, f"StarSlot{s + 1}", b, [
                    top(-64, [40, 32], anchoredPosition=[-42 + 42 * s, -64]),
                    text("\u2605", 28, GREY)]))
            for s in range(3):
                out.append(obj(b + 9 + s, f"Star{s + 1}", b, [
                    top(-64, [40, 32], anchoredPosition=[-42 + 42 * s, -64]),
                    text("\u2605", 28, GOLD)], active=False))
            out.append(obj(b + 4, "CoinIcon", b, [top(-100, [24, 24], anchoredPosition=[-48, -100]),
                                                  {"type": "Image", "sprite": "coin"}]))
            out.append(obj(b + 3, "Reward", b, [
                top(-98, [120, 28], anchoredPosition=[32, -98]),
                text("", 22, GOLD, alignment="MiddleLeft")]))
            out.append(obj(b + 5, "Time", b, [top(-126, [200, 26]), text("", 20, "#CFD8DC")]))
            out.append(obj(b + 12, "Lock", b, [stretch(), {"type": "Image",
                                                           "color": [0.05, 0.07, 0.1, 0.85]}],
                           active=False))
            out.append(obj(b + 13, "Label", b + 12, [stretch(), text("LOCKED", 24, "#B0BEC5")]))
    return out


def main():
    lines = SCENE.read_text(encoding="utf-8").split("\n")
    id_of = re.compile(r'^\s*\{"id": (\d+),')
    kept, insert_at = [], None
    for line in lines:
        m = id_of.match(line)
        if m and FIRST_ID <= int(m.group(1)) <= LAST_ID:
            continue
        kept.append(line)
        if m and int(m.group(1)) == SCREEN_ID:
            insert_at = len(kept)
    if insert_at is None:
        raise SystemExit(f"{SCENE}: no object with id {SCREEN_ID}")
    generated = ["    " + json.dumps(o, ensure_ascii=False) + "," for o in map_objects()]
    SCENE.write_text("\n".join(kept[:insert_at] + generated + kept[insert_at:]), encoding="utf-8")
    print(f"{SCENE.relative_to(ROOT)}: {len(generated)} level map objects")


if __name__ == "__main__":
    main()
