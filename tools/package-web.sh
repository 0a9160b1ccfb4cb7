#!/usr/bin/env bash
# Makes the portal package: one zip of the web game, index.html at its root, that plays
# from any folder of any host and inside a portal's frame of another site. It holds the
# files the page uses (those its service worker keeps, web/web-app.mjs) and the worker;
# every address in them is relative, which this script checks before it packs.
#   tools/package-web.sh [--no-build] [--out FILE]
# Without --no-build it first builds the game's page (tools/build-web.sh --game-only).
# The zip is written to build/web/escape-room-web_VERSION.zip unless --out names another
# file; its size is printed. Exit status 77 when zip is missing (tools/setup.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
site=$root/web/dist
build_first=1
out=""
while [ $# -gt 0 ]; do
  case $1 in
    --no-build) build_first=0 ;;
    --out) [ $# -ge 2 ] || { echo "package-web: --out needs a file" >&2; exit 2; }
           out=$(realpath -m "$2"); shift ;;
    *) echo "usage: tools/package-web.sh [--no-build] [--out FILE]" >&2; exit 2 ;;
  esac
  shift
done
command -v zip >/dev/null || { echo "package-web: zip is not installed (tools/setup.sh installs it)" >&2; exit 77; }

[ "$build_first" = 1 ] && bash tools/build-web.sh --game-only
[ -f "$site/sw.js" ] || { echo "package-web: $site has no service worker: run tools/build-web.sh" >&2; exit 1; }

version=$(sed -n 's/.*<meta name="version" content="\([^"]*\)">.*/\1/p' "$site/index.html")
[ -n "$version" ] || { echo "package-web: $site/index.html names no version" >&2; exit 1; }
out=${out:-$root/build/web/escape-room-web_$version.zip}

# The files to pack, and the check that nothing the page, its manifest or its worker names
# is an absolute address of our own (one that starts with "/", or a page of this host).
list=$(node -e '
  const fs = require("fs"), path = require("path");
  const site = process.argv[1];
  const release = JSON.parse(/^const RELEASE = (.*);$/m.exec(fs.readFileSync(path.join(site, "sw.js"), "utf8"))[1]);
  const problems = [];
  const manifest = JSON.parse(fs.readFileSync(path.join(site, "manifest.webmanifest"), "utf8"));
  const absolute = (a) => /^\//.test(a);
  for (const [what, a] of [["start_url", manifest.start_url], ["scope", manifest.scope],
    ...manifest.icons.map((i) => ["icon", i.src]), ...release.files.map((f) => ["worker file", f])])
    if (typeof a !== "string" || absolute(a)) problems.push(`manifest.webmanifest or sw.js: ${what} ${a} is not relative`);
  const page = fs.readFileSync(path.join(site, "index.html"), "utf8").replace(/<script[^>]*data-encoding="bytes"[^>]*>[^]*?<\/script>/g, "");
  const addresses = /\b(?:href|src)="([^"]*)"|<meta name="escape-service-worker" content="([^"]*)"/g;
  for (const m of page.matchAll(addresses)) if (absolute(m[1] ?? m[2])) problems.push(`index.html: ${m[0]}`);
  if (problems.length) {
    console.error(problems.join("\n"));
    process.exit(1);
  }
  for (const f of ["sw.js", ...release.files]) console.log(f);' "$site") ||
  { echo "package-web: the page names an absolute address of its own files" >&2; exit 1; }
mapfile -t files <<<"$list"

mkdir -p "$(dirname "$out")"
rm -f "$out"
(cd "$site" && printf '%s\n' "${files[@]}" | zip -q -X -9 "$out" -@)
echo "package-web: $out ($(stat -c %s "$out") bytes, ${#files[@]} files; $(du -k "$out" | cut -f1) KiB)"
