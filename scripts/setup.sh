#!/usr/bin/env bash
# Shared set-up of play.sh and test.sh: installs the Debian packages the build
# needs when any is missing (with sudo when not root), then configures and
# builds a build folder. Quick when nothing changed.
set -euo pipefail

BV_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export BV_ROOT

BV_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-mixer-dev
  libgl-dev libgl1-mesa-dri libegl1 libegl-mesa0 libgles-dev
  libpng-dev libjpeg-dev zlib1g-dev
  libfreetype-dev fonts-dejavu-core fonts-dejavu-extra libcairo2-dev libmp3lame-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)

bv_install_packages() {
  bv_install_packages_named "${BV_PACKAGES[@]}"
}

# bv_install_packages_named <package>...: installs those of the packages that are missing
# (the fuzzing script adds clang and its libFuzzer runtime this way).
bv_install_packages_named() {
  local missing=()
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# bv_build <build folder> [cmake options...]
bv_build() {
  local dir="$1"
  shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$BV_ROOT" -B "$dir" -G Ninja "$@"
  fi
  cmake --build "$dir" -j "$(nproc)"
}
