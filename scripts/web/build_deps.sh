#!/usr/bin/env bash
# Builds the web build's libraries (SDL2, SDL2_mixer, SDL2_ttf, SDL2_image, freetype, Bullet) for
# WebAssembly from Debian's source packages, into a cache folder outside the source tree. A
# library already built there is kept, so later runs only check. Nothing is downloaded but the
# Debian source packages; no emscripten port is used (ports download at build time).
#
#   scripts/web/build_deps.sh CACHE_DIR
set -euo pipefail

cache=${1:?usage: build_deps.sh CACHE_DIR}
mkdir -p "$cache"
cache=$(cd "$cache" && pwd)
prefix=$cache/prefix
jobs=${JOBS:-$(nproc)}
# Debian's emscripten runs its tools under the machine's node, which finds acorn only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# The Debian source packages, fetched with a private apt configuration so that the machine's own
# sources are left as they are.
fetch_sources() {
  local apt=$cache/apt
  mkdir -p "$apt/lists/partial" "$apt/etc" "$cache/downloads"
  local uris suites
  uris=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  uris=${uris:-http://deb.debian.org/debian}
  suites=$(awk '/^Suites:/ {$1=""; print; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  suites=${suites:-bookworm}
  cat >"$apt/etc/debian-src.sources" <<SOURCES
Types: deb-src
URIs: $uris
Suites:$suites
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  local opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/etc"
    -o "Dir::State::Lists=$apt/lists" -o APT::Sandbox::User=root)
  apt-get "${opts[@]}" -qq update
  (cd "$cache/downloads" &&
    apt-get "${opts[@]}" -qq source --download-only libsdl2 libsdl2-mixer libsdl2-ttf libsdl2-image \
      freetype bullet)
}

# unpack NAME GLOB: the upstream tarball of a source package into $cache/src/NAME.
unpack() {
  local name=$1 glob=$2
  [ -d "$cache/src/$name" ] && return
  mkdir -p "$cache/src/$name.tmp"
  # shellcheck disable=SC2086
  tar -xf $(ls "$cache"/downloads/$glob | head -n1) -C "$cache/src/$name.tmp" --strip-components=1
  mv "$cache/src/$name.tmp" "$cache/src/$name"
}

# build NAME STAMP_FILE CMAKE_ARGS...: configure, build and install one library unless its
# installed archive is there already.
build() {
  local name=$1 stamp=$2
  shift 2
  if [ -f "$prefix/$stamp" ]; then
    echo "web deps: $name already built" >&2
    return
  fi
  echo "web deps: building $name" >&2
  local dir=$cache/build/$name
  rm -rf "$dir"
  mkdir -p "$dir"
  emcmake cmake -S "$cache/src/$name" -B "$dir" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$dir.configure.log" 2>&1 ||
    { tail -n 30 "$dir.configure.log" >&2; exit 1; }
  cmake --build "$dir" -j "$jobs" >"$dir.build.log" 2>&1 || { tail -n 30 "$dir.build.log" >&2; exit 1; }
  cmake --install "$dir" >"$dir.install.log" 2>&1 || { tail -n 30 "$dir.install.log" >&2; exit 1; }
}

need_fetch=0
for f in libSDL2.a libfreetype.a libSDL2_mixer.a libSDL2_ttf.a libSDL2_image.a libBulletDynamics.a; do
  [ -f "$prefix/lib/$f" ] || need_fetch=1
done
if [ $need_fetch -eq 1 ] && ! ls "$cache"/downloads/bullet_*.orig.tar.* >/dev/null 2>&1; then
  fetch_sources
fi

if [ $need_fetch -eq 1 ]; then
  unpack sdl2 'libsdl2_*.orig.tar.*'
  unpack freetype 'freetype_*+dfsg.orig.tar.*'
  unpack sdl2_mixer 'libsdl2-mixer_*.orig.tar.*'
  unpack sdl2_ttf 'libsdl2-ttf_*.orig.tar.*'
  unpack sdl2_image 'libsdl2-image_*.orig.tar.*'
  unpack bullet 'bullet_*.orig.tar.*'
fi

build sdl2 lib/libSDL2.a -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build freetype lib/libfreetype.a -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_mixer lib/libSDL2_mixer.a -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_MP3=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_DEPS_SHARED=OFF
build sdl2_ttf lib/libSDL2_ttf.a -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
  -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
build sdl2_image lib/libSDL2_image.a -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
build bullet lib/libBulletDynamics.a -DBUILD_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF \
  -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF \
  -DUSE_GLUT=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF

# Header-only libraries come from the machine's Debian packages, each folder on its own so the
# host's C library headers never meet emscripten's.
mkdir -p "$prefix/include/hostonly"
for d in glm nlohmann tweeny CLI; do
  [ -e "/usr/include/$d" ] && ln -sfn "/usr/include/$d" "$prefix/include/hostonly/$d"
done
# The GL entry points' types: the renderer loads WebGL 2's calls through the same table.
mkdir -p "$prefix/include/hostonly/GL"
ln -sfn /usr/include/GL/glcorearb.h "$prefix/include/hostonly/GL/glcorearb.h"
echo "web deps: ready in $prefix" >&2
