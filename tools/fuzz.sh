#!/usr/bin/env bash
# Runs each fuzz target (fuzz/) for SECONDS seconds under the address and undefined-behaviour
# sanitizers, one after the other, and fails at the first finding.
#   tools/fuzz.sh [SECONDS [TARGET...]]   (default 60 s and every target: scene prefs input;
#                                         `make fuzz` gives a longer time)
# The targets must be built first: `make fuzz-build`. Corpora grow in build/fuzz/corpus/;
# findings (crash-*, leak-*, timeout-*, oom-*) are written to build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(scene prefs input)
bin="${FUZZ_BIN_DIR:-build/fuzz/fuzz}"
mkdir -p build/fuzz/findings

# name, dictionary, seed folders
run() {
  local target="$1" dict="$2"
  shift 2
  local corpus="build/fuzz/corpus/$target"
  mkdir -p "$corpus"
  echo "fuzz: $target for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$bin/fuzz-$target" -max_total_time="$seconds" -dict="fuzz/$dict" -max_len=16384 \
      -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/findings/$target-" "$corpus" "$@" \
      >"build/fuzz/$target.log" 2>&1; then
    tail -n 60 "build/fuzz/$target.log"
    echo "fuzz: $target FOUND A FAULT (see build/fuzz/findings/ and build/fuzz/$target.log)"
    return 1
  fi
  grep -E '^stat::number_of_executed_units|^Done' "build/fuzz/$target.log" || true
}

for t in "${targets[@]}"; do
  case "$t" in
    scene) run scene scene.dict assets/scenes assets/templates ;;
    prefs) run prefs prefs.dict fuzz/seeds/prefs ;;
    input) run input input.dict fuzz/seeds/input ;;
    *) echo "fuzz: unknown target $t (scene, prefs or input)"; exit 2 ;;
  esac
done
echo "fuzz: no findings in ${seconds}s per target"
