#!/usr/bin/env bash
# Writes the README's longitudinal sections from the console Pelvarin: the
# worked channel (M1), a steep channel behind a weir (S1, ending in a jump)
# and the worked channel below a gate (M3, ending in a jump), each as SVG and
# as PNG (rsvg-convert, from librsvg2-bin).
# usage: tools/profile_pictures.sh BIN_DIR   (holding pelvarin)
set -euo pipefail
cd "$(dirname "$0")/.."
pelvarin=$(cd "$1" && pwd)/pelvarin
docs=$PWD/docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
channel="bso=2 m=1.5 n=1.5 Q=10 kst=30 beta=1 l=100 Pa=20"
picture() {  # name, then the fields beyond the channel
  local name=$1
  shift
  (cd "$work" && "$pelvarin" $channel "$@" "file=$name" --svg "$name.svg" 2>/dev/null)
  cp "$work/$name.svg" "$docs/$name.svg"
  rsvg-convert "$docs/$name.svg" -o "$docs/$name.png"
}
picture profile_example Iso=0.001 hu=3 wsp=103
picture profile_s1 Iso=0.05 hu=3 wsp=103
picture profile_m3 Iso=0.001 hu=0.3 wsp=100.3
