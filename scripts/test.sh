#!/usr/bin/env bash
# Builds with the sanitizers and runs every test (installs what is missing).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure-make.sh
exec make test
