#!/usr/bin/env bash
# Installs what is missing, builds the release preset and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. tools/install-deps.sh
tarvex_install_deps

cmake --preset release >/dev/null
cmake --build --preset release
ctest --preset release -j "$(nproc)"
