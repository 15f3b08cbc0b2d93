#!/usr/bin/env bash
# Builds every test under AddressSanitizer and UndefinedBehaviorSanitizer and runs them all,
# then runs each fuzzer for a bounded time (TT_FUZZ_SECONDS, default 40; 0 skips them), then
# the browser build's tests (scripts/web-test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset debug-asan
cmake --build --preset debug-asan -j"$(nproc)"
ctest --preset debug-asan -j"$(nproc)"
if [ "${TT_FUZZ_SECONDS:-40}" != "0" ]; then
  bash scripts/fuzz.sh
fi
bash scripts/web-test.sh
