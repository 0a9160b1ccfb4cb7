#!/usr/bin/env bash
# The frame step against the engine as it first landed: builds frame_bench of the commit
# that brought it (its own benchmark file, the same two frame cases) in a temporary
# worktree outside the repository, then runs it and this checkout's frame_bench (which
# must be built: cmake --build build/default --target frame_bench) alternately, pinned to
# one core, and prints the medians and the ratios.
#   bench/compare-first.sh [core (default 11)] [repetitions (default 5)]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
core=${1:-11}
reps=${2:-5}
first=$(git log --reverse --format=%h -- bench/frame_bench.cpp | sed -n 1p)  # sed reads it all: no SIGPIPE under pipefail
now="$root/build/default/bench/frame_bench"
[ -x "$now" ] || { echo "compare-first: build frame_bench first ($now)" >&2; exit 1; }
base=$(mktemp -d /tmp/escape-first-XXXXXX)
cleanup() { git -C "$root" worktree remove --force "$base/src" >/dev/null 2>&1 || true; rm -rf "$base"; }
trap cleanup EXIT
git worktree add --detach "$base/src" "$first" >/dev/null
echo "compare-first: building $(git -C "$base/src" log --oneline -1) in $base"
(cd "$base/src" && cmake --preset default -B "$base/build" >/dev/null &&
  cmake --build "$base/build" -j 4 --target frame_bench >/dev/null)
python3 - "$core" "$reps" "$base/build/bench/frame_bench" "$now" <<'EOF'
import json, statistics, subprocess, sys
core, reps, bins = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
times = {b: {} for b in bins}
for _ in range(reps):
    for b in bins:  # alternating, so that both see the machine alike
        out = subprocess.run(["taskset", "-c", core, b, "--benchmark_filter=BM_FrameStep", "--benchmark_format=json"],
                             capture_output=True, text=True, check=True).stdout
        for bm in json.loads(out)["benchmarks"]:
            times[b].setdefault(bm["name"], []).append(bm["real_time"])
first, now = bins
for name in times[first]:
    f, n = statistics.median(times[first][name]), statistics.median(times[now][name])
    print(f"{name}: first {f:.1f} us, now {n:.1f} us, {f / n:.2f}x (medians of {reps}, core {core})")
EOF
