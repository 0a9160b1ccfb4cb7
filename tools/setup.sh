#!/usr/bin/env bash
# Installs every Debian package that the build, the tests, the benches and the tools need,
# then the npm packages of the browser tests. Safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config git clang ccache
  # engine backends
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libcurl4-openssl-dev libpng-dev
  # the sounds: LAME encodes them, mpg123 decodes them in the content test and libebur128
  # measures their loudness there
  lame libmpg123-dev libebur128-dev
  # system notifications of the desktop build
  libnotify-dev
  # data and text
  nlohmann-json3-dev fonts-dejavu-core
  # tests and benches
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  python3
  # the reference serializer used by the save-file interop tests
  mono-mcs mono-runtime libmono-system-runtime-serialization4.0-cil
  # a private session bus for the desktop notification test
  dbus-daemon
  # window tests, their clicks and screenshots
  xvfb xauth imagemagick xdotool
  # the desktop install's and the Debian package's checks (tools/package.sh)
  desktop-file-utils appstream dpkg-dev fakeroot lintian
  # web build and its browser tests, the portal's zip (tools/package-web.sh)
  emscripten chromium zip
)

# Node.js comes from Debian unless the machine already has one (with its own npm).
command -v node >/dev/null 2>&1 || PACKAGES+=(nodejs npm)

if [ "${SKIP_APT:-0}" != "1" ]; then
  missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
fi

if [ -f web/tests/package.json ] && { [ ! -d web/tests/node_modules/playwright-core ] || [ ! -d web/tests/node_modules/terser ]; }; then
  (cd web/tests && npm install --no-audit --no-fund)
fi
