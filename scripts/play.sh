#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

bv_install_packages
bv_build "$BV_ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
exec "$BV_ROOT/build/bin/brevana-vendaro" "$@"
