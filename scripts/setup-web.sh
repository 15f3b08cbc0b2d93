#!/usr/bin/env bash
# Installs and builds what the browser build and its tests need, idempotently: emscripten,
# Chromium, stb, Bullet compiled to WebAssembly from Debian's source package (which needs a
# deb-src entry, added here), and puppeteer-core. Built things go to the cache folder
# ($TOSSTIDE_CACHE, default ~/.cache/tosstide), never into the source tree or build/.
# Prints the cache folder on its last line.
set -euo pipefail

cache="${TOSSTIDE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tosstide}"
puppeteerVersion=23.9.0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive

packages=(emscripten node-acorn chromium libstb-dev fonts-dejavu-core iso-flags-png-320x240 dpkg-dev gzip brotli python3)
if ! command -v npm >/dev/null 2>&1; then
  packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup-web: installing ${missing[*]}" >&2
  "${sudo_cmd[@]}" apt-get update -q >&2
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

export NODE_PATH=/usr/share/nodejs
mkdir -p "$cache"

# Bullet's sources: the deb-src twin of the machine's own Debian entry.
bulletPrefix="$cache/bullet-wasm"
if [ ! -f "$bulletPrefix/.built" ]; then
  if ! apt-cache showsrc bullet 2>/dev/null | grep -q '^Package: bullet'; then
    srcList=/etc/apt/sources.list.d/tosstide-deb-src.sources
    echo "setup-web: adding $srcList for Bullet's source package" >&2
    tmp="$(mktemp)"
    # Every Debian stanza of the machine, with its type set to deb-src.
    for f in /etc/apt/sources.list.d/*.sources; do
      [ "$f" = "$srcList" ] && continue
      awk 'BEGIN{RS=""; ORS="\n\n"} /debian/ && /Types:[^\n]*deb/ {gsub(/Types:[^\n]*/, "Types: deb-src"); print}' "$f"
    done >"$tmp"
    if [ -f /etc/apt/sources.list ]; then
      # one-line format: deb URI suite components -> a stanza
      grep -E '^deb[[:space:]]+[^[]*debian' /etc/apt/sources.list | while read -r _ uri suite comps; do
        printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n' "$uri" "$suite" "$comps"
      done >>"$tmp" || true
    fi
    if [ ! -s "$tmp" ]; then
      echo "setup-web: found no Debian entry in /etc/apt to add a deb-src twin of" >&2
      exit 1
    fi
    "${sudo_cmd[@]}" install -m 0644 "$tmp" "$srcList"
    rm -f "$tmp"
    "${sudo_cmd[@]}" apt-get update -q >&2
  fi
  rm -rf "$cache/bullet-src"
  mkdir -p "$cache/bullet-src"
  (cd "$cache/bullet-src" && apt-get source -q --download-only bullet >&2 && dpkg-source -x --skip-patches ./*.dsc src >&2)
  source="$cache/bullet-src/src"
  rm -rf "$cache/bullet-build"
  mkdir -p "$cache/bullet-build"
  off=()
  for option in BUILD_BULLET3 BUILD_CPU_DEMOS BUILD_BULLET2_DEMOS BUILD_OPENGL3_DEMOS BUILD_EXTRAS BUILD_UNIT_TESTS \
                BUILD_ENET BUILD_CLSOCKET BUILD_EGL USE_GLUT USE_GRAPHICAL_BENCHMARK ENABLE_VHACD; do
    off+=("-D$option=OFF")
  done
  jobs="${TOSSTIDE_JOBS:-$(nproc)}"
  [ "$jobs" -gt 4 ] && jobs=4  # a shared machine: a small library builds fast enough on four
  (cd "$cache/bullet-build" &&
    emcmake cmake "$source" -DCMAKE_BUILD_TYPE=Release "${off[@]}" >&2 &&
    emmake make -j"$jobs" BulletCollision BulletDynamics LinearMath >&2)
  rm -rf "$bulletPrefix"
  mkdir -p "$bulletPrefix/lib" "$bulletPrefix/include"
  find "$cache/bullet-build" -name 'lib*.a' -exec cp {} "$bulletPrefix/lib/" \;
  cp -r "$source/src/." "$bulletPrefix/include/"
  find "$bulletPrefix/include" -type f ! -name '*.h' -delete
  for lib in BulletDynamics BulletCollision LinearMath; do
    [ -f "$bulletPrefix/lib/lib$lib.a" ] || { echo "setup-web: Bullet's $lib did not build" >&2; exit 1; }
  done
  touch "$bulletPrefix/.built"
fi

# The browser tests' driver, pinned; it downloads no browser (Debian's chromium is used).
nodePrefix="$cache/node"
if [ ! -f "$nodePrefix/node_modules/puppeteer-core/package.json" ] ||
   ! grep -q "\"version\": \"$puppeteerVersion\"" "$nodePrefix/node_modules/puppeteer-core/package.json"; then
  mkdir -p "$nodePrefix"
  npm install --prefix "$nodePrefix" --no-audit --no-fund --loglevel=error "puppeteer-core@$puppeteerVersion" >&2
fi

echo "$cache"
