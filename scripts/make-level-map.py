#!/usr/bin/env python3
"""Writes the career's level map into content/scenes/main.json: three continent buttons and a
panel of ten level buttons per continent, on the stage selection screen.

The map's objects are the ids 20000-20999 of main.json, one object per line, placed right after
the stage selection screen's line; running the script again replaces them. Every level's data
(name, reward, round time, opponent, stage, story card) is in LEVELS below; edit it here, never
in main.json.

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

# Per continent, ten levels: (name, round seconds, opponent's roster position, stage index, the
# story card shown before its battle). Opponents rise through the roster (Brann first); stages
# follow the continent; the rounds get shorter towards the end of the career, and the computer
# plays one tier harder per continent.
LEVELS = [
    [("First Bell", 60, 1, 0,
      "A new fighter enters the ring. Win your first bout to be noticed."),
     ("Dock Brawl", 60, 2, 0,
      "Word of your win reaches the docks. Rika wants to see it for herself."),
     ("Pier Pressure", 60, 1, 0,
      "Brann wants a rematch on the pier, and half the harbour has come to watch."),
     ("Salt and Steel", 60, 3, 0,
      "Dmitri runs the harbour gyms. Beat him and the coast will know your name."),
     ("Night Shift", 75, 2, 1,
      "Rika has trained every night since your last bout. Tonight she fights to win."),
     ("Cargo Clash", 75, 4, 0,
      "Moku fights among the containers. Keep your feet and mind the corners."),
     ("Lighthouse Duel", 75, 3, 0,
      "Under the lighthouse, Dmitri brings everything he held back last time."),
     ("Storm Warning", 90, 5, 2,
      "A storm rolls in, and with it Vesper, unbeaten anywhere on the coast."),
     ("Tidebreaker", 90, 4, 0,
      "Moku has studied every bout you fought. Break the tide before it breaks you."),
     ("Harbour King", 90, 5, 0,
      "One bout for the harbour's crown. Beat Vesper and the Iron Coast is yours.")],
    [("Mountain Gate", 60, 2, 1,
      "The road climbs into the Jade Peaks. Rika waits at the gate to test you."),
     ("Bamboo Path", 60, 3, 1,
      "Dmitri followed you into the mountains. The bamboo hides every step."),
     ("Temple Steps", 60, 1, 1,
      "Brann spent a season with the monks. He is not the fighter you met at the first bell."),
     ("Falling Leaves", 60, 4, 1,
      "Moku moves like the wind through the leaves. Stay patient and strike late."),
     ("Stone Garden", 60, 5, 0,
      "Vesper comes down to the stone garden to see how far you have come."),
     ("Misty Ridge", 75, 3, 1,
      "On the misty ridge, Dmitri hopes you will not see the next blow coming."),
     ("Iron Monk", 75, 0, 1,
      "The iron monk fights in Kaede's style. Face a mirror of your own."),
     ("Thunder Hall", 75, 4, 2,
      "Thunder shakes the hall. Moku has climbed all this way to settle the score."),
     ("Jade Trial", 90, 5, 1,
      "The monks' last trial: Vesper, at full strength, in the jade hall."),
     ("Peak Master", 90, 2, 1,
      "Rika now holds the title of the peaks. Take it from her.")],
    [("City Lights", 45, 3, 2,
      "The city calls. Dmitri fights for the skyline's promoters, and the rounds are short."),
     ("Rooftop Run", 45, 4, 2,
      "Up on the rooftops Moku has the wind behind every kick. Do not look down."),
     ("Neon Alley", 60, 5, 2,
      "Vesper runs the neon alleys. Thousands watch every bout fought here."),
     ("Skyline Sprint", 60, 2, 2,
      "Rika has come to the city too. No time to settle in: strike first."),
     ("Midnight Bout", 60, 0, 1,
      "At midnight a masked fighter in Kaede's colours steps into the ring."),
     ("Glass Tower", 60, 4, 2,
      "High in the glass tower, Moku fights for a place in the final."),
     ("Antenna Fight", 75, 5, 2,
      "Atop the antenna, Vesper means to end your run before the final."),
     ("Last Train", 75, 1, 0,
      "Brann, who met you at the first bell, boards the last train to fight you once more."),
     ("Crown Heights", 90, 3, 2,
      "One step from the crown. Dmitri stands between you and the title bout."),
     ("Champion", 125, 5, 2,
      "The title bout. Beat Vesper and you are the champion of the ring.")],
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
        for i, (level_name, seconds, opponent, stage, story) in enumerate(LEVELS[k]):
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
                 "StageId": stage, "levelName": level_name, "story": story,
                 "levelReward": 500 + 50 * (number - 1),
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
