#!/bin/sh
# Makes the player's sounds under assets/sounds/player/ with sox: a rising "boing" for the jump
# and a soft thud for landing. 16-bit mono 22,050 Hz WAV. Run from anywhere; commit the results.
set -eu

out="$(cd "$(dirname "$0")/.." && pwd)/assets/sounds/player"
mkdir -p "$out"
fmt="-r 22050 -c 1 -b 16"

# Jump: a quick upward sweep with a little vibrato, fading out (0.3 s).
sox -R -n $fmt "$out/jump.wav" synth 0.3 sine 320-880 synth 0.3 sine amod 18 30 \
  fade q 0.01 0.3 0.18 gain -4

# Landing: a low thump of filtered noise under a short falling tone (0.35 s). Longer than the
# quarter second after landing in which the landing sound may start, so it never plays twice.
sox -R -n $fmt "$out/land-thump.wav" synth 0.35 brownnoise lowpass 400 fade q 0.005 0.35 0.3 gain -2
sox -R -n $fmt "$out/land-tone.wav" synth 0.35 sine 180-70 fade q 0.005 0.35 0.3 gain -8
sox -R -m "$out/land-thump.wav" "$out/land-tone.wav" $fmt "$out/land.wav" norm -3
rm "$out/land-thump.wav" "$out/land-tone.wav"

echo "made $out/jump.wav and $out/land.wav"
