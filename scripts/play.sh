#!/usr/bin/env bash
# Builds the game and its data set, then starts it (installs what is missing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-make.sh
exec make play
