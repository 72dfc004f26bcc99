#!/usr/bin/env bash
# Builds the release benchmarks, runs them and prints each figure as `name: value unit`.
# A benchmark reports a figure through a user counter named "figure[unit]"; the unit "x"
# prints as a ratio (1.07x) and an empty unit prints the bare value.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh >/dev/null
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCUBETOWN_TESTS=OFF -DCUBETOWN_BENCH=ON >/dev/null
cmake --build build/release --target cubetown-bench >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
ALSOFT_LOGLEVEL=0 SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} \
  ./build/release/bench/cubetown-bench --benchmark_format=json --benchmark_out="$out" \
  --benchmark_out_format=json "$@" >/dev/null
python3 - "$out" <<'PY'
import json, re, sys
data = json.load(open(sys.argv[1]))
for b in data["benchmarks"]:
    for key, value in b.items():
        m = re.fullmatch(r"([A-Za-z0-9_]+)\[([^\]]*)\]", key)
        if not m:
            continue
        name, unit = m.groups()
        if unit == "x":
            print(f"{name}: {value:.2f}x")
        elif unit == "":
            print(f"{name}: {value:g}")
        else:
            print(f"{name}: {value:.3g} {unit}")
PY
