#!/usr/bin/env python3
"""Writes the parameter-data fixtures of tests/data/pdt.

ordinal-v10.pdt  every value is its own position in the file (the version,
                 at position 0, is 10), so one table test shows that each
                 field lands in its slot.
version2.pdt     a version-2 file with CR LF line ends: loss values of the old
                 per-100 scale, and no fields of later versions.
version11.pdt    an unknown version followed by a whole version-10 body.
truncated.pdt    a version-10 file that stops after the hexside costs.

Usage: make_pdt_fixtures.py [output folder]   (default: tests/data/pdt)
"""
import os
import sys

# (name, rows, values per row) in file order; one output line per row.
LAYOUT = [
    ("version", 1, 1),
    ("terrainHeight", 1, 20),
    ("dawnHour duskHour dawnDuskFlag", 1, 3),
    ("dayTurnHours .. zocMovementMultiplier", 1, 9),
    ("moveModifier", 5, 13),
    ("moveCost", 20, 13),
    ("hexsideMoveCost", 17, 13),
    ("elevationMoveCost", 1, 1),
    ("terrainCombat", 1, 20),
    ("hexsideCombat", 1, 17),
    ("elevationCombat", 1, 1),
    ("losses", 1, 6),
    ("infantryMenPercent .. refuelPercentage", 1, 31),
    ("v2: indirectMod", 1, 2),
    ("v4: airInterception stockpileFire", 1, 4),
    ("v5: dustSpotting rangeEffect breakdown samIntercept", 1, 7),
    ("v6: airLimit deception", 1, 13),
    ("v7: pontoonValue", 1, 2),
    ("v8: airStrikeHexLimit", 1, 1),
    ("v9: electronicWarfare", 1, 2),
    ("v10: landingLoss", 1, 2),
]


def rows(version, last_group):
    """Lines of ordinal values up to and including the named group."""
    pos = 0
    lines = []
    for name, count, width in LAYOUT:
        for _ in range(count):
            values = list(range(pos, pos + width))
            pos += width
            if name == "version":
                values = [version]
            lines.append(values)
        if name == last_group:
            break
    return lines


def write(path, lines, line_end="\n"):
    with open(path, "w", newline="") as f:
        for values in lines:
            f.write(" ".join(str(v) for v in values) + line_end)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(__file__), "..", "..", "tests", "data", "pdt")
    os.makedirs(out, exist_ok=True)

    write(os.path.join(out, "ordinal-v10.pdt"), rows(10, "v10: landingLoss"))

    old = rows(2, "v2: indirectMod")
    loss_row = [i for i, (name, _, _) in enumerate(LAYOUT) if name == "losses"][0]
    line = sum(count for _, count, _ in LAYOUT[:loss_row])
    old[line] = [1, 5, 4, 20, 2, 10]
    write(os.path.join(out, "version2.pdt"), old, "\r\n")

    write(os.path.join(out, "version11.pdt"), rows(11, "v10: landingLoss"))
    write(os.path.join(out, "truncated.pdt"), rows(10, "hexsideMoveCost"))


if __name__ == "__main__":
    main()
