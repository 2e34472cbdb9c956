#!/usr/bin/env bash
# The game program's start-up time and peak memory, headless, on a warm
# disk: bench/app/startup.sh <build folder> [runs]. Start-up is the wall time
# from the exec of the program to its first presented frame with the splash
# screen up (min and median of the runs, 7 unless given, after one run that
# warms the disk and is not counted); peak memory is VmHWM after playing into
# the busiest level and holding it at its peak (min, median and max of 3
# runs: the graphics driver's share varies from run to run). Goals: 300 ms
# and 150 MB.
set -euo pipefail

build="${1:?usage: bench/app/startup.sh <build folder> [runs]}"
runs="${2:-7}"
probe="$build/bench/app/bv-app-probe"
if [ ! -x "$probe" ]; then
  echo "no $probe: build with -DBV_BENCHMARKS=ON" >&2
  exit 1
fi
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# figure <name> <output>: the number after "<name> " in the probe's output.
figure() {
  awk -v name="$1" '$1 == name { print $2 }' <<<"$2"
}

"$probe" startup >/dev/null
startup=()
main=()
for ((i = 0; i < runs; i++)); do
  out="$("$probe" startup)"
  startup+=("$(figure startup_ms "$out")")
  main+=("$(figure main_ms "$out")")
done

# summary <label> <values...>: min and median.
summary() {
  local label="$1"
  shift
  printf '%s\n' "$@" | sort -g | awk -v label="$label" '
    { v[NR] = $1 }
    END {
      median = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "%-44s min %8.1f ms   median %8.1f ms   (%d runs)\n", label, v[1], median, NR
    }'
}
summary "start-up, exec to the first splash frame:" "${startup[@]}"
summary "start-up, main's entry to the first splash frame:" "${main[@]}"

peaks=()
for ((i = 0; i < 3; i++)); do
  out="$("$probe" memory)"
  peaks+=("$(figure peak_rss_kb "$out")")
done
echo "$(head -n 1 <<<"$out")"
printf '%s\n' "${peaks[@]}" | sort -g | awk '
  { v[NR] = $1 / 1024 }
  END { printf "peak memory at the peak of the busiest level: VmHWM min %.1f MB   median %.1f MB   max %.1f MB\n", v[1], v[2], v[3] }'
rss="$(figure rss_kb "$out")"
anon="$(figure anon_kb "$out")"
file="$(figure file_kb "$out")"
awk -v rss="$rss" -v anon="$anon" -v file="$file" 'BEGIN {
  printf "  last run, at the end: VmRSS %.1f MB = %.1f MB anonymous (heaps, the driver\047s too) + %.1f MB of files\n",
    rss / 1024, anon / 1024, file / 1024
}'
