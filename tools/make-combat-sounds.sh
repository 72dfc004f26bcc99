#!/bin/sh
# Makes the combat sounds (sox and espeak-ng, 16-bit mono 22,050 Hz WAV, under
# assets/sounds/combat/): the player's "ouch" when hurt, the sad slide of a death, the thud of a
# body striking something, the spikes' thin metallic tink, the lava's low whoomp, and the crate
# splitting open. Every part fades in over a few milliseconds, so nothing clicks, and
# tools/sound-levels.py evens the clips out (starts and ends in silence, one loudness, peaks
# under -1 dBFS). Run from anywhere; commit the results.
set -eu

tools="$(cd "$(dirname "$0")" && pwd)"
root="$tools/../assets"
sounds="$root/sounds/combat"
mkdir -p "$sounds"
fmt="-r 22050 -c 1 -b 16"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Hurt (about 0.3 s): a high, quick spoken "ouch", its buzz rounded off above 3.5 kHz.
espeak-ng -v en -p 80 -s 220 -w "$tmp/ouch.wav" "ouch"
sox "$tmp/ouch.wav" $fmt "$sounds/hurt.wav" silence 1 0.01 1% reverse silence 1 0.01 1% reverse \
  pitch 300 lowpass 3500 lowpass 3500 fade h 0.012

# Death (1.2 s): a soft wobbling tune sliding down four steps, then a gentle low bump.
i=0
for f in 440 392 349 294; do
  sox -R -n $fmt "$tmp/d$i.wav" synth 0.3 triangle "$f" synth 0.3 sine amod 6 12 lowpass 1400 \
    fade h 0.02 0.3 0.08 gain -4
  i=$((i + 1))
done
sox "$tmp/d0.wav" "$tmp/d1.wav" "$tmp/d2.wav" "$tmp/d3.wav" $fmt "$tmp/slide.wav" pad 0 0.05
sox -R -n $fmt "$tmp/bump.wav" synth 0.3 sine 110-55 fade h 0.02 0.3 0.22 pad 0.9 0 gain -6
sox -R -m "$tmp/slide.wav" "$tmp/bump.wav" $fmt "$sounds/dead.wav" trim 0 1.2

# Impact (0.2 s): a dull thud.
sox -R -n $fmt "$tmp/thud.wav" synth 0.2 sine 120-45 fade h 0.006 0.2 0.18
sox -R -n $fmt "$tmp/tap.wav" synth 0.04 brownnoise lowpass 900 fade h 0.004 0.04 0.03 pad 0 0.16
sox -R -m "$tmp/thud.wav" "$tmp/tap.wav" $fmt "$sounds/impact.wav"

# Spikes (0.3 s): a thin metallic tink, three bell-like partials that ring out quickly, over a
# short knock; nothing above 5 kHz.
sox -R -n $fmt "$tmp/t1.wav" synth 0.3 sine 1480 fade l 0.004 0.3 0.29
sox -R -n $fmt "$tmp/t2.wav" synth 0.2 sine 2350 fade l 0.004 0.2 0.19 pad 0 0.1 gain -6
sox -R -n $fmt "$tmp/t3.wav" synth 0.12 sine 3560 fade l 0.004 0.12 0.11 pad 0 0.18 gain -12
sox -R -n $fmt "$tmp/t4.wav" synth 0.08 sine 220-140 fade h 0.004 0.08 0.07 pad 0 0.22 gain -4
sox -R -m "$tmp/t1.wav" "$tmp/t2.wav" "$tmp/t3.wav" "$tmp/t4.wav" $fmt "$sounds/spikes-hit.wav" \
  lowpass 5000

# Lava (0.55 s): a low whoomp, a swell of dark noise under a falling tone, with a faint sizzle.
sox -R -n $fmt "$tmp/w1.wav" synth 0.55 brownnoise lowpass 450 lowpass 450 fade h 0.04 0.55 0.4
sox -R -n $fmt "$tmp/w2.wav" synth 0.55 sine 140-50 fade h 0.03 0.55 0.4 gain -3
sox -R -n $fmt "$tmp/w3.wav" synth 0.4 pinknoise bandpass 3000 1500 tremolo 22 70 \
  fade h 0.05 0.4 0.3 pad 0.1 0.05 gain -22
sox -R -m "$tmp/w1.wav" "$tmp/w2.wav" "$tmp/w3.wav" $fmt "$sounds/lava-hit.wav"

# Crate splitting (0.35 s): a crack of band-passed noise over a knock.
sox -R -n $fmt "$tmp/k.wav" synth 0.35 sine 180-70 fade h 0.005 0.35 0.3 gain -5
sox -R -n $fmt "$tmp/c.wav" synth 0.08 whitenoise bandpass 1600 700 fade h 0.004 0.08 0.07 pad 0.02 0.25
sox -R -m "$tmp/k.wav" "$tmp/c.wav" $fmt "$sounds/crate-split.wav"

python3 "$tools/sound-levels.py" finish "$sounds/hurt.wav" "$sounds/dead.wav" "$sounds/impact.wav" \
  "$sounds/spikes-hit.wav" "$sounds/lava-hit.wav" "$sounds/crate-split.wav"
