#!/usr/bin/env bash
# Start-up time of the command line against bc, side by side in one run of
# hyperfine: what a user waits for between Enter and the answer.
# Usage: bench/startup.sh [TESSALY_BINARY]
set -euo pipefail
tessaly=${1:-build-release/app/tessaly}
input=$(mktemp)
trap 'rm -f "$input" "$input.png" "$input.md"' EXIT
echo '1+1' >"$input"
# The table goes to a file first: exporting to /dev/stdout would truncate a
# log that standard output is redirected to.
hyperfine --warmup 10 --runs 200 --export-markdown "$input.md" \
  "bc -l < $input" \
  "$tessaly --sheet < $input" \
  "$tessaly --version" \
  "$tessaly --help" \
  "$tessaly --plot $input.png $input"
cat "$input.md"
