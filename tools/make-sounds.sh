#!/usr/bin/env bash
# Builds the sound synthesiser on its own and rewrites content/sounds/ from it. The output
# depends only on the synthesiser's source (fixed noise seeds), so running it again gives
# the same files.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/synth
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
cmake -S tools/synth -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j4 --target escape-synth
mkdir -p content/sounds
"$build/escape-synth" --out content/sounds
