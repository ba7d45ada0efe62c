#!/usr/bin/env bash
# The web version's browser test (browser_test.js) against the desktop executable given:
#   tests/web/run.sh ROVER
# ctest runs it; exit 77 (skipped, saying why) when the web version is not built: ./play --web or
# ./play --web-build-only sets it up, and ./test then rebuilds it before the tests.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: tests/web/run.sh ROVER" >&2; exit 2; }
rover=$(realpath "$1")
cd "$(dirname "$0")/../.."
for f in index.html index.js index.wasm index.data; do
  if [ ! -s "build/web/$f" ]; then
    echo "web_browser: skipped: the web version is not built (build/web/$f is missing; ./play --web-build-only builds it)"
    exit 77
  fi
done
if [ ! -x /usr/bin/chromium ]; then
  echo "web_browser: skipped: /usr/bin/chromium is not installed (tools/setup.sh web installs it)"
  exit 77
fi
# The browser driver from npm, as the lock file has it; never a browser download of its own.
if [ ! -f tests/web/node_modules/.package-lock.json ] ||
  [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
exec node tests/web/browser_test.js --web build/web --rover "$rover" --replays docs/replays --out build/web-test
