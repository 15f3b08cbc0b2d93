#!/usr/bin/env bash
# How `tosstide balance` scales with --jobs: the same balance run (every level, SEEDS seeds) at
# each job count in turn, ROUNDS rounds in alternating order, on the processors this script may
# use (run it under taskset to choose them). Prints, per job count, the best round's seconds and
# the throughput against the first job count given (one job by default), and the load average.
# Usage: bench/balance-scaling.sh BUILD_DIR [JOBS...]   (SEEDS=4 ROUNDS=2 by default)
set -euo pipefail
binary="$1/tosstide"
shift
jobs=("$@")
if [ ${#jobs[@]} -eq 0 ]; then
  jobs=(1 2 4 8 "$(nproc)")
fi
seeds="${SEEDS:-4}"
rounds="${ROUNDS:-2}"
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
declare -A best
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg); $(nproc) processors usable"
for ((round = 0; round < rounds; ++round)); do
  order=("${jobs[@]}")
  if ((round % 2 == 1)); then
    order=($(printf '%s\n' "${jobs[@]}" | tac))
  fi
  for n in "${order[@]}"; do
    start=$(date +%s.%N)
    "$binary" balance --seeds "$seeds" --jobs "$n" >"$out"
    seconds=$(echo "$(date +%s.%N) - $start" | bc)
    if [ -z "${best[$n]:-}" ] || (($(echo "$seconds < ${best[$n]}" | bc))); then
      best[$n]=$seconds
    fi
  done
done
levels=$(grep -cE '^\| [0-9]+ \|' "$out")
echo "balance of $levels levels x $seeds seeds, best of $rounds rounds:"
for n in "${jobs[@]}"; do
  printf '  --jobs %-3s %7.2f s  throughput %.2f times one job\n' "$n" "${best[$n]}" \
    "$(echo "${best[${jobs[0]}]} / ${best[$n]}" | bc -l)"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
