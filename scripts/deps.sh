#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, if missing,
# and any further packages named as arguments.
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config liballegro4-dev libenet-dev libgtest-dev libbenchmark-dev xvfb xdotool espeak-ng
      clang libclang-rt-14-dev liblogg4-dev libmpg123-dev libdumb1-dev libvorbis-dev libmp3lame-dev "$@")
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
