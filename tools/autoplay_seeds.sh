#!/usr/bin/env bash
# Plays planet 1 from an empty store with each seed and prints a table: seed, the game time to
# the win (from the autoplay's milestone line), the wall time of the whole run and its exit code.
# Usage: tools/autoplay_seeds.sh [FIRST LAST] [extra rover options]   (default seeds 1 to 20)
set -euo pipefail
cd "$(dirname "$0")/.."
first=${1:-1}
last=${2:-20}
shift $(( $# < 2 ? $# : 2 ))
rover=${ROVER:-build/release/rover}
echo "| seed | game time to win planet 1 (s) | wall time of the run (s) | exit code |"
echo "|---|---|---|---|"
for seed in $(seq "$first" "$last"); do
  dir=$(mktemp -d)
  start=$(date +%s.%N)
  set +e
  out=$("$rover" --headless --autoplay --seed "$seed" --data-dir "$dir" "$@" 2>/dev/null)
  code=$?
  set -e
  wall=$(echo "$(date +%s.%N) - $start" | bc)
  won=$(printf '%s\n' "$out" | sed -n 's/.* planet 1 ([^)]*): won in \([0-9.]*\) s.*/\1/p')
  printf '| %s | %s | %.2f | %s |\n' "$seed" "${won:-not won}" "$wall" "$code"
  rm -rf "$dir"
done
