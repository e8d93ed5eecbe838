#!/usr/bin/env bash
# How the command line scales with its input: the peak memory for one
# 10 MB line of 1+1+..., and the time for sheets of 10^5 and 10^6 lines
# that each define a new name from the one before.
# Usage: bench/scale.sh [TESSALY_BINARY]
set -euo pipefail
tessaly=${1:-build-release/app/tessaly}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import sys
folder = sys.argv[1]
with open(folder + "/line.txt", "w") as f:
    f.write("1+" * 5_000_000 + "1\n")
for count, name in ((100_000, "names5"), (1_000_000, "names6")):
    with open(f"{folder}/{name}.txt", "w") as f:
        f.write("a0=0\n")
        f.writelines(f"a{i}=a{i - 1}+1\n" for i in range(1, count + 1))
PY
peak=$(/usr/bin/time -f %M "$tessaly" --sheet "$work/line.txt" 2>&1 >/dev/null)
bytes=$(stat -c %s "$work/line.txt")
echo "10 MB line: peak RSS $((peak / 1024)) MB, $((peak * 1024 / bytes)) bytes per input byte"
for name in names5 names6; do
  /usr/bin/time -f "$(wc -l <"$work/$name.txt") named lines: %e s, peak RSS %M kB" \
    "$tessaly" --sheet "$work/$name.txt" >/dev/null
done
