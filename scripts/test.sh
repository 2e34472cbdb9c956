#!/usr/bin/env bash
# Installs what is missing, builds the normal and the sanitizer configuration
# and runs every test headless in both.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

bv_install_packages

export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy
jobs="$(nproc)"

echo "== normal build"
bv_build "$BV_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$BV_ROOT/build" --output-on-failure -j "$jobs"

echo "== sanitizer build (address, undefined)"
bv_build "$BV_ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DBV_SANITIZE=ON
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export LSAN_OPTIONS="suppressions=$BV_ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$BV_ROOT/build-asan" --output-on-failure -j "$jobs"
