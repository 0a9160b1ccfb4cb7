#!/usr/bin/env bash
# Builds and runs every test: the optimised build, then the sanitizer build, then the build
# of every file on its own (build only), then the web build with its browser test.
# Usage: tools/test.sh [preset...]   (default: default asan headers web)
set -euo pipefail
cd "$(dirname "$0")/.."
presets=("$@")
[ ${#presets[@]} -gt 0 ] || presets=(default asan headers web)
jobs=$(nproc)
status=0

# The web build (Debian's emscripten) and the browser test (Debian's chromium, driven by
# playwright-core from web/tests/node_modules); tools/setup.sh installs all three.
web_stage() {
  if ! command -v emcc >/dev/null || ! command -v chromium >/dev/null; then
    echo "== web: SKIPPED: emcc or chromium is not installed (tools/setup.sh installs both)"
    return 0
  fi
  echo "== web: build"
  bash tools/build-web.sh || return 1
  echo "== web: browser test"
  (cd web/tests && node --test --test-concurrency=1) || return 1
}

# Every source and every header compiled on its own, tests included, unoptimised and without
# debug info: a missing include fails here, where the other builds' unity files and
# precompiled headers would supply it. Nothing is run.
headers_stage() {
  echo "== headers: configure and build (build only)"
  cmake --preset headers >/dev/null || return 1
  cmake --build --preset headers -j "$jobs" || return 1
}

for preset in "${presets[@]}"; do
  if [ "$preset" = web ]; then
    web_stage || status=1
    continue
  fi
  if [ "$preset" = headers ]; then
    headers_stage || status=1
    continue
  fi
  echo "== $preset: configure and build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset: test"
  if ! ctest --preset "$preset" -j "$jobs"; then status=1; fi
done
exit $status
