#!/usr/bin/env bash
# Installs what is missing, builds the program and its data folder, and starts
# the simulator. Extra arguments go to the program (try --help).
set -euo pipefail
cd "$(dirname "$0")"
. tools/install-deps.sh
tarvex_install_deps

cmake --preset release >/dev/null
cmake --build --preset release

bin=build/release/bin
if [ -x "$bin/Tarvex" ]; then
  exec "$bin/Tarvex" "$@"
fi
echo "The simulator itself is not built yet. Built so far, in $bin:"
ls -1 "$bin" 2>/dev/null || true
