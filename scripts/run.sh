#!/usr/bin/env bash
# Builds the game and runs it; arguments go to the game (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j"${JOBS:-$(nproc)}" --target gloamwick
exec build/default/gloamwick "$@"
