#!/usr/bin/env bash
# The main job. With a display: builds the Windows programs and opens
# Pelvarin's window under Wine (the argument "quostel" opens the calculator
# instead; "web" builds the web pages and opens Pelvarin's in a browser). Without a display: says so and runs the console Pelvarin on the
# example channel (bso 2 m, m = n = 1.5, Q 10 m^3/s, kst 30, Iso 0.001,
# beta 1, l 100 m, hu 3 m, wsp 103 m, 20 profiles) in a fresh folder, then
# shows its report.
set -euo pipefail
cd "$(dirname "$0")/.."
program=Pelvarin
[[ "${1:-}" == "quostel" ]] && program=Quostel

# "web": the two web pages, opened in a browser where there is a display.
if [[ "${1:-}" == "web" ]]; then
  if [[ -n "${DISPLAY:-}" ]]; then
    bash scripts/install-packages.sh build web
  else
    bash scripts/install-packages.sh build pages
  fi
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/web -j"$(nproc)" >/dev/null
  page="$PWD/build/web/bin/pelvarin.html"
  echo "The pages: $page and $PWD/build/web/bin/quostel.html"
  echo "Each is one file that works opened from disk, without a server; copy them anywhere."
  if [[ -n "${DISPLAY:-}" ]]; then
    sandbox=()
    [[ $(id -u) -eq 0 ]] && sandbox=(--no-sandbox)
    chromium "${sandbox[@]}" "file://$page" >/dev/null 2>&1 &
  fi
  exit 0
fi

if [[ -n "${DISPLAY:-}" ]]; then
  bash scripts/install-packages.sh build windows
  # The 32-bit programs need a kernel that runs 32-bit code; the 64-bit
  # build of the same sources serves where it does not.
  arch=x86_64 loader=/usr/lib/wine/wine64
  if [[ -x /usr/lib/wine/wine ]] && /usr/lib/wine/wine --version >/dev/null 2>&1; then
    arch=i686 loader=/usr/lib/wine/wine
  fi
  cmake -S . -B "build/windows-$arch" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "build/windows-$arch" -j"$(nproc)" --target "$program" >/dev/null
  exe="$PWD/build/windows-$arch/bin/$program.exe"
  # Each bitness has a Wine prefix of its own, made for it: a 32-bit Wine
  # cannot use a prefix that a 64-bit one created.
  winearch=win64
  [[ $arch == i686 ]] && winearch=win32
  prefix="$PWD/build/windows-$arch/main-wineprefix"
  folder=$(mktemp -d)
  echo "Opening $program ($arch) under Wine; reports are written to $folder"
  cd "$folder"
  WINEPREFIX="$prefix" WINEARCH="$winearch" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" "$loader" "$exe"
  exit 0
fi

echo "No display available: running the console Pelvarin on the example channel instead."
bash scripts/install-packages.sh build
# The programs alone: the test tree needs packages that this job does not.
cmake -S . -B build/main -DCMAKE_BUILD_TYPE=Release -DCHANNEL_TESTS=OFF >/dev/null
cmake --build build/main -j"$(nproc)" --target pelvarin quostel >/dev/null
pelvarin="$PWD/build/main/bin/pelvarin"
folder=$(mktemp -d)
cd "$folder"
"$pelvarin" bso=2 m=1.5 n=1.5 Q=10 kst=30 Iso=0.001 beta=1 l=100 hu=3 wsp=103 Pa=20 file=Bericht
echo "--- $folder/Bericht.txt (Windows-1252, CR LF) ---"
# Shown as UTF-8 without the CRs: the report's one byte above 0x7F is the
# 0xFC of "ü" (the C locale keeps sed from taking the bytes for characters).
LC_ALL=C sed -e $'s/\xFC/\xC3\xBC/g' -e $'s/\r$//' Bericht.txt
echo
