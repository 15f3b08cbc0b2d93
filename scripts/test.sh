#!/usr/bin/env bash
# Checks the layout of the changed lines (scripts/format-check.sh), builds every test under
# AddressSanitizer and UndefinedBehaviorSanitizer and runs them all, runs the end-to-end tests
# again on the release build, then runs each fuzzer for a bounded time (TT_FUZZ_SECONDS, default
# 40; 0 skips them), then the browser build's tests (scripts/web-test.sh). TT_WERROR=ON (CI)
# makes warnings in our own code errors; TT_RELEASE_E2E=0 skips the release pass.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/format-check.sh
werror="${TT_WERROR:-OFF}"
cmake --preset debug-asan -DTT_WERROR="$werror"
cmake --build --preset debug-asan -j"$(nproc)"
ctest --preset debug-asan -j"$(nproc)"
if [ "${TT_RELEASE_E2E:-1}" != "0" ]; then
  # Asserts are compiled out here: a broken rule must still fail by what the player sees.
  cmake --preset release -DTT_WERROR="$werror"
  cmake --build --preset release -j"$(nproc)" --target tosstide test_e2e
  ctest --preset release -L '^test_e2e$' -j"$(nproc)"
fi
if [ "${TT_FUZZ_SECONDS:-40}" != "0" ]; then
  bash scripts/fuzz.sh
fi
bash scripts/web-test.sh
