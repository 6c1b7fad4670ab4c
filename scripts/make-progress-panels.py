#!/usr/bin/env python3
"""Writes the main menu's progress panels into content/scenes/main.json: the menu buttons of the
player panel, the profile, the daily reward calendar and the achievements box (with its claimed
badge), those four pop-ups, and the reward chest they pay through.

The objects are the ids 41000-41999 of main.json, one object per line, placed right after the
main menu's quit question; running the script again replaces them. The calendar's coins
(DAY_COINS), the missions (MISSIONS) and the flags' order live here; edit them here, never in
main.json. The menu's own line lists the panels as its dialogs (the chest first, so it is the one
on top) and the four buttons as its options; that line is kept by hand.

The buttons sit in the menu's left column, from its top down; the column keeps room below them,
above the rewarded-ad button, for one more group of buttons.

Usage: python3 scripts/make-progress-panels.py
"""
import json
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENE = ROOT / "content" / "scenes" / "main.json"
FIRST_ID, LAST_ID = 41000, 41999
AFTER_ID = 102132  # the last object of the menu's quit question
MENU = 200

# Coins of days 1 to 7: a versus win pays about 300, a career win 600 and more, so a day's visit
# is worth a fight or two, and the seventh day a good deal more.
DAY_COINS = [100, 150, 200, 300, 400, 500, 1000]

# (battles to win, reward kind "coins" or "xp", amount)
MISSIONS = [
    (1, "coins", 100), (3, "xp", 150), (5, "coins", 300), (10, "xp", 300),
    (15, "coins", 600), (25, "coins", 1000), (35, "xp", 700), (50, "coins", 2000),
    (75, "xp", 1200), (100, "coins", 5000), (150, "xp", 2500), (200, "coins", 10000),
]
FLAG_COUNT = 14  # content/textures/flag_0.png … (scripts/make-flags.py)

PANEL_COLOUR = "#1C2833"
BUTTON_COLOUR = "#263238"
GOLD = "#FFD54F"

objects = []
label_ids = iter(range(41960, LAST_ID + 1))  # the buttons' captions


def rect(pos=(0, 0), size=(100, 40), anchor=None, pivot=None, fill=False):
    r = {"type": "RectTransform"}
    if fill:
        r.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
        return r
    if anchor:
        r["anchorMin"] = list(anchor)
        r["anchorMax"] = list(anchor)
    if pivot:
        r["pivot"] = list(pivot)
    r["anchoredPosition"] = list(pos)
    r["sizeDelta"] = list(size)
    return r


def add(id_, name, parent, components, active=True):
    o = {"id": id_, "name": name, "parent": parent}
    if not active:
        o["active"] = False
    o["components"] = components
    objects.append(o)
    return id_


def text(text_, size=24, colour="#FFFFFF", align=None):
    t = {"type": "Text", "text": text_, "fontSize": size, "color": colour}
    if align:
        t["alignment"] = align
    return t


def button(id_, name, parent, pos, size, calls, caption, colour=BUTTON_COLOUR, anchor=None,
           pivot=None, active=True, caption_size=26):
    """A menu option: its caption a child, since the menu frames the focused option with its
    Outline."""
    add(id_, name, parent, [
        rect(pos, size, anchor, pivot), {"type": "Image", "color": colour},
        {"type": "Outline", "effectColor": [0, 0, 0, 0], "effectDistance": [5, 5]},
        {"type": "Button", "onClick": calls}], active)
    add(next(label_ids), "Label", id_, [rect(fill=True), text(caption, caption_size)])
    return id_


# A panel's controls show the focus with a strong tint (the panels frame nothing), so a caption
# sits on the control's own object.
FOCUS_TINT = [1, 0.85, 0.35, 1]


def panel_button(id_, name, parent, pos, size, calls, caption, colour, active=True,
                 caption_size=26):
    add(id_, name, parent, [
        rect(pos, size), {"type": "Image", "color": colour},
        {"type": "Button", "highlightedColor": FOCUS_TINT, "onClick": calls},
        text(caption, caption_size)], active)
    return id_


def bar_fill(colour):
    return {"type": "Image", "color": colour, "imageType": "Filled", "fillAmount": 0}


def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def popup(id_, name, size, extra, title):
    """A dimmed full-screen layer with a centred box; returns the box's id."""
    add(id_, name, MENU, [rect(fill=True), {"type": "Image", "color": [0, 0, 0, 0.72]}] + extra,
        active=False)
    box = id_ + 1
    add(box, "Box", id_, [rect((0, 30), size), {"type": "Image", "color": PANEL_COLOUR},
                          {"type": "Outline", "effectColor": GOLD, "effectDistance": [3, 3]}])
    add(id_ + 2, "Title", box, [rect((0, size[1] / 2 - 36), (size[0] - 40, 50)),
                                text(title, 38, GOLD)])
    return box


# --- the menu's buttons, left column ---------------------------------------------------------
LEFT = dict(anchor=(0, 1), pivot=(0, 1))
PLAYER, PROFILE, DAILY, ACHIEVE, CHEST = 41100, 41200, 41300, 41500, 41900
button(41001, "PlayerButton", MENU, (20, -20), (330, 52), [call(PLAYER, "MenuPanel", "Open")],
       "Player", **LEFT)
button(41002, "ProfileButton", MENU, (20, -82), (330, 52), [call(PROFILE, "MenuPanel", "Open")],
       "Profile", **LEFT)
button(41003, "DailyButton", MENU, (20, -144), (330, 52), [call(DAILY, "MenuPanel", "Open")],
       "Daily reward", **LEFT)
add(41004, "AchievementsButton", MENU, [
    rect((20, -206), (330, 52), **LEFT), {"type": "Image", "color": BUTTON_COLOUR},
    {"type": "Outline", "effectColor": [0, 0, 0, 0], "effectDistance": [5, 5]},
    {"type": "AchievementNotification", "AchievementBox": ACHIEVE, "notificationText": 41006,
     "TotalAchievements": len(MISSIONS)},
    {"type": "Button", "onClick": [call(ACHIEVE, "MenuPanel", "Open")]}])
add(next(label_ids), "Label", 41004, [rect((-40, 0), (250, 52)), text("Achievements", 26)])
add(41005, "Badge", 41004, [rect((-8, 0), (86, 34), anchor=(1, 0.5), pivot=(1, 0.5)),
                            {"type": "Image", "color": "#B71C1C"}])
add(41006, "Count", 41005, [rect(fill=True), text("", 20, "#FFFFFF")])

# --- player panel ------------------------------------------------------------------------------
box = popup(PLAYER, "PlayerPanel", (760, 420), [
    {"type": "MenuPanel", "firstSelected": PLAYER + 90},
    {"type": "ExperienceManager", "xpText": PLAYER + 20, "xpNeededText": PLAYER + 22,
     "xpLevelText": PLAYER + 10, "levelText": PLAYER + 11, "xpFillBar": PLAYER + 31,
     "RankAchieved": PLAYER + 40}], "PLAYER")
add(PLAYER + 10, "Rank", box, [rect((0, 90), (600, 64)), text("", 52, "#FFFFFF")])
add(PLAYER + 11, "Level", box, [rect((0, 36), (600, 40)), text("", 28, "#B0BEC5")])
add(PLAYER + 30, "Bar", box, [rect((0, -20), (560, 34)), {"type": "Image", "color": "#37474F"}])
add(PLAYER + 31, "Fill", PLAYER + 30, [rect(fill=True), bar_fill("#4FC3F7")])
add(PLAYER + 20, "Xp", box, [rect((-100, -66), (160, 36)), text("", 28, "#FFFFFF", "MiddleRight")])
add(PLAYER + 21, "Slash", box, [rect((0, -66), (40, 36)), text("/", 28, "#B0BEC5")])
add(PLAYER + 22, "XpNeeded", box, [rect((100, -66), (160, 36)),
                                   text("", 28, "#FFFFFF", "MiddleLeft")])
add(PLAYER + 23, "XpCaption", box, [rect((250, -66), (100, 36)), text("XP", 24, "#4FC3F7")])
add(PLAYER + 40, "RankAchieved", box, [rect((0, -112), (420, 38)), {"type": "Image", "color": GOLD}],
    active=False)
add(PLAYER + 41, "Label", PLAYER + 40, [rect(fill=True), text("New rank reached!", 26, "#1A1A1A")])
panel_button(PLAYER + 90, "CloseButton", box, (0, -160), (240, 52),
             [call(PLAYER, "MenuPanel", "Close")], "Close", "#546E7A")

# --- profile -----------------------------------------------------------------------------------
flag_buttons = [PROFILE + 40 + i for i in range(FLAG_COUNT)]
box = popup(PROFILE, "ProfilePanel", (1060, 470), [
    {"type": "MenuPanel", "firstSelected": PROFILE + 20},
    {"type": "PlayerIdManager", "FlagBtns": flag_buttons, "OutlineColor": [0, 0, 0, 0],
     "OutlineHighlight": GOLD, "BoxColor": [0.62, 0.62, 0.62, 1], "BoxHighlight": [1, 1, 1, 1],
     "nameField": PROFILE + 20, "FlagImg": PROFILE + 30,
     "flagSprites": [f"flag_{i}" for i in range(FLAG_COUNT)]}], "PROFILE")
add(PROFILE + 10, "NameCaption", box, [rect((-420, 120), (120, 40)),
                                       text("Name", 28, "#B0BEC5", "MiddleLeft")])
add(PROFILE + 20, "NameField", box, [
    rect((-130, 120), (420, 52)), {"type": "Image", "color": "#ECEFF1"},
    {"type": "Outline", "effectColor": [0, 0, 0, 0], "effectDistance": [5, 5]},
    {"type": "InputField", "placeholder": "Type your name", "characterLimit": 16,
     "onEndEdit": [call(PROFILE, "PlayerIdManager", "SaveName")]},
    {"type": "Button", "onClick": [call(PROFILE, "PlayerIdManager", "EditName")]}])
panel_button(PROFILE + 21, "SaveButton", box, (170, 120), (160, 52),
             [call(PROFILE, "PlayerIdManager", "SaveName")], "Save", "#2E7D32")
add(PROFILE + 30, "Flag", box, [rect((400, 120), (150, 100)),
                                {"type": "Image", "sprite": "flag_0"}])
add(PROFILE + 31, "FlagCaption", box, [rect((-100, 40), (700, 36)),
                                       text("Choose your flag", 24, "#B0BEC5")])
for i, id_ in enumerate(flag_buttons):
    row, col = divmod(i, 7)
    add(id_, f"Flag{i}", box, [
        rect((-390 + col * 130, -20 - row * 90), (96, 64)),
        {"type": "Image", "sprite": f"flag_{i}"},
        {"type": "Outline", "effectColor": [0, 0, 0, 0], "effectDistance": [4, 4]},
        {"type": "Button", "onClick": [call(PROFILE, "PlayerIdManager", "ChangeFlag", i)]}])
panel_button(PROFILE + 90, "CloseButton", box, (0, -190), (240, 52),
             [call(PROFILE, "MenuPanel", "Close")], "Close", "#546E7A")

# --- daily reward calendar ---------------------------------------------------------------------
tiles = [DAILY + 100 + 10 * d for d in range(7)]
box = popup(DAILY, "DailyRewardPanel", (1120, 440), [
    {"type": "MenuPanel", "firstSelected": DAILY + 20},
    {"type": "DailyRewardManager", "TimeRemainingText": DAILY + 31, "reaminigTime": DAILY + 30,
     "ClaimBtn": DAILY + 20, "_dailyRewards": tiles, "_Rewardbox": CHEST}], "DAILY REWARD")
for d, id_ in enumerate(tiles):
    add(id_, f"Day{d + 1}", box, [
        rect((-465 + d * 155, 40), (140, 190)), {"type": "Image", "color": "#2C3E50"},
        {"type": "Outline", "effectColor": [1, 1, 1, 1], "effectDistance": [-2, -2]},
        {"type": "DailyReward", "rewardText": id_ + 3, "dayText": id_ + 1, "avatarImg": id_ + 2,
         "rewardCount": DAY_COINS[d], "id": d, "xlock": id_ + 4, "hint": id_ + 5,
         "tickmark": id_ + 6, "spCash": "coin"}])
    add(id_ + 1, "DayText", id_, [rect((0, 70), (130, 36)), text("", 24, "#FFFFFF")])
    add(id_ + 2, "Coin", id_, [rect((0, 12), (60, 60)), {"type": "Image", "sprite": "coin"}])
    add(id_ + 3, "RewardText", id_, [rect((0, -46), (130, 36)), text("", 26, GOLD)])
    add(id_ + 5, "Hint", id_, [rect((0, -78), (120, 26)), {"type": "Image", "color": GOLD},
                               text("★", 20, "#1A1A1A")], active=False)
    add(id_ + 4, "Lock", id_, [rect(fill=True), {"type": "Image", "color": [0, 0, 0, 0.55]},
                               text("LOCKED", 18, "#90A4AE", "LowerCenter")])
    add(id_ + 6, "Tick", id_, [rect(fill=True), {"type": "Image", "color": [0.1, 0.4, 0.2, 0.6]},
                               text("✔", 54, "#A5D6A7")], active=False)
panel_button(DAILY + 20, "ClaimButton", box, (-150, -120), (280, 56),
             [call(DAILY, "DailyRewardManager", "Claim")], "Claim", "#2E7D32", active=False)
add(DAILY + 30, "Countdown", box, [rect((-150, -120), (420, 56))], active=False)
add(DAILY + 32, "Caption", DAILY + 30, [rect((0, 16), (420, 28)),
                                        text("Next reward in", 20, "#B0BEC5")])
add(DAILY + 31, "Time", DAILY + 30, [rect((0, -12), (420, 36)), text("", 30, "#FFFFFF")])
panel_button(DAILY + 90, "CloseButton", box, (200, -120), (240, 56),
             [call(DAILY, "MenuPanel", "Close")], "Close", "#546E7A")

# --- achievements box --------------------------------------------------------------------------
box = popup(ACHIEVE, "AchievementsPanel", (1240, 560), [
    {"type": "MenuPanel", "firstSelected": ACHIEVE + 90}], "ACHIEVEMENTS")
for n, (goal, kind, amount) in enumerate(MISSIONS):
    id_ = ACHIEVE + 100 + 20 * n
    col, row = divmod(n, 6)
    add(id_, f"Mission{n + 1}", box, [
        rect((-305 + col * 610, 170 - row * 66), (600, 58)), {"type": "Image", "color": "#2C3E50"},
        {"type": "Outline", "effectColor": [0, 0, 0, 0], "effectDistance": [3, 3]},
        {"type": "Achievement", "Achievmentid": n, "mAchievementType": "win",
         "maxAchievements": goal, "rewardnameText": id_ + 9, "MissionObjectiveText": id_ + 2,
         "RemainingText": id_ + 5, "RewardText": id_ + 7, "TargetImg": id_ + 3,
         "TargetText": id_ + 4, "rewardImage": id_ + 6, "ClaimBtn": id_ + 10, "tick": id_ + 12,
         "xpImg": "icon_xp", "moneyImg": "coin", "WinImg": "icon_win", "mRewardType": kind,
         "rewardCount": amount, "normalColor": [0, 0, 0, 0], "highlightColor": GOLD,
         "FillBar": id_ + 14, "MissionNumberText": id_ + 1, "_Rewardbox": CHEST}])
    add(id_ + 1, "Number", id_, [rect((-110, 14), (270, 24)),
                                 text("", 16, "#90A4AE", "MiddleLeft")])
    add(id_ + 3, "Target", id_, [rect((-274, 6), (36, 36)), {"type": "Image", "sprite": ""}])
    add(id_ + 4, "Goal", id_, [rect((-274, -19), (44, 16)), text("", 13, "#FFFFFF")])
    add(id_ + 2, "Objective", id_, [rect((-110, -10), (270, 28)),
                                    text("", 20, "#FFFFFF", "MiddleLeft")])
    add(id_ + 13, "Bar", id_, [rect((85, 14), (110, 12)), {"type": "Image", "color": "#37474F"}])
    add(id_ + 14, "Fill", id_ + 13, [rect(fill=True), bar_fill("#66BB6A")])
    add(id_ + 5, "Progress", id_, [rect((85, -10), (110, 24)), text("", 18, "#B0BEC5")])
    add(id_ + 6, "RewardIcon", id_, [rect((152, 0), (28, 28)), {"type": "Image", "sprite": ""}])
    add(id_ + 7, "Reward", id_, [rect((196, 8), (56, 24)),
                                 dict(text("", 16, GOLD, "MiddleLeft"), wrap=False)])
    add(id_ + 9, "RewardKind", id_, [rect((196, -12), (56, 20)),
                                     text("", 14, "#90A4AE", "MiddleLeft")])
    panel_button(id_ + 10, "ClaimButton", id_, (265, 0), (64, 40),
                 [call(id_, "Achievement", "Claim")], "Claim", "#2E7D32", caption_size=16)
    add(id_ + 12, "Tick", id_, [rect((265, 0), (64, 40)), text("✔ Done", 16, "#A5D6A7")],
        active=False)
panel_button(ACHIEVE + 90, "CloseButton", box, (0, -240), (240, 52),
             [call(ACHIEVE, "MenuPanel", "Close")], "Close", "#546E7A")

# --- reward chest (last: drawn over the panels) --------------------------------------------
add(CHEST, "RewardChest", MENU, [
    rect(fill=True), {"type": "Image", "color": [0, 0, 0, 0.6]},
    {"type": "RewardBox", "CoinsCard": CHEST + 10, "XpCard": CHEST + 20, "cardsFoundText": CHEST + 3,
     "TotalCashText": CHEST + 12, "OkBtn": CHEST + 30}], active=False)
add(CHEST + 1, "Box", CHEST, [rect((0, 30), (520, 380)), {"type": "Image", "color": "#263238"},
                              {"type": "Outline", "effectColor": GOLD, "effectDistance": [4, 4]}])
add(CHEST + 2, "Title", CHEST + 1, [rect((0, 150), (480, 50)), text("REWARD", 38, GOLD)])
add(CHEST + 3, "Count", CHEST + 1, [rect((0, 20), (480, 80)), text("", 72, "#FFFFFF")])
add(CHEST + 10, "CoinsCard", CHEST + 1, [rect((0, 90), (480, 60))], active=False)
add(CHEST + 11, "Coin", CHEST + 10, [rect((-90, 0), (48, 48)), {"type": "Image", "sprite": "coin"}])
add(CHEST + 13, "Caption", CHEST + 10, [rect((30, 0), (160, 40)), text("COINS", 28, GOLD)])
add(CHEST + 14, "TotalCaption", CHEST + 10, [rect((-60, -140), (200, 30)),
                                             text("Balance", 22, "#B0BEC5")])
add(CHEST + 12, "Total", CHEST + 10, [rect((80, -140), (160, 30)),
                                      text("", 24, GOLD, "MiddleLeft")])
add(CHEST + 20, "XpCard", CHEST + 1, [rect((0, 90), (480, 60))], active=False)
add(CHEST + 21, "Gem", CHEST + 20, [rect((-70, 0), (60, 40)), {"type": "Image", "sprite": "icon_xp"}])
add(CHEST + 22, "Caption", CHEST + 20, [rect((30, 0), (200, 40)),
                                        text("EXPERIENCE", 28, "#4FC3F7")])
panel_button(CHEST + 30, "OkButton", CHEST + 1, (0, -140), (200, 56),
             [call(CHEST, "RewardBox", "OK")], "OK", "#2E7D32", active=False)


def main():
    ids = [o["id"] for o in objects]
    assert len(ids) == len(set(ids)), "duplicate ids"
    assert all(FIRST_ID <= i <= LAST_ID for i in ids), "an id outside the range"
    lines = SCENE.read_text().split("\n")
    kept = [l for l in lines
            if not (m := re.match(r'\s*\{"id": (\d+),', l)) or not FIRST_ID <= int(m[1]) <= LAST_ID]
    at = next(i for i, l in enumerate(kept) if l.lstrip().startswith(f'{{"id": {AFTER_ID},'))
    new = ["    " + json.dumps(o, ensure_ascii=False) + "," for o in objects]
    SCENE.write_text("\n".join(kept[:at + 1] + new + kept[at + 1:]))


if __name__ == "__main__":
    main()
