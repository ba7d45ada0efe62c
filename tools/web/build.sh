#!/usr/bin/env bash
# Builds the web version into build/web (index.html, index.js, index.wasm, index.data): installs
# what is missing (tools/setup.sh web), builds the libraries once (tools/web/build-deps.sh), then
# the game with the web preset. The build's output shows only when something is built, and its
# errors always.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/setup.sh web
tools/web/build-deps.sh
jobs=${JOBS:-$(nproc)}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake --preset web >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
if ! cmake --build --preset web -j "$jobs" 2>&1 |
  awk '
    /Built target |Consolidate compiler generated dependencies|^ninja: no work to do/ { next }
    !announced { print "Building the web version..."; announced = 1 }
    { print; fflush() }' >&2; then
  echo "The web version did not build; the errors are above." >&2
  exit 1
fi
for f in index.html index.js index.wasm index.data; do
  [ -s "build/web/$f" ] || { echo "The web build wrote no build/web/$f." >&2; exit 1; }
done
