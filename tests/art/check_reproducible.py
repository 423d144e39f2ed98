#!/usr/bin/env python3
"""Rebuilds every sheet and loose picture into a scratch folder and compares it byte for byte
with the committed files, so a stale sheet or a non-deterministic step fails the build.
Usage: check_reproducible.py SOURCE_ROOT
"""
import filecmp
import os
import subprocess
import sys
import tempfile


def files_under(folder):
    out = set()
    for base, _, names in os.walk(folder):
        for n in names:
            out.add(os.path.relpath(os.path.join(base, n), folder))
    return out


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", ".."))
    problems = []
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, os.path.join(root, "tools", "art", "artgen.py"), "--no-previews", "--out", tmp],
                       check=True, stdout=subprocess.DEVNULL)
        built = files_under(os.path.join(tmp, "res"))
        for rel in sorted(built):
            mine = os.path.join(root, "res", rel)
            if not os.path.exists(mine):
                problems.append(f"res/{rel}: built but not in the tree (run tools/art/build-sheets)")
            elif not filecmp.cmp(mine, os.path.join(tmp, "res", rel), shallow=False):
                problems.append(f"res/{rel}: differs from a fresh build")
        svg_built = files_under(os.path.join(tmp, "art", "svg"))
        svg_tree = files_under(os.path.join(root, "art", "svg"))
        for rel in sorted(svg_built ^ svg_tree):
            problems.append(f"art/svg/{rel}: only in {'the fresh build' if rel in svg_built else 'the tree'}")
        for rel in sorted(svg_built & svg_tree):
            if not filecmp.cmp(os.path.join(root, "art", "svg", rel), os.path.join(tmp, "art", "svg", rel), shallow=False):
                problems.append(f"art/svg/{rel}: differs from a fresh build")
    for p in problems:
        print(p)
    print(f"{len(built)} pictures and {len(svg_built)} vector sources rebuilt: "
          + ("identical" if not problems else f"{len(problems)} difference(s)"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
