#!/usr/bin/env bash
# Builds everything and runs every test: the Linux build with its tests, the
# 32-bit and 64-bit Windows cross builds with their tests under Wine, the web
# pages with their tests in headless Chromium, the same Linux tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the benchmarks' build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-packages.sh build tests windows web python

jobs=$(nproc)
for arch in i686 x86_64; do
  cmake -S . -B "build/windows-$arch" -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-$arch.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "build/windows-$arch" -j"$jobs"
done

# The release ZIP of the 32-bit programs.
cmake --build build/windows-i686 --target package >/dev/null
package=$(ls build/windows-i686/Pelvarin-Quostel-*-win32.zip)

# The web pages, with emscripten.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/web -j"$jobs"

windows_builds="$PWD/build/windows-i686/bin;$PWD/build/windows-x86_64/bin"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DCHANNEL_TESTS=ON -DCHANNEL_WINDOWS_BUILDS="$windows_builds" \
      -DCHANNEL_WINDOWS_PACKAGE="$PWD/$package;$PWD/build/windows-i686/bin" \
      -DCHANNEL_WEB_BUILD="$PWD/build/web/bin" >/dev/null
cmake --build build/release -j"$jobs"
ctest --test-dir build/release --output-on-failure -j"$jobs"

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHANNEL_TESTS=ON -DCHANNEL_SANITIZE=ON >/dev/null
cmake --build build/sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure -j"$jobs"

# The design sweeps compute their values on several threads: their tests
# that run them on 1, 2 and 4 threads once more under ThreadSanitizer, in a
# build of only what they need (the console programs and the sweep tests).
cmake -S . -B build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCHANNEL_TESTS=ON -DCMAKE_CXX_FLAGS=-fsanitize=thread >/dev/null
cmake --build build/tsan -j"$jobs" --target sweep_tests
TSAN_OPTIONS=halt_on_error=1 build/tsan/bin/sweep_tests --gtest_filter='*SameBytesWhateverTheNumberOfThreads*'

# The Python module: installed into a fresh virtual environment of Debian's
# own python3 by the README's line, then its tests against the console
# programs of the Linux build; then built with the sanitizers, and its fuzz
# test run with their runtimes preloaded.
python_venv=$(mktemp -d)
trap 'rm -rf "$python_venv"' EXIT
/usr/bin/python3 -m venv --system-site-packages "$python_venv/venv" &&
  "$python_venv/venv/bin/pip" install --no-build-isolation . >"$python_venv/install.log" 2>&1 ||
  { cat "$python_venv/install.log"; exit 1; }
CHANNEL_BIN="$PWD/build/release/bin" "$python_venv/venv/bin/python" -m pytest -q -p no:cacheprovider tests/python

/usr/bin/python3 -m venv --system-site-packages "$python_venv/sanitize" &&
  PELVARIN_SANITIZE=1 "$python_venv/sanitize/bin/pip" install --no-build-isolation . >"$python_venv/sanitize.log" 2>&1 ||
  { cat "$python_venv/sanitize.log"; exit 1; }
LD_PRELOAD="$(g++ -print-file-name=libasan.so):$(g++ -print-file-name=libubsan.so)" \
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  CHANNEL_BIN="$PWD/build/release/bin" "$python_venv/sanitize/bin/python" -m pytest -q -p no:cacheprovider \
  tests/python/test_fuzz.py tests/python/test_arrays.py
