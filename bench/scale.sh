#!/usr/bin/env bash
# How the command line scales with its input: the peak memory for one
# 10 MB line of 1+1+..., the time for sheets of 10^5 and 10^6 lines that
# each define a new name from the one before, and the time and memory of
# --graph figures that are heavy to draw: 1000 curves sin(x*i) as PNG at
# 800x600, ln(sin(x*1000)) at 16384x1000, 20 curves tan(x*100*i), and
# the SVG of 1000 curves tan(x*1000+i) at 800x600, with the most points
# any of its curves has per pixel column; and what a keystroke in a 16 MB
# curves file redraws, as --plot draws it: 1.3 million lines sin(x*k)+m,
# then one line x+x+...+x; and the memory of --table with 10^7 rows of 1
# and of 4 curves.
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
with open(folder + "/sines.txt", "w") as f:
    f.writelines(f"sin(x*{i})\n" for i in range(1, 1001))
with open(folder + "/tans.txt", "w") as f:
    f.writelines(f"tan(x*100*{i})\n" for i in range(1, 21))
with open(folder + "/dense-tans.txt", "w") as f:
    f.writelines(f"tan(x*1000+{i})\n" for i in range(1, 1001))
with open(folder + "/curves16-lines.txt", "w") as f:
    size, i = 0, 0
    while size < 16_000_000:
        line = f"sin(x*{i % 97 + 1})+{i % 13}\n"
        f.write(line)
        size, i = size + len(line), i + 1
with open(folder + "/curves16-line.txt", "w") as f:
    f.write("x" + "+x" * 8_000_000 + "\n")
with open(folder + "/lnsin.txt", "w") as f:
    f.write("ln(sin(x*1000))\n")
PY
peak=$(/usr/bin/time -f %M "$tessaly" --sheet "$work/line.txt" 2>&1 >/dev/null)
bytes=$(stat -c %s "$work/line.txt")
echo "10 MB line: peak RSS $((peak / 1024)) MB, $((peak * 1024 / bytes)) bytes per input byte"
for name in names5 names6; do
  /usr/bin/time -f "$(wc -l <"$work/$name.txt") named lines: %e s, peak RSS %M kB" \
    "$tessaly" --sheet "$work/$name.txt" >/dev/null
done
for figure in "sines.txt --size=800x600" "lnsin.txt --size=16384x1000" "tans.txt --size=800x600"; do
  read -r name size <<<"$figure"
  /usr/bin/time -f "--graph PNG of $name at ${size#--size=}: %e s, peak RSS %M kB" \
    "$tessaly" --graph "$work/graph.png" "$size" "$work/$name" 2>&1 >/dev/null | tail -1
done
/usr/bin/time -f "--graph SVG of dense-tans.txt at 800x600: %e s, peak RSS %M kB" \
  "$tessaly" --graph "$work/graph.svg" --size=800x600 "$work/dense-tans.txt" 2>&1 >/dev/null | tail -1
python3 - "$work/graph.svg" <<'PY'
import re, sys, os
from collections import Counter
text = open(sys.argv[1]).read()
most = 0
for path in re.findall(r'<path[^>]* d="([^"]*)"', text):
    xs = [float(x) for x in re.findall(r'[ML]\s*(-?[0-9.e+-]+)[ ,]', path)]
    if xs:
        most = max(most, max(Counter(int(x) for x in xs).values()))
print(f"  {os.path.getsize(sys.argv[1]) / 1e6:.1f} MB, at most {most} points of one path in one pixel column")
PY
for name in curves16-lines.txt curves16-line.txt; do
  /usr/bin/time -f "--plot of the 16 MB $name: %e s, peak RSS %M kB" \
    "$tessaly" --plot "$work/plot.png" "$work/$name" 2>&1 >/dev/null | tail -1
done
# A table streams its rows: 10^7 rows of one curve, and of four, in the memory of a few pieces.
for curves in 1 4; do
  python3 -c "import sys; sys.stdout.writelines(f'x*{i}\n' for i in range(1, $curves + 1))" \
    >"$work/table$curves.txt"
  /usr/bin/time -f "--table --x=0:1e7:1 of $curves curve(s): %e s, peak RSS %M kB" \
    "$tessaly" --table --x=0:1e7:1 "$work/table$curves.txt" 2>&1 >/dev/null | tail -1
done
