#!/usr/bin/env python3
"""Writes the six language files (res/<language>.plist) from tools/lang/strings.tsv.

The table is the only place texts are edited; the plists are generated and committed.
Before writing, every row is checked: all six languages present and non-empty, keys unique,
button captions short enough next to English, the same "%d" placeholders as English, and
the same number of "_"-terminated tutorial pages as English. Any problem stops the run.

    tools/lang/make-plists.py           write the plists
    tools/lang/make-plists.py --check   exit 1 when a plist differs from what would be written
"""

import sys
from pathlib import Path
from xml.sax.saxutils import escape

ROOT = Path(__file__).resolve().parents[2]
TABLE = ROOT / "tools" / "lang" / "strings.tsv"
OUT = ROOT / "res"
LANGUAGES = [
    ("en", "english"),
    ("fr", "french"),
    ("de", "german"),
    ("es", "spanish"),
    ("it", "italian"),
    ("pt", "portuguese"),
]
KINDS = {"button", "label", "text"}
# Paged texts: the tutorial caption is cut into pages at every "_".
PAGED = {"lblNotesText"}


def caption_limit(english):
    # Short English words ("OK", "Undo") have no equally short translation; the slack keeps
    # the rule about real overflows (a sentence on a button), not about natural words.
    return max(2 * len(english), len(english) + 6)


def unescape(value):
    out, i = [], 0
    while i < len(value):
        c = value[i]
        if c == "\\" and i + 1 < len(value):
            nxt = value[i + 1]
            out.append({"n": "\n", "t": "\t", "\\": "\\"}.get(nxt, "\\" + nxt))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_table(path):
    errors, rows, header = [], [], None
    seen = set()
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not line.strip() or line.startswith("#"):
            continue
        cells = line.split("\t")
        if header is None:
            header = cells
            expected = ["key", "kind"] + [code for code, _ in LANGUAGES]
            if header != expected:
                errors.append(f"{path.name}:{number}: header must be {expected}")
                break
            continue
        where = f"{path.name}:{number}"
        if len(cells) != len(header):
            errors.append(f"{where}: {len(cells)} columns, expected {len(header)}")
            continue
        key, kind, *values = cells
        values = [unescape(v) for v in values]
        if key in seen:
            errors.append(f"{where}: key {key!r} appears twice")
        seen.add(key)
        if kind not in KINDS:
            errors.append(f"{where}: kind {kind!r} is not one of {sorted(KINDS)}")
        english = values[0]
        for (code, _), value in zip(LANGUAGES, values):
            if not value.strip():
                errors.append(f"{where}: {key} has no {code} text")
                continue
            if value != value.strip() and key not in PAGED:
                errors.append(f"{where}: {key} ({code}) starts or ends with blanks")
            if kind == "button" and len(value) > caption_limit(english):
                errors.append(f"{where}: {key} ({code}) {value!r} is too long for a button")
            if value.count("%d") != english.count("%d"):
                errors.append(f"{where}: {key} ({code}) has other placeholders than English")
            if key in PAGED and value.count("_") != english.count("_"):
                errors.append(f"{where}: {key} ({code}) has {value.count('_')} pages, "
                              f"English has {english.count('_')}")
        rows.append((key, values))
    if header is None:
        errors.append(f"{path.name}: no header line")
    return rows, errors


def plist(rows, column):
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
        '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
    ]
    for key, values in rows:
        lines.append(f"\t<key>{escape(key)}</key>")
        lines.append(f"\t<string>{escape(values[column])}</string>")
    lines += ["</dict>", "</plist>", ""]
    return "\n".join(lines)


def main(argv):
    check = "--check" in argv[1:]
    rows, errors = read_table(TABLE)
    if errors:
        for e in errors:
            print(e, file=sys.stderr)
        return 1
    stale = []
    for column, (_, name) in enumerate(LANGUAGES):
        target = OUT / f"{name}.plist"
        text = plist(rows, column)
        if check:
            if not target.exists() or target.read_text(encoding="utf-8") != text:
                stale.append(target.name)
        else:
            target.write_text(text, encoding="utf-8")
    if stale:
        print("out of date (run tools/lang/make-plists.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    if not check:
        print(f"wrote {len(LANGUAGES)} language files with {len(rows)} keys each")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
