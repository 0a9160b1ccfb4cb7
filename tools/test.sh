#!/usr/bin/env bash
# Builds and runs every test: the optimised build, then the sanitizer build.
# Usage: tools/test.sh [preset...]   (default: default asan)
set -euo pipefail
cd "$(dirname "$0")/.."
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(default asan)
jobs=$(nproc)
status=0
for preset in "${presets[@]}"; do
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  if ! ctest --preset "$preset" -j "$jobs"; then status=1; fi
done
exit $status
