#!/usr/bin/env bash
# Draws the program's pictures with ImageMagick: the window and tray icon, the custom mouse
# cursor, the two frames of the logo animation, the web-link picture and the four mixer state
# pictures; and makes the snapshot sound with Python's standard library. The results are
# committed in assets/, so a build never needs this script; run it again after changing a
# drawing or the sound. Bitmaps use pure magenta for their see-through parts (the
# renderer leaves those pixels unpainted); the icon and cursor carry real transparency.
set -euo pipefail

OUT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/assets"
mkdir -p "$OUT"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

NAVY='#1b2a3a'
TEAL='#1d8a9c'
AMBER='#f2b134'
KEY='#ff00ff'

# A 24-bit Windows bitmap on the see-through colour, drawn without anti-aliasing so no pink
# fringe survives around the shapes.
bitmap() {
  local size=$1 file=$2
  shift 2
  convert -size "$size" "xc:$KEY" +antialias "$@" -alpha off -type TrueColor "BMP3:$OUT/$file"
}

# The mark: a watchful eye (a lens ring with an amber pupil) on a rounded navy tile.
convert -size 256x256 xc:none \
  -fill "$NAVY" -draw 'roundrectangle 8,8 247,247 48,48' \
  -fill none -stroke "$TEAL" -strokewidth 22 -draw 'ellipse 128,128 84,58 0,360' \
  -stroke none -fill white -draw 'circle 128,128 128,86' \
  -fill "$AMBER" -draw 'circle 128,128 128,104' \
  -fill "$NAVY" -draw 'circle 128,128 128,118' \
  "$WORK/mark.png"
convert "$WORK/mark.png" -define icon:auto-resize=48,32,24,16 "$OUT/app.ico"

# The custom cursor: a reticle, black with a white edge so it shows on any panel. The icon
# file becomes a cursor file by its type field and each entry's hotspot (the centre).
convert -size 32x32 xc:none \
  -fill none -stroke white -strokewidth 4 -draw 'circle 15,15 15,5' \
  -draw 'line 15,0 15,9' -draw 'line 15,21 15,31' -draw 'line 0,15 9,15' -draw 'line 21,15 31,15' \
  -stroke black -strokewidth 2 -draw 'circle 15,15 15,5' \
  -draw 'line 15,1 15,9' -draw 'line 15,21 15,30' -draw 'line 1,15 9,15' -draw 'line 21,15 30,15' \
  -stroke none -fill "$AMBER" -draw 'point 15,15' \
  "$WORK/cursor.png"
convert "$WORK/cursor.png" -define icon:auto-resize=32 "$WORK/cursor.ico"
{
  head -c 2 "$WORK/cursor.ico"
  printf '\002\000'                          # type 2: cursor
  dd if="$WORK/cursor.ico" bs=1 skip=4 count=6 status=none
  printf '\017\000\017\000'                  # hotspot 15,15 in place of planes and bit count
  tail -c +15 "$WORK/cursor.ico"
} >"$OUT/custom.cur"

# Two frames of the logo animation: the eye, then the eye with a ring sent out from it.
logo() {
  local file=$1
  shift
  bitmap 60x60 "$file" \
    -fill "$NAVY" -draw 'roundrectangle 2,2 57,57 12,12' \
    -fill none -stroke "$TEAL" -strokewidth 5 -draw 'ellipse 30,30 19,13 0,360' \
    -stroke none -fill white -draw 'circle 30,30 30,20' \
    -fill "$AMBER" -draw 'circle 30,30 30,24' \
    -fill "$NAVY" -draw 'circle 30,30 30,27' "$@"
}
logo logo1.bmp
logo logo2.bmp -fill none -stroke "$AMBER" -strokewidth 2 -draw 'ellipse 30,30 25,19 0,360'

# The web-link picture: a small globe.
bitmap 24x24 site.bmp \
  -fill "$TEAL" -draw 'circle 11,11 11,1' \
  -fill none -stroke white -strokewidth 1 \
  -draw 'ellipse 11,11 4,10 0,360' -draw 'line 1,11 21,11' -draw 'line 11,1 11,21' \
  -draw 'line 3,6 19,6' -draw 'line 3,16 19,16'

# The mixer states: microphone, playback (wave), on hold, and no usable mixer.
bitmap 16x16 mic.bmp \
  -fill "$TEAL" -draw 'roundrectangle 5,1 10,9 2,2' \
  -fill none -stroke white -strokewidth 1 -draw 'arc 3,4 12,12 0,180' \
  -draw 'line 7,12 7,14' -draw 'line 8,12 8,14' -draw 'line 4,14 11,14'
bitmap 16x16 wave.bmp \
  -fill "$TEAL" -draw 'polygon 1,5 4,5 8,1 8,14 4,10 1,10' \
  -fill none -stroke white -strokewidth 1 -draw 'arc 6,4 12,11 -60,60' -draw 'arc 6,1 15,14 -60,60'
bitmap 16x16 hold.bmp \
  -fill "$AMBER" -draw 'rectangle 3,2 6,13' -draw 'rectangle 9,2 12,13'
bitmap 16x16 x.bmp \
  -fill none -stroke '#d03a2f' -strokewidth 3 -draw 'line 3,3 12,12' -draw 'line 12,3 3,12'

# The snapshot sound: a camera shutter's two clicks (the blade opening, then closing), each a
# short burst of crisp noise over a brief ring and a low thump, in 0.3 s of 22050 Hz mono
# 16-bit. The noise comes from a fixed seed, so the same file comes out every time.
python3 - "$OUT/Snap.wav" <<'PY'
import math, random, struct, sys, wave

RATE = 22050
samples = [0.0] * int(RATE * 0.3)
noise = random.Random(5)

def click(start, loudness, ring_hz, thump_hz):
    previous = 0.0
    first = int(start * RATE)
    for i in range(first, min(len(samples), first + int(0.1 * RATE))):
        t = (i - first) / RATE
        attack = min(1.0, t / 0.0005)
        white = noise.uniform(-1.0, 1.0)
        crisp = white - previous  # a first difference: the hiss without its rumble
        previous = white
        value = 0.55 * crisp * math.exp(-t / 0.004)
        value += 0.35 * math.sin(2 * math.pi * ring_hz * t) * math.exp(-t / 0.006)
        value += 0.45 * math.sin(2 * math.pi * thump_hz * t) * math.exp(-t / 0.018)
        samples[i] += loudness * attack * value

click(0.004, 1.0, 2400, 150)
click(0.115, 0.7, 2900, 190)

peak = max(abs(s) for s in samples) or 1.0
fade = int(0.02 * RATE)
frames = bytearray()
for i, s in enumerate(samples):
    tail = min(1.0, (len(samples) - 1 - i) / fade)
    frames += struct.pack("<h", int(round(s / peak * 0.8 * tail * 32767)))
with wave.open(sys.argv[1], "wb") as out:
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(RATE)
    out.writeframes(bytes(frames))
PY

ls -l "$OUT"
