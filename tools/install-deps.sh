#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when
# they are all present already. `install-deps.sh fuzz` adds what the fuzzing
# build needs (tools/fuzz.sh): clang 14 with its libFuzzer and sanitizer
# runtimes, and the symboliser for its reports.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libfmt-dev rapidjson-dev libsodium-dev libcairo2-dev libx11-dev libxrandr-dev
  libpng-dev fonts-liberation xvfb xauth libgtest-dev libgmock-dev libbenchmark-dev xdg-utils
  libx11-xcb-dev
  libxtst-dev
  libfontconfig-dev
  libopencolorio-dev
  locales
)
if [ "${1:-}" = fuzz ]; then
  packages+=(clang-14 libclang-rt-14-dev llvm-14)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
