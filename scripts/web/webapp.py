#!/usr/bin/env python3
"""Makes a built page installable and playable offline.

    python3 scripts/web/webapp.py DIR [--version V] [--rsvg rsvg-convert]

Run on the finished page folder (index.html and the files it loads). Writes the icons (drawn by
tools/make_icon), manifest.webmanifest and sw.js, the service worker that caches every file of
DIR under the name ringfall-<version>-<hash of the files>, and links the manifest and the worker
from index.html. Running it again on the same folder gives the same result.
"""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ICON_SIZES = (192, 512)
MARK = "<!-- webapp -->"


def head_tags(theme):
    return "\n".join([
        MARK,
        '<link rel="manifest" href="manifest.webmanifest">',
        f'<meta name="theme-color" content="{theme}">',
        '<link rel="icon" type="image/svg+xml" href="icons/icon.svg">',
        '<link rel="apple-touch-icon" href="icons/192.png">',
        '<meta name="mobile-web-app-capable" content="yes">',
        '<meta name="apple-mobile-web-app-capable" content="yes">',
        # Registered once the page has loaded, so the worker's downloads do not delay the game's; a
        # worker already there is asked to look for a new version at once, as a page served from
        # the cache may not be.
        "<script>if ('serviceWorker' in navigator) addEventListener('load', () =>"
        " navigator.serviceWorker.register('sw.js').then((r) => r.active && r.update())"
        ".catch((e) => console.warn('service worker:', e)));</script>",
        MARK,
    ]) + "\n"


def link_into(index, theme):
    with open(index, encoding="utf-8") as f:
        html = f.read()
    if MARK in html:
        first = html.index(MARK)
        last = html.index(MARK, first + len(MARK)) + len(MARK) + 1
        html = html[:first] + html[last:]
    at = html.lower().find("</head>")
    if at < 0:
        sys.exit(f"webapp: no </head> in {index}")
    with open(index, "w", encoding="utf-8") as f:
        f.write(html[:at] + head_tags(theme) + html[at:])


def draw_icons(out, rsvg):
    tmp = out + ".tmp"
    shutil.rmtree(tmp, ignore_errors=True)
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "make_icon"), "--themes",
                    os.path.join(ROOT, "data", "themes.json"), "--out", tmp, "--rsvg", rsvg, "--sizes",
                    ",".join(map(str, ICON_SIZES))], check=True)
    os.makedirs(out, exist_ok=True)
    os.replace(os.path.join(tmp, "com.ringfall.Ringfall.svg"), os.path.join(out, "icon.svg"))
    for size in ICON_SIZES:
        os.replace(os.path.join(tmp, f"{size}.png"), os.path.join(out, f"{size}.png"))
    shutil.rmtree(tmp)


def page_files(d):
    files = []
    for base, dirs, names in os.walk(d):
        dirs.sort()
        for n in sorted(names):
            rel = os.path.relpath(os.path.join(base, n), d).replace(os.sep, "/")
            if rel != "sw.js":
                files.append(rel)
    return files


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dir")
    ap.add_argument("--version", help="default: the file VERSION")
    ap.add_argument("--rsvg", default="rsvg-convert")
    args = ap.parse_args()
    d = args.dir
    index = os.path.join(d, "index.html")
    if not os.path.isfile(index):
        sys.exit(f"webapp: no {index}")
    version = args.version
    if not version:
        with open(os.path.join(ROOT, "VERSION"), encoding="utf-8") as f:
            version = f.read().strip()
    with open(os.path.join(ROOT, "data", "themes.json"), encoding="utf-8") as f:
        palette = json.load(f)["palettes"][0]

    draw_icons(os.path.join(d, "icons"), args.rsvg)
    manifest = {
        "name": "Ringfall",
        "short_name": "Ringfall",
        "description": "Turn a tower of rings so the ball drops through the gaps",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "theme_color": palette["top"],
        "background_color": palette["bottom"],
        "categories": ["games"],
        "icons": [{"src": f"icons/{s}.png", "sizes": f"{s}x{s}", "type": "image/png", "purpose": "any"}
                  for s in ICON_SIZES] + [{"src": "icons/icon.svg", "sizes": "any", "type": "image/svg+xml"}],
    }
    with open(os.path.join(d, "manifest.webmanifest"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")
    link_into(index, palette["top"])

    files = page_files(d)
    digest = hashlib.sha256()
    for rel in files:
        digest.update(rel.encode() + b"\0")
        with open(os.path.join(d, rel), "rb") as f:
            digest.update(f.read())
    cache = f"ringfall-{version}-{digest.hexdigest()[:10]}"
    with open(os.path.join(HERE, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("@CACHE@", cache).replace("@FILES@", json.dumps(files))
    with open(os.path.join(d, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)
    print(f"webapp: {d}: {len(files)} files cached as {cache}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
