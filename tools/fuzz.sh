#!/usr/bin/env bash
# The libFuzzer targets of the fuzz preset (fuzz/*_fuzz.cpp), built into build/fuzz:
#   tools/fuzz.sh available          exit 0 when clang can build them (tools/setup.sh fuzz installs it)
#   tools/fuzz.sh corpus             assembles the seed corpora in build/fuzz/corpus/<target>
#   tools/fuzz.sh short              every target over its seeds and a few thousand more inputs
#                                    (./test runs it; exit 77 when the targets are not built)
#   tools/fuzz.sh long SECONDS [N]   every target for SECONDS, N of them at a time (default 1), and
#                                    a table of executions and crashes per target
# Inputs that crash are kept in build/fuzz/crashes/<target>/; rerun one with
# build/fuzz/<target>_fuzz FILE. What a run finds new goes into build/fuzz/found/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build/fuzz
targets=(replay mine_layout scene_settings pref_store)
short_runs=4000   # inputs per target after its seeds
short_seconds=20  # and at most this long

usage() {
  echo "usage: tools/fuzz.sh available|corpus|short|long SECONDS [PARALLEL]" >&2
  exit 2
}

available() {
  command -v clang++ >/dev/null || return 1
  local dir
  dir=$(mktemp -d)
  printf '#include <cstddef>\n#include <cstdint>\nextern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }\n' \
    >"$dir/probe.cpp"
  local ok=0
  clang++ -fsanitize=fuzzer,address,undefined "$dir/probe.cpp" -o "$dir/probe" 2>/dev/null || ok=1
  rm -rf "$dir"
  return $ok
}

# The game binary that makes a fresh save and lists the settings, if one is built.
game_binary() {
  local exe
  for exe in build/release/rover build/test/rover; do
    if [ -x "$exe" ]; then
      echo "$exe"
      return
    fi
  done
}

corpus() {
  local out=$build/corpus
  rm -rf "$out"
  mkdir -p "$out"/{replay,mine_layout,scene_settings,pref_store}
  local scratch
  scratch=$(mktemp -d)

  # Replays: the committed ones, a long one in pieces (which the fuzzer mutates faster), and the
  # tests' lines.
  cp docs/replays/*.replay "$out/replay/"
  split -l 40 docs/replays/circling-600s.replay "$out/replay/circling-part-"
  printf '0 down 0.5 0.5\n0.1 move 1 0\n0.2 up\n0.25 key left ctrl\n0.3 pause\n0.4 resume\n0.5 focus-lost\n0.6 focus-gained\n0.7 frame 0.016666668\n1 quit\n' \
    >"$out/replay/every-event"
  # The tests' bad lines, each after a good one.
  local n=0 line
  while IFS= read -r line; do
    n=$((n + 1))
    printf '0 down 0 0\n%s\n2 up\n' "$line" >"$out/replay/test-line-$n"
  done < <(grep -oE '^ *\{"[^"]*", "' tests/app/input_replay_test.cpp | sed -E 's/^ *\{"//; s/", "$//')

  # Settings: the README's and the tests' overrides, and every setting at its value as the game
  # lists them.
  grep -o -- '--set [^ `]*' README.md | sed 's/^--set //' | sort -u >"$out/scene_settings/readme" || true
  grep -ohE '"[a-zA-Z0-9]+(\.[A-Za-z0-9]+)+=[^"]*"' tests/app/*.cpp tests/scenes/*.cpp | sed -E 's/^"//; s/"$//' |
    sort -u >"$out/scene_settings/tests" || true
  local game
  game=$(game_binary)
  if [ -n "$game" ]; then
    "$game" --list-settings |
      sed -E 's/^([^ ]+) = (.*[^ ]) +\((int|float|bool|string)\) .*/\1=\2/' >"$scratch/settings"
    split -l 12 "$scratch/settings" "$out/scene_settings/listed-"
  fi

  # Layouts: small ones by hand, with the kinds of damage a save has shown, the tests' records,
  # and a game's own.
  local record='{"type":1,"position":{"x":1.5,"y":-0.25,"z":2},"rotation":{"x":0,"y":90,"z":0},"activeBlocks":[true,false,true,true]}'
  printf '{"Items":[%s,%s]}' "$record" "${record/\"type\":1/\"type\":2}" >"$out/mine_layout/two-records"
  printf '{"Items":[]}' >"$out/mine_layout/no-records"
  printf '{"Items":[%s]}' "${record/1.5/1e39}" >"$out/mine_layout/beyond-float"
  printf '{"Items":[%s]}' "${record/\"type\":1/\"type\":1.0}" >"$out/mine_layout/float-type"
  printf '{"Items":[%s]}' "${record/\"rotation\":\{\"x\":0,/\"rotation\":\{}" >"$out/mine_layout/missing-member"
  printf '{"Items":[%s]}' "${record/true,false/1,0}" >"$out/mine_layout/numbers-for-flags"
  n=0
  while IFS= read -r line; do
    n=$((n + 1))
    printf '{"Items":[%s]}' "$line" >"$out/mine_layout/test-record-$n"
  done < <(grep -oE 'R"\(\{"type"[^)]*\}\)"' tests/mining/mine_data_test.cpp | sed -E 's/^R"\(//; s/\)"$//')

  # Stores: the committed saves, damaged copies and a game's own.
  cp docs/replays/*.sqlite "$out/pref_store/"
  : >"$out/pref_store/empty"
  printf 'not a database at all\n' >"$out/pref_store/garbage"
  if command -v sqlite3 >/dev/null; then
    local sql
    for sql in docs/saves/*.sql; do
      sqlite3 "$out/pref_store/$(basename "$sql" .sql).sqlite" <"$sql"
    done
    local create="CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), value NOT NULL)"
    local rows="INSERT INTO prefs VALUES('Money','int',40),('Coal','string','19'),('Iron','float',19.0),('LastLogIn','string','2026-12-25 08:10:00');"
    sqlite3 "$out/pref_store/wrong-kinds.sqlite" "$create; $rows"
    sqlite3 "$out/pref_store/other-table.sqlite" "CREATE TABLE scores(name TEXT, points INT); INSERT INTO scores VALUES('ann', 3);"
    sqlite3 "$out/pref_store/extra-column.sqlite" "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL, note TEXT); INSERT INTO prefs VALUES('Money','int',40,'x');"
    sqlite3 "$out/pref_store/view.sqlite" "CREATE TABLE t(key TEXT, kind TEXT, value); INSERT INTO t VALUES('Money','int',40); CREATE VIEW prefs AS SELECT * FROM t;"
    sqlite3 "$out/pref_store/wal-mode.sqlite" "PRAGMA journal_mode=WAL; $create; $rows" >/dev/null
  fi
  if [ -n "$game" ]; then
    "$game" --headless --seconds 2 --seed 1 --data-dir "$scratch/game" >/dev/null 2>&1 || true
    if [ -f "$scratch/game/prefs.sqlite" ]; then
      cp "$scratch/game/prefs.sqlite" "$out/pref_store/game.sqlite"
      head -c 4096 "$scratch/game/prefs.sqlite" >"$out/pref_store/game-truncated"
      if command -v sqlite3 >/dev/null; then
        local n
        for n in 0 1; do
          sqlite3 "$scratch/game/prefs.sqlite" "select value from prefs where key = 'Mine $n'" |
            tr -d '\n' >"$out/mine_layout/game-holder-$n"
        done
        # The first three records of a holder: small enough to mutate quickly.
        sed -E 's/^(\{"Items":\[(\{[^]]*\]\},){2}\{[^]]*\]\}).*/\1]}/' "$out/mine_layout/game-holder-0" \
          >"$out/mine_layout/game-three-records"
      fi
    fi
  fi
  rm -rf "$scratch"
}

built() {
  local t
  for t in "${targets[@]}"; do [ -x "$build/${t}_fuzz" ] || return 1; done
}

# One target: seeds from the corpus, what it finds into the folder given, crashes into crashes/.
run_target() {
  local t=$1 found=$2
  shift 2
  mkdir -p "$found" "$build/crashes/$t"
  "$build/${t}_fuzz" "$@" -max_len=16384 -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$t/" "$found" "$build/corpus/$t"
}

# Inputs kept in crashes/ since the marker file was made.
crashes_since() {
  find "$build/crashes/$1" -type f -newer "$2" | wc -l
}

short() {
  if ! built; then
    echo "fuzz: skipped, the fuzz targets are not built in $build (they need clang with libFuzzer:" \
      "tools/setup.sh fuzz; then cmake --preset fuzz && cmake --build --preset fuzz, which ./test does when clang is there)"
    exit 77
  fi
  corpus
  # What a short run finds is not kept: each run starts from the same seeds.
  local t failed=() found
  found=$(mktemp -d)
  for t in "${targets[@]}"; do
    echo "== $t"
    if ! run_target "$t" "$found/$t" -seed=1 -runs=$short_runs -max_total_time=$short_seconds >"$build/$t-short.log" 2>&1; then
      tail -n 40 "$build/$t-short.log"
      failed+=("$t")
    else
      grep -E '^(Done|stat::number_of_executed_units)' "$build/$t-short.log" || true
    fi
  done
  rm -rf "$found"
  if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz: ${failed[*]} failed; the inputs are in $build/crashes/" >&2
    exit 1
  fi
}

long() {
  local seconds=$1 parallel=${2:-1}
  built || { echo "fuzz: build the targets first: cmake --preset fuzz && cmake --build --preset fuzz" >&2; exit 1; }
  corpus
  local t running=0 start=$build/long-run-start
  touch "$start"
  for t in "${targets[@]}"; do
    run_target "$t" "$build/found/$t" -max_total_time="$seconds" >"$build/$t-long.log" 2>&1 &
    running=$((running + 1))
    if [ $running -ge "$parallel" ]; then
      wait -n || true
      running=$((running - 1))
    fi
  done
  wait || true
  printf '%-16s %14s %8s\n' target executions crashes
  for t in "${targets[@]}"; do
    local runs crashes
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$t-long.log" | tail -n 1)
    crashes=$(crashes_since "$t" "$start")
    printf '%-16s %14s %8s\n' "$t" "${runs:-?}" "$crashes"
  done
}

[ $# -ge 1 ] || usage
case "$1" in
  available) available ;;
  corpus) corpus ;;
  short) short ;;
  long)
    [ $# -ge 2 ] || usage
    long "$2" "${3:-1}"
    ;;
  *) usage ;;
esac
