#!/usr/bin/env python3
"""The fonts the browser's page carries, cut to the data's texts, still have every character of
every text the player can read (data/Localization.csv) and of every skin's name.

    fonts_test.py DATA_DIR FACE[,BOLD]...   (the faces as cmake/web/Fonts.cmake lists them)
"""
import csv
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "web"))
import subset_fonts  # noqa: E402


def texts(data_dir):
    """(where, text) of every localised text and every skin name."""
    with open(os.path.join(data_dir, "Localization.csv"), encoding="utf-8-sig", newline="") as f:
        rows = list(csv.reader(f))
    by_key = {row[0]: row[1:] for row in rows[1:] if row}
    out = [(row[0], cell) for row in rows for cell in row[1:]]
    with open(os.path.join(data_dir, "skin.csv"), encoding="utf-8-sig", newline="") as f:
        for row in csv.DictReader(f):
            name = row.get("name", "")
            # A name is a text's key, or the name itself.
            out += [("skin " + row.get("skinid", "?"), t) for t in by_key.get(name, [name])]
    return out


def main(argv):
    data_dir, faces = argv[1], argv[2:]
    with tempfile.TemporaryDirectory() as out:
        subset_fonts.main(["subset_fonts.py", data_dir, out] + faces)
        cut = [os.path.join(out, "fonts", os.path.basename(face.split(",")[0])) for face in faces]
        cut = [f for f in cut if os.path.exists(f)]
        if not cut:
            print("no face was written")
            return 1
        wanted = sorted({c for _, text in texts(data_dir) for c in text if c >= " "})
        have = set()
        for font in cut:
            have |= subset_fonts.covered(font, [c for c in wanted if c not in have])
        missing = [c for c in wanted if c not in have]
        for c in missing:
            where = next(w for w, text in texts(data_dir) if c in text)
            print("U+%04X %r (in %s) is in none of the cut faces" % (ord(c), c, where))
        print("%d characters, %d missing, in %s" % (len(wanted), len(missing),
                                                     ", ".join(os.path.basename(f) for f in cut)))
        return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
