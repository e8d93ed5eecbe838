#!/usr/bin/env python3
"""The sine, cosine and tangent kernel's accuracy against mpmath at 100 digits,
beside the C library's:
  trig_accuracy.py TRIG_POINTS random N      N random x over [-1e6, 1e6]
  trig_accuracy.py TRIG_POINTS half-pi K     the 80-bit value nearest k*pi/2, 0 < |k| <= K
  trig_accuracy.py TRIG_POINTS table FILE N  writes N points of both kinds, with
                                             their values to 30 digits, for the test
Prints each column's largest error in ulps and where it is."""
import subprocess
import sys

from mpmath import cos, fabs, floor, frexp, ldexp, log, mp, mpf, nint, pi, sin, tan

mp.dps = 100
COLUMNS = ["kernel sin", "kernel cos", "kernel tan", "libc sin", "libc cos", "libc tan"]
FUNCTIONS = [sin, cos, tan, sin, cos, tan]


def value(text):
    sign_exponent, significand = int(text[:4], 16), int(text[4:], 16)
    sign = -1 if sign_exponent & 0x8000 else 1
    exponent = sign_exponent & 0x7FFF
    return sign * ldexp(mpf(significand), max(exponent, 1) - 16383 - 63)


def hex80(v):
    """The 80-bit value nearest v, as trig_points reads it."""
    if v == 0:
        return "0" * 20
    sign = 0x8000 if v < 0 else 0
    m, e = frexp(abs(v))
    significand = int(nint(ldexp(m, 64)))
    if significand == 2**64:
        significand, e = significand // 2, e + 1
    return "%04x%016x" % (sign | (e - 1 + 16383), significand)


def ulp(v):
    return ldexp(mpf(1), max(int(floor(log(fabs(v), 2))) - 63, -16445)) if v else ldexp(mpf(1), -16445)


def rows(tool, inputs=None, random=None):
    args = [tool] + (["--random", str(random)] if random else [])
    out = subprocess.run(args, input="\n".join(inputs or []), capture_output=True, text=True, check=True)
    return [line.split() for line in out.stdout.splitlines() if line.strip()]


def half_pi_inputs(k_max, step=1):
    mp.dps = 60
    inputs = [hex80(k * pi / 2) for k in range(-k_max, k_max + 1, step) if k]
    mp.dps = 100
    return inputs


def report(lines):
    worst = [(0.0, None)] * len(COLUMNS)
    for cols in lines:
        x = value(cols[0])
        exact = [f(x) for f in (sin, cos, tan)]
        for i in range(len(COLUMNS)):
            err = float(fabs(value(cols[1 + i]) - exact[i % 3]) / ulp(exact[i % 3]))
            if err > worst[i][0]:
                worst[i] = (err, cols[0])
    for name, (err, at) in zip(COLUMNS, worst):
        print("%-11s %.3f ulp  (x = %s)" % (name, err, at))
    print("over %d points" % len(lines))


def table(tool, path, n):
    lines = rows(tool, random=n // 2)
    lines += rows(tool, inputs=half_pi_inputs(100000, max(1, 200000 // (n - n // 2)))[: n - n // 2])
    with open(path, "w") as out:
        out.write("# x (80-bit hex), then sin x, cos x, tan x to 30 digits (mpmath)\n")
        for cols in lines:
            x = value(cols[0])
            out.write(" ".join([cols[0]] + [mp.nstr(f(x), 30, min_fixed=1, max_fixed=0) for f in (sin, cos, tan)]) + "\n")
    report(lines)


def main():
    tool, kind, arg = sys.argv[1], sys.argv[2], sys.argv[3]
    if kind == "random":
        report(rows(tool, random=int(arg)))
    elif kind == "half-pi":
        report(rows(tool, inputs=half_pi_inputs(int(arg))))
    elif kind == "table":
        table(tool, arg, int(sys.argv[4]))


if __name__ == "__main__":
    main()
