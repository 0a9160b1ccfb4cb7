#!/usr/bin/env bash
# Sets up the machine, builds the game and plays the bundled escape room.
# Extra arguments go to escape-room (for example --platform android, --fullscreen).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target escape-room
exec build/default/app/escape-room "$@"
