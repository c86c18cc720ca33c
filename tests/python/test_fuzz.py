"""Hostile values for every argument of every call: only ValueError and
TypeError may come out, and the interpreter must survive. The calls run in
a child interpreter, so that a crash shows as its exit status."""

import subprocess
import sys
import textwrap

FUZZ = textwrap.dedent(
    r'''
    import itertools, math, warnings
    import numpy as np
    import pelvarin

    warnings.simplefilter("ignore")
    HOSTILE = [math.nan, math.inf, -math.inf, -0.0, 0.0, 1e308, -1e308, 5e-324, -5e-324, 1e-300,
               2.2250738585072014e-308, 10**400, -(10**400), 2**63, True, "1.5", b"2", None, 1 + 1j,
               [], [1.0, math.nan], np.float32(3.5), np.int64(-7), object(), 0.75, 3.0, 150.0, 0.1]
    ARRAYS = [np.full(100000, math.nan), np.full((300, 300), 1e308), np.zeros(0), np.full(50000, 1.0),
              np.array([5e-324, -0.0, math.inf]), np.arange(6.0).reshape(2, 3, 1)]
    GOOD = dict(bso=2.0, m=1.5, n=1.5, kst=30.0, Iso=0.001)
    calls = 0

    def survive(call):
        global calls
        calls += 1
        try:
            call()
        except (ValueError, TypeError):
            pass

    def channel(**change):
        return pelvarin.Channel(**dict(GOOD, **change))

    for name in GOOD:
        for value in HOSTILE:
            def each(value=value, name=name):
                c = channel(**{name: value})
                c.uniform_flow(1.0); c.normal_depth(3.0); c.critical_depth(3.0)
                c.specific_force(3.0, 1.0); c.sequent_depth(3.0, 0.5)
                c.solve("kst", 3.0, h=1.0); c.profile(3.0, 1.0); c.profile_lengths(3.0, [1.0, 2.0])
            survive(each)
    c = channel()
    for value in HOSTILE + ARRAYS:
        survive(lambda: c.uniform_flow(value))
        survive(lambda: c.normal_depth(value))
        survive(lambda: c.critical_depth(value))
        survive(lambda: c.critical_depth(3.0, value))
        survive(lambda: c.specific_force(value, 1.0))
        survive(lambda: c.specific_force(3.0, value))
        survive(lambda: c.sequent_depth(3.0, value, 1.0))
        survive(lambda: c.sequent_depth(value, 0.4))
        survive(lambda: c.sequent_depth(3.0, 0.4, value))
        for unknown in ("h", "bso", "m", "n", "m=n", "kst", "Iso", "x", "", value):
            survive(lambda: c.solve(unknown, value, h=1.0))
            survive(lambda: c.solve(unknown, 3.0, h=value))
        for keyword in ("wsp", "l", "Pa"):
            survive(lambda: c.profile(3.0, 1.0, **{keyword: value}))
        survive(lambda: c.profile(value, 1.0))
        survive(lambda: c.profile(3.0, value))
        survive(lambda: c.profile(3.0, 1.0, value))
        for place in range(3):
            args = [3.0, 1.0, 1.0]
            args[place] = value
            survive(lambda: c.profile_lengths(*args) if not isinstance(value, np.ndarray) or value.size < 1000 else None)
        for field in ("bso", "m", "n", "Q", "kst", "Iso", "beta", "l", "hu", "wsp", "Pa", "file", "x"):
            survive(lambda: pelvarin.report({field: value}))
    survive(lambda: pelvarin.report({"hu": "\u20ac\x00" * 80}))
    survive(lambda: pelvarin.report({1: 2}))
    survive(lambda: pelvarin.report([("bso", 1.0)]))
    survive(lambda: c.solve("h", 3.0, kst=5.0))
    print("survived", calls)
    '''
)


def test_hostile_values_raise_only_value_and_type_errors():
    done = subprocess.run([sys.executable, "-c", FUZZ], capture_output=True, text=True, timeout=600)
    assert done.returncode == 0, done.stderr[-4000:]
    assert done.stdout.startswith("survived"), done.stdout
    assert int(done.stdout.split()[1]) > 1000
