#!/usr/bin/env bash
# Makes the Debian package of the game from the default build (CPack's DEB generator; the
# settings are in packaging/CMakeLists.txt) and checks it with lintian: any error fails.
#   tools/package.sh [--no-build] [BUILD_DIR]     (default build/default)
# Without --no-build it first configures and builds what the package holds. The package is
# written to BUILD_DIR/package/escape-room_VERSION_ARCH.deb. Exit status 77 when a Debian
# packaging tool is missing (tools/setup.sh installs them all).
set -euo pipefail
cd "$(dirname "$0")/.."
build_first=1
if [ "${1:-}" = --no-build ]; then build_first=0; shift; fi
build=${1:-build/default}

for tool in dpkg-deb dpkg-shlibdeps fakeroot lintian; do
  if ! command -v "$tool" >/dev/null; then
    echo "package: $tool is not installed (tools/setup.sh installs it)" >&2
    exit 77
  fi
done

if [ "$build_first" = 1 ]; then
  [ -f "$build/CMakeCache.txt" ] || cmake --preset default >/dev/null
  cmake --build "$build" -j4 --target escape-room escape-room-desktop-files
fi

rm -rf "$build/package" "$build/_CPack_Packages"
(cd "$build" && cpack --config CPackConfig.cmake -G DEB) >"$build/package.log" 2>&1 || {
  cat "$build/package.log" >&2
  echo "package: cpack failed" >&2
  exit 1
}
deb=$(ls "$build"/package/*.deb)
echo "package: $deb ($(du -k "$deb" | cut -f1) KiB)"
dpkg-deb -f "$deb" Package Version Architecture Depends Recommends

# Lintian's errors fail; its warnings and notes are listed. The package keeps no source
# package beside it, so the tags about one do not apply.
lintian --tag-display-limit 0 --display-info "$deb" | tee "$build/package/lintian.txt"
if grep -q '^E: ' "$build/package/lintian.txt"; then
  echo "package: lintian reports errors" >&2
  exit 1
fi
