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

The normal levels follow a curve of win rates for a person (TARGET), as the human-like bot of
tools/balance plays them: each grade's layers carry a danger (HAZARD), and a level gets the
layers whose dangers add up to its share, long enough early on for 10-25 s of play. Every tenth
level is a challenge, clearly harder than its neighbours. After a change to the templates or
to the bot, measure again with tools/balance and set HAZARD from what it shows.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

HEADER = ["id", "manual"] + ["degree%d" % i for i in range(1, 11)] + [
    "type", "color", "boost", "flash", "coin", "diamond", "crown", "pumpin"]

# Hand-made towers: grade:index:angle, top to bottom.
MANUAL = {
    12: "1:0:0#1:3:60#2:1:110#2:2:170#3:0:230#3:3:300#2:0:350#1:1:40",
    37: "2:0:0#3:1:75#3:2:150#3:0:225#3:3:300#4:3:15#2:2:90#3:0:165#3:1:240",
    88: "3:0:0#4:1:90#4:2:180#5:1:270#4:3:0#5:2:90#4:1:180#4:0:270#5:3:0#5:2:90"
        "#4:2:45#5:0:135#4:3:225#5:1:315#5:3:45#4:0:135#5:2:225#5:0:315#4:1:45#5:3:135",
    150: "4:0:0#5:1:100#5:2:200#6:0:300#4:2:40#5:3:140#6:2:240#4:1:340#5:0:80#3:3:180#6:1:280",
    222: "5:0:0#6:1:120#5:2:240#6:3:0#4:0:120#6:0:240#5:3:0#4:3:120#6:2:240#5:1:0#3:0:120",
}


# The danger of one layer of each grade for the human-like bot: -ln(win rate) / 12 on levels of
# 3 plain layers and 12 of one grade, set at levels 11 … 20, 31 … 40 and 71 … 80 (tools/balance,
# about 100 attempts a grade each). Revives, boosts and the smashes of a combo are in it, as in a
# whole level.
HAZARD = {1: 0.0, 2: 0.013, 3: 0.023, 4: 0.042, 5: 0.10, 6: 0.16}

# The win rate aimed at for a normal level, by the level shown (1-based): straight lines between
# these points.
TARGET = [(1, 0.99), (5, 0.95), (10, 0.87), (20, 0.72), (30, 0.60), (50, 0.45), (75, 0.33),
          (100, 0.22), (150, 0.10), (300, 0.03)]

# A challenge level carries this much more danger than a normal one, by the level shown, for a win
# rate about half its neighbours'. From level 40 on its raised layers sit at the bottom of the
# tower, where revives, boosts and the flash soften them; deeper still the raises reach hell
# layers, which bite harder (both seen in tools/balance).
CHALLENGE_EXTRA = [(1, 0.5), (30, 0.5), (40, 0.8), (60, 0.6), (100, 0.45)]
# What a layer raised to a grade adds, as a share of the difference of the hazards: a stretch of
# hard layers kills more than its sum says, harder layers at the bottom of a deep tower less, hell
# layers much more (seen in tools/balance on the challenge levels 10 … 100).
RAISED = {2: 1.0, 3: 1.0, 4: 1.5, 5: 0.8, 6: 2.5}


def along(points, shown):
    """The value at `shown` on straight lines between the points; the last one holds after them."""
    for (a, pa), (b, pb) in zip(points, points[1:]):
        if shown <= b:
            return pa + (pb - pa) * (shown - a) / float(b - a)
    return points[-1][1]


def target(shown):
    return along(TARGET, shown)


def extras(level):
    """Layers the game itself adds to a graded level (by the 0-based level): hard, harder, hell."""
    hard = min(50, (level - 50) // 5) if level > 50 else 0
    harder = min(30, (level - 150) // 10) if level > 150 else 0
    hell = min(20, (level - 300) // 20) if level > 300 else 0
    return hard, harder, hell


def layer_count(level):
    """Layers the table gives a level: long enough early on for a person's 10-25 s; from level
    51 on the game adds its own, so the table gives fewer."""
    shown = level + 1
    n = int(round(18 + 8 * min(1.0, (shown - 1) / 40.0)))
    if level > 50:
        n = max(14, n - sum(extras(level)))
    return n


def is_challenge(level):
    return level % 10 == 9 and level >= 9


def split(shown):
    """The share of a normal level's danger carried by easy, mid and hard layers."""
    if shown < 8:
        return [1.0, 0.0, 0.0]
    if shown < 25:
        return [0.5, 0.5, 0.0]
    return [0.3, 0.4, 0.3]


def challenge_of(counts, extra, shown):
    """A challenge level carries `extra` more danger than the normal one: the normal level with
    layers raised a grade each, the gentlest raises first (by RAISED), none past one grade above
    the level's hardest, nor past hard before level 30 nor past harder before level 50. Its
    length stays, so it takes about as long to play as its neighbours."""
    counts = list(counts)
    cap = 4 if shown < 30 else 5 if shown < 50 else 6
    top = min(cap, max([g for g in range(1, 7) if counts[g - 1] > 0] + [2]) + 1)
    added = 0.0
    while added < extra:
        raises = [((HAZARD[g + 1] - HAZARD[g]) * RAISED[g + 1], g)
                  for g in range(1, top) if counts[g - 1] > (3 if g == 1 else 0)]
        if not raises:
            break
        cost, g = min(raises)
        counts[g - 1] -= 1
        counts[g] += 1
        added += cost
    return counts


def compose(n, danger, weights):
    """Layers per grade (begin … hell) for n layers carrying `danger` (the summed hazards): the
    split asked for if it fits beside three plain layers, else the gentlest mix that fits."""
    counts = [0] * 6
    for g, w in zip((2, 3, 4), weights):
        counts[g - 1] = int(round(danger * w / HAZARD[g])) if w else 0
    room = n - 3
    if sum(counts) > room:
        counts = [0] * 6
        # Two neighbouring grades share the room, the harder one as little as will do.
        for lo in (2, 3, 4, 5):
            hi = lo + 1
            if danger <= room * HAZARD[hi] or hi == 6:
                k = min(room, max(0, int(round((danger - room * HAZARD[lo]) / (HAZARD[hi] - HAZARD[lo])))))
                counts[hi - 1], counts[lo - 1] = k, room - k
                break
    counts[0] = max(0, n - sum(counts[1:]))
    return counts


def row(level):
    shown = level + 1
    challenge = is_challenge(level)
    hard, harder, hell = extras(level)
    danger = -math.log(target(shown)) - hard * HAZARD[4] - harder * HAZARD[5] - hell * HAZARD[6]
    degrees = compose(layer_count(level), max(0.0, danger), split(shown))
    if challenge:
        degrees = challenge_of(degrees, along(CHALLENGE_EXTRA, shown), shown)
    degrees += [0, 0, 0, 0]
    boost = 0
    if level >= 8:
        boost = 1 if level % 3 == 0 else 0
    if level >= 100:
        boost = 1 + (level % 4 == 0)
    if challenge:
        # A boost smashes five layers of the hard stretch a challenge is made of.
        boost = max(0, boost - 1)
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
