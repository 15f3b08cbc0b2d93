#!/usr/bin/env bash
# Builds every test under AddressSanitizer and UndefinedBehaviorSanitizer and runs them all,
# then the browser build's tests (scripts/web-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset debug-asan
cmake --build --preset debug-asan -j"$(nproc)"
ctest --preset debug-asan -j"$(nproc)"
bash scripts/web-test.sh
