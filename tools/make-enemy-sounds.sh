#!/bin/sh
# Makes the enemies' sounds (sox, 16-bit mono 22,050 Hz WAV, under assets/sounds/combat/): the
# small chaser's snap and the brute's heavier thump when they attack, and the rubbery boing of
# a player bouncing off an enemy's head (a higher one for the small chaser), the brute's grunt
# when hurt and the pop of a defeated enemy.
# tools/sound-levels.py evens them out (one loudness, peaks under -1 dBFS, silent ends).
# Run from anywhere; commit the results.
set -eu

tools="$(cd "$(dirname "$0")" && pwd)"
root="$tools/../assets"
sounds="$root/sounds/combat"
mkdir -p "$sounds"
fmt="-r 22050 -c 1 -b 16"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Chaser's attack (0.25 s): a quick rising chirp over a short knock.
sox -R -n $fmt "$tmp/a1.wav" synth 0.25 triangle 420-900 fade h 0.012 0.25 0.16 gain -6
sox -R -n $fmt "$tmp/a2.wav" synth 0.12 sine 160-70 fade h 0.01 0.12 0.1 pad 0 0.13 gain -4
sox -R -m "$tmp/a1.wav" "$tmp/a2.wav" $fmt "$sounds/enemy-attack.wav"

# Brute's attack (0.4 s): a low, wooden thump with a growl on top.
sox -R -n $fmt "$tmp/b1.wav" synth 0.4 sine 110-45 fade h 0.006 0.4 0.34 gain -3
sox -R -n $fmt "$tmp/b2.wav" synth 0.3 sawtooth 95-70 lowpass 700 tremolo 24 50 fade q 0.01 0.3 0.2 pad 0 0.1 gain -12
sox -R -m "$tmp/b1.wav" "$tmp/b2.wav" $fmt "$sounds/brute-attack.wav"

# Bounces (0.35 s): a sine that swoops up with a wobble, like a spring.
sox -R -n $fmt "$tmp/c1.wav" synth 0.35 sine 180-520 tremolo 18 35 fade h 0.006 0.35 0.22
sox -R "$tmp/c1.wav" $fmt "$sounds/enemy-bounce.wav" pitch 300
sox -R "$tmp/c1.wav" $fmt "$sounds/brute-bounce.wav"

# Brute hurt (0.3 s): a low grunt that drops.
sox -R -n $fmt "$sounds/brute-hurt.wav" synth 0.3 sawtooth 150-80 gain -6 lowpass 900 tremolo 30 40 \
  fade q 0.01 0.3 0.2

# Defeat (0.3 s): a soft pop, a bright blip falling quickly over a puff of noise.
sox -R -n $fmt "$tmp/p1.wav" synth 0.3 sine 1200-200 fade q 0.006 0.3 0.25 gain -4
sox -R -n $fmt "$tmp/p2.wav" synth 0.15 pinknoise lowpass 1500 fade q 0.006 0.15 0.12 pad 0 0.15 gain -8
sox -R -m "$tmp/p1.wav" "$tmp/p2.wav" $fmt "$sounds/enemy-pop.wav"

python3 "$tools/sound-levels.py" finish "$sounds/enemy-attack.wav" "$sounds/brute-attack.wav" \
  "$sounds/enemy-bounce.wav" "$sounds/brute-bounce.wav" "$sounds/brute-hurt.wav" "$sounds/enemy-pop.wav"
