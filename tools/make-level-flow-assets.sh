#!/bin/sh
# Makes the level's sounds with sox: the gem's glassy chime, the checkpoint's two-note bell
# (16-bit mono 22,050 Hz WAV) and the level's looping music (a bouncy theme of 8 bars at 120
# beats a minute, 16 s, built from whole notes so its loop point falls between two notes, at
# about -18 dB RMS), and the HUD's icons: a heart, a gem and a flag (python3, 128 px RGBA PNG,
# white-outlined filled shapes). Run from anywhere; commit the results.
set -eu

root="$(cd "$(dirname "$0")/.." && pwd)"
out="$root/assets/sounds/level_objects"
music="$root/assets/sounds/music"
mkdir -p "$out" "$music"
fmt="-r 22050 -c 1 -b 16"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Gem: two bright sine partials a fifth apart with a quick decay (0.45 s).
sox -R -n $fmt "$tmp/g1.wav" synth 0.45 sine 1568 fade h 0.006 0.45 0.42
sox -R -n $fmt "$tmp/g2.wav" synth 0.45 sine 2349 fade h 0.006 0.45 0.4 gain -6
sox -R -n $fmt "$tmp/g3.wav" synth 0.45 sine 3136 fade h 0.006 0.3 0.28 gain -12
sox -R -m "$tmp/g1.wav" "$tmp/g2.wav" "$tmp/g3.wav" $fmt "$out/gem.wav"

# Checkpoint: a soft bell rising a major third, C6 then E6 (0.8 s).
sox -R -n $fmt "$tmp/c1.wav" synth 0.8 sine 1047 synth 0.8 sine amod 6 15 fade q 0.005 0.8 0.7
sox -R -n $fmt "$tmp/c2.wav" synth 0.6 sine 1319 fade q 0.005 0.6 0.5 pad 0.2
sox -R -m "$tmp/c1.wav" "$tmp/c2.wav" $fmt "$out/checkpoint.wav"
python3 "$root/tools/sound-levels.py" finish "$out/gem.wav" "$out/checkpoint.wav"

# Music: a plucked melody over a bass line, each note faded in and out so nothing clicks,
# neither between notes nor where the loop starts again.
note() {  # file seconds frequency gain
  sox -R -n $fmt "$1" synth "$2" triangle "$3" fade q 0.01 "$2" "$(awk -v s="$2" 'BEGIN { print s * 0.7 }')" gain "$4"
}
i=0
for f in 523 659 784 659 587 698 880 698 523 659 784 1047 988 784 659 587 \
         523 659 784 659 587 698 880 698 659 587 523 587 659 523 494 523; do
  note "$tmp/m$(printf %02d $i).wav" 0.5 "$f" -6
  i=$((i + 1))
done
sox $tmp/m*.wav $fmt "$tmp/melody.wav"
i=0
for f in 131 131 175 175 196 196 131 131 131 131 175 175 196 196 131 131; do
  note "$tmp/b$(printf %02d $i).wav" 1.0 "$f" -4
  i=$((i + 1))
done
sox $tmp/b*.wav $fmt "$tmp/bass.wav"
sox -R -m "$tmp/melody.wav" "$tmp/bass.wav" $fmt "$tmp/mix.wav"
# Scale to -18 dB RMS.
rms=$(sox "$tmp/mix.wav" -n stat 2>&1 | awk '/RMS     amplitude/ {print $3}')
gain=$(awk -v r="$rms" 'BEGIN { print 20 * log(10 ^ (-18 / 20) / r) / log(10) }')
sox "$tmp/mix.wav" $fmt "$music/level.wav" gain "$gain"
# The peak must stay at -1 dBFS or below.
peak=$(sox "$music/level.wav" -n stat 2>&1 | awk '/Maximum amplitude/ {a = $3} /Minimum amplitude/ {b = -$3} END {print (a > b ? a : b)}')
awk -v p="$peak" 'BEGIN { exit !(p <= 10 ^ (-1 / 20)) }' || { echo "level music peaks at $peak" >&2; exit 1; }

icons="$root/assets/textures/ui"
mkdir -p "$icons"
python3 - "$icons" "$root/tools" <<'PY'
import math, sys

sys.path.insert(0, sys.argv[2])
import png

SIZE = 128
SAMPLES = 4  # per axis, for smooth edges

def save(path, rgba_at):
    png.write_png(path, SIZE, SIZE, rgba_at)

def icon(inside, fill, outline=0.07):
    """inside(u, v, grow): whether (u, v) in -1..1 (v down) lies in the shape grown by `grow`."""
    def at(x, y):
        cover = ring = 0
        for sy in range(SAMPLES):
            for sx in range(SAMPLES):
                u = (x + (sx + 0.5) / SAMPLES) / SIZE * 2 - 1
                v = (y + (sy + 0.5) / SAMPLES) / SIZE * 2 - 1
                if inside(u, v, 0):
                    cover += 1
                elif inside(u, v, outline):
                    ring += 1
        n = SAMPLES * SAMPLES
        a = (cover + ring) / n
        if a == 0:
            return (0, 0, 0, 0)
        k = cover / (cover + ring)
        rgb = [round(c * k + 255 * (1 - k)) for c in fill]
        return (*rgb, round(a * 255))
    return at

def heart(u, v, g):
    u, v = u / 0.7, (v - 0.1) / 0.7
    q = (u * u + v * v - 1) ** 3 - u * u * (-v) ** 3
    return q < g * 3

def gem(u, v, g):
    # A cut gem seen from the side: a flat crown over a pointed pavilion.
    if v < -0.45 - g or v > 0.85 + g:
        return False
    if v < -0.15:
        half = 0.55 + (v + 0.45) / 0.3 * 0.3
    else:
        half = 0.85 * (0.85 - v) / 1.0
    return abs(u) < half + g

def flag(u, v, g):
    pole = -0.62 - g < u < -0.46 + g and -0.9 - g < v < 0.9 + g
    cloth = -0.5 - g < u < 0.8 + g and -0.85 - g < v < 0.05 + g + 0.15 * math.sin((u + 0.5) * 4)
    return pole or cloth

save(sys.argv[1] + "/heart.png", icon(heart, (224, 64, 80)))
save(sys.argv[1] + "/gem.png", icon(gem, (224, 64, 160)))
save(sys.argv[1] + "/flag.png", icon(flag, (61, 220, 106)))
PY

echo "made $icons/heart.png, gem.png and flag.png"
echo "made $out/gem.wav, $out/checkpoint.wav and $music/level.wav"
