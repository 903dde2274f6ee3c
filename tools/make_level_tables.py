"""Writes the level tables data/GradeSet.csv, data/RewardSet.csv and data/GradeSetHell.csv.

The tables are plain data: edit them by hand or change the curve here and run
    python3 tools/make_level_tables.py
The output is the same on every run.

Columns: an id in column 0 (never looked up by name), "manual", degree1 ... degree10,
"type", "color", "boost", "flash", "coin", "diamond", "crown", "pumpin"; the hell table adds
"name" and "desc". Degrees are layers of grades 1 ... 6 (begin, easy, mid, hard, harder,
hell); grades 7 ... 10 reuse the hard list and stay 0 here. Deep levels get extra hard,
harder and hell layers from the game itself, so the table gives fewer of its own after level 50.

The normal levels follow a curve of win rates for a person (TARGET), as the human-like bot of
tools/balance plays them: each grade's layers carry a danger (HAZARD), and a level gets the
layers whose dangers add up to its share, long enough for 10-40 s of play. The game's own
extras carry most of the danger of a deep level, which is why the hard and harder templates
(data/layers.json) put their deadly segment across the ring from the gap. Every tenth level
is a challenge, clearly harder than its neighbours. After a change to the templates or to the
bot, measure again with tools/balance and set HAZARD from what it shows.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

HEADER = ["id", "manual"] + ["degree%d" % i for i in range(1, 11)] + [
    "type", "color", "boost", "flash", "coin", "diamond", "crown", "pumpin"]

# Hand-made towers: a lead-in of the level's grades, each layer turned TAIL_STEP degrees on from
# the last, then a stretch laid out by hand (grade:index:angle, top to bottom) at the bottom.
HAND_LAID = {
    12: "1:0:0#1:3:60#2:1:110#2:2:170#3:0:230#3:3:300#2:0:350#1:1:40",
    37: "2:0:0#3:1:75#3:2:150#3:0:225#3:3:300#4:3:15#2:2:90#3:0:165#3:1:240",
    88: "3:0:0#4:1:90#4:2:180#5:1:270#4:3:0#5:2:90#4:1:180#4:0:270#5:3:0#5:2:90"
        "#4:2:45#5:0:135#4:3:225#5:1:315#5:3:45#4:0:135#5:2:225#5:0:315#4:1:45#5:3:135",
    150: "4:0:0#5:1:100#5:2:200#5:0:300#4:2:40#5:3:140#5:2:240#4:1:340#5:0:80#3:3:180#5:1:280",
    222: "5:0:0#6:1:120#5:2:240#6:3:0#4:0:120#6:0:240#5:3:0#4:3:120#6:2:240#5:1:0#3:0:120",
}
TAIL_STEP = 137  # degrees between the lead-in's layers: never a whole fraction of the ring

# The danger of one layer of each grade for the human-like bot: -ln(win rate) / 16 on levels of
# 3 plain layers and 16 of one grade, set at levels 10 ... 30 (tools/balance, 336 attempts a
# grade). Revives, boosts and the smashes of a combo are in it, as in a whole level.
HAZARD = {1: 0.0, 2: 0.010, 3: 0.024, 4: 0.015, 5: 0.022, 6: 0.16}

# The win rate aimed at for a normal level, by the level shown (1-based): straight lines between
# these points. Measured, the bot wins two in three or more of every block of ten up to level
# 200; after it the curve falls.
TARGET = [(1, 0.99), (5, 0.97), (10, 0.93), (20, 0.88), (30, 0.83), (50, 0.76), (75, 0.72), (100, 0.68),
          (200, 0.62), (300, 0.40)]

# A challenge level carries this much more danger than a normal one, by the level shown, for a win
# rate about half its neighbours' (ln 2 = 0.69 in a short tower; more in a deep one, whose boosts,
# revives and combos soften a few hell layers more than their sum says; set from tools/balance).
CHALLENGE_EXTRA = [(1, 0.75), (20, 0.8), (40, 0.75), (50, 0.7), (100, 0.85), (300, 0.85)]

# The grades a level's danger is shared among, by the level shown, with their shares; a challenge
# carries its danger in harder and hell layers.
SPLITS = [(8, {2: 1.0}), (25, {2: 0.5, 3: 0.5}), (10**9, {2: 0.3, 3: 0.4, 5: 0.3})]
CHALLENGE_SPLITS = [(10**9, {5: 0.4, 6: 0.6})]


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
    """Layers the table gives a level: 18 to 26 up to level 50; after it the game adds its own,
    so the table gives the rest of 26, and at least 8."""
    shown = level + 1
    n = int(round(18 + 8 * min(1.0, (shown - 1) / 40.0)))
    if level > 50:
        n = max(8, n - sum(extras(level)))
    return n


def forced(level):
    """The danger of the layers the game adds."""
    hard, harder, hell = extras(level)
    return hard * HAZARD[4] + harder * HAZARD[5] + hell * HAZARD[6]


def is_challenge(level):
    return level % 10 == 9 and level >= 9


def split(splits, shown):
    return next(w for last, w in splits if shown < last)


def compose(n, danger, weights):
    """Layers per grade (begin … hell) for n layers carrying `danger` (the summed hazards): the
    split asked for if it fits beside three plain layers, else the gentlest mix of two grades
    next to each other by danger that fits."""
    counts = [0] * 6
    for g, w in weights.items():
        counts[g - 1] = int(round(danger * w / HAZARD[g]))
    room = n - 3
    if sum(counts) > room:
        counts = [0] * 6
        order = sorted((g for g in HAZARD if g > 1), key=lambda g: HAZARD[g])
        for lo, hi in zip(order, order[1:]):
            if danger <= room * HAZARD[hi] or hi == order[-1]:
                k = min(room, max(0, int(round((danger - room * HAZARD[lo]) / (HAZARD[hi] - HAZARD[lo])))))
                counts[hi - 1], counts[lo - 1] = k, room - k
                break
    counts[0] = max(0, n - sum(counts[1:]))
    return counts


def degrees_of(level):
    shown = level + 1
    danger = max(0.0, -math.log(target(shown)) - forced(level))
    n = layer_count(level)
    if is_challenge(level):
        danger += along(CHALLENGE_EXTRA, shown)
        counts = compose(n, danger, split(CHALLENGE_SPLITS, shown))
        if counts[5] == n - 3:
            # A deep challenge's short room, full of hell layers, falls short of its danger: the
            # rest goes into harder layers past the room, or it would be barely harder than its
            # neighbours.
            counts[4] += max(0, int(round((danger - counts[5] * HAZARD[6]) / HAZARD[5])))
        return counts
    return compose(n, danger, split(SPLITS, shown))


def hand_made(level):
    """A hand-made tower as long as its graded neighbours and about as dangerous: a lead-in of the
    level's grades (three plain layers first, the gentlest next), then the hand-laid stretch."""
    laid = HAND_LAID[level].split("#")
    shown = level + 1
    length = layer_count(level) + sum(extras(level))
    danger = -math.log(target(shown)) - sum(HAZARD[int(e.split(":")[0])] for e in laid)
    lead = compose(max(3, length - len(laid)), max(0.0, danger), split(SPLITS, shown))
    entries, angle, i = [], 0, 0
    for g in range(1, 7):
        for _ in range(lead[g - 1]):
            entries.append("%d:%d:%d" % (g, i % 4, angle))
            angle = (angle + TAIL_STEP) % 360
            i += 1
    return "#".join(entries + laid)


def row(level):
    challenge = is_challenge(level)
    degrees = degrees_of(level) + [0, 0, 0, 0]
    boost = 0
    if level >= 8:
        boost = 1 if level % 3 == 0 else 0
    if level >= 100:
        boost = 1 + (level % 4 == 0)
    if challenge:
        # A boost smashes five layers of the hard stretch a challenge is made of.
        boost = max(0, boost - 1)
    color = (level // 3) % 10
    manual = hand_made(level) if level in HAND_LAID else ""
    return [str(level + 1), manual] + [str(d) for d in degrees] + [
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
