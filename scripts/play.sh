#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it; extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh build/release Release
exec build/release/ringfall "$@"
