#!/bin/sh
# Makes the tutorial's seven voice lines with espeak-ng and sox: 16-bit mono 22,050 Hz WAV,
# every line at the same loudness (-20 dB RMS), 10 ms fades so nothing clicks, a short lead of
# silence, and each peak checked at -1 dBFS or below. The captions in the level scene
# ("Tutorial/Captions") say the same words; change both together. Run from anywhere; commit
# the results.
set -eu

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/sounds/tutorial"
mkdir -p "$out"
fmt="-r 22050 -c 1 -b 16"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
target_rms_db=-20

say() {  # file words-per-minute text
  espeak-ng -v en-us+f3 -s "$2" -p 55 -w "$tmp/raw.wav" "$3"
  # Trim espeak's own silence, leave 50 ms before and 120 ms after, fade the ends.
  sox -R "$tmp/raw.wav" $fmt "$tmp/cut.wav" silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse \
    pad 0.05 0.12
  sox -R "$tmp/cut.wav" "$tmp/trim.wav" fade q 0.01 -0.0 0.01
  rms=$(sox "$tmp/trim.wav" -n stat 2>&1 | awk '/RMS     amplitude/ {print $3}')
  gain=$(awk -v r="$rms" -v t="$target_rms_db" 'BEGIN { print 20 * log(10 ^ (t / 20) / r) / log(10) }')
  sox -R "$tmp/trim.wav" $fmt "$out/$1" gain "$gain"
  peak=$(sox "$out/$1" -n stat 2>&1 | awk '/Maximum amplitude/ {a = $3} /Minimum amplitude/ {b = -$3} END {print (a > b ? a : b)}')
  awk -v p="$peak" 'BEGIN { exit !(p <= 10 ^ (-1 / 20)) }' || { echo "$1 peaks at $peak" >&2; exit 1; }
  length=$(sox --i -D "$out/$1")
  echo "$1: $length s, peak $peak"
}

say steered.wav 160 "Great! That is how you move."
say facing.wav 160 "Jump up onto it!"
say wow.wav 150 "Wow! Well done!"
say completed.wav 160 "You did it! Practice complete."
say hazard.wav 160 "Watch out! That one hurts."
say launch.wav 160 "Here we go!"
say story.wav 205 "Hey Pim! You are new in this cubic town. You need gems to survive, but naughty pimmies will tease you. You are a beginner. Let's do some practice to survive. Go!"
