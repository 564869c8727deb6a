#!/usr/bin/env bash
# Installs make when the machine has none (a minimal Debian install lacks it).
set -euo pipefail
if ! command -v make >/dev/null 2>&1; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends make
fi
