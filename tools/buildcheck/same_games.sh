#!/usr/bin/env bash
# Checks that two builds of the game play the same games: the release build and a build with other
# optimisation flags (by default -O3 -march=native, which lets the compiler fuse multiply-adds where
# the flags allow it) let the bot play the same story levels with the same seed and clock, and their
# runs (result, stars, score, shots, frames of every level) must match exactly.
#
#   tools/buildcheck/same_games.sh [LEVELS] [FLAGS]      e.g. tools/buildcheck/same_games.sh 1-30 "-O2 -mavx2"
#
# Builds build/release (the release preset) and build/otherflags; prints the levels that differ and
# exits 1 when any does.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
levels="${1:-1-30}"
flags="${2:--O3 -march=native}"
cd "$root"
jobs="${JOBS:-8}"

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target pawpop >/dev/null
cmake -S . -B build/otherflags -G Ninja -DCMAKE_BUILD_TYPE=Release -DPAWPOP_TESTS=OFF -DPAWPOP_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" >/dev/null
cmake --build build/otherflags -j "$jobs" --target pawpop >/dev/null

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
play() {  # binary, dump file
    "$1" --autoplay "$levels" --seed 1 --clock 1800000000 --dump "$2" >/dev/null
}
play build/release/pawpop "$out/release.json" &
play build/otherflags/pawpop "$out/other.json" &
wait

python3 - "$out/release.json" "$out/other.json" "$flags" <<'PY'
import json, sys
a = json.load(open(sys.argv[1]))["runs"]
b = json.load(open(sys.argv[2]))["runs"]
flags = sys.argv[3]
differ = [(x, y) for x, y in zip(a, b) if x != y]
if len(a) != len(b):
    print(f"the builds played {len(a)} and {len(b)} levels")
    sys.exit(1)
for x, y in differ:
    print(f"level {x['level']}: release {x['won'] and 'won' or 'lost'} score {x['score']} shots {x['shots']} "
          f"frames {x['frames']}; {flags}: {y['won'] and 'won' or 'lost'} score {y['score']} shots {y['shots']} "
          f"frames {y['frames']}")
print(f"{len(a) - len(differ)} of {len(a)} levels played the same with the release flags and with {flags}")
sys.exit(1 if differ else 0)
PY
