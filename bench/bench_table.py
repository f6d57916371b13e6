#!/usr/bin/env python3
"""Reads the Google Benchmark JSON files of one bench/run.sh run and the replay check's
result, prints the table of figures against their targets and writes it as JSON.

usage: bench_table.py OUT.json REPLAYS.json BENCH.json...
"""
import json
import sys


def load_runs(paths):
    runs = {}
    context = None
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


def main():
    out_path, replay_path, bench_paths = sys.argv[1], sys.argv[2], sys.argv[3:]
    runs, context = load_runs(bench_paths)
    rows = []

    def add(figure, value, unit, target=None, meets=None, note=""):
        rows.append({"figure": figure, "value": value, "unit": unit, "target": target,
                     "status": "n/a" if meets is None else ("met" if meets else "MISSED"), "note": note})

    enemy = {n: find(runs, f"BM_EnemyFrameVsBare/{n}") for n in (50, 200, 800)}
    for n in (50, 200, 800):
        b = enemy[n]
        target = "<= 2.0" if n == 200 else None
        if b is None:
            add(f"full frame / bare step, {n} patrolling enemies", None, "ratio", target, None,
                "not measured")
        else:
            add(f"full frame / bare step, {n} patrolling enemies", b["ratio"], "ratio", target,
                b["ratio"] <= 2.0 if n == 200 else None,
                f"frame {b['frame_us']:.1f} us, bare {b['bare_step_us']:.1f} us, "
                f"{b['walking']:.0f} of {n} walkers moved")
    for n in (50, 200, 800):
        b = find(runs, f"BM_FrameVsBareStep/{n}")
        if b:
            add(f"full frame / bare step, {n}+{n} plain boxes", b["ratio"], "ratio", None, None,
                f"frame {b['frame_us']:.1f} us, bare {b['bare_step_us']:.1f} us (no game components)")
    for n in (50, 200, 800):
        b = find(runs, f"BM_RaycastVsBare/{n}")
        if b:
            add(f"engine ray cast / bare b2World::RayCast, {2 * n} bodies", b["ratio"], "ratio", "<= 1.5",
                b["ratio"] <= 1.5, f"engine {b['engine_us']:.2f} us, bare {b['bare_us']:.2f} us")
    b = find(runs, "BM_TowerGeneratorFixed")
    if b:
        add("tower generator alone, fixed mode", b["rows_per_s"], "rows/s")
    b = find(runs, "BM_TowerStageFixed")
    if b:
        add("tower stage build, fixed mode (objects realised)", b["rows_per_s"], "rows/s")
        add("tower stage build, fixed mode: heap per row", b["bytes_per_row"], "bytes/row")
    b = find(runs, "BM_EndlessMemory")
    if b:
        add("endless climb: resident memory 20 000 rows / 2 000 rows", b["ratio"], "ratio", "<= 1.2",
            b["ratio"] <= 1.2,
            f"VmRSS {b['rss_2000']:.0f} -> {b['rss_20000']:.0f} bytes; heap {b['heap_2000']:.0f} -> "
            f"{b['heap_20000']:.0f} bytes; live objects {b['live_2000']:.0f} -> {b['live_20000']:.0f}")
    b = find(runs, "BM_RealTimeFactor")
    if b:
        add("headless real-time factor, tower-fixed", b["rtf"], "sim s / wall s", ">= 200", b["rtf"] >= 200,
            f"{b['frame_us']:.1f} us per frame")
    b = find(runs, "BM_VerifyRankingEntry")
    if b:
        add("ranking entries verified per second, one core (tower climb, re-simulated)", b["items_per_second"],
            "entries/s", None, None, f"{b['cpu_time']:.0f} ms of CPU an entry; packed replay {b['packed_bytes']:.0f} bytes")

    tower = {n: find(runs, f"BM_TowerFrameVsBare/{n}") for n in (120, 400, 1600)}
    for n in (120, 400, 1600):
        b = tower[n]
        if b is None:
            add(f"tower-fixed frame / bare step, {n} rows", None, "ratio", "<= 5" if n == 120 else None, None,
                "not measured")
            continue
        add(f"tower-fixed frame / bare step, {n} rows", b["ratio"], "ratio", "<= 5" if n == 120 else None,
            b["ratio"] <= 5 if n == 120 else None,
            f"frame {b['frame_us']:.1f} us, bare {b['bare_us']:.1f} us, real-time factor {b['rtf']:.0f}")
    if tower[1600]:
        b = tower[1600]
        add("tower-fixed frame, 1600 rows", b["frame_us"] / 1000, "ms", "<= 16.7", b["frame_us"] <= 16700,
            "the frame budget at 60 fps")
    if tower[120] and tower[1600]:
        lo, hi = tower[120], tower[1600]
        extra_frame = hi["frame_us"] - lo["frame_us"]
        extra_bare = hi["bare_us"] - lo["bare_us"]
        add("tower-fixed: extra frame cost / extra bare cost, 120 -> 1600 rows",
            extra_frame / extra_bare if extra_bare > 0 else None, "ratio", "<= 1",
            extra_frame <= extra_bare if extra_bare > 0 else None,
            f"frame +{extra_frame:.1f} us, bare +{extra_bare:.1f} us (target: rows off screen cost no more than their physics)")
        add("tower-fixed built stage: heap per row (120 / 400 / 1600 rows)", hi["bytes_per_row"], "bytes/row",
            "<= 16384", all(tower[n]["bytes_per_row"] <= 16384 for n in (120, 400, 1600) if tower[n]),
            " / ".join(f"{tower[n]['bytes_per_row']:.0f}" for n in (120, 400, 1600) if tower[n]))

    with open(replay_path) as f:
        replays = json.load(f)
    agree = sum(1 for r in replays if r["release"] == r["debug"] == r["expected"])
    add("replay fixtures: Debug hash = Release hash = committed hash", agree, f"of {len(replays)}",
        f"{len(replays)} of {len(replays)}", agree == len(replays) and len(replays) > 0,
        "; ".join(f"{r['file']}: {'ok' if r['release'] == r['debug'] == r['expected'] else 'DIFFERS'}"
                  for r in replays))

    def fmt(v):
        if v is None:
            return "-"
        if isinstance(v, int):
            return str(v)
        return f"{v:,.0f}" if abs(v) >= 1000 else f"{v:.3g}"

    width = max(len(r["figure"]) for r in rows)
    print(f"{'figure':<{width}}  {'value':>12}  {'unit':<15} {'target':<9} {'status':<7} note")
    for r in rows:
        print(f"{r['figure']:<{width}}  {fmt(r['value']):>12}  {r['unit']:<15} {r['target'] or '-':<9} "
              f"{r['status']:<7} {r['note']}")
    load = context.get("load_avg")
    print(f"machine: {context.get('num_cpus')} CPUs at {context.get('mhz_per_cpu')} MHz, load {load}")
    with open(out_path, "w") as f:
        json.dump({"context": context, "figures": rows}, f, indent=1)
        f.write("\n")
    return 0 if agree == len(replays) else 1


if __name__ == "__main__":
    sys.exit(main())
