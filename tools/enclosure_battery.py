#!/usr/bin/env python3
"""Prints the reference table of tests/core/enclosure_battery_test.cpp: for
each curve of the battery (Alefeld-Potra-Shi's root problems and elementary
ones), every root and extremum in its range, found with mpmath at 60 digits
by sampling the range finely and refining each bracket. Run it again after
changing the battery; the test holds the values, never computes them.

Usage: tools/enclosure_battery.py > /tmp/table.inc
"""
from mpmath import mp, mpf, sin, cos, tan, exp, log, sqrt, atan, asin, pi, findroot, diff

mp.dps = 60

# (Tessaly's text, mpmath's function, low, high)
BATTERY = [
    ("sin(x)-x/2", lambda x: sin(x) - x / 2, "pi/2", "pi"),                       # APS 1
    ("-40*x*exp(-x)", lambda x: -40 * x * exp(-x), "-9", "31"),                   # APS 3
    ("x^4-0,2", lambda x: x**4 - mpf("0.2"), "0", "5"),                           # APS 4
    ("x^8-0,2", lambda x: x**8 - mpf("0.2"), "0", "5"),
    ("x^12-1", lambda x: x**12 - 1, "0", "5"),
    ("sin(x)-0,5", lambda x: sin(x) - mpf("0.5"), "0", "1.5"),                    # APS 5
    ("2*x*exp(-1)-2*exp(-x)+1", lambda x: 2 * x * exp(-1) - 2 * exp(-x) + 1, "0", "1"),  # APS 6
    ("2*x*exp(-5)-2*exp(-5*x)+1", lambda x: 2 * x * exp(-5) - 2 * exp(-5 * x) + 1, "0", "1"),
    ("2*x*exp(-20)-2*exp(-20*x)+1", lambda x: 2 * x * exp(-20) - 2 * exp(-20 * x) + 1, "0", "1"),
    ("(1+(1-5)^2)*x-(1-5*x)^2", lambda x: (1 + (1 - 5)**2) * x - (1 - 5 * x)**2, "0", "1"),  # APS 7
    ("(1+(1-20)^2)*x-(1-20*x)^2", lambda x: (1 + (1 - 20)**2) * x - (1 - 20 * x)**2, "0", "1"),
    ("x^2-(1-x)^5", lambda x: x**2 - (1 - x)**5, "0", "1"),                       # APS 8
    ("x^2-(1-x)^20", lambda x: x**2 - (1 - x)**20, "0", "1"),
    ("(1+(1-5)^4)*x-(1-5*x)^4", lambda x: (1 + (1 - 5)**4) * x - (1 - 5 * x)**4, "0", "1"),  # APS 9
    ("exp(-5*x)*(x-1)+x^5", lambda x: exp(-5 * x) * (x - 1) + x**5, "0", "1"),    # APS 10
    ("exp(-20*x)*(x-1)+x^20", lambda x: exp(-20 * x) * (x - 1) + x**20, "0", "1"),
    ("(5*x-1)/(4*x)", lambda x: (5 * x - 1) / (4 * x), "0.01", "1"),              # APS 11
    ("x^(1/3)-3^(1/3)", lambda x: x**(mpf(1) / 3) - mpf(3)**(mpf(1) / 3), "1", "100"),  # APS 12
    ("exp(10500*min(max(x;0);0,002/21))-1,859",
     lambda x: exp(10500 * min(max(x, 0), mpf("0.002") / 21)) - mpf("1.859"), "-1000", "0.0001"),
    ("x^2-2", lambda x: x**2 - 2, "-3", "3"),
    ("x^3-2*x-5", lambda x: x**3 - 2 * x - 5, "-10", "10"),
    ("cos(x)-x", lambda x: cos(x) - x, "-5", "5"),
    ("exp(x)-2", lambda x: exp(x) - 2, "-5", "5"),
    ("ln(x)-1", lambda x: log(x) - 1, "0.5", "5"),
    ("tan(x)-x", lambda x: tan(x) - x, "4", "4.6"),
    ("x*exp(x)-1", lambda x: x * exp(x) - 1, "-2", "2"),
    ("arctan(x)-0,5", lambda x: atan(x) - mpf("0.5"), "-10", "10"),
    ("sqrt(x)-0,3", lambda x: sqrt(x) - mpf("0.3"), "0", "4"),
    ("arcsin(x)-0,2", lambda x: asin(x) - mpf("0.2"), "-1", "1"),
    ("x^5-x-1", lambda x: x**5 - x - 1, "-3", "3"),
    ("1/x-0,3", lambda x: 1 / x - mpf("0.3"), "1", "10"),
    ("logn(2;x)-3", lambda x: log(x, 2) - 3, "1", "20"),
    ("x^2-x-1", lambda x: x**2 - x - 1, "-5", "5"),
    ("sin(x^2)", lambda x: sin(x**2), "1", "3"),
    ("exp(-x)-x", lambda x: exp(-x) - x, "-2", "2"),
    ("x^4-10*x^2+1", lambda x: x**4 - 10 * x**2 + 1, "-4", "4"),
    ("10^x-5", lambda x: mpf(10)**x - 5, "-2", "2"),
    ("x^3/5+x^2-x", lambda x: x**3 / 5 + x**2 - x, "-20", "12.7"),
    ("sin(x)", lambda x: sin(x), "-10", "10"),
    ("x*exp(-x)", lambda x: x * exp(-x), "-1", "5"),
    ("exp(-3*x)-sin(x)^3", lambda x: exp(-3 * x) - sin(x)**3, "9.424", "9.4255"),
    ("sin(x)-(x^3/5+x^2-x)", lambda x: sin(x) - (x**3 / 5 + x**2 - x), "-20", "12.7"),
    ("0,1*x-0,3", lambda x: mpf("0.1") * x - mpf("0.3"), "-10", "10"),
    # Hansen-Jaumard-Lu's univariate problems: the extrema are the point.
    ("sin(x)+sin(10*x/3)", lambda x: sin(x) + sin(10 * x / 3), "2.7", "7.5"),           # 2
    ("-(1,4-3*x)*sin(18*x)", lambda x: -(mpf("1.4") - 3 * x) * sin(18 * x), "0", "1.2"),  # 5
    ("sin(x)+sin(10*x/3)+ln(x)-0,84*x+3",
     lambda x: sin(x) + sin(10 * x / 3) + log(x) - mpf("0.84") * x + 3, "2.7", "7.5"),  # 7
    ("sin(x)+sin(2*x/3)", lambda x: sin(x) + sin(2 * x / 3), "3.1", "20.4"),            # 9
    ("-x*sin(x)", lambda x: -x * sin(x), "0", "10"),                                    # 10
    ("2*cos(x)+cos(2*x)", lambda x: 2 * cos(x) + cos(2 * x), "-1.5", "6.25"),           # 11
    ("-(x^(2/3))-(1-x^2)^(1/3)",
     lambda x: -(x**(mpf(2) / 3)) - (1 - x**2)**(mpf(1) / 3), "0.001", "0.99"),         # 13
    ("(x^2-5*x+6)/(x^2+1)", lambda x: (x**2 - 5 * x + 6) / (x**2 + 1), "-5", "5"),      # 15
    ("-(x-sin(x))*exp(-(x^2))", lambda x: -(x - sin(x)) * exp(-(x**2)), "-10", "10"),   # 20
]

def real(f):
    """f where it has a real value, else None."""
    def value(x):
        try:
            y = f(x)
        except (ZeroDivisionError, ValueError):
            return None
        return y if isinstance(y, mpf) or isinstance(y, int) else None
    return value


def zeros(f, a, b, samples):
    """The sign changes of f on a fine grid, refined; and exact zeros on it."""
    found = []
    f = real(f)
    step = (b - a) / samples
    previous_x, previous = a, f(a)
    if previous == 0 and f(a + step) != 0:
        found.append(a)
    for i in range(1, samples + 1):
        x = a + step * i
        value = f(x)
        if value is None:
            previous_x, previous = x, None
            continue
        if value == 0 and previous != 0:  # a plateau of zeros holds no point
            found.append(x)
        elif previous is not None and previous != 0 and (previous < 0) != (value < 0):
            found.append(findroot(lambda t: f(t), (previous_x, x), solver="anderson"))
        previous_x, previous = x, value
    return found


def exact(value):
    """A root the search met to within 10^-50 of 0 is 0 itself."""
    return mpf(0) if abs(value) < mpf("1e-50") else value


def number(text):
    return mp.pi / 2 if text == "pi/2" else mp.pi if text == "pi" else mpf(text)


def main():
    for text, f, low, high in BATTERY:
        a, b = number(low), number(high)
        roots = [exact(r) for r in zeros(f, a, b, 20000)]
        turns = [exact(t) for t in zeros(lambda x: diff(f, x), a, b, 3000)]
        print("    {%s, %s, %s," % (cxx(text), cxx_number(low), cxx_number(high)))
        print("     {%s}," % ", ".join('"%s"' % mp.nstr(r, 55, strip_zeros=False) for r in roots))
        print("     {%s}}," % ", ".join('"%s"' % mp.nstr(t, 55, strip_zeros=False) for t in turns))


def cxx(text):
    return '"' + text + '"'


def cxx_number(text):
    if text == "pi/2":
        return "1.5707963267948966192313216916397514L"
    if text == "pi":
        return "3.1415926535897932384626433832795029L"
    return text + "L"


if __name__ == "__main__":
    main()
