#!/bin/sh
# Wall time of a headless launch up to the first drawn frame of the title,
# with an empty writable folder each time (the first-launch path, which also
# writes the common save). Prints every run and the median.
#
#   tools/launch-timing/run.sh [path/to/velquor] [runs]
set -eu
binary=${1:-build/release/velquor}
runs=${2:-10}
[ -x "$binary" ] || { echo "no executable at $binary" >&2; exit 1; }
times=""
i=0
while [ "$i" -lt "$runs" ]; do
    data=$(mktemp -d)
    start=$(date +%s%N)
    "$binary" --headless --frames 1 --data-dir "$data" >/dev/null 2>&1
    end=$(date +%s%N)
    rm -rf "$data"
    ms=$(( (end - start) / 1000000 ))
    echo "run $((i + 1)): ${ms} ms"
    times="$times $ms"
    i=$((i + 1))
done
echo "$times" | tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END {
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "median of %d runs: %s ms\n", NR, m }'
