#!/usr/bin/env python3
"""Writes the level tables data/GradeSet.csv, data/RewardSet.csv and data/GradeSetHell.csv.

The tables are plain data: edit them by hand or change the curve here and run
    python3 tools/make_level_tables.py
The output is the same on every run.

Columns: an id in column 0 (never looked up by name), "manual", degree1 ... degree10,
"type", "color", "boost", "flash", "coin", "diamond", "crown", "pumpin"; the hell table adds
"name" and "desc". Degrees are layers of grades 1 ... 6 (begin, easy, mid, hard, harder,
hell); grades 7 ... 10 reuse the hard list and stay 0 here. Deep levels get extra hard,
harder and hell layers from the game itself, so the table stays short after level 50.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

HEADER = ["id", "manual"] + ["degree%d" % i for i in range(1, 11)] + [
    "type", "color", "boost", "flash", "coin", "diamond", "crown", "pumpin"]

# Hand-made towers: grade:index:angle, top to bottom.
MANUAL = {
    12: "1:0:0#1:3:60#2:1:110#2:2:170#3:0:230#3:3:300#2:0:350#1:1:40",
    37: "2:0:0#3:1:75#3:2:150#4:0:225#3:3:300#4:3:15#2:2:90#3:0:165#4:1:240",
    88: "3:0:0#4:1:90#4:2:180#5:0:270#4:3:0#5:2:90#3:1:180#4:0:270#5:3:0#3:2:90",
    150: "4:0:0#5:1:100#5:2:200#6:0:300#4:2:40#5:3:140#6:2:240#4:1:340#5:0:80#3:3:180#6:1:280",
    222: "5:0:0#6:1:120#5:2:240#6:3:0#4:0:120#6:0:240#5:3:0#4:3:120#6:2:240#5:1:0#3:0:120",
}


def apportion(total, weights):
    """Splits total into whole parts by weight (largest remainder)."""
    s = float(sum(weights))
    raw = [total * w / s for w in weights]
    parts = [int(r) for r in raw]
    left = total - sum(parts)
    order = sorted(range(len(weights)), key=lambda i: (-(raw[i] - parts[i]), i))
    for i in order[:left]:
        parts[i] += 1
    return parts


def mix(level):
    """Grade weights (begin, easy, mid, hard, harder, hell) by level."""
    if level < 5:
        return [7, 3, 0, 0, 0, 0]
    if level < 20:
        return [4, 4, 2, 0, 0, 0]
    if level < 50:
        return [2, 3, 3.5, 1.5, 0, 0]
    if level < 150:
        return [1, 2, 3.5, 2.5, 1, 0]
    return [0, 1.5, 3, 3, 1.5, 1]


def layer_count(level):
    if level < 5:
        return 6 + level // 2  # the first levels are short
    if level < 50:
        return 8 + level * 10 // 50
    # The game adds deep layers itself from level 51 on; the table only waves a little.
    return 12 + (level * 7) % 7


def is_challenge(level):
    return level % 10 == 9 and level >= 9


def row(level):
    weights = mix(level)
    n = layer_count(level)
    challenge = is_challenge(level)
    if challenge:
        shifted = [0] + weights[:5]  # every layer one grade harder; hell stays hell
        shifted[5] += weights[5] + (1 if level >= 100 else 0)
        weights = shifted
        n = max(6, n - 2)
    degrees = apportion(n, weights) + [0, 0, 0, 0]
    boost = 0
    if level >= 8:
        boost = 1 if level % 3 == 0 else 0
    if level >= 100:
        boost = 1 + (level % 4 == 0)
    color = (level // 3) % 10
    return [str(level + 1), MANUAL.get(level, "")] + [str(d) for d in degrees] + [
        "1" if challenge else "0", str(color), "0#0#%d" % boost, "0#0#0", "0#0#0", "0#0#0", "0#0#0", "0#0#0"]


def write(name, header, rows):
    with open(os.path.join(DATA, name), "w", newline="") as f:
        f.write(",".join(header) + "\n")
        for r in rows:
            assert len(r) == len(header), (name, r)
            assert all("," not in c for c in r), (name, r)
            f.write(",".join(r) + "\n")


def grade_set():
    rows = [row(level) for level in range(300)]
    # Row 300 caps the layer total of every level from 301 on, so give it a full tower.
    rows[299][2:12] = ["0", "3", "5", "6", "4", "2", "0", "0", "0", "0"]
    return rows


def reward_set():
    # Digging levels: long towers of wide gaps, deadly segments win instead of killing.
    plans = [[10, 6, 0, 0, 0, 0], [8, 8, 2, 0, 0, 0], [6, 8, 4, 0, 0, 0], [4, 8, 6, 2, 0, 0], [4, 6, 6, 4, 0, 0]]
    rows = []
    for i, d in enumerate(plans):
        rows.append([str(i + 1), ""] + [str(x) for x in d] + ["0"] * 4 +
                    ["2", str((i * 3) % 10), "0#0#1", "0#0#0", "0#0#0", "0#0#0", "0#0#0", "0#0#0"])
    return rows


def hell_set():
    # Stage n is row n. Half the stages are hand-made, half are counted by grade.
    stages = [
        ("", [0, 4, 6, 4, 2, 0]),
        ("3:0:0#4:1:70#4:2:140#5:0:210#5:1:280#4:3:350#6:0:60#5:2:130#4:0:200#6:1:270", None),
        ("", [0, 2, 6, 6, 3, 1]),
        ("4:0:0#5:3:90#6:2:180#4:2:270#5:1:0#6:0:90#4:1:180#5:2:270#6:3:0#5:0:90#4:3:180", None),
        ("", [0, 0, 5, 7, 4, 2]),
        ("5:0:0#6:1:45#5:2:90#6:0:135#5:3:180#6:2:225#4:0:270#6:3:315#5:1:0#6:1:45#4:2:90", None),
        ("", [0, 0, 4, 6, 6, 3]),
        ("6:0:0#6:1:72#5:0:144#6:2:216#6:3:288#5:2:0#6:0:72#4:3:144#6:1:216#5:3:288#6:2:0#6:3:72", None),
        ("", [0, 0, 3, 6, 6, 5]),
        ("6:0:0#5:1:60#6:2:120#6:1:180#5:3:240#6:3:300#6:0:0#5:2:60#6:1:120#6:2:180#5:0:240#6:3:300", None),
        ("", [0, 0, 2, 5, 7, 7]),
        ("6:3:0#6:2:50#6:1:100#6:0:150#5:3:200#6:3:250#6:2:300#6:1:350#5:1:40#6:0:90#6:2:140#6:3:190#6:1:240", None),
    ]
    header = HEADER + ["name", "desc"]
    rows = []
    for i, (manual, degrees) in enumerate(stages):
        n = i + 1
        d = degrees or [0] * 6
        rows.append([str(n), manual] + [str(x) for x in d] + ["0"] * 4 +
                    ["1" if n % 3 == 0 else "0", str((n * 5) % 16), "0#0#%d" % (1 + n % 2), "0#0#0", "0#0#0", "0#0#0",
                     "0#0#0", "0#0#0", "hell_stage_%d_name" % n, "hell_stage_%d_desc" % n])
    return header, rows


if __name__ == "__main__":
    write("GradeSet.csv", HEADER, grade_set())
    write("RewardSet.csv", HEADER, reward_set())
    h, r = hell_set()
    write("GradeSetHell.csv", h, r)
