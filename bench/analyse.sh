#!/usr/bin/env bash
# --analyse of the default curves, with and without --enclose, side by side
# in one run of hyperfine; and of the battery's hard cases (a steep root on
# a wide range, extrema 1e-10 apart).
# Usage: bench/analyse.sh [TESSALY_BINARY]
set -euo pipefail
tessaly=${1:-build-release/app/tessaly}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
printf 'sin(x)\nx^3/5+x^2-x\nlogn(2,0;x)\nabs(x)\n' >"$folder/default.txt"
printf 'exp(10500*min(max(x;0);0,002/21))-1,859\n' >"$folder/steep.txt"
printf 'exp(-3*x)-sin(x)^3\n' >"$folder/close.txt"
hyperfine --warmup 5 --runs 50 --export-markdown "$folder/table.md" \
  "$tessaly --analyse $folder/default.txt" \
  "$tessaly --analyse --enclose $folder/default.txt" \
  "$tessaly --analyse --x=-1000:0,0001 $folder/steep.txt" \
  "$tessaly --analyse --x=0:20 $folder/close.txt" >/dev/null
sed "s|$folder/||g" "$folder/table.md"
