#!/usr/bin/env bash
# Installs the Debian packages the game and its tests need, when any is missing.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libepoxy-dev libbullet-dev nlohmann-json3-dev
  libglm-dev libstb-dev libsqlite3-dev libcli11-dev fonts-dejavu-core libgtest-dev libbenchmark-dev
  sqlite3 xvfb xauth xdotool libgl1-mesa-dri libegl-mesa0)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi
