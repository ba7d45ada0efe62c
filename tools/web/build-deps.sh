#!/usr/bin/env bash
# Builds the libraries of the web version (SDL2, Bullet, SQLite, stb) with emscripten from Debian's
# source packages, into build/web-deps/prefix, and copies the header-only libraries (glm,
# nlohmann-json, CLI11) there. Does nothing when that cache is complete.
#
# The sources come from the archive this machine's apt already uses: a private source list of
# deb-src lines for it and a private lists folder, so the system's own lists stay as they are.
# apt checks what it downloads against the archive's signed index.
#
# emscripten's own library ports are not used: they download at build time, and its Debian cache
# is read-only.
#   tools/web/build-deps.sh            builds what is missing
#   tools/web/build-deps.sh --check    exits 0 when the cache is complete, 1 otherwise
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
deps=$root/build/web-deps
prefix=$deps/prefix
stamp=$prefix/complete
jobs=${JOBS:-$(nproc)}

# The cache is complete when it was made by this very script.
recipe=$(sha256sum "$root/tools/web/build-deps.sh" | cut -d' ' -f1)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; then
  exit 0
fi
[ "${1:-}" = "--check" ] && exit 1

# emcc's JavaScript tools need Debian's node modules (acorn), which the machine's node may not
# look for.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
for tool in emcc emcmake emar apt-get dpkg-source tclsh; do
  command -v "$tool" >/dev/null || { echo "build-deps: $tool is missing (tools/setup.sh web installs it)" >&2; exit 1; }
done

echo "Building the web version's libraries into $prefix (once)..." >&2
apt_dir=$deps/apt
src=$deps/src
work=$deps/work
rm -rf "$prefix" "$work"
mkdir -p "$apt_dir/lists/partial" "$src" "$work" "$prefix/include" "$prefix/lib"

# deb-src lines for every Debian suite of this release the system lists, in either format.
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || { echo "build-deps: /etc/os-release names no release" >&2; exit 1; }
{
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" { $1 = "deb-src"; print }' "$f"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && enabled != "no")
          for (u = 1; u <= nu; u++) for (s = 1; s <= ns; s++)
            print "deb-src" (signed != "" ? " [signed-by=" signed "]" : "") " " uri[u] " " suite[s] " " comps
        types = ""; comps = ""; signed = ""; enabled = ""; nu = 0; ns = 0
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      {
        key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
        if (key == "types") types = $0
        else if (key == "uris") nu = split($0, uri, " ")
        else if (key == "suites") ns = split($0, suite, " ")
        else if (key == "components") comps = $0
        else if (key == "signed-by") signed = $0
        else if (key == "enabled") enabled = tolower($0)
      }
      END { flush() }' "$f"
  done
} | awk -v c="$codename" '{ for (i = 2; i <= NF; i++) if ($i == c || index($i, c "-") == 1) { print; next } }' \
  | sort -u >"$apt_dir/sources.list"
[ -s "$apt_dir/sources.list" ] || { echo "build-deps: no Debian $codename archive in /etc/apt" >&2; exit 1; }

apt_opts=(
  -o "Dir::Etc::sourcelist=$apt_dir/sources.list" -o "Dir::Etc::sourceparts=-"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
)
packages=(libsdl2 bullet sqlite3)
# A source tree already unpacked by an earlier run is used again.
need=()
for p in "${packages[@]}"; do
  compgen -G "$src/$p-[0-9]*/debian" >/dev/null || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "build-deps: fetching the source packages ${need[*]}" >&2
  log=$deps/source.log
  { apt-get "${apt_opts[@]}" update && (cd "$src" && apt-get "${apt_opts[@]}" source --only-source "${need[@]}"); } \
    >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
fi
tree() {
  local dirs
  dirs=$(compgen -G "$src/$1-[0-9]*/debian" | sort -V | tail -1)
  [ -n "$dirs" ] || { echo "build-deps: the $1 source tree is missing under $src" >&2; exit 1; }
  dirname "$dirs"
}
sdl_src=$(tree libsdl2)
bullet_src=$(tree bullet)
sqlite_src=$(tree sqlite3)

cmake_common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib)

echo "build-deps: SDL2 from $(basename "$sdl_src")" >&2
emcmake cmake -S "$sdl_src" -B "$work/sdl2" "${cmake_common[@]}" \
  -DSDL_STATIC=ON -DSDL_SHARED=OFF -DSDL_TEST=OFF >"$work/sdl2.log" 2>&1 || { cat "$work/sdl2.log" >&2; exit 1; }
cmake --build "$work/sdl2" -j "$jobs" --target install >>"$work/sdl2.log" 2>&1 || { tail -50 "$work/sdl2.log" >&2; exit 1; }

echo "build-deps: Bullet from $(basename "$bullet_src")" >&2
emcmake cmake -S "$bullet_src" -B "$work/bullet" "${cmake_common[@]}" \
  -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
  >"$work/bullet.log" 2>&1 || { cat "$work/bullet.log" >&2; exit 1; }
cmake --build "$work/bullet" -j "$jobs" --target install >>"$work/bullet.log" 2>&1 || { tail -50 "$work/bullet.log" >&2; exit 1; }

# SQLite's source tree makes its single-file form with the host's tools (tclsh); emcc compiles that.
echo "build-deps: SQLite from $(basename "$sqlite_src")" >&2
mkdir -p "$work/sqlite"
(
  cd "$work/sqlite"
  "$sqlite_src/configure" >configure.log 2>&1 && make sqlite3.c >make.log 2>&1
) || { cat "$work/sqlite/"*.log >&2; exit 1; }
# One thread and no loadable extensions: the page has neither threads nor dlopen.
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -c "$work/sqlite/sqlite3.c" -o "$work/sqlite/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite/sqlite3.o"
cp "$work/sqlite/sqlite3.h" "$work/sqlite/sqlite3ext.h" "$prefix/include/"

# stb's implementations, from the headers Debian installs (libstb-dev), as Debian's libstb has them.
echo "build-deps: stb" >&2
mkdir -p "$prefix/include/stb" "$work/stb"
cp /usr/include/stb/stb_truetype.h /usr/include/stb/stb_image_write.h "$prefix/include/stb/"
printf '#define STB_TRUETYPE_IMPLEMENTATION\n#include <stb_truetype.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' \
  >"$work/stb/stb.c"
emcc -O2 -w -I"$prefix/include/stb" -c "$work/stb/stb.c" -o "$work/stb/stb.o"
emar rcs "$prefix/lib/libstb.a" "$work/stb/stb.o"

# The header-only libraries, from the Debian packages the desktop build uses.
for d in glm nlohmann CLI; do
  [ -d "/usr/include/$d" ] || { echo "build-deps: /usr/include/$d is missing (tools/setup.sh game installs it)" >&2; exit 1; }
  cp -r "/usr/include/$d" "$prefix/include/"
done

echo "$recipe" >"$stamp"
echo "build-deps: done" >&2
