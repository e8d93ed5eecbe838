#!/usr/bin/env bash
# Start-up time of the command line against bc, side by side in one run of
# hyperfine: what a user waits for between Enter and the answer.
# Usage: bench/startup.sh [TESSALY_BINARY]
set -euo pipefail
tessaly=${1:-build-release/app/tessaly}
input=$(mktemp)
trap 'rm -f "$input" "$input.png"' EXIT
echo '1+1' >"$input"
hyperfine --warmup 10 --runs 200 --export-markdown /dev/stdout \
  "bc -l < $input" \
  "$tessaly --sheet < $input" \
  "$tessaly --version" \
  "$tessaly --help" \
  "$tessaly --plot $input.png $input"
