#!/usr/bin/env python3
"""Writes assets/Tables/BackInfo.tsv, the backdrops that areas name by _idBack.

The colour (RRGGBB) tints the sky and the fog; the picture "Image/Back/<sprite>" sits
at (_tx, _ty) behind the rock with the scale (_width, _height).

Usage: tools/gen_back_info.py [--check]   (--check: exit 1 when the file would change)
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "assets" / "Tables" / "BackInfo.tsv"

# (name, colour, sprite, tx, ty, width, height)
BACKDROPS = [
    ("Green Meadow", "8FD3FF", "back_meadow", 0.0, 4.5, 1.2, 1.2),
    ("Deep Forest", "3E7D4F", "back_forest", 0.0, 4.2, 1.3, 1.3),
    ("Sunny Beach", "0B8CFF", "back_beach", 0.0, 4.0, 1.25, 1.15),
    ("Dry Desert", "F2C57C", "back_desert", 0.0, 4.4, 1.3, 1.2),
    ("Red Canyon", "D9774B", "back_canyon", 0.2, 4.6, 1.35, 1.3),
    ("Snow Field", "CFE8F7", "back_snow", 0.0, 4.3, 1.2, 1.2),
    ("Crystal Cave", "4B3F72", "back_cave", 0.0, 4.0, 1.4, 1.4),
    ("Misty Swamp", "6E8B6A", "back_swamp", -0.2, 4.1, 1.3, 1.25),
    ("Cherry Hills", "FFC7DA", "back_sakura", 0.0, 4.5, 1.25, 1.25),
    ("Old Temple", "C9A66B", "back_temple", 0.0, 4.8, 1.3, 1.35),
    ("Night City", "1F2A4D", "back_city", 0.0, 4.6, 1.4, 1.3),
    ("Volcano", "7A2418", "back_volcano", 0.0, 4.7, 1.35, 1.4),
    ("Sunken Ruins", "1C6E8C", "back_ruins", 0.1, 4.2, 1.3, 1.3),
    ("Star Field", "0D0B26", "back_space", 0.0, 5.0, 1.5, 1.5),
]

HEADER = ["_id,[int]", "_name", "_backcolor", "_backSprite", "_tx,[float]", "_ty,[float]",
          "_width,[float]", "_height,[float]"]


def fmt(value):
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return text or "0"


def table_text():
    lines = ["\t".join(HEADER)]
    for idx, (name, colour, sprite, tx, ty, width, height) in enumerate(BACKDROPS):
        assert re.fullmatch(r"[0-9A-F]{6}", colour), colour
        lines.append("\t".join([str(idx), name, colour, sprite, fmt(tx), fmt(ty), fmt(width), fmt(height)]))
    return "\n".join(lines) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    text = table_text()
    old = TABLE.read_text(encoding="utf-8") if TABLE.exists() else None
    if old == text:
        return 0
    if check:
        print(f"{TABLE.relative_to(ROOT)} is out of date", file=sys.stderr)
        return 1
    TABLE.parent.mkdir(parents=True, exist_ok=True)
    TABLE.write_text(text, encoding="utf-8")
    print(f"wrote {TABLE.relative_to(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
