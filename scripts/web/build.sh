#!/usr/bin/env bash
# `make web`: the game for a browser. Builds the libraries once into CACHE_DIR (kept between
# runs), then the game into BUILD_DIR/site: index.html (also stadium.html), stadium.js,
# stadium.wasm and stadium.data (the assets and fonts).
#
#   scripts/web/build.sh CACHE_DIR BUILD_DIR
set -euo pipefail
cache=${1:?usage: build.sh CACHE_DIR BUILD_DIR}
build=${2:?usage: build.sh CACHE_DIR BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
# Debian's emscripten runs its tools under the machine's node, which finds acorn only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

"$here/build_deps.sh" "$cache"
mkdir -p "$cache"
prefix=$(cd "$cache" && pwd)/prefix
mkdir -p "$build"
emcmake cmake -S "$source_dir" -B "$build" -DSTADIUM_WEB=ON -DSTADIUM_WEB_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=Release >"$build/configure.log" 2>&1 || { tail -n 30 "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j "${JOBS:-$(nproc)}"
site=$(cd "$build/site" && pwd)
size=$(($(stat -c %s "$site/stadium.wasm") + $(stat -c %s "$site/stadium.data")))
echo "web: $site (wasm and data: $((size / 1024)) KiB)"
