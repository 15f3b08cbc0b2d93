#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Idempotent: only what is missing is installed. Runs as root on Debian 12
# (or with sudo available); does nothing when everything is there.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make git ca-certificates
  libbullet-dev libsqlite3-dev nlohmann-json3-dev libstb-dev
  libsdl2-dev libepoxy-dev libfreetype-dev libharfbuzz-dev libopenal-dev libpng-dev
  libgl1-mesa-dri libegl-mesa0 libglx-mesa0 fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth python3
  iso-flags-png-320x240 fonts-noto-color-emoji
  clang libclang-rt-14-dev clang-format
  webp
)

# Only to make the sounds again (python3 tools/soundgen.py); the game, its build and its tests,
# the check of the sounds among them, need none of these: bash scripts/setup.sh --sound-tools
if [ "${1:-}" = "--sound-tools" ]; then
  packages+=(fluidsynth fluid-soundfont-gm vorbis-tools sox)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
