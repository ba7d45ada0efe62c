#!/usr/bin/env bash
# Installs the Debian packages of one set when any is missing:
#   tools/setup.sh game    what the game needs to build and run (./play)
#   tools/setup.sh test    the game's packages and what the test suite uses (./test)
#   tools/setup.sh bench   the game's packages and the benchmark library
#   tools/setup.sh fuzz    the game's packages and clang with libFuzzer (cmake --preset fuzz)
#   tools/setup.sh web     the game's packages, emscripten, chromium and npm (./play --web and its
#                          browser test)
# As root it runs apt-get itself, otherwise through sudo; with neither it prints the command to
# run as root and exits with 1.
set -euo pipefail

game_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libepoxy-dev libbullet-dev nlohmann-json3-dev libglm-dev libstb-dev libsqlite3-dev libcli11-dev
  fonts-dejavu-core     # the interface's default font
  libgl1-mesa-dri       # OpenGL drivers, and the software rasteriser where there is no graphics card
  libegl-mesa0          # EGL of SDL's offscreen driver: --headless --screenshot draws without a display
)

# What the tests run besides the game, one package a line.
test_packages=(
  libgtest-dev          # the test framework
  xvfb                  # windowed runs under a virtual X server (xvfb-run)
  xauth                 # which xvfb-run needs and xvfb only recommends
  sqlite3               # the store's command-line client, to read a saved game
  xdotool               # drives a real window in the record-and-replay test
)

bench_packages=(
  libbenchmark-dev
)

fuzz_packages=(
  clang                 # the fuzz preset's compiler
  libclang-rt-dev       # libFuzzer and clang's sanitizer runtimes, which clang only recommends
)

# The web version: the compiler, the tools that fetch and unpack Debian's sources of its libraries
# (tools/web/build-deps.sh), and the browser its test drives. Recommends are left out: chromium's
# pull in a desktop's worth of services the headless browser does not use.
web_packages=(
  emscripten            # the compiler, with its clang, lld and binaryen
  node-acorn            # the JavaScript parser emcc's optimiser needs
  dpkg-dev              # dpkg-source, which unpacks the libraries' source packages
  tcl                   # tclsh, which SQLite's source tree makes its single-file form with
  chromium              # the browser the end-to-end test drives (headless)
)

usage() {
  echo "usage: tools/setup.sh game|test|bench|fuzz|web" >&2
  exit 2
}

[ $# -eq 1 ] || usage
case "$1" in
  game) packages=("${game_packages[@]}") ;;
  test) packages=("${game_packages[@]}" "${test_packages[@]}") ;;
  bench) packages=("${game_packages[@]}" "${bench_packages[@]}") ;;
  fuzz) packages=("${game_packages[@]}" "${fuzz_packages[@]}") ;;
  web) packages=("${game_packages[@]}" "${web_packages[@]}") ;;
  *) usage ;;
esac
install_options=()
if [ "$1" = web ]; then
  install_options=(--no-install-recommends)
  # npm installs the test's browser driver; it comes with some builds of node, else from Debian.
  command -v npm >/dev/null || packages+=(npm)
fi

if ! command -v dpkg-query >/dev/null; then
  echo "tools/setup.sh: not a Debian system, so the packages are not checked; the build needs: ${packages[*]}" >&2
  exit 0
fi

missing=()
for p in "${packages[@]}"; do
  [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

install_command=(apt-get install -y "${install_options[@]}" "${missing[@]}")
install_line="apt-get update && ${install_command[*]}"
print_root_command() {
  echo "Run this as root, then try again:" >&2
  echo "  $install_line" >&2
  exit 1
}

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing missing packages: ${missing[*]}" >&2
  apt-get update
  DEBIAN_FRONTEND=noninteractive apt-get install -y "${install_options[@]}" "${missing[@]}"
elif command -v sudo >/dev/null; then
  echo "Installing missing packages through sudo: ${missing[*]}" >&2
  { sudo apt-get update && sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${install_options[@]}" "${missing[@]}"; } || print_root_command
else
  echo "tools/setup.sh: missing packages: ${missing[*]}; you are not root and there is no sudo to install them with." >&2
  print_root_command
fi
