#!/usr/bin/env bash
# Builds the game and plays it. Extra arguments go to `tosstide play`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target tosstide
exec build/release/tosstide play "$@"
