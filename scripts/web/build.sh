#!/usr/bin/env bash
# `make web`: the game for a browser. Builds the libraries once into CACHE_DIR (kept between
# runs), then the game into BUILD_DIR/site: the page index.html, the program's script, wasm and
# data (the assets and the fonts cut to what the game draws) compressed under versioned names,
# the manifest, the service worker and the icons (scripts/web/package_site.py says it all). The
# web start-up benchmark's bare page goes to BUILD_DIR/bench, apart from the site.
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
