#!/usr/bin/env python3
"""Writes the boss stages 1-10 ... 10-10, their bosses and the arena they share.

    bossgen.py [--root DIR] [--check]

The bosses' numbers live in the table below; the chapter colours come from the chapter
recipes (content/stagegen/chapters.json), so a boss stage looks like its chapter's other
stages. Output: content/templates/stage/boss_room.json, content/templates/bosses/NAME.json,
content/scenes/C-10.json (chapters 1, 2), content/packages/stage/stageC/scenes/C-10.json
(3 to 10) and the solver's fixture tests/fixtures/bosses/boss-room.json. --check writes
nothing and exits 1 naming the files that differ. docs/boss.md describes the stages;
after a change, re-certify them (docs/replays.md).
"""
import argparse
import json
import os
import sys

FIGHTER, AURA = "bosses/boss_fighter", "bosses/louis"
ALL_ATTACKS = ["Punch", "Kick", "Shot", "Charge", "JumpKick"]
COINS = [[2.0, 3.7], [2.5, 3.7], [3.0, 3.7], [-3.0, 6.5], [-2.5, 6.5], [-2.0, 6.5]]


def fighter(hp, tint, tracking, delays, attacks, damage=10, charge=20, move_speed=1.0, rate=1):
    punch, kick, shot, charge_delay, jump = delays
    return {"root": {"template": FIGHTER, "components": [
        {"type": "SpriteRenderer", "fields": {"color": tint}},
        {"type": "EnemyStatus", "fields": {"Hp": hp, "nowhp": hp, "hpRate": rate}},
        {"type": "EnemyMove", "fields": {"moveSpeed": move_speed}},
        {"type": "EnemyAttack", "fields": {"damagePower": damage}}],
        "children": [
        {"name": "Controller", "components": [{"type": "BossAttackController",
                                               "fields": {"m_trackingSpeed": tracking, "m_attackList": attacks}}]},
        {"name": "Punch", "components": [{"type": "BossPunchAttack", "fields": {"m_attackDelay": punch}}]},
        {"name": "Kick", "components": [{"type": "BossKickAttack", "fields": {"m_attackDelay": kick}}]},
        {"name": "Shot", "components": [{"type": "BossShotAttack", "fields": {"m_attackDelay": shot}}]},
        {"name": "Charge", "components": [{"type": "BossChargeAttack",
                                           "fields": {"m_attackDelay": charge_delay, "m_attackDamage": charge}}]},
        {"name": "JumpKick", "components": [{"type": "BossJumpKickAttack", "fields": {"m_attackDelay": jump}}]}]}}


def aura(hp, tint, tracking, move_speed, slash=(10, 15, 20), damage=10, rate=1):
    return {"root": {"template": AURA, "components": [
        {"type": "SpriteRenderer", "fields": {"color": tint}},
        {"type": "EnemyStatus", "fields": {"Hp": hp, "nowhp": hp, "hpRate": rate}},
        {"type": "LouisMove", "fields": {"moveSpeed": move_speed}},
        {"type": "EnemyAttack", "fields": {"damagePower": damage}},
        {"type": "LouisTracking", "fields": {"m_trackingSpeed": tracking}}],
        "children": [
        {"name": "Attack", "components": [{"type": "LouisAttack", "fields": {"m_attackDamage": {
            "horizontalSlash": slash[0], "verticalSlash": slash[1], "throwSword": slash[2]}}}]}]}}


# chapter: boss template name, the boss, the clock (seconds). Odd chapters fight the fighting
# boss, even ones the aura boss; every stage has a clock, since without a limit the clock's
# end sets isGoal and outlasting the boss would clear the stage.
BOSSES = {
    1: ("gruff", fighter(120, [0.95, 0.85, 0.7, 1], 1.2, (1.4, 1.6, 2.0, 2.6, 2.0), ["Punch", "Kick", "Charge"]), 300),
    2: ("marrow", aura(128, [0.8, 1.0, 0.8, 1], 1.0, 0.9), 300),
    3: ("rivet", fighter(160, [0.8, 0.9, 1.0, 1], 1.4, (1.2, 1.4, 1.8, 2.3, 1.8), ["Punch", "Kick", "Shot", "Charge"]), 300),
    4: ("volta", aura(180, [1.0, 0.9, 0.5, 1], 1.1, 1.0), 270),
    5: ("cog", fighter(200, [1.0, 0.75, 0.5, 1], 1.5, (1.0, 1.2, 1.5, 2.0, 1.5), ALL_ATTACKS), 270),
    6: ("hail", aura(220, [0.7, 0.9, 1.0, 1], 1.2, 1.0), 240),
    7: ("golem", fighter(140, [0.7, 0.85, 0.8, 1], 1.6, (0.9, 1.1, 1.4, 1.9, 1.4), ALL_ATTACKS,
                         damage=15, charge=25, rate=2), 240),
    8: ("gale", aura(160, [0.8, 0.8, 0.9, 1], 1.35, 1.15, (15, 20, 25), 15, rate=2), 210),
    9: ("quill", fighter(180, [0.9, 0.95, 1.0, 1], 1.8, (0.8, 1.0, 1.2, 1.7, 1.2), ALL_ATTACKS,
                         damage=15, charge=25, move_speed=1.2, rate=2), 210),
    10: ("auron", aura(200, [1.0, 0.8, 1.0, 1], 1.5, 1.25, (15, 20, 25), 15, rate=2), 180),
}


def slab(name, pos, size, sprite, flip_x=False, flip_y=False, tint=None):
    sr = {"sprite": sprite, "size": size, "sortingOrder": -1, "material": "nomal"}
    if flip_x:
        sr["flipX"] = True
    if flip_y:
        sr["flipY"] = True
    if tint:
        sr["color"] = tint
    return {"name": name, "tag": "Ground", "layer": 7, "position": pos + [0], "components": [
        {"type": "BoxCollider2D", "fields": {"isTrigger": False, "size": size}},
        {"type": "SpriteRenderer", "fields": sr},
        {"type": "StageEffect", "fields": {"nomal": "nomal", "stop": "stop"}}]}


# Walls, floor, ceiling, two ledges to dodge onto, the line that holds the stage still.
ROOM = {"root": {"name": "Stage", "children": [
    slab("LeftWall", [-3.65, 5], [0.5, 20.5], "sprites/wall_column"),
    slab("RightWall", [3.65, 5], [0.5, 20.5], "sprites/wall_column", flip_x=True),
    slab("Floor", [0, -0.45], [7.8, 0.5], "sprites/floor_slab"),
    slab("Ceiling", [0, 10.25], [7.8, 0.5], "sprites/floor_slab", flip_y=True),
    slab("LedgeRight", [2.5, 3.2], [1.8, 0.3], "sprites/ledge"),
    slab("LedgeLeft", [-2.5, 6.0], [1.8, 0.3], "sprites/ledge"),
    {"name": "BossStop", "position": [0, -0.2, 0], "components": [{"type": "BossStop"}]}]}}


def scene(chapter, boss_name, boss, clock, theme):
    tile = theme["ground"]
    stage = {"name": "Stage", "template": "stage/boss_room", "children": [
        {"name": n, "components": [{"type": "SpriteRenderer", "fields": {"color": tile}}]}
        for n in ("LeftWall", "RightWall", "Floor", "Ceiling", "LedgeRight", "LedgeLeft")]}
    gm = {"name": "GameManager", "template": "stage/stage", "components": [
        {"type": "MissionManager", "fields": {"stageClear": True, "getAllCoin": True, "killAllEnemy": True}},
        {"type": "EnemyManager", "fields": {"bossTemplate": "bosses/" + boss_name, "enemies": "GameManager/Enemies"}}],
        "children": [
        {"name": "BGM", "components": [{"type": "AudioSource", "fields": {"clip": "sound/bgm_boss"}}]},
        {"name": "player_Tate", "position": [-2.6, 0.1, 0]},
        {"name": "HUD", "components": [{"type": "NumberStatusManager", "fields": {"timer": clock, "notLimit": False}}]},
        stage,
        {"name": "Enemies"},
        {"name": "Item", "children": [{"template": "items/coin", "position": p + [0]} for p in COINS]},
        {"name": "Goal", "position": [-2.6, 0.4, 0], "components": [
            {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [1.0, 1.2]}},
            {"type": "GoalManager", "fields": {"Boss": "GameManager/Enemies"}},
            {"type": "SpriteRenderer", "fields": {"sprite": "sprites/safe_gate", "size": [1.0, 1.2],
                                                  "sortingOrder": -2, "material": "nomal"}}],
         "children": [slab("GateFloor", [0, -0.45], [1.2, 0.1], "sprites/ledge", tint=tile)]}]}
    objects = [{"name": "MainStatusManager", "components": [
        {"type": "MainStatusManager", "fields": {"chapter": chapter, "stage": 10}}]}, gm]
    if boss["root"]["template"] == AURA:
        objects.append({"name": "LouisArea", "layer": 2, "children": [
            {"name": "Field", "layer": 2, "position": [0, 4.9, 0], "components": [
                {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [6.8, 10.2]}},
                {"type": "LouisAreaField"}]}]})
    objects.append({"name": "Main Camera", "position": [0, 3.7, -10], "components": [
        {"type": "Camera", "fields": {"orthographicSize": 7.5, "backgroundColor": theme["sky"]}}]})
    objects.append({"name": "Backdrop", "position": [0, 3.7, 1], "components": [
        {"type": "SpriteRenderer", "fields": {"sprite": "sprites/backdrop", "size": [8.6, 15.2],
                                              "sortingLayer": "Background", "color": theme["backdrop"]}}]})
    return {"name": f"{chapter}-10", "settings": {"chapter": chapter, "stage": 10}, "objects": objects}


def outputs(root):
    with open(os.path.join(root, "content/stagegen/chapters.json")) as f:
        themes = {c["chapter"]: c["theme"] for c in json.load(f)["chapters"]}
    out = {"content/templates/stage/boss_room.json": ROOM}
    for chapter, (name, boss, clock) in BOSSES.items():
        out[f"content/templates/bosses/{name}.json"] = boss
        folder = "content/scenes" if chapter <= 2 else f"content/packages/stage/stage{chapter}/scenes"
        out[f"{folder}/{chapter}-10.json"] = scene(chapter, name, boss, clock, themes[chapter])
    # The solver's fixture: chapter 1's arena, boss and coins under a name of its own.
    fixture = dict(out["content/scenes/1-10.json"], name="boss-room")
    out["tests/fixtures/bosses/boss-room.json"] = fixture
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    differ = []
    for rel, obj in outputs(args.root).items():
        text = json.dumps(obj, indent=1, ensure_ascii=False) + "\n"
        path = os.path.join(args.root, rel)
        try:
            with open(path) as f:
                same = f.read() == text
        except OSError:
            same = False
        if args.check:
            if not same:
                differ.append(rel)
        elif not same:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
    for rel in differ:
        print(f"bossgen: {rel} differs from its recipe", file=sys.stderr)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
