#!/usr/bin/env bash
# Installs the Debian packages Stadium builds and tests with, when any is missing.
# As root it runs apt-get itself; otherwise it prints the exact command and stops.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libbullet-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev fonts-dejavu-core
  zlib1g-dev
  libglm-dev nlohmann-json3-dev libcli11-dev libtweeny-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 python3 strace
  clang libclang-rt-dev clang-tidy clang-format
)
# `setup.sh web`: also what the browser build and its test need (the compiler, the font cutter for
# the page's fonts, and a browser to run the page in; node and npm come with the machine).
if [ "${1:-}" = "web" ]; then
  packages+=(emscripten chromium python3-fonttools)
fi
# `setup.sh stages`: also what draws the difficulty curve (`make stages-report`).
if [ "${1:-}" = "stages" ]; then
  packages+=(python3-matplotlib)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

cmd="apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Stadium needs these Debian packages: ${missing[*]}" >&2
  echo "Install them as root with:" >&2
  echo "  sudo sh -c '$cmd'" >&2
  exit 1
fi
echo "Installing: ${missing[*]}" >&2
sh -c "$cmd" >&2
