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

packages=(emscripten node-acorn chromium libstb-dev fonts-dejavu-core iso-flags-png-320x240 dpkg-dev gzip brotli python3 python3-fonttools)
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
    # The machine's Debian entries come in either form: deb822 stanzas in sources.list.d/*.sources
    # (Debian 12's cloud images) or one-line entries in sources.list and sources.list.d/*.list
    # (debootstrap, the installer). Each gets its deb-src twin in the same form.
    stanzaList=/etc/apt/sources.list.d/tosstide-deb-src.sources
    lineList=/etc/apt/sources.list.d/tosstide-deb-src.list
    stanzas="$(mktemp)"
    lines="$(mktemp)"
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && [ "$f" != "$stanzaList" ] || continue
      awk 'BEGIN{RS=""; ORS="\n\n"} /debian/ && /Types:[^\n]*deb/ && !/Enabled:[[:space:]]*no/ {gsub(/Types:[^\n]*/, "Types: deb-src"); print}' "$f"
    done >"$stanzas"
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] && [ "$f" != "$lineList" ] || continue
      # deb [options] URI suite components -> deb-src [options] URI suite components
      sed -n -E 's/^[[:space:]]*deb([[:space:]]+.*debian.*)$/deb-src\1/p' "$f"
    done >"$lines"
    if [ ! -s "$stanzas" ] && [ ! -s "$lines" ]; then
      rm -f "$stanzas" "$lines"
      echo "setup-web: found no Debian entry in /etc/apt to add a deb-src twin of" >&2
      exit 1
    fi
    for pair in "$stanzas:$stanzaList" "$lines:$lineList"; do
      if [ -s "${pair%%:*}" ]; then
        echo "setup-web: adding ${pair#*:} for Bullet's source package" >&2
        "${sudo_cmd[@]}" install -m 0644 "${pair%%:*}" "${pair#*:}"
      fi
    done
    rm -f "$stanzas" "$lines"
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
