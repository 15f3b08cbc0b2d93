#!/usr/bin/env bash
# Builds the browser version and runs its tests (tests/web/*.test.mjs) in headless Chromium.
# Where the set-up cannot install what it needs (no network, no root) the tests are skipped
# with a warning, unless TOSSTIDE_WEB_REQUIRED=1 (CI sets it): then that is a failure too.
# A build or test failure always fails.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! cache="$(bash scripts/setup-web.sh | tail -n 1)"; then
  if [ "${TOSSTIDE_WEB_REQUIRED:-0}" = 1 ]; then
    echo "web-test: the browser build's set-up failed" >&2
    exit 1
  fi
  echo "web-test: WARNING: the browser build's set-up failed; its tests are skipped" >&2
  exit 0
fi
export TOSSTIDE_CACHE="$cache"
bash scripts/web.sh --build-only
export TOSSTIDE_WEB_BUILD="$PWD/build/web/site"
failed=0
for file in tests/web/*.test.mjs; do
  echo "web-test: $file"
  # Each file starts its own browser; a hung browser ends the file, not the run. A hang guard
  # only: the tests wait on the game's frames, and a file takes minutes on two busy cores.
  if ! timeout "${TOSSTIDE_WEB_TEST_TIMEOUT:-3600}" node --test-reporter=tap "$file"; then
    failed=1
  fi
done
exit "$failed"
