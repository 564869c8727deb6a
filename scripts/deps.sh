#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config make
  libsdl2-dev        # window, input and audio backend
  libx11-dev         # the window backend watches its X window
  liblzo2-dev        # LZO block compression for saved games
  libgtest-dev libgmock-dev libbenchmark-dev
  libgmp-dev         # reference big-number arithmetic, tests and benchmarks only
  nettle-dev         # reference Blowfish, benchmarks only
  xvfb xauth         # the real-window test runs under a virtual X server
  xdotool            # the main menu's end-to-end test drives the window with real X input
  x11-utils          # xwininfo: the start-up test finds the window system's message box
  xfonts-base        # the X server's fonts, without which the window system's message box cannot show
  imagemagick        # an independent PCX reader and writer for the picture tests
  clang              # the fuzz build (make fuzz, and the tests' short fuzz run)
  libclang-rt-14-dev # libFuzzer and clang's sanitizer runtimes for that build
  llvm-14            # llvm-symbolizer: source lines in that build's crash reports
  python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
