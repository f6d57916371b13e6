#!/usr/bin/env python3
"""Writes the chapter stages from their recipes (content/stagegen/chapters.json).

    stagegen.py [--root DIR] [--check] [--only C-S ...]

Chapters 1 and 2 go to content/scenes/C-S.json, chapters 3 to 10 to
content/packages/stage/stageC/scenes/C-S.json, the chapter themes to
content/templates/themes/. The output depends on the recipes and pieces alone, so the
committed scenes can be checked against a fresh run (--check exits 1 and names the files
that differ). docs/stages.md describes the recipe.
"""
import argparse
import copy
import json
import os
import random
import sys

CELL = 0.4
INNER = 3.2  # half the climbable width; the walls stand just outside
# A tower's player starts on the floor under row 0, low in the view, where the knob covers
# it: the camera's parent lowers its start by this much (the camera works in that frame).
TOWER_CAMERA_DROP = 2.4
# The look of hand-laid ground by the theme's "pieces": (slab, column) sprites.
PIECE_SPRITES = {"grass": ("sprites/floor_slab", "sprites/wall_column"),
                 "stone": ("sprites/slab_stone", "sprites/wall_column"),
                 "brick": ("sprites/slab_brick", "sprites/column_brick"),
                 "metal": ("sprites/slab_metal", "sprites/column_metal")}


def r2(v):
    return round(float(v), 3)


class Stage:
    def __init__(self, root, chapter, number, recipe, entry):
        self.root, self.chapter, self.number = root, chapter, number
        self.recipe, self.entry = recipe, entry
        self.rng = random.Random(chapter * 100 + number)
        self.theme = recipe["theme"]

    # ------------------------------------------------------------------ shared pieces
    def name(self):
        return f"{self.chapter}-{self.number}"

    def time_limit(self):
        return self.entry.get("timeLimit", self.recipe.get("timeLimit"))

    def hud(self):
        limit = self.time_limit()
        # No limit: the longest clock the display shows (09:59), far beyond any climb.
        return {"name": "HUD", "components": [{"type": "NumberStatusManager",
                                               "fields": {"timer": limit if limit else 599}}]}

    def camera(self, backdrop):
        cam = {"name": "Main Camera",
               "components": [{"type": "Camera", "fields": {"backgroundColor": self.theme["sky"]}},
                              {"type": "CameraManager", "fields": {"player": "GameManager/player_Tate",
                                                                   "gameManager": "GameManager"}}],
               "children": [{"name": "DeathWall", "tag": "DeathWall", "layer": 14,
                             "components": [{"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [8, 0.5]}}]}]}
        if backdrop:
            cam["children"].append({"name": "Backdrop", "position": [0, 0, 10], "components": [
                {"type": "SpriteRenderer", "fields": {"sprite": self.theme.get("backdropSprite", "sprites/backdrop"),
                                                      "size": [6.8, 12.1],
                                                      "color": self.theme["backdrop"], "sortingLayer": "Background"}}]})
        return cam

    def settings(self, layout):
        s = {"chapter": self.chapter, "stage": self.number, "layout": layout,
             "timeLimit": self.time_limit()}
        return s

    def scene(self, layout, game_manager, backdrop, camera_drop=0.0):
        camera = self.camera(backdrop)
        if camera_drop:
            camera = {"name": "CameraRig", "position": [0, -camera_drop, 0], "children": [camera]}
        return {"name": self.name(), "settings": self.settings(layout),
                "objects": [game_manager, camera,
                            {"name": "GameDataController", "components": [{"type": "GameDataController"}]}]}

    def pick(self, pool):
        return pool[self.rng.randrange(len(pool))]

    # ------------------------------------------------------------------ generated tower
    def tower(self):
        e, r = self.entry, self.recipe
        rows = e["length"]
        f = {"Length": rows, "delimit": False, "confusion": e.get("confusion", 3),
             "groundConfusion": e.get("groundConfusion", 2), "airConfusion": e.get("airConfusion", 2), "isBoss": False,
             "Tiles": [f"themes/chapter{self.chapter}_{t}" for t in self.theme["tiles"]],
             "rightWall": None, "leftWall": None, "Goal": "stage/goal", "BackTiles": None,
             "objectVol": e.get("object", 2), "Object": ["tower/object_crate", "tower/object_plant"],
             "enemyVol": e.get("enemy", 0),
             "groundEnemys": r["enemies"].get("ground", []), "bigEnemys": r["enemies"].get("big", []),
             "airEnemys": r["enemies"].get("air", []),
             "trapVol": e.get("trap", 0), "groundTraps": r["traps"].get("ground", []),
             "airTraps": r["traps"].get("air", []),
             "groundSpread": "tower/spread_ground" if r["traps"].get("spreads") else None,
             "rightSpread": "tower/spread_wall" if r["traps"].get("spreads") else None,
             "leftSpread": "tower/spread_wall" if r["traps"].get("spreads") else None,
             "itemVol": e.get("item", 4), "coinItem": "items/coin", "gemItem": "items/gem",
             "barrierItem": "items/barrier", "starItem": "items/star"}
        comps = [{"type": "AutoStageCustom_Sci", "fields": f}]
        if f["enemyVol"] > 0:
            comps.append({"type": "EnemyManager", "fields": {"enemies": "GameManager/Enemy"}})
        gates = []
        # A long climb gets a checkpoint half way and a safe gate at two thirds, against the
        # wall (the generator keeps the outer columns for its wall spreads only).
        if rows >= 90:
            gates.append({"name": "MidPoint", "template": "stage/midpoint", "position": [0, r2(-3.95 + CELL * (rows // 2)), 0]})
        if rows >= 130:
            side = 1 if self.number % 2 else -1
            gates.append({"name": "SafeGate", "template": "stage/safegate",
                          "position": [r2(2.2 * side), r2(-3.95 + CELL * (rows * 2 // 3)), 0]})
        children = [{"name": "player_Tate", "position": [0, -4.15, 0]}, self.hud(),
                    self.ground("Floor", 0, -4.4, 7.2, 0.5),
                    # What the lowered start shows under the floor (no collider: only drawn).
                    {"name": "Bedrock", "position": [0, -6.95, 0], "components": [
                        {"type": "SpriteRenderer", "fields": {"sprite": "sprites/bedrock", "size": [7.2, 4.6],
                                                              "color": self.theme["ground"], "sortingOrder": -2}}]}]
        if gates:
            children.append({"name": "Gates", "children": gates})
        children += [{"name": "Ground"}, {"name": "Enemy"}, {"name": "Item"}, {"name": "Object"},
                     {"name": "Back", "position": [0, 0, 1], "components": [{"type": "AutoBackManager", "fields": {
                         "backTile": f"themes/chapter{self.chapter}_back",
                         "tile": [f"sprites/back_{i}" for i in range(13)]}}]}]
        gm = {"name": "GameManager", "template": "stage/stage", "components": comps, "children": children}
        return self.scene("tower", gm, backdrop=False, camera_drop=TOWER_CAMERA_DROP)

    # ------------------------------------------------------------------ hand-laid stage
    def ground(self, name, x, y, w, h):
        box = {"type": "BoxCollider2D", "fields": {"isTrigger": False, "size": [r2(w), r2(h)]}}
        slab, column = PIECE_SPRITES[self.theme.get("pieces", "grass")]
        sprite = column if h > w else slab
        return {"name": name, "tag": "Ground", "layer": 7, "position": [r2(x), r2(y), 0],
                "components": [box,
                               {"type": "SpriteRenderer", "fields": {"sprite": sprite, "size": [r2(w), r2(h)],
                                                                     "color": self.theme["ground"],
                                                                     "sortingOrder": -1, "material": "nomal"}},
                               {"type": "StageEffect", "fields": {"nomal": "nomal", "stop": "stop"}}],
                "children": [{"name": "Line", "tag": "Ground", "layer": 12, "components": [
                    {"type": "BoxCollider2D", "fields": {"isTrigger": True, "size": [r2(w), r2(h)]}}]}]}

    def piece(self, name):
        with open(os.path.join(self.root, "content/stagegen/pieces", name + ".json")) as f:
            return json.load(f)

    def hand(self):
        r = self.recipe
        stage, items, enemies, traps, gates = [], [], [], [], []
        counts = {}

        def label(kind):
            counts[kind] = counts.get(kind, 0) + 1
            return f"{kind}{counts[kind]}"

        y = 0.0
        names = self.entry["pieces"]
        mid_at = len(names) // 2 if len(names) >= 4 else None
        safe_at = (len(names) * 3) // 4 if len(names) >= 6 else None
        for i, pname in enumerate(names):
            if i == mid_at:
                # The checkpoint bar sits a little above the band's floor so its platform
                # (1.05 under it) lands where the previous piece ended.
                gates.append({"name": "MidPoint", "template": "stage/midpoint", "position": [0, r2(y + 1.2), 0]})
                y += 1.6
            if i == safe_at:
                side = 1 if i % 2 else -1
                gates.append({"name": "SafeGate", "template": "stage/safegate", "position": [r2(2.2 * side), r2(y + 0.6), 0]})
            p = self.piece(pname)
            flip = -1 if (self.rng.random() < 0.5 and p.get("mirror", True)) else 1
            for g in p.get("ground", []):
                x, gy, w, h = g
                stage.append(self.ground(label("Ledge"), flip * x, y + gy, w, h))
            for it in p.get("items", []):
                kind, x, iy = it
                items.append({"name": label(kind.capitalize()), "template": f"items/{kind}",
                              "position": [r2(flip * x), r2(y + iy), 0]})
            for en in p.get("enemies", []):
                slot, x, ey = en
                pool = r["enemies"].get(slot) or r["enemies"].get("ground") or []
                if not pool:
                    continue
                enemies.append({"name": label("Enemy"), "template": self.pick(pool),
                                "position": [r2(flip * x), r2(y + ey), 0]})
            for tr in p.get("traps", []):
                slot, x, ty = tr
                pool = r["traps"].get(slot) or []
                if not pool:
                    continue
                traps.append({"name": label("Trap"), "template": self.pick(pool),
                              "position": [r2(flip * x), r2(y + ty), 0]})
            y += p["height"]
        if not any(i["template"] == "items/coin" for i in items):
            # The coin mission of a stage without coins is fulfilled by standing still.
            raise SystemExit(f"{self.name()}: a hand-laid stage needs coins (pieces {names})")
        goal_y = y + 1.0
        top = goal_y + 2.25
        height = top + 0.25
        stage = [self.ground("LeftWall", -3.65, height / 2 - 0.25, 0.5, height + 0.5),
                 self.ground("RightWall", 3.65, height / 2 - 0.25, 0.5, height + 0.5),
                 self.ground("Floor", 0, -0.25, 7.8, 0.5),
                 self.ground("Ceiling", 0, top, 7.8, 0.5)] + stage
        children = [{"name": "player_Tate", "position": [0, 0.3, 0]}, self.hud(),
                    {"name": "Stage", "children": stage}, {"name": "Items", "children": items}]
        if gates:
            children.append({"name": "Gates", "children": gates})
        children.append({"name": "Goal", "template": "stage/goal", "position": [0, r2(goal_y), 0]})
        comps = []
        if enemies:
            children.append({"name": "Enemy", "children": enemies})
            comps.append({"type": "EnemyManager", "fields": {"enemies": "GameManager/Enemy"}})
        if traps:
            children.append({"name": "Object", "children": traps})
        gm = {"name": "GameManager", "template": "stage/stage", "children": children}
        if comps:
            gm["components"] = comps
        return self.scene("hand", gm, backdrop=True)

    def build(self):
        return self.hand() if "pieces" in self.entry else self.tower()

    def path(self):
        if self.chapter <= 2:
            return f"content/scenes/{self.name()}.json"
        return f"content/packages/stage/stage{self.chapter}/scenes/{self.name()}.json"


def theme_templates(chapter, theme):
    out = {}
    for t in theme["tiles"]:
        out[f"content/templates/themes/chapter{chapter}_{t}.json"] = {"root": {
            "template": f"tower/tiles/{t}", "name": f"Tile_{t}",
            "components": [{"type": "SpriteRenderer", "fields": {"color": theme["ground"]}}]}}
    out[f"content/templates/themes/chapter{chapter}_back.json"] = {"root": {
        "template": "tower/back_block",
        "components": [{"type": "SpriteRenderer", "fields": {"color": theme["back"]}}]}}
    return out


def render(doc):
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    ap.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    ap.add_argument("--only", nargs="*", default=None, help="stages to write (C-S); default all")
    a = ap.parse_args()
    root = os.path.abspath(a.root)
    with open(os.path.join(root, "content/stagegen/chapters.json")) as f:
        recipes = json.load(f)
    files = {}
    for rec in recipes["chapters"]:
        c = rec["chapter"]
        files.update(theme_templates(c, rec["theme"]))
        for entry in rec["stages"]:
            st = Stage(root, c, entry["stage"], rec, entry)
            if a.only is not None and st.name() not in a.only:
                continue
            files[st.path()] = st.build()
    differ = []
    for rel, doc in sorted(files.items()):
        text = render(doc)
        full = os.path.join(root, rel)
        old = open(full).read() if os.path.exists(full) else None
        if old == text:
            continue
        if a.check:
            differ.append(rel)
            continue
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
        print("wrote", rel)
    if differ:
        for rel in differ:
            print(f"{rel}: differs from its recipe (run tools/stagegen/stagegen.py)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
