#!/usr/bin/env python3
"""Runs two tessaly binaries on the same random sheets and curve lists and
reports every difference in what they print, how they exit, or the PNG bytes
they write. For changes that must not change any output.

Usage: tools/compare_builds.py [--ignore-stderr] [--graph] OLD_BINARY NEW_BINARY [CASES] [SEED]
       tools/compare_builds.py --trig OLD_BINARY NEW_BINARY
--ignore-stderr leaves the messages on standard error out of the comparison,
for a change that rewords them on purpose. --graph also draws each curve
list with --graph as a PNG, at one of three sizes in turn, and a few fixed
lists (the default curves, poles, faults, errors) at all three; and every
curve file of the fuzz corpora (fuzz/corpus/plot, and fuzz/corpus/graph
without its range line) with --plot, and with --graph as PNG and SVG at
all three sizes.
--trig is for a change of the sine, cosine or tangent, which moves results
by a last bit: it prints every value of --table (all 80 bits) where the two
differ, over a plot's range and far out, with both errors in ulps against
mpmath, and the largest of each.
"""
import os
import random
import subprocess
import sys
import tempfile

FUNCTIONS = ["sin", "cos", "tan", "log", "ln", "arcsin", "arccos", "arctan", "asin", "acos",
             "atan", "exp", "sqrt", "sqr", "int", "frac", "abs", "ceil", "floor", "lnxp1",
             "sign", "neg"]
TWO_ARGUMENTS = ["logn", "ldexp", "max", "min", "roundto"]
OPERATORS = ["+", "-", "*", "/", "^", "%"]
NUMBERS = ["0", "1", "2", "0,5", "3.25", "10", "1e3", "2e-2", "1e400", "0,25", "7", "1e19",
           "123456789", ",5", "2x", "e2x", "0,1"]
NOISE = [" ", "(", ")", ";", "]", "{", "+-", "--", "=", "é", "#", "e", "_a", "1,2,3", "1e4000"]


def expression(rng, names, depth=0):
    roll = rng.random()
    if depth > 3 or roll < 0.3:
        return rng.choice(NUMBERS + names) if rng.random() < 0.97 else rng.choice(NOISE)
    if roll < 0.55:
        left = expression(rng, names, depth + 1)
        return left + rng.choice(OPERATORS) + expression(rng, names, depth + 1)
    if roll < 0.75:
        return rng.choice(FUNCTIONS) + "(" + expression(rng, names, depth + 1) + ")"
    if roll < 0.85:
        args = [expression(rng, names, depth + 1) for _ in range(rng.choice([1, 2, 2, 3]))]
        return rng.choice(TWO_ARGUMENTS) + "(" + ";".join(args) + ")"
    if roll < 0.98:
        opening, closing = rng.choice(["()", "[]", "{}"])
        return rng.choice(["", "-", "+"]) + opening + expression(rng, names, depth + 1) + closing
    return expression(rng, names, depth + 1) + rng.choice(NOISE)


def sheet(rng):
    names, lines = ["pi"], []
    for _ in range(rng.randint(1, 12)):
        text = expression(rng, names)
        if rng.random() < 0.7:
            name = rng.choice(["a", "b", "c", "x", "total", "A", "v2", "B", "a", "e1", "sin", "_k"])
            lines.append(name + "=" + text)
            names.append(name)
        else:
            lines.append(text)
    return "\n".join(lines) + "\n"


def curves(rng):
    names = ["x", "x", "x", "pi"]
    return "\n".join(expression(rng, names) for _ in range(rng.randint(1, 6))) + "\n"


IGNORE_STDERR = "--ignore-stderr" in sys.argv
if IGNORE_STDERR:
    sys.argv.remove("--ignore-stderr")
GRAPH = "--graph" in sys.argv
if GRAPH:
    sys.argv.remove("--graph")

GRAPH_SIZES = ["327x268", "800x600", "1600x1000"]
FIXED_CURVES = [
    "sin(x)\nx^3/5+x^2-x\nlogn(2,0;x)\nabs(x)\n",
    "tan(x)\n1/x\nint(x)\nsign(x)\nsqrt(x)\n",
    "exp(x*1000)\ny+1\n2*(x\nln(sin(x*1000))\n",
    "x^2\n(x-1)^4\nfrac(x)\n1e300*x\n-x/1e300\n",
]


def run(binary, arguments, text):
    done = subprocess.run([binary] + arguments, input=text.encode(), capture_output=True,
                          timeout=60, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    return done.returncode, done.stdout, b"" if IGNORE_STDERR else done.stderr


def draw(binary, folder, size, text, suffix=".png"):
    path = os.path.join(folder, "graph" + suffix)
    result = run(binary, ["--graph", "--size=" + size, path], text)
    drawn = b""
    if os.path.exists(path):
        with open(path, "rb") as image:
            drawn = image.read()
        os.remove(path)
    return result, drawn


def compare_graph(old, new, folder, size, text, label, suffix=".png"):
    a, b = draw(old, folder, size, text, suffix), draw(new, folder, size, text, suffix)
    if a != b:
        print(f"graph {label} at {size} ({suffix}) differs:\n{text}old {a[0]}\nnew {b[0]}")
        return 1
    return 0


def plot(binary, folder, text):
    path = os.path.join(folder, "plot.png")
    result = run(binary, ["--plot", path], text)
    with open(path, "rb") as image:
        drawn = image.read()
    os.remove(path)
    return result, drawn


CORPORA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "corpus")


def corpus_curve_files():
    for name in ("plot", "graph"):
        folder = os.path.join(CORPORA, name)
        for entry in sorted(os.listdir(folder)):
            with open(os.path.join(folder, entry), encoding="utf-8", errors="replace") as f:
                text = f.read()
            if name == "graph":  # its first line is the view's range
                text = text.split("\n", 1)[1] if "\n" in text else ""
            yield f"{name}/{entry}", text


def compare_corpus(old, new, folder):
    differences, files = 0, 0
    for label, text in corpus_curve_files():
        files += 1
        if plot(old, folder, text) != plot(new, folder, text):
            print(f"plot of {label} differs")
            differences += 1
        for size in GRAPH_SIZES:
            for suffix in (".png", ".svg"):
                differences += compare_graph(old, new, folder, size, text, label, suffix)
    print(f"{files} corpus curve files at {len(GRAPH_SIZES)} sizes, {differences} differences")
    return differences


TRIG_RANGES = ["--x=-20:20:0.001", "--x=100000:100004:0.0001", "--x=-1000000:-999996:0.0001"]


def table(binary, x_range):
    status, out, err = run(binary, ["--table", x_range], "sin(x)\ncos(x)\ntan(x)\n")
    if status != 0:
        sys.exit(f"{binary} --table {x_range} failed ({status}): {err.decode()}")
    return [line.split(",") for line in out.decode().splitlines()[1:]]


def ulps(printed, exact):
    """The error of an 80-bit value, printed in full, in units in the last place."""
    import mpmath
    with mpmath.workprec(64):  # the long double the digits stand for
        value = mpmath.mpf(printed)
    _, exponent = mpmath.frexp(exact)
    return float(abs(value - exact) / mpmath.ldexp(1, int(exponent) - 64))


def trig_differences(old, new):
    import mpmath
    mpmath.mp.prec = 256
    functions = [mpmath.sin, mpmath.cos, mpmath.tan]
    names = ["sin", "cos", "tan"]
    worst = {"old": 0.0, "new": 0.0}
    count = values = 0
    print("function x old new old-error new-error (ulps)")
    for x_range in TRIG_RANGES:
        for a, b in zip(table(old, x_range), table(new, x_range)):
            assert a[0] == b[0], (a, b)
            with mpmath.workprec(64):
                x = mpmath.mpf(a[0])
            for column in range(1, 4):
                values += 1
                if a[column] == b[column]:
                    continue
                exact = functions[column - 1](x)
                errors = ulps(a[column], exact), ulps(b[column], exact)
                worst["old"] = max(worst["old"], errors[0])
                worst["new"] = max(worst["new"], errors[1])
                count += 1
                print(f"{names[column - 1]} {a[0]} {a[column]} {b[column]} "
                      f"{errors[0]:.3f} {errors[1]:.3f}")
    print(f"{count} of {values} values differ; largest error among them: "
          f"old {worst['old']:.3f} ulp, new {worst['new']:.3f} ulp")
    return 0


def main():
    if "--trig" in sys.argv:
        sys.argv.remove("--trig")
        return trig_differences(sys.argv[1], sys.argv[2])
    old, new = sys.argv[1], sys.argv[2]
    cases = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1)
    differences = 0
    statuses = {}
    with tempfile.TemporaryDirectory() as folder:
        for case in range(cases):
            text = sheet(rng)
            a, b = run(old, ["--sheet"], text), run(new, ["--sheet"], text)
            statuses[("sheet", a[0])] = statuses.get(("sheet", a[0]), 0) + 1
            if a != b:
                differences += 1
                print(f"sheet {case} differs:\n{text}old {a}\nnew {b}")
            text = curves(rng)
            images = [plot(binary, folder, text) for binary in (old, new)]
            statuses[("plot", images[0][0][0])] = statuses.get(("plot", images[0][0][0]), 0) + 1
            if images[0] != images[1]:
                differences += 1
                print(f"plot {case} differs:\n{text}old {images[0][0]}\nnew {images[1][0]}")
            if GRAPH:
                size = GRAPH_SIZES[case % len(GRAPH_SIZES)]
                differences += compare_graph(old, new, folder, size, text, str(case))
        if GRAPH:
            for number, text in enumerate(FIXED_CURVES):
                for size in GRAPH_SIZES:
                    differences += compare_graph(old, new, folder, size, text, f"fixed {number}")
            differences += compare_corpus(old, new, folder)
    print(f"{cases} sheets and {cases} curve lists, {differences} differences;",
          "exit statuses seen:", dict(sorted(statuses.items())))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
