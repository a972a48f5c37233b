#!/usr/bin/env python3
"""Authoring check for the segment library (assets/Segments/*.seg).

Checks what makes a segment drawable and playable:
  - 32 rows of 27 known characters under a name/lower/upper header;
  - the bottom row is exactly the road of its lower edge (Start excepted), so any
    segment below whose top edge matches joins cleanly;
  - no road cell touches another only at a corner and no 2 x 2 block of road, for the
    segment alone and stacked on every segment that can come before it (columns wrap);
  - a road reaching column 0 continues across the wrap into column 26 and back;
  - all road is one network that leads from the bottom edge to the top edge;
  - every chain continues: each upper type has segments with that lower type.
Prints a summary of what the library covers. Exit code 1 on any problem.
Usage: check_segments.py [folder]  (default: the assets/Segments folder of this tree)
"""
import os
import re
import sys

W, H = 27, 32
TYPES = ["Full", "Start", "Left", "Middle", "Right"]
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def table_letters(header, pattern):
    """The map letters of a kinds table, read from the game's own rows: {letter: kind name}."""
    text = open(os.path.join(SOURCE, header)).read()
    return {letter: name for name, letter in re.findall(pattern, text) if letter}


# {EnemyType::DumbEnemy, "DumbEnemy", '1', ...} and {PickupType::Pellet, "Pellet", 'o', ...}; a row
# without a letter ('\0': a pickup only placement makes) does not match
ENEMIES = table_letters("world/spawn/EnemyKinds.h", r"\{EnemyType::\w+, \"(\w+)\", '(.)'")
PICKUPS = table_letters("world/spawn/PickupKinds.h", r"\{PickupType::\w+, \"(\w+)\", '(.)'")
POWER_SLOT = next(letter for letter, name in PICKUPS.items() if name == "Powerup")
ROAD = set(PICKUPS) | set(ENEMIES)
KNOWN = ROAD | {"."}


def pattern(kind, x):
    return {"Start": False, "Left": 1 <= x <= 13, "Middle": 7 <= x <= 19, "Right": 13 <= x <= 25}.get(kind, 1 <= x <= 25)


def load(path):
    lines = open(path).read().split("\n")
    header, rows = {}, []
    for n, line in enumerate(lines, 1):
        if not rows and (not line.strip() or line.strip().startswith("//")):
            continue
        if not rows and ":" in line:
            k, v = line.split(":", 1)
            header[k.strip()] = v.strip()
            continue
        if line.strip() == "" and rows:
            continue
        rows.append((n, line.rstrip("\r")))
    errors = []
    if len(rows) != H:
        errors.append(f"{path}: expected {H} rows, found {len(rows)}")
    for n, row in rows:
        if len(row) != W:
            errors.append(f"{path}:{n}: expected {W} cells, found {len(row)}")
        for c, ch in enumerate(row):
            if ch not in KNOWN:
                errors.append(f"{path}:{n}:{c + 1}: unknown character {ch!r}")
    for key in ("lower", "upper"):
        if header.get(key) not in TYPES:
            errors.append(f"{path}: bad or missing '{key}'")
    # cells[z][x], z = 0 is the bottom row
    cells = [row for _, row in reversed(rows)]
    return {"path": path, "name": header.get("name", os.path.basename(path)[:-4]), "lower": header.get("lower"),
            "upper": header.get("upper"), "cells": cells}, errors


def road_at(stack, x, z):
    if z < 0 or z >= len(stack):
        return False
    return stack[z][x % W] in ROAD


def invalid_roads(stack, zs):
    bad = []
    for z in zs:
        for x in range(W):
            if not road_at(stack, x, z):
                continue
            for dx, dz in ((1, 1), (1, -1), (-1, -1), (-1, 1)):
                if road_at(stack, x + dx, z + dz) and road_at(stack, x + dx, z) == road_at(stack, x, z + dz):
                    bad.append((x, z))
                    break
    return bad


def check_segment(seg):
    errors = []
    cells, name = seg["cells"], seg["path"]
    if seg["lower"] != "Start":
        for x in range(W):
            if (cells[0][x] in ROAD) != pattern(seg["lower"], x):
                errors.append(f"{name}: bottom row column {x} does not match the {seg['lower']} edge")
    for z in range(H):
        if (cells[z][0] in ROAD) != (cells[z][26] in ROAD):
            errors.append(f"{name}: row {z} road at one side only (a road at the side must cross the wrap)")
    top = [row for row in cells] + ["".join("o" if pattern(seg["upper"], x) else "." for x in range(W))]
    for x, z in invalid_roads(top, range(H + 1)):
        errors.append(f"{name}: cell ({x},{z}) [line {H - z + 3}, column {x + 1}] touches road only diagonally or is in a 2x2 block")
    # One network from the bottom edge to the top edge (the joining row above counts).
    seen, todo = set(), [(x, 0) for x in range(W) if road_at(top, x, 0)]
    if seg["lower"] == "Start":
        todo = [(13, 6)] if road_at(top, 13, 6) else []
        if not todo:
            errors.append(f"{name}: the car's cell (13,6) is not road")
    seen.update(todo)
    while todo:
        x, z = todo.pop()
        for dx, dz in ((0, 1), (1, 0), (0, -1), (-1, 0)):
            p = ((x + dx) % W, z + dz)
            if p not in seen and road_at(top, p[0], p[1]):
                seen.add(p)
                todo.append(p)
    for z in range(H + 1):
        for x in range(W):
            if road_at(top, x, z) and (x, z) not in seen:
                errors.append(f"{name}: road cell ({x},{z}) is cut off from the way up")
                break
    return errors


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets", "Segments")
    segs, errors = [], []
    for f in sorted(os.listdir(folder)):
        if f.endswith(".seg"):
            seg, errs = load(os.path.join(folder, f))
            errors += errs
            if not errs:
                segs.append(seg)
                errors += check_segment(seg)
    # Stacked on every possible predecessor.
    for a in segs:
        for b in segs:
            if b["lower"] == a["upper"]:
                stack = a["cells"] + b["cells"]
                for x, z in invalid_roads(stack, [H - 1, H]):
                    errors.append(f"{a['name']} -> {b['name']}: bad join at ({x},{z})")
    lowers = {s["lower"] for s in segs}
    for s in segs:
        if s["upper"] not in lowers:
            errors.append(f"{s['name']}: nothing can follow its upper type {s['upper']}")
    if "Start" not in lowers:
        errors.append("no Start segment")
    for e in errors:
        print(e)
    kinds = {ENEMIES[c] for s in segs for row in s["cells"] for c in row if c in ENEMIES}
    print(f"{len(segs)} segments; lower: " + ", ".join(f"{t} {sum(s['lower'] == t for s in segs)}" for t in TYPES)
          + "; upper: " + ", ".join(f"{t} {sum(s['upper'] == t for s in segs)}" for t in TYPES))
    print("enemy kinds: " + ", ".join(sorted(kinds)) + f"; power slots: {sum(row.count(POWER_SLOT) for s in segs for row in s['cells'])}")
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
