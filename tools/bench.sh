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
games_log=$(mktemp)
trap 'rm -f "$out" "$games_log"' EXIT
# The benchmarks' games log as they play; that goes to the screen only when a benchmark fails.
if ! ALSOFT_LOGLEVEL=0 SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} \
  ./build/release/bench/cubetown-bench --benchmark_format=json --benchmark_out="$out" \
  --benchmark_out_format=json "$@" >/dev/null 2>"$games_log"; then
  cat "$games_log" >&2
  exit 1
fi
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

# start_to_menu_ms: from the start of the game's process to the first frame of the main menu on
# screen, in a 1280x720 window under Xvfb, with a fresh preferences file. The splash scene's
# 0.2 s wait before the menu is included. Median of five runs.
cmake --build build/release --target cubetown >/dev/null
menu_runs=$(mktemp -d)
trap 'rm -f "$out" "$games_log"; rm -rf "$menu_runs"' EXIT
xvfb-run -a -s "-screen 0 1280x720x24" env -u SDL_VIDEODRIVER ALSOFT_LOGLEVEL=0 ALSOFT_DRIVERS=null \
  bash -c '
    for run in 1 2 3 4 5; do
      rm -f "$1/prefs.json"
      start=$(date +%s%N)
      ./build/release/src/cubetown --prefs "$1/prefs.json" --until-scene MainMenu 2>&1 |
        while IFS= read -r line; do
          case "$line" in *"Scene \"MainMenu\" is on screen"*) echo $(( ($(date +%s%N) - start) / 1000 ));; esac
        done
    done' bash "$menu_runs" > "$menu_runs/us.txt"
python3 - "$menu_runs/us.txt" <<'PY'
import statistics, sys
runs = [int(line) for line in open(sys.argv[1]) if line.strip()]
if len(runs) != 5:
    sys.exit(f"start_to_menu_ms: the menu was on screen in {len(runs)} of 5 runs")
print(f"start_to_menu_ms: {statistics.median(runs) / 1000:.0f} ms")
PY
