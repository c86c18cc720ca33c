#!/usr/bin/env bash
# Writes the README's longitudinal section of a chain of reaches from the
# console Pelvarin: the three-reach example (a mild reach drawn down to the
# critical depth above a steep one, a drop, the jump at its foot and a mild
# reach to a free overfall), as SVG and as PNG (rsvg-convert, from
# librsvg2-bin).
# usage: tools/chain_pictures.sh BIN_DIR   (holding pelvarin)
set -euo pipefail
cd "$(dirname "$0")/.."
pelvarin=$(cd "$1" && pwd)/pelvarin
docs=$PWD/docs
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/chain_example.txt" <<'CHAIN'
flow Q=20 beta=1
upstream critical
reach L=1500 bso=4 m=2 n=2 kst=35 Iso=0.0006
reach L=400 bso=3 m=1 n=1.5 kst=55 Iso=0.02
drop dz=0.5
reach L=2500 bso=5 m=2 n=2 kst=32 Iso=0.0004
downstream critical
CHAIN
(cd "$work" && "$pelvarin" --chain chain_example.txt --svg chain_example.svg 2>/dev/null)
cp "$work/chain_example.svg" "$docs/chain_example.svg"
rsvg-convert "$docs/chain_example.svg" -o "$docs/chain_example.png"
