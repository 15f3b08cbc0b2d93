#!/usr/bin/env bash
# Builds the browser version and serves it: open http://127.0.0.1:8080 on this computer. For a
# phone on the same network: bash scripts/web.sh --host 0.0.0.0 and open this computer's address.
#   --host ADDR   address to listen on (default 127.0.0.1)
#   --port N      port (default 8080)
#   --build-only  build into build/web and stop
# What is served is build/web/site: the page's files only, pre-compressed (scripts/serve.py).
set -euo pipefail
cd "$(dirname "$0")/.."
host=127.0.0.1
port=8080
isServing=1
while [ $# -gt 0 ]; do
  case "$1" in
    --host) host="${2:?--host needs an address}"; shift 2 ;;
    --port) port="${2:?--port needs a number}"; shift 2 ;;
    --build-only) isServing=0; shift ;;
    *) echo "web.sh: unknown option '$1' (--host ADDR, --port N, --build-only)" >&2; exit 2 ;;
  esac
done
if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "web.sh: --port needs a number from 1 to 65535, not '$port'" >&2
  exit 2
fi
cache="$(bash scripts/setup-web.sh | tail -n 1)"
export NODE_PATH=/usr/share/nodejs
jobs="${TOSSTIDE_JOBS:-$(nproc)}"
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DTT_WEB_DEPS="$cache" >/dev/null
cmake --build build/web -j"$jobs"
if [ "$isServing" -eq 0 ]; then
  exit 0
fi
echo "web.sh: Ctrl+C stops" >&2
exec python3 scripts/serve.py build/web/site --host "$host" --port "$port"
