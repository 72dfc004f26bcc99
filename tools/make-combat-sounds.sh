#!/bin/sh
# Makes the combat sounds (sox and espeak-ng, 16-bit mono 22,050 Hz WAV, under
# assets/sounds/combat/): the player's "ouch" when hurt, the fall of a death, the thud of a
# body striking something, the spikes' and the lava's hits, and the crate splitting open.
# Run from anywhere; commit the results.
set -eu

root="$(cd "$(dirname "$0")/.." && pwd)/assets"
sounds="$root/sounds/combat"
mkdir -p "$sounds"
fmt="-r 22050 -c 1 -b 16"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Hurt (about 0.4 s): a high, quick spoken "ouch".
espeak-ng -v en -p 80 -s 220 -w "$tmp/ouch.wav" "ouch"
sox "$tmp/ouch.wav" $fmt "$sounds/hurt.wav" silence 1 0.01 1% reverse silence 1 0.01 1% reverse \
  pitch 300 norm -3

# Death (1.1 s): a falling whistle over a soft low drum.
sox -R -n $fmt "$tmp/fall.wav" synth 1.1 sine 900-150 fade q 0.01 1.1 0.4 gain -6
sox -R -n $fmt "$tmp/drum.wav" synth 0.4 sine 90-40 fade q 0.002 0.4 0.35 pad 0.7 0 gain -4
sox -R -m "$tmp/fall.wav" "$tmp/drum.wav" $fmt "$sounds/dead.wav" trim 0 1.1 norm -3

# Impact (0.2 s): a dull thud.
sox -R -n $fmt "$tmp/thud.wav" synth 0.2 sine 120-45 fade q 0.002 0.2 0.18
sox -R -n $fmt "$tmp/tap.wav" synth 0.03 brownnoise lowpass 900 fade q 0.001 0.03 0.025 pad 0 0.17
sox -R -m "$tmp/thud.wav" "$tmp/tap.wav" $fmt "$sounds/impact.wav" norm -3

# Spikes (0.3 s): a bright metallic zing.
sox -R -n $fmt "$tmp/z1.wav" synth 0.3 square 1800-2600 fade q 0.001 0.3 0.28 gain -12
sox -R -n $fmt "$tmp/z2.wav" synth 0.3 sine 3100 fade q 0.001 0.3 0.25 gain -8
sox -R -m "$tmp/z1.wav" "$tmp/z2.wav" $fmt "$sounds/spikes-hit.wav" norm -3

# Lava (0.6 s): a sizzle of hissing noise that dies away.
sox -R -n $fmt "$sounds/lava-hit.wav" synth 0.6 whitenoise highpass 2500 tremolo 30 60 \
  fade q 0.01 0.6 0.5 norm -4

# Crate splitting (0.35 s): a crack of band-passed noise over a knock.
sox -R -n $fmt "$tmp/k.wav" synth 0.35 sine 180-70 fade q 0.002 0.35 0.3 gain -5
sox -R -n $fmt "$tmp/c.wav" synth 0.08 whitenoise bandpass 1600 700 fade q 0.001 0.08 0.07 pad 0.02 0.25
sox -R -m "$tmp/k.wav" "$tmp/c.wav" $fmt "$sounds/crate-split.wav" norm -3
