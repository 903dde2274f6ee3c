#!/usr/bin/env python3
"""Cuts the game's fonts down to the characters its data can show, for the browser's page.

    subset_fonts.py DATA_DIR OUT_DIR FACE[,BOLD]...

Every character of the data's texts (the tables and the JSON files), with printable ASCII for
what the program writes itself (numbers, times, prices), is kept. The faces come in the order the
game tries them (its own face, then the fallbacks), each with its bold twin after a comma: a face
keeps only the characters that no face before it has, and one left with none is not written.
OUT_DIR/fonts/ receives the subsets under the fonts' own names, and OUT_DIR/fonts.txt the
characters asked for.
"""
import os
import subprocess
import sys


def text_chars(data_dir):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    # The ellipsis and a replacement mark are drawn for cut or broken text.
    chars.update("\u2026\ufffd")
    for name in sorted(os.listdir(data_dir)):
        if name.endswith((".csv", ".json")):
            with open(os.path.join(data_dir, name), encoding="utf-8-sig") as f:
                chars.update(c for c in f.read() if c >= " ")
    return "".join(sorted(chars))


def covered(font, chars):
    """The characters of `chars` that `font` has a glyph for (hb-shape, one line a character)."""
    out = subprocess.run(["hb-shape", "--font-file", font, "--no-glyph-names", "--no-positions", "--no-clusters",
                          "--text-file", "/dev/stdin"], input="\n".join(chars) + "\n", capture_output=True,
                         text=True, check=True).stdout.splitlines()
    return {c for c, line in zip(chars, out) if line.strip() not in ("[0]", "")}


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    data_dir, out_dir, faces = argv[1], argv[2], [a.split(",") for a in argv[3:]]
    chars = text_chars(data_dir)
    os.makedirs(os.path.join(out_dir, "fonts"), exist_ok=True)
    with open(os.path.join(out_dir, "fonts.txt"), "w", encoding="utf-8") as f:
        f.write(chars)
    wanted = set(chars)
    for face in faces:
        has = covered(face[0], sorted(wanted))
        for font in face:
            target = os.path.join(out_dir, "fonts", os.path.basename(font))
            if os.path.exists(target):
                os.remove(target)
            if has:
                subprocess.run(["hb-subset", "--font-file=" + font, "--text=" + "".join(sorted(has)),
                                "--output-file=" + target], check=True)
        wanted -= has


if __name__ == "__main__":
    main(sys.argv)
