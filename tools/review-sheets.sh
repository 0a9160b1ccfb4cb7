#!/usr/bin/env bash
# Sheets for an art review across a change: for every hot spot of the bundled game, its
# room beside the close-up it opens, as the content stood at an earlier commit (top row)
# and as it stands in this checkout (bottom row). The runner of this checkout plays both,
# so only the content differs. The sheets are JPEG, small enough to keep beside a review.
# Needs ImageMagick's convert and a built escape-room.
#   tools/review-sheets.sh REV [OUT (default build/review-sheets)] [SCALE (default 0.5)]
set -euo pipefail
cd "$(dirname "$0")/.."
rev=${1:?usage: tools/review-sheets.sh REV [OUT] [SCALE]}
out=${2:-build/review-sheets}
scale=${3:-0.5}
runner=${ESCAPE_RUNNER:-build/default/app/escape-room}
script=tests/scenarios/sheets/closeup_sheets.scenario
[ -x "$runner" ] || { echo "review-sheets: build the game first ($runner)" >&2; exit 1; }
command -v convert >/dev/null || { echo "review-sheets: needs ImageMagick's convert" >&2; exit 1; }

work=$(mktemp -d /tmp/escape-review-XXXXXX)
trap 'rm -rf "$work"' EXIT
git archive "$rev" content | tar -x -C "$work"
mkdir -p "$work/before" "$work/after" "$out"
# The script names its scene relative to itself; each side gets a copy that names its own.
sed "s#^scene .*#scene $work/content#" "$script" > "$work/before.scenario"
sed "s#^scene .*#scene $(pwd)/content#" "$script" > "$work/after.scenario"
# Content from before the table of texts names its texts as they read: the loader's
# complaints name each one, and each is given a key of its own in a table made for it.
if [ ! -e "$work/content/lang/en.json" ]; then
  mkdir -p "$work/content/lang"
  echo '{}' > "$work/content/lang/en.json"
  { "$runner" --check --scene "$work/content" 2>&1 || true; } | python3 -c '
import json, pathlib, re, sys
content = pathlib.Path(sys.argv[1])
texts = set(re.findall(r"no text \x27(.*?)\x27 in lang/en\.json", sys.stdin.read(), re.S))
keys = {t: "old.%d" % i for i, t in enumerate(sorted(texts))}
def keyed(v, field):
    if isinstance(v, str):
        return keys.get(v, v) if field != "name" else v
    if isinstance(v, list):
        return [keyed(x, field) for x in v]
    if isinstance(v, dict):
        return {k: keyed(x, k) for k, x in v.items()}
    return v
for f in content.rglob("*.json"):
    if f.parent.name != "lang":
        f.write_text(json.dumps(keyed(json.loads(f.read_text()), ""), ensure_ascii=False))
(content / "lang/en.json").write_text(json.dumps({k: t for t, k in keys.items()}, ensure_ascii=False))
' "$work/content"
fi
for side in before after; do
  "$runner" --headless --script "$work/$side.scenario" --out "$work/$side" --shot-scale "$scale" >/dev/null
done

font=${ESCAPE_FONT:-/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf}
label() {  # label TEXT IN OUT: a caption strip above the picture
  convert "$2" -background "#202020" -fill "#e0e0e0" -font "$font" -pointsize 18 \
    label:"$1" +swap -gravity west -append "$3"
}
count=0
while read -r room zoom; do
  for side in before after; do
    convert "$work/$side/room_${room}_for_${zoom}.png" "$work/$side/zoom_${zoom}.png" \
      -background "#202020" -splice 8x0 +append "$work/$side-row.png"
  done
  label "before ($rev): room $room, close-up $zoom" "$work/before-row.png" "$work/b.png"
  label "after: room $room, close-up $zoom" "$work/after-row.png" "$work/a.png"
  convert "$work/b.png" "$work/a.png" -background "#202020" -splice 0x8 -append \
    -quality 80 "$out/room_${room}_zoom_${zoom}.jpg"
  count=$((count + 1))
done < <(sed -n 's/^#! pair: \([0-9]*\) \([0-9]*\)$/\1 \2/p' "$script")
echo "review-sheets: $count sheets in $out"
