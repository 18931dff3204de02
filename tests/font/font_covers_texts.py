#!/usr/bin/python3
"""Checks that the font the game packs has a glyph for every character of
every translation catalogue, every scene and every character the code names
with an escape, and that it is the cut-down font, not the whole one.

    font_covers_texts.py FONT WHOLE_FONT TEXT_LIST
"""
import re
import sys

from fontTools.ttLib import TTFont


def characters(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    found = {c for c in text if ord(c) >= 0x20}
    if path.endswith((".cpp", ".h")):
        found |= {chr(int(h, 16)) for h in re.findall(r"\\u([0-9a-fA-F]{4})", text)}
    return found


def main():
    font_path, whole_path, list_path = sys.argv[1:4]
    cmap = TTFont(font_path).getBestCmap()
    whole = TTFont(whole_path).getBestCmap()
    with open(list_path, encoding="utf-8") as f:
        texts = [line.strip() for line in f if line.strip()]
    missing = []
    for path in texts:
        # A character the whole font lacks falls back to its replacement
        # glyph either way: only what it has must have come along.
        lost = sorted(c for c in characters(path) if ord(c) in whole and ord(c) not in cmap)
        if lost:
            missing.append(f"{path}: {''.join(lost)!r}")
    # What the game writes itself: the parental gate's "7 × 8 = ?".
    for c in "0123456789 ×=?":
        if ord(c) not in cmap:
            missing.append(f"the code's own texts: {c!r}")
    if missing:
        print("characters missing from " + font_path + ":\n  " + "\n  ".join(missing))
        return 1
    if len(cmap) * 3 > len(whole):
        print(f"{font_path} has {len(cmap)} of the whole font's {len(whole)} characters: not cut down")
        return 1
    catalogues = sum(1 for p in texts if p.endswith(".po"))
    print(f"{len(cmap)} characters cover {len(texts)} texts ({catalogues} catalogues)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
