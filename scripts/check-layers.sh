#!/usr/bin/env bash
# Lists the include arrows between the top-level folders and fails on one that points upward.
# An arrow runs from the folder of a C++ file to the folder that holds the header it includes
# with #include "x.h". A folder may include from its own files and from folders of lower layers.
#
#   scripts/check-layers.sh          the arrows with their counts, then the verdict
#   scripts/check-layers.sh -v       also every include behind each arrow
set -euo pipefail
cd "$(dirname "$0")/.."

exec python3 - "$@" <<'EOF'
import os, re, subprocess, sys
from collections import defaultdict

# The layers, lowest first; folders on one line share a layer but do not include each other.
LAYERS = [
    "resources chart engine",
    "core",
    "session",
    "discovery",
    "metrics",
    "servername",
    "shell",
    "results",
    "cli",
    "app",
]
# Outside the layering: they may include anything, and no layer includes from them.
OUTSIDE = {"tools", "tests", "bench", "scripts", "docs"}

verbose = "-v" in sys.argv[1:]
layer_of = {folder: rank for rank, line in enumerate(LAYERS) for folder in line.split()}
files = subprocess.run(["git", "ls-files", "*.h", "*.cpp"], check=True, capture_output=True,
                       text=True).stdout.split()
existing = {path for path in files if os.path.exists(path)}
by_name = defaultdict(set)  # "x.h" -> its paths
for path in existing:
    by_name[os.path.basename(path)].add(path)

def top(path):
    return path.split("/", 1)[0] if "/" in path else "."

def resolve(including, name):
    """The path of the project header that `#include "name"` in `including` reaches, if any."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), name))
    if beside in existing:
        return beside
    candidates = {p for p in by_name.get(os.path.basename(name), ()) if p.endswith("/" + name)
                  or p == name}
    if not candidates:
        return None  # a Qt, system or generated header
    # The including folder's own header first, then one of the layers: an outside folder's
    # headers are on no other folder's include path.
    own = {p for p in candidates if top(p) == top(including)}
    layered = {p for p in candidates if top(p) not in OUTSIDE}
    chosen = own or layered or candidates
    return next(iter(chosen)) if len(chosen) == 1 else ("?", candidates)

include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
arrows = defaultdict(list)
errors = []
for path in sorted(existing):
    source = top(path)
    with open(path, encoding="utf-8", errors="replace") as text:
        for number, line in enumerate(text, 1):
            match = include.match(line)
            if not match:
                continue
            target = resolve(path, match.group(1))
            if target is None:
                continue
            if isinstance(target, tuple):
                errors.append(f"{path}:{number}: \"{match.group(1)}\" is ambiguous: "
                              + ", ".join(sorted(target[1])))
                continue
            destination = top(target)
            if destination != source:
                arrows[(source, destination)].append(f"{path}:{number} -> {target}")

for folder in sorted({top(p) for p in existing} - {"."}):
    if folder not in layer_of and folder not in OUTSIDE:
        errors.append(f"{folder}/ is in no layer: add it to LAYERS in scripts/check-layers.sh")

for (source, destination), where in sorted(arrows.items()):
    verdict = "ok"
    if source in OUTSIDE:
        verdict = "ok (outside the layers)"
    elif destination in OUTSIDE:
        verdict = "WRONG: includes from outside the layers"
    elif source in layer_of and destination in layer_of:
        if layer_of[destination] >= layer_of[source]:
            verdict = "WRONG: points upward" if layer_of[destination] > layer_of[source] \
                else "WRONG: within one layer"
    print(f"{source:>11} -> {destination:<11} {len(where):4}  {verdict}")
    if verbose or verdict.startswith("WRONG"):
        for line in where:
            print(f"{'':16}{line}")
    if verdict.startswith("WRONG"):
        errors.append(f"{source} -> {destination}: {verdict[7:]}")

if errors:
    print("\nInclude arrows: " + str(len(errors)) + " problem(s)", file=sys.stderr)
    for error in errors:
        print("  " + error, file=sys.stderr)
    sys.exit(1)
print("Include arrows: every arrow points down")
EOF
