#!/bin/sh
# Makes the carrying sounds with sox: under assets/sounds/player/ a soft wooden knock with a small
# rising "hup" for taking an object and a breathy whoosh for throwing one; under
# assets/sounds/level_objects/ the clunk of a pressure plate going down. 16-bit mono
# 22,050 Hz WAV, peaks below -1 dBFS, faded in and out so they never click. Run from anywhere;
# commit the results.
set -eu

out="$(cd "$(dirname "$0")/.." && pwd)/assets/sounds/player"
mkdir -p "$out"
fmt="-r 22050 -c 1 -b 16"

# Pick up: a short band-passed knock under a quick upward tone (0.25 s).
sox -R -n $fmt "$out/pickup-knock.wav" synth 0.25 pinknoise bandpass 700 300 \
  fade q 0.004 0.25 0.2 gain -3
sox -R -n $fmt "$out/pickup-tone.wav" synth 0.25 sine 260-520 fade q 0.01 0.25 0.18 gain -10
sox -R -m "$out/pickup-knock.wav" "$out/pickup-tone.wav" $fmt "$out/pickup.wav"
rm "$out/pickup-knock.wav" "$out/pickup-tone.wav"

# Throw: noise swept down through a band-pass, swelling and fading (0.4 s).
sox -R -n $fmt "$out/throw.wav" synth 0.4 whitenoise sinc 300-2500 \
  fade h 0.08 0.4 0.2 compand 0.02,0.2 -60,-60,-30,-12,0,-6

# Pressure plate going down: a low wooden clunk with a short click on top (0.3 s).
plates="$(cd "$(dirname "$0")/.." && pwd)/assets/sounds/level_objects"
mkdir -p "$plates"
sox -R -n $fmt "$plates/plate-clunk.wav" synth 0.3 brownnoise lowpass 500 fade q 0.003 0.3 0.25 gain -2
sox -R -n $fmt "$plates/plate-click.wav" synth 0.3 sine 1200-900 fade h 0.005 0.06 0.05 pad 0 0.24 gain -12
sox -R -m "$plates/plate-clunk.wav" "$plates/plate-click.wav" $fmt "$plates/plate.wav"
rm "$plates/plate-clunk.wav" "$plates/plate-click.wav"

# One loudness with the other effects, peaks under -1 dBFS, silent ends.
python3 "$(dirname "$0")/sound-levels.py" finish "$out/pickup.wav" "$out/throw.wav" "$plates/plate.wav"

echo "made $out/pickup.wav, $out/throw.wav and $plates/plate.wav"
