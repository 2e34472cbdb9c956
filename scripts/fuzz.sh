#!/usr/bin/env bash
# Fuzzes every loader: builds the libFuzzer targets with clang (address and
# undefined sanitizers) in build-fuzz, then runs each target for the given
# seconds (default 60), several at once. Each starts from its kept corpus
# (fuzz/corpus/<target>/) and the generated content named in fuzz/seeds.list;
# afterwards the inputs that add coverage are merged back into the kept corpus
# (small files only). A crash, leak, timeout or out-of-memory leaves its input
# in build-fuzz/findings/<target>/ and makes the script fail.
#
#   scripts/fuzz.sh [seconds] [target...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

seconds="${1:-60}"
shift || true

bv_install_packages
bv_install_packages_named clang libclang-rt-14-dev

dir="$BV_ROOT/build-fuzz"
bv_build "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBV_FUZZ=ON -DBV_TESTS=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$dir"/fuzz/fuzz_*; do
    targets+=("$(basename "$exe")")
  done
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0"
export LSAN_OPTIONS="suppressions=$BV_ROOT/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=offscreen
export SDL_AUDIODRIVER=dummy

# The kept corpus holds small files only.
max_len=65536
parallel="${BV_FUZZ_JOBS:-$(( $(nproc) > 2 ? $(nproc) - 1 : 1 ))}"

run_one() {
  local target="$1" stem="${1#fuzz_}"
  local kept="$BV_ROOT/fuzz/corpus/$stem" work="$dir/corpus/$stem" findings="$dir/findings/$stem"
  mkdir -p "$kept" "$work" "$findings"
  local seeds=()
  if [ -f "$BV_ROOT/fuzz/seeds.list" ]; then
    local name pattern
    while read -r name pattern; do
      [ "$name" = "$stem" ] || continue
      # shellcheck disable=SC2086
      for f in $dir/bin/$pattern; do
        [ -f "$f" ] && seeds+=("$f")
      done
    done < <(grep -v '^\s*#' "$BV_ROOT/fuzz/seeds.list")
  fi
  if [ ${#seeds[@]} -gt 0 ]; then
    local seeddir="$dir/seeds/$stem"
    rm -rf "$seeddir"
    mkdir -p "$seeddir"
    # Only small seeds: the kept corpus takes the ones that add coverage.
    local s
    for s in "${seeds[@]}"; do
      if [ "$(stat -c %s "$s")" -le "$max_len" ]; then
        cp "$s" "$seeddir/$(echo "$s" | md5sum | cut -c1-8)-$(basename "$s")"
      fi
    done
    seeds=("$seeddir")
  fi
  local log="$dir/logs/$stem.log"
  mkdir -p "$dir/logs"
  local status=0
  (cd "$findings" && "$dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
     -malloc_limit_mb=1024 -max_len="$max_len" -print_final_stats=1 \
     -artifact_prefix="$findings/" "$work" "$kept" "${seeds[@]}") >"$log" 2>&1 || status=$?
  "$dir/fuzz/$target" -merge=1 -max_len="$max_len" -timeout=10 "$kept" "$work" "${seeds[@]}" >>"$log" 2>&1 || true
  if [ "$status" -ne 0 ]; then
    echo "FAIL $target (see $log; input in $findings/)"
    return 1
  fi
  echo "ok   $target $(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}') runs in ${seconds}s"
}
export -f run_one
export dir seconds max_len BV_ROOT

printf '%s\n' "${targets[@]}" | xargs -P "$parallel" -I{} bash -c 'run_one "$@"' _ {}
