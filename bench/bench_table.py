#!/usr/bin/env python3
"""Reads one bench/run.sh run (Google Benchmark JSON, the desktop --stats line, the replay
hashes, the callgrind shares of bench/profile_shares.py), prints the table of figures against
their targets, with the measured reason under each missed target, and writes it as JSON.

usage: bench_table.py OUT.json --replays R.jsonl --after BENCH.json... [--desktop STATS.txt]
                      [--desktop-input NAME] [--profiles P.json] [--before-name NAME --before BENCH.json...
                      --before-desktop STATS.txt --before-content-differs N]
"""
import json
import re
import sys


def load_runs(paths):
    runs = {}
    context = {}
    for p in paths:
        with open(p) as f:
            doc = json.load(f)
        context = context or doc.get("context", {})
        for b in doc.get("benchmarks", []):
            if b.get("run_type", "iteration") == "iteration":
                runs[b["name"]] = b
    return runs, context


def find(runs, prefix):
    for name, b in runs.items():
        if name == prefix or name.startswith(prefix + "/"):
            return b
    return None


def load_desktop(path):
    """The figures of a `stats: N frames, frame time mean X ms, p99 Y ms, draw items Z ...` line."""
    if not path:
        return None
    with open(path) as f:
        text = f.read()
    m = re.search(r"(\d+) frames, frame time mean ([\d.]+) ms, p99 ([\d.]+) ms, draw items ([\d.]+) a frame, "
                  r"live objects (\d+), allocations ([\d.]+|not counted)", text)
    if not m:
        return None
    return {"frames": int(m.group(1)), "mean_ms": float(m.group(2)), "p99_ms": float(m.group(3)),
            "draw_items": float(m.group(4)), "live": int(m.group(5)),
            "allocations": None if m.group(6) == "not counted" else float(m.group(6))}


def reason_of(profiles, name, what):
    """One line: the largest parts of the profile `name` (inclusive shares of its instructions)."""
    p = profiles.get(name)
    if not p or not p.get("parts"):
        return f"no profile of {what} (run with valgrind installed, PROFILE=1)"
    parts = ", ".join(f"{x['function']} {100 * x['share']:.0f} %"
                      + (f" (in it {x['inner']} {100 * x['inner_share']:.0f} %)" if x.get("inner") else "")
                      for x in p["parts"])
    line = f"callgrind of {what}: {parts}"
    box2d = p.get("watched", {}).get("b2World::Step")
    named = any(x["function"].startswith("b2World::Step") or x.get("inner", "").startswith("b2World::Step")
                for x in p["parts"])
    if box2d is not None and name != "desktop" and not named:
        line += f"; Box2D's own step {100 * box2d:.1f} %"
    return line


def figures(runs, desktop, profiles, desktop_input=None):
    """Rows of (figure, value, unit, target, meets, note, reason-when-missed)."""
    rows = []

    def add(figure, value, unit, target=None, meets=None, note="", reason=""):
        rows.append({"figure": figure, "value": value, "unit": unit, "target": target,
                     "status": "n/a" if meets is None else ("met" if meets else "MISSED"), "note": note,
                     "reason": reason if meets is False else ""})

    walkers = reason_of(profiles, "walkers", "the 200-walker frame")
    tower = reason_of(profiles, "tower120", "the tower-fixed frame (120 rows)")
    tall = reason_of(profiles, "tower1600", "the 1600-row frame")
    def ratios(bench, label, sizes, at, limit, note, reason):
        """One row a size; the target applies at the size `at`."""
        for n in sizes:
            b = find(runs, f"{bench}/{n}")
            target = f"<= {limit}" if n == at else None
            if b is None:
                add(label(n), None, "ratio", target, None, "not measured")
            else:
                add(label(n), b["ratio"], "ratio", target, b["ratio"] <= limit if n == at else None, note(b, n), reason)

    ratios("BM_EnemyFrameVsBare", lambda n: f"full frame / bare step, {n} patrolling enemies", (50, 200, 800), 200, 2.0,
           lambda b, n: f"frame {b['frame_us']:.1f} us, bare {b['bare_step_us']:.1f} us, "
                        f"{b['walking']:.0f} of {n} walkers moved", walkers)
    for n in (50, 200, 800):
        b = find(runs, f"BM_FrameVsBareStep/{n}")
        if b:
            add(f"full frame / bare step, {n}+{n} plain boxes", b["ratio"], "ratio", None, None,
                f"frame {b['frame_us']:.1f} us, bare {b['bare_step_us']:.1f} us (no game components)")
    for n in (50, 200, 800):
        b = find(runs, f"BM_RaycastVsBare/{n}")
        if b:
            add(f"engine ray cast / bare b2World::RayCast, {2 * n} bodies", b["ratio"], "ratio", "<= 1.5",
                b["ratio"] <= 1.5, f"engine {b['engine_us']:.2f} us, bare {b['bare_us']:.2f} us",
                "no profile taken for this figure")

    tower_runs = {n: find(runs, f"BM_TowerFrameVsBare/{n}") for n in (120, 400, 1600)}
    ratios("BM_TowerFrameVsBare", lambda n: f"tower-fixed frame / bare copy of its world, {n} rows", (120, 400, 1600),
           120, 5, lambda b, n: f"frame {b['frame_us']:.1f} us, bare {b['bare_us']:.1f} us", tower)
    b = find(runs, "BM_RealTimeFactor")
    if b:
        add("headless real-time factor, tower-fixed", b["rtf"], "sim s / wall s", ">= 180", b["rtf"] >= 180,
            f"{b['frame_us']:.1f} us a frame", tower)
    else:
        add("headless real-time factor, tower-fixed", None, "sim s / wall s", ">= 180", None, "not measured")
    hi, lo = tower_runs[1600], tower_runs[120]
    if hi:
        add("tower-fixed frame, 1600 rows", hi["frame_us"] / 1000, "ms", "<= 16.7", hi["frame_us"] <= 16700,
            "the frame budget at 60 fps", tall)
    else:
        add("tower-fixed frame, 1600 rows", None, "ms", "<= 16.7", None, "not measured")
    if hi and lo:
        extra_frame = hi["frame_us"] - lo["frame_us"]
        extra_bare = hi["bare_us"] - lo["bare_us"]
        add("tower-fixed: extra frame cost / extra bare cost, 120 -> 1600 rows",
            extra_frame / extra_bare if extra_bare > 0 else None, "ratio", "<= 1",
            extra_frame <= extra_bare if extra_bare > 0 else None,
            f"frame +{extra_frame:.1f} us, bare +{extra_bare:.1f} us (rows off screen cost no more than their physics)",
            tall)
    built = [tower_runs[n] for n in (120, 400, 1600) if tower_runs[n]]
    if built:
        worst = max(built, key=lambda r: r["bytes_per_row"])
        why = ""
        if "objects_per_row" in worst:
            why = (f"the realised objects: {worst['objects_per_row']:.1f} game objects and "
                   f"{worst['components_per_row']:.1f} components a row, "
                   f"{worst['bytes_per_row'] / max(worst['objects_per_row'], 1e-9):.0f} bytes of heap an object")
        add("tower-fixed built stage: heap per row (120 / 400 / 1600 rows)", worst["bytes_per_row"], "bytes/row",
            "<= 16384", all(r["bytes_per_row"] <= 16384 for r in built),
            " / ".join(f"{r['bytes_per_row']:.0f}" for r in built), why)
    else:
        add("tower-fixed built stage: heap per row (120 / 400 / 1600 rows)", None, "bytes/row", "<= 16384", None,
            "not measured")

    b = find(runs, "BM_TowerGeneratorFixed")
    if b:
        add("tower generator alone, fixed mode", b["rows_per_s"], "rows/s")
    b = find(runs, "BM_TowerStageFixed")
    if b:
        add("tower stage build, fixed mode (objects realised)", b["rows_per_s"], "rows/s")
    b = find(runs, "BM_EndlessMemory")
    if b:
        add("endless climb: resident memory 20 000 rows / 2 000 rows", b["ratio"], "ratio", "<= 1.2",
            b["ratio"] <= 1.2,
            f"VmRSS {b['rss_2000'] / 1e6:.1f} -> {b['rss_20000'] / 1e6:.1f} MB; heap {b['heap_2000'] / 1e6:.2f} -> "
            f"{b['heap_20000'] / 1e6:.2f} MB; live objects {b['live_2000']:.0f} -> {b['live_20000']:.0f}",
            "no profile taken for this figure")
    b = find(runs, "BM_VerifyRankingEntry")
    if b:
        add("ranking entries verified per second, one core", b["items_per_second"], "entries/s", None, None,
            f"{b['cpu_time']:.0f} ms of CPU an entry; packed replay {b['packed_bytes']:.0f} bytes")
    desktop_title = "desktop frame p99, software renderer, offscreen, heaviest stage, " + \
        (f"played ({desktop_input})" if desktop_input else "idle")
    if desktop:
        add(desktop_title, desktop["p99_ms"], "ms", "<= 4",
            desktop["p99_ms"] <= 4,
            f"mean {desktop['mean_ms']:.2f} ms over {desktop['frames']} frames, {desktop['draw_items']:.0f} draw items, "
            f"{desktop['live']} live objects",
            reason_of(profiles, "desktop", "the desktop run"))
    else:
        add(desktop_title, None, "ms", "<= 4", None,
            "not measured (the game printed no stats line)")
    return rows


def replay_rows(replays, before_name, content_differs=None):
    rows = []
    fixtures = [r for r in replays if r["kind"] == "fixture"]
    debug = any(r["debug"] for r in fixtures)
    agree = [r for r in fixtures
             if r["release"] and r["release"] == r["expected"] and (not debug or r["debug"] == r["release"])]
    differs = [r["file"] for r in fixtures if r not in agree]
    rows.append({"figure": "replay fixtures: " + ("Debug hash = " if debug else "") + "optimised hash = committed hash",
                 "value": len(agree),
                 "unit": f"of {len(fixtures)}", "target": "all",
                 "status": "met" if fixtures and not differs else "MISSED",
                 "note": "differ: " + ", ".join(differs) if differs else "",
                 "reason": "the hashes of these runs changed" if differs else ""})
    if before_name:
        same = [r for r in replays if r["release"] and r["release"] == r["before"]]
        changed = [r["file"] for r in replays if r not in same]
        rows.append({"figure": f"fixtures and certificates: same hash as {before_name}", "value": len(same),
                     "unit": f"of {len(replays)}", "target": "all",
                     "status": "met" if replays and not changed else "MISSED",
                     "note": "changed: " + ", ".join(changed[:8]) + (" ..." if len(changed) > 8 else "") if changed else "",
                     "reason": ("" if not changed else
                                f"content/ differs from it in {content_differs} files, so a run can change with the content "
                                "alone; the committed hashes (ctest) hold the program's share" if content_differs else
                                "the work changed what these runs do")})
    return rows


def fmt(v):
    if v is None:
        return "-"
    if isinstance(v, int):
        return str(v)
    return f"{v:,.0f}" if abs(v) >= 1000 else f"{v:.3g}"


def main():
    args = sys.argv[1:]
    out_path = args.pop(0)
    opts = {"--after": [], "--before": []}
    key = None
    for a in args:
        if a.startswith("--"):
            key = a
            opts.setdefault(key, [])
        else:
            opts[key].append(a)
    one = lambda k: opts[k][0] if opts.get(k) else None
    profiles = {}
    if one("--profiles"):
        with open(one("--profiles")) as f:
            profiles = json.load(f)
    with open(one("--replays")) as f:
        replays = [json.loads(line) for line in f if line.strip()]
    before_name = " ".join(opts.get("--before-name", [])) or None

    runs, context = load_runs(opts["--after"])
    rows = figures(runs, load_desktop(one("--desktop")), profiles, one("--desktop-input"))
    if before_name:
        before_runs, _ = load_runs(opts["--before"])
        before = {r["figure"]: r["value"] for r in figures(before_runs, load_desktop(one("--before-desktop")), {}, one("--desktop-input"))}
        for r in rows:
            r["before"] = before.get(r["figure"])
    rows += replay_rows(replays, before_name, one("--before-content-differs"))

    width = max(len(r["figure"]) for r in rows)
    head = f"{'figure':<{width}}  "
    if before_name:
        head += f"{'before':>10}  "
    print(head + f"{'value':>10}  {'unit':<15} {'target':<9} {'status':<7} note")
    for r in rows:
        line = f"{r['figure']:<{width}}  "
        if before_name:
            line += f"{fmt(r.get('before')):>10}  "
        print(line + f"{fmt(r['value']):>10}  {r['unit']:<15} {r['target'] or '-':<9} {r['status']:<7} {r['note']}")
        if r["reason"]:
            print(f"{'':<{width}}  -> why: {r['reason']}")
    if before_name:
        print(f"before: {before_name}, built with this tree's bench sources, measured in the same run")
    print(f"machine: {context.get('num_cpus')} CPUs at {context.get('mhz_per_cpu')} MHz, load {context.get('load_avg')}")
    with open(out_path, "w") as f:
        json.dump({"context": context, "before": before_name, "figures": rows}, f, indent=1)
        f.write("\n")
    bad = [r for r in rows if r["figure"].startswith(("replay fixtures", "fixtures and certificates"))
           and r["status"] != "met"]
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
