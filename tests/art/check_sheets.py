#!/usr/bin/env python3
"""Checks the built sprite sheets and loose pictures against docs/art.md.

Every documented sheet must parse as an atlas plist whose frames lie inside its texture, sorted
by name, with sane nine-slice insets; every frame the document names must exist in its sheet at
the documented size, every frame of a sheet must be documented, and every loose file must exist
with its documented size. Usage: check_sheets.py SOURCE_ROOT
"""
import os
import re
import struct
import sys
import xml.etree.ElementTree as ET

SCALE = 2


def image_size(path):
    """(width, height) of a PNG or baseline/progressive JPEG, read from its header."""
    with open(path, "rb") as fh:
        data = fh.read()
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        return struct.unpack(">II", data[16:24])
    if data[:2] == b"\xff\xd8":
        i = 2
        while i < len(data):
            if data[i] != 0xFF:
                break
            marker = data[i + 1]
            length = struct.unpack(">H", data[i + 2:i + 4])[0]
            if marker in (0xC0, 0xC1, 0xC2):
                h, w = struct.unpack(">HH", data[i + 5:i + 9])
                return w, h
            i += 2 + length
    raise ValueError(f"{path}: not a PNG or JPEG")


def expand(names, line):
    """Expands `a1.png` … `a9.png` into the nine names."""
    if "…" not in line or len(names) != 2:
        return names
    a, b = names
    m1 = re.match(r"^(.*?)(\d+)(.*)$", a)
    m2 = re.match(r"^(.*?)(\d+)(.*)$", b)
    if not m1 or not m2 or m1.group(1) != m2.group(1) or m1.group(3) != m2.group(3):
        raise ValueError(f"cannot expand range: {line}")
    return [f"{m1.group(1)}{k}{m1.group(3)}" for k in range(int(m1.group(2)), int(m2.group(2)) + 1)]


def read_doc(path):
    """({sheet: {frame: (w, h) or None}}, {loose file: (w, h) or None})."""
    sheets, loose = {}, {}
    group, mode, last_was_heading = [], None, False
    with open(path, encoding="utf-8") as fh:
        for raw in fh:
            line = raw.rstrip("\n")
            if line.startswith("### "):
                title = line[4:].strip()
                if title.endswith(".plist"):
                    if not last_was_heading or mode != "sheet":
                        group = []
                    group.append(title)
                    sheets.setdefault(title, {})
                    mode = "sheet"
                elif title == "Loose files":
                    mode = "loose"
                else:
                    mode = None
                last_was_heading = True
                continue
            if line.startswith("## "):
                mode, last_was_heading = None, False
                continue
            if not line.startswith("- `") or mode is None:
                if line.strip():
                    last_was_heading = False
                continue
            last_was_heading = False
            head, _, rest = line[2:].partition(" — ")
            names = expand(re.findall(r"`([^`]+)`", head), head)
            m = re.match(r"^(\d+) × (\d+)", rest)
            size = (int(m.group(1)), int(m.group(2))) if m else None
            for n in names:
                if mode == "sheet":
                    for s in group:
                        sheets[s][n] = size
                else:
                    loose[n] = size
    return sheets, loose


def value(node):
    if node.tag == "integer":
        return int(node.text)
    if node.tag == "real":
        return float(node.text)
    if node.tag == "string":
        return node.text or ""
    if node.tag == "dict":
        kids = list(node)
        return {kids[i].text: value(kids[i + 1]) for i in range(0, len(kids), 2)}
    raise ValueError(f"unexpected plist element <{node.tag}>")


def check_sheet(res, name, documented, errors):
    path = os.path.join(res, name)
    try:
        root = ET.parse(path).getroot()
        top = value(root.find("dict"))
        frames, meta = top["frames"], top["metadata"]
        keys = [k.text for k in root.find("dict").find("dict").findall("key")]
    except (OSError, ET.ParseError, KeyError, ValueError, TypeError, AttributeError) as e:
        errors.append(f"{name}: does not parse as an atlas ({e})")
        return
    if meta.get("scale") != SCALE:
        errors.append(f"{name}: scale {meta.get('scale')} instead of {SCALE}")
    tex = os.path.join(os.path.dirname(path), meta.get("texture", ""))
    try:
        tw, th = image_size(tex)
    except (OSError, ValueError) as e:
        errors.append(f"{name}: texture unreadable ({e})")
        return
    if keys != sorted(keys):
        errors.append(f"{name}: frames are not sorted by name")
    rects = []
    for fname, fr in frames.items():
        try:
            x, y, w, h = fr["x"], fr["y"], fr["w"], fr["h"]
        except KeyError as e:
            errors.append(f"{name}/{fname}: missing {e}")
            continue
        if w <= 0 or h <= 0 or x < 0 or y < 0 or x + w > tw or y + h > th:
            errors.append(f"{name}/{fname}: rect {x},{y} {w}x{h} outside the {tw}x{th} texture")
        rects.append((x, y, w, h, fname))
        if "insets" in fr:
            m = re.match(r"^\{(\d+),(\d+),(\d+),(\d+)\}$", fr["insets"])
            if not m:
                errors.append(f"{name}/{fname}: malformed insets {fr['insets']}")
            else:
                l, t, r, b = map(int, m.groups())
                if l + r >= w or t + b >= h:
                    errors.append(f"{name}/{fname}: insets leave no centre")
        want = documented.get(fname, "missing")
        if want == "missing":
            errors.append(f"{name}/{fname}: frame not listed in docs/art.md")
        elif want is not None and (w, h) != (want[0] * SCALE, want[1] * SCALE):
            errors.append(f"{name}/{fname}: {w}x{h} px, documented {want[0]} x {want[1]}")
    rects.sort()
    for i, a in enumerate(rects):
        for b in rects[i + 1:]:
            if b[0] >= a[0] + a[2]:
                break
            if a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]:
                errors.append(f"{name}: frames {a[4]} and {b[4]} overlap")
    for fname in documented:
        if fname not in frames:
            errors.append(f"{name}: documented frame {fname} is missing")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    res = os.path.join(root, "res")
    sheets, loose = read_doc(os.path.join(root, "docs", "art.md"))
    errors = []
    if len(sheets) < 12 or not loose:
        errors.append(f"docs/art.md lists only {len(sheets)} sheets and {len(loose)} loose files")
    for name, documented in sorted(sheets.items()):
        if not documented:
            errors.append(f"docs/art.md lists no frames for {name}")
        check_sheet(res, name, documented, errors)
    for fname, size in sorted(loose.items()):
        path = os.path.join(res, fname)
        try:
            w, h = image_size(path)
        except (OSError, ValueError) as e:
            errors.append(f"loose file {fname}: {e}")
            continue
        if size is not None and (w, h) != (size[0] * SCALE, size[1] * SCALE):
            errors.append(f"loose file {fname}: {w}x{h} px, documented {size[0]} x {size[1]}")
    for e in errors:
        print(e)
    print(f"{len(sheets)} sheets, {sum(map(len, sheets.values()))} frames, {len(loose)} loose files: "
          + ("ok" if not errors else f"{len(errors)} problem(s)"))
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
