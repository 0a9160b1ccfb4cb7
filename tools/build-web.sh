#!/usr/bin/env bash
# Builds the web build into web/dist/, a folder to serve as static files:
#   index.html, page/ (the host page's scripts), escape-room.js/.wasm/.data, content/, and
#   the web app's manifest.webmanifest, sw.js (the offline worker) and icons/.
# It also lays out build/web/probe-site/ and build/web/services-site/, the check scenes
# that the browser test runs.
# Uses Debian's emscripten (emcmake, emcc); nothing is downloaded.
#   tools/build-web.sh [--game-only|--probe-only]
#   tools/build-web.sh --scene DIR [--out FOLDER]
# --scene builds the page of the game in DIR alone, into FOLDER (default
# build/web/games/<the game's name>/); its data package holds DIR's scene, and the page's
# data folder is the game's own (its scene.json must name the game: "game": {"name": ...}).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$root/build/web
what=all
scene_dir=$root/content
site_dir=$root/web/dist
while [ $# -gt 0 ]; do
  case $1 in
    --game-only|--probe-only) what=$1 ;;
    --scene) [ $# -ge 2 ] || { echo "build-web: --scene needs a folder" >&2; exit 2; }
             scene_dir=$(cd "$2" 2>/dev/null && pwd) || { echo "build-web: no folder $2" >&2; exit 2; }
             what=--scene; shift ;;
    --out) [ $# -ge 2 ] || { echo "build-web: --out needs a folder" >&2; exit 2; }
           site_dir=$(realpath -m "$2"); out_given=1; shift ;;
    *) echo "usage: tools/build-web.sh [--game-only|--probe-only] | --scene DIR [--out FOLDER]" >&2; exit 2 ;;
  esac
  shift
done
if [ "$what" = --scene ]; then
  # The page opens the game's data folder before the game runs, so it takes the name from
  # the scene file; a scene that names no game would share the default folder.
  game=$(node -e '
    const s = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
    const n = s && s.game && s.game.name;
    if (typeof n !== "string" || !/^[A-Za-z0-9][A-Za-z0-9_.-]{0,63}$/.test(n) || n.includes("..")) process.exit(1);
    console.log(n);' "$scene_dir/scene.json") ||
    { echo "build-web: $scene_dir/scene.json names no game (add \"game\": {\"name\": \"...\"}, see docs/scene-format.md)" >&2; exit 1; }
  [ -n "${out_given:-}" ] || site_dir=$build/games/$game
fi

command -v emcc >/dev/null || { echo "build-web: emcc not found (apt-get install emscripten)" >&2; exit 1; }

# Debian's node does not search Debian's own node modules (emscripten needs acorn), and
# Debian's system-library cache is frozen and may be read-only: use a private cache folder
# that reads the prebuilt system libraries through a link.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
system_cache=$(dirname "$(readlink -f "$(command -v emcc)")")/cache
[ -d "$system_cache/sysroot" ] || system_cache=/usr/share/emscripten/cache
export EM_CACHE=$build/emcache
mkdir -p "$EM_CACHE"
[ -e "$EM_CACHE/sysroot" ] || ln -s "$system_cache/sysroot" "$EM_CACHE/sysroot"
[ -e "$EM_CACHE/sysroot_install.stamp" ] || cp "$system_cache/sysroot_install.stamp" "$EM_CACHE/" 2>/dev/null || touch "$EM_CACHE/sysroot_install.stamp"

# Configured every time (quick), so that a folder made with other settings follows these.
# platform/web/compat fills gaps of the toolchain's C++ library (see the files there).
# Built without exceptions: the game throws none (the scene loader's JSON parser and the
# save reader report their problems as values), and the cleanup code that exception support
# adds to every function was an eighth of the module.
# Built without run-time type information: components are taken as their bases and
# interfaces through their type's table (castComponent in platform/component.h), and the
# type names and descriptors RTTI adds were some 6 KB of the served module.
# Release settings: optimised for size (-Oz) across the whole program (link-time
# optimisation); the game script is minified after the link (minify_script below).
# ESCAPE_WEB_PLAIN=1 builds without both, to compare sizes.
if [ "${ESCAPE_WEB_PLAIN:-0}" = 1 ]; then
  release=(-DCMAKE_CXX_FLAGS_MINSIZEREL="-Os -DNDEBUG")
  link_release=""
else
  release=(-DCMAKE_CXX_FLAGS_MINSIZEREL="-Oz -flto -DNDEBUG")
  link_release="-Oz -flto"
fi
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel "${release[@]}" \
  -DCMAKE_CXX_FLAGS="-I$root/platform/web/compat -fno-exceptions -DJSON_NOEXCEPTION -fno-rtti" \
  -DCMAKE_EXE_LINKER_FLAGS="-fno-exceptions -fno-rtti $link_release" -DESCAPE_WEB_SCENE="$scene_dir" >/dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "build-web: no project version in $build/CMakeCache.txt" >&2; exit 1; }

# Debian's Emscripten has no Closure Compiler, so the game script is minified with terser
# (from the npm registry, installed by tools/setup.sh): local names mangled, dead code
# dropped. The page reaches the module only by quoted names (Module['...']), which stay;
# the page's own scripts are modules, whose exported names stay too.
minify_script() {
  local script=$1 terser=$root/web/tests/node_modules/terser/bin/terser
  [ "${ESCAPE_WEB_PLAIN:-0}" = 1 ] && return 0
  if [ ! -f "$terser" ]; then
    echo "build-web: terser not installed (tools/setup.sh); the game script is left as linked" >&2
    return 0
  fi
  node "$terser" "$script" --module --compress passes=2 --mangle -o "$script.min"
  mv "$script.min" "$script"
}

# Lays out a served folder: the host page, its script, the module and a scene folder's
# files but its notes and any WAV (scene.json itself is inside the module's data package);
# the page's head then names what the first screen needs (web/page-head.mjs).
lay_out() {
  local site=$1 module_dir=$2 scene=$3
  rm -rf "$site"
  mkdir -p "$site/page" "$site/content"
  cp "$root/web/index.html" "$site/"
  # The release's version (project() of the top CMakeLists.txt, as the configure step read
  # it), the same the program, its title page and the desktop package show.
  sed -i "s|<meta charset=\"utf-8\">|&\n  <meta name=\"version\" content=\"$version\">|" "$site/index.html"
  cp "$root"/web/page/* "$site/page/"
  for module in "$site"/page/*.mjs; do minify_script "$module"; done
  cp "$module_dir"/escape-room.{js,wasm,data} "$site/"
  minify_script "$site/escape-room.js"
  # The portal's files the page serves: the sample ad controller and more-games list.
  cp -r "$root/web/portal" "$site/"
  rm -f "$site"/portal/icons/*.svg
  if [ -d "$scene" ]; then
    (cd "$scene" && find . -type f ! -name '*.json' ! -name '*.md' ! -iname '*.wav' -print0 |
      xargs -0 -r cp --parents -t "$site/content")
  fi
  node "$root/web/page-head.mjs" "$site" "$scene/scene.json"
  # The text tables are served (the module packs English alone; the game fetches the one it
  # shows), and the page carries its own early lines of each language (web/page-texts.mjs).
  if [ -d "$scene/lang" ]; then
    mkdir -p "$site/content/lang" && cp "$scene"/lang/*.json "$site/content/lang/"
  fi
  node "$root/web/page-texts.mjs" "$site" "$scene"
}

# Makes a game's folder an installable app that plays offline (web/web-app.mjs): its icons
# drawn from the desktop package's icon (by the native build's escape-svg2png; the SVG
# alone when that cannot be built), the manifest, and the service worker that keeps the
# files the page uses under the release's version and content hash.
make_web_app() {
  local site=$1 svg=$root/packaging/com.tarvobrennock.stargazershouse.svg
  local svg2png=$root/build/default/tools/svg2png/escape-svg2png
  mkdir -p "$site/icons"
  cp "$svg" "$site/icons/icon.svg"
  if (cmake --preset default >/dev/null && cmake --build "$root/build/default" --target escape-svg2png -j4 >/dev/null) 2>/dev/null; then
    for size in 192 512; do "$svg2png" "$svg" "$site/icons/icon-$size.png" "$size"; done
  else
    echo "build-web: escape-svg2png could not be built; the app's icon is the SVG alone" >&2
  fi
  node "$root/web/web-app.mjs" "$site"
}

if [ "$what" = --scene ]; then
  cmake --build "$build" --target escape-room-web -j4
  lay_out "$site_dir" "$build/module-game" "$scene_dir"
  make_web_app "$site_dir"
  echo "build-web: the game $game in $site_dir/ (serve it as static files, e.g. python3 -m http.server -d $site_dir)"
  exit 0
fi
if [ "$what" != "--game-only" ]; then
  cmake --build "$build" --target escape-room-probe -j4
  lay_out "$build/probe-site" "$build/module-probe" "$root/web/tests/scene"
  echo "build-web: check scene in build/web/probe-site/"
fi
if [ "$what" != "--game-only" ]; then
  cmake --build "$build" --target escape-room-services -j4
  lay_out "$build/services-site" "$build/module-services" "$root/web/tests/services-scene"
  echo "build-web: services check scene in build/web/services-site/"
fi
if [ "$what" != "--probe-only" ]; then
  cmake --build "$build" --target escape-room-web -j4
  lay_out "$site_dir" "$build/module-game" "$scene_dir"
  make_web_app "$site_dir"
  echo "build-web: the game in web/dist/ (serve it as static files, e.g. python3 -m http.server -d web/dist)"
fi
