#!/usr/bin/env python3
"""Plays seeded headless runs with the native program and with the browser build under node, and
checks that each seed built the same towers in both (the dumps' "tower" sections: templates,
heights and kinds exactly, turns to a float's precision).

    python3 tests/web/node_runs.py NATIVE_PROGRAM NODE_PROGRAM.js [--seeds 1,2,3] [--frames N]

Exits 1 when a tower differs, printing the first layers that differ. Also says whether the rest
of the dumps agree (the maths libraries may differ in their last bits, which physics can grow):
that part is reported, not failed.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

CLOCK = "2026-03-07T10:00:00"


def run(cmd, work, seed, frames):
    dump = os.path.join(work, "dump.json")
    args = cmd + ["--headless", "--seed", str(seed), "--clock", CLOCK, "--autoplay", "win", "--frames", str(frames),
                  "--store", os.path.join(work, "save.db"), "--log", os.path.join(work, "log.txt"), "--dump", dump]
    done = subprocess.run(args, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if done.returncode != 0:
        sys.exit(f"node_runs: {' '.join(args)} exited {done.returncode}:\n{done.stdout[-2000:]}")
    with open(dump, encoding="utf-8") as f:
        return json.load(f)


def differences(a, b, where="", close=0.0, worst=None):
    """Where a and b differ; numbers within `close` of each other (relatively) count as equal, and
    the largest such gap goes into worst[0]."""
    if isinstance(a, float) and isinstance(b, (int, float)) or isinstance(b, float) and isinstance(a, (int, float)):
        gap = abs(a - b) / max(1.0, abs(a), abs(b))
        if worst is not None and gap > worst[0]:
            worst[0] = gap
        return [] if gap <= close else [f"{where} ({a!r} vs {b!r})"]
    if type(a) is not type(b):
        return [where]
    if isinstance(a, dict):
        out = []
        for k in sorted(set(a) | set(b)):
            out += differences(a.get(k), b.get(k), f"{where}.{k}", close, worst)
        return out
    if isinstance(a, list):
        if len(a) != len(b):
            return [f"{where} (length {len(a)} vs {len(b)})"]
        return [d for i, (x, y) in enumerate(zip(a, b)) for d in differences(x, y, f"{where}[{i}]", close, worst)]
    return [] if a == b else [f"{where} ({a!r} vs {b!r})"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("native")
    ap.add_argument("node_js")
    ap.add_argument("--seeds", default="1,2,3")
    ap.add_argument("--frames", type=int, default=3000)
    a = ap.parse_args()
    native = [os.path.abspath(a.native)]
    node = ["node", "--no-experimental-fetch", "--stack-size=4096", os.path.abspath(a.node_js)]
    failed = False
    for seed in (int(s) for s in a.seeds.split(",")):
        with tempfile.TemporaryDirectory() as w1, tempfile.TemporaryDirectory() as w2:
            here, there = run(native, w1, seed, a.frames), run(node, w2, seed, a.frames)
        # The same templates, heights and kinds, and the same turns to a float's precision: a layer's
        # rotation is made and read back through the C library's trigonometry, whose last bits
        # differ between glibc and emscripten's musl.
        worst = [0.0]
        towers = differences(here["tower"], there["tower"], "tower", 1e-6, worst)
        rest = [d for d in differences(here, there) if not d.startswith(".tower")]
        level = (here["Base"]["currentLevel"], there["Base"]["currentLevel"])
        print(f"seed {seed}: {len(here['tower']['layers'])} layers, towers "
              f"{'the same' if not towers else 'DIFFER'} (numbers apart by {worst[0]:.1e} at most); "
              f"levels native {level[0]} node {level[1]}; "
              f"{'the rest of the dumps agree' if not rest else f'{len(rest)} other values differ, first ' + ', '.join(rest[:3])}")
        if towers:
            failed = True
            for d in towers[:10]:
                print(f"  {d}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
