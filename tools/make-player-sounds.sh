#!/bin/sh
# Makes the player's sounds under assets/sounds/player/ with sox: a rising "boing" for the jump,
# a soft thud for landing and two soft footsteps (a padded tap and a low knock each, one a
# little higher than the other, played in turn while running). 16-bit mono 22,050 Hz WAV;
# tools/sound-levels.py evens them out (one loudness, peaks under -1 dBFS, silent ends). Run
# from anywhere; commit the results.
set -eu

tools="$(cd "$(dirname "$0")" && pwd)"
out="$tools/../assets/sounds/player"
mkdir -p "$out"
fmt="-r 22050 -c 1 -b 16"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Jump: a quick upward sweep with a little vibrato, fading out (0.3 s).
sox -R -n $fmt "$out/jump.wav" synth 0.3 sine 320-880 synth 0.3 sine amod 18 30 \
  fade q 0.01 0.3 0.18

# Landing: a low thump of filtered noise under a short falling tone (0.35 s). Longer than the
# quarter second after landing in which the landing sound may start, so it never plays twice.
sox -R -n $fmt "$tmp/land-thump.wav" synth 0.35 brownnoise lowpass 400 fade q 0.005 0.35 0.3 gain -2
sox -R -n $fmt "$tmp/land-tone.wav" synth 0.35 sine 180-70 fade q 0.005 0.35 0.3 gain -8
sox -R -m "$tmp/land-thump.wav" "$tmp/land-tone.wav" $fmt "$out/land.wav"

# Footsteps (0.12 s): a short puff of dark noise, like a soft sole on cobbles, over a low knock.
step() {  # file knock-start-hz knock-end-hz noise-lowpass-hz
  sox -R -n $fmt "$tmp/tap.wav" synth 0.12 brownnoise lowpass "$4" lowpass "$4" fade h 0.006 0.12 0.1
  sox -R -n $fmt "$tmp/knock.wav" synth 0.12 sine "$2-$3" fade h 0.006 0.12 0.1 gain -6
  sox -R -m "$tmp/tap.wav" "$tmp/knock.wav" $fmt "$1"
}
step "$out/step-1.wav" 170 90 900
step "$out/step-2.wav" 200 110 1100

python3 "$tools/sound-levels.py" finish "$out/jump.wav" "$out/land.wav" "$out/step-1.wav" \
  "$out/step-2.wav"
