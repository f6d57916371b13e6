#!/usr/bin/env python3
"""Reads callgrind profiles and writes, per profile, the largest separate parts of the
measured cost: the functions with the greatest inclusive share of all instructions
collected, leaving out scaffolding (a part that mostly is one of its callees gives way to
that callee) and the callees of a part already listed.

usage: profile_shares.py OUT.json NAME=callgrind.out... [--watch FUNCTION...]

A watched function (a prefix of its name, say "b2World::Step") is reported with its share
whatever its rank: the table uses it for "the bare step's share of the frame".
"""
import json
import re
import sys
from collections import defaultdict

MAX_SHARE = 0.6     # above this a function is the frame itself, not a part of it
MIN_SHARE = 0.03
PARTS = 4
SAME = 0.75         # a callee with this much of its caller's cost stands for the caller
# The frame's own dispatch: it holds parts, it is not one.
SCAFFOLD = re.compile(r"^(bh::)?(bench::MeasuredStep|World::(Step|RunPhase|RunFixedSteps)|PhysicsWorld2D::OnFixedStep)\b")
GENERIC = re.compile(r"^(std::|__gnu_cxx::|operator |0x|\?\?\?|malloc|free|_int_|__|memcpy|memmove|memset)")


def short(name):
    """"bh::Physics2D::Raycast(glm::vec<...> const&, ...)" -> "Physics2D::Raycast"."""
    name = name.replace("(anonymous namespace)", "{anon}")
    out, depth = [], 0
    for ch in name:  # drop template arguments, however nested
        if ch == "<":
            depth += 1
        elif ch == ">" and depth:
            depth -= 1
        elif not depth:
            out.append(ch)
    name = re.sub(r"\(.*$", "", "".join(out))  # the argument list
    if " " in name and "operator" not in name:
        name = name.rsplit(" ", 1)[1]  # a template function's return type
    name = re.sub(r"^(bh::)+", "", name).replace("{anon}::", "")
    return name or "?"


def parse(path):
    """Self cost per function and the inclusive cost of each call edge (first event: Ir)."""
    names = {}
    self_cost = defaultdict(int)
    edges = defaultdict(int)
    total = 0
    fn = None
    callee = None
    pending_call = False

    def named(value):
        m = re.match(r"\((\d+)\)(?: (.*))?$", value)
        if not m:
            return value
        if m.group(2) is not None:
            names[m.group(1)] = m.group(2)
        return names.get(m.group(1), value)

    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            c = line[0]
            if c.isdigit() or c in "+-*":
                parts = line.split()
                cost = int(parts[1]) if len(parts) > 1 and parts[1].lstrip("-").isdigit() else 0
                if pending_call:
                    edges[(fn, callee)] += cost
                    pending_call = False
                else:
                    self_cost[fn] += cost
            elif line.startswith("fn="):
                fn = named(line[3:])
            elif line.startswith("cfn="):
                callee = named(line[4:])
            elif line.startswith("calls="):
                pending_call = True
            elif line.startswith("summary:") or line.startswith("totals:"):
                total = max(total, int(line.split()[1]))
    return self_cost, edges, total


def shares(path, watch):
    self_cost, edges, total = parse(path)
    if total <= 0:
        return {"total": 0, "parts": [], "watched": {}}
    inclusive = defaultdict(int)
    callees = defaultdict(list)
    for (a, b), cost in edges.items():
        if a != b:
            callees[a].append((b, cost))
            inclusive[b] += cost
    for f, cost in self_cost.items():
        if f not in inclusive:  # a root of the collection (nothing collected called it)
            inclusive[f] = cost + sum(c for b, c in callees[f])
    share = {f: min(1.0, c / total) for f, c in inclusive.items()}
    ranked = sorted(share, key=lambda f: -share[f])
    order = {f: i for i, f in enumerate(ranked)}

    def under(top):
        """Instructions of each function spent below `top`, each call's cost split over what
        it calls in proportion (calls back up a cycle are dropped)."""
        # Depth-first: the reverse post-order is a topological order without the back edges.
        post, back, state = [], set(), {top: 1}
        stack = [(top, iter(callees[top]))]
        while stack:
            f, it = stack[-1]
            for g, _ in it:
                if state.get(g) == 1:
                    back.add((f, g))
                elif g not in state:
                    state[g] = 1
                    stack.append((g, iter(callees[g])))
                    break
            else:
                state[f] = 2
                post.append(f)
                stack.pop()
        flow = defaultdict(float)
        flow[top] = inclusive[top]
        for f in reversed(post):
            if inclusive[f] <= 0 or flow[f] <= 0:
                continue
            part = flow[f] / inclusive[f]
            for g, cost in callees[f]:
                if (f, g) not in back:
                    flow[g] += part * cost
        return flow

    picked, flows = [], {}
    for f in ranked:
        s = share[f]
        if s < MIN_SHARE:
            break
        if s > MAX_SHARE or GENERIC.match(f) or SCAFFOLD.match(f):
            continue
        inside = [p for p in picked if flows[p].get(f, 0) >= 0.5 * inclusive[f]]
        if inside:
            # Most of the part is this one callee: name the callee instead.
            for p in inside:
                if flows[p][f] >= SAME * inclusive[p]:
                    picked[picked.index(p)] = f
                    flows[f] = under(f)
            picked = list(dict.fromkeys(picked))
        elif len(picked) < PARTS:
            mine = under(f)
            # A caller of listed parts that is mostly those parts adds nothing.
            if (any(mine.get(p, 0) >= 0.5 * inclusive[p] for p in picked)
                    or sum(mine.get(p, 0) for p in picked) >= 0.5 * inclusive[f]):
                continue
            picked.append(f)
            flows[f] = mine
    picked.sort(key=lambda f: -share[f])
    # The largest piece inside each part, when it is a sizeable one.
    inner = {}
    for p in picked:
        best = max((g for g in flows[p] if g != p and not GENERIC.match(g) and flows[p][g] < SAME * inclusive[p]),
                   key=lambda g: flows[p][g], default=None)
        if best and flows[p][best] >= 0.2 * inclusive[p] and flows[p][best] >= MIN_SHARE * total:
            inner[p] = (best, flows[p][best] / total)
    watched = {}
    for w in watch:
        hits = [share[f] for f in share if short(f).startswith(w)]
        watched[w] = max(hits) if hits else 0.0
    return {"total": total,
            "parts": [dict({"function": short(f), "share": share[f]},
                           **({"inner": short(inner[f][0]), "inner_share": inner[f][1]} if f in inner else {}))
                      for f in picked],
            "watched": watched}


def main():
    args = sys.argv[1:]
    watch = []
    if "--watch" in args:
        i = args.index("--watch")
        watch, args = args[i + 1:], args[:i]
    out, profiles = args[0], args[1:]
    result = {}
    for p in profiles:
        name, path = p.split("=", 1)
        try:
            result[name] = shares(path, watch)
        except OSError as e:
            print(f"profile {name}: {e}", file=sys.stderr)
    with open(out, "w") as f:
        json.dump(result, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
