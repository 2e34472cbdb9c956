#!/usr/bin/env bash
# Installs what is missing, builds the benchmark configuration (Release,
# -DBV_BENCHMARKS=ON) into build-bench/ and runs, headless, every benchmark
# program of build-bench/bench/ (extra arguments go to each of them, e.g.
# --benchmark_repetitions=5) and every executable script bench/*/*.sh (each
# given the build folder).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

bv_install_packages

export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
build="$BV_ROOT/build-bench"

# A folder configured before without the benchmarks is configured again with them.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^BV_BENCHMARKS:BOOL=ON$' "$build/CMakeCache.txt"; then
  cmake -S "$BV_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBV_BENCHMARKS=ON
fi
bv_build "$build" -DCMAKE_BUILD_TYPE=Release -DBV_BENCHMARKS=ON

failed=()
for program in "$build"/bench/*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  echo
  echo "== $(basename "$program")"
  "$program" "$@" || failed+=("$(basename "$program")")
done
for script in "$BV_ROOT"/bench/*/*.sh; do
  [ -f "$script" ] && [ -x "$script" ] || continue
  name="${script#"$BV_ROOT"/}"
  echo
  echo "== $name"
  "$script" "$build" || failed+=("$name")
done

if [ ${#failed[@]} -gt 0 ]; then
  echo
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
