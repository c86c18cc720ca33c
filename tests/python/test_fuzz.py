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


CHAIN_FUZZ = textwrap.dedent(
    r'''
    import random
    import numpy as np
    import pelvarin

    VALID = [
        "flow Q=20\nupstream critical\nreach L=600 bso=4 m=2 n=2 kst=35 Iso=0.02\n"
        "reach L=900 bso=4 m=2 n=2 kst=35 Iso=0.0004\ndownstream normal\n",
        "flow Q=20 beta=1.1\nupstream gate a=0.3 cc=0.61\nreach L=80 bso=4 m=2 n=2 kst=60 Iso=0\n"
        "weir p=1 b=5 mu=0.6 dz=0.5\nreach L=700 bso=3 m=0 n=0 kst=35 Iso=0.0006\ndownstream depth h=3\n",
        "flow Q=12\nupstream level H=2\nreach L=150 bso=4 m=2 n=2 kst=35 Iso=-0.002\ndrop dz=1.5\n"
        "reach L=400 bso=0 m=2 n=1 kst=35 Iso=0.02\ndownstream weir p=1.2 b=5 mu=0.62\n",
        "flow Q=3\nupstream normal\nreach L=300 bso=2 m=1 n=1 kst=40 Iso=0.03\n"
        "reach L=500 bso=2 m=1 n=1 kst=40 Iso=0.001\ndownstream critical\n",
    ]
    # Numbers at and beyond the edges of every field's range, and texts
    # that are no numbers.
    NUMBERS = ["0", "-0", "5e-324", "-5e-324", "1e-300", "2.2250738585072014e-308", "1e308", "-1e308", "1e999",
               "nan", "inf", "-inf", "+INF", "+NAN", "1e6", "1000000.0000001", "99999", "100000", "1000", "1000.5",
               "0.1", "-0.1", "1.5", "1.50000001", "5000", "0x10", "1e", ".", "-", "+", "", "1,5", "٣", "1" * 400]
    BYTES = [b"\0", b"\xff", b"\r", b"\t", b"#", b"=", b" ", b"\n", b"\r\n", "\u00e4".encode(), b"\x7f", b"x" * 1200]
    ITEMS = [b"reach L=1 bso=4 m=2 n=2 kst=35 Iso=0.001", b"drop dz=0.5", b"weir p=1 b=4 mu=0.6",
             b"upstream none", b"downstream critical", b"flow Q=5", b"upstream gate a=0.2"]
    rng = random.Random(25)
    calls = computed = 0

    def run(text):
        global calls, computed
        calls += 1
        try:
            c = pelvarin.chain(text)
        except pelvarin.InputError as error:
            assert isinstance(error.message, str) and error.field == "text", error
            return
        computed += 1
        n = len(c.x)
        for name in ("reach", "zs", "h", "wsp", "v", "hE", "F", "regime", "profile", "event"):
            assert getattr(c, name).shape == (n,), name
        assert n == 0 or (1 <= c.reach.min() and c.reach.max() == len(c.reaches)), (c.reach.min(), c.reach.max())
        assert len(c.junctions) == len(c.reaches) - 1
        # The program prints no NaN and no infinity: neither does the module.
        for name in ("x", "zs", "h", "wsp", "v", "hE", "F"):
            assert np.isfinite(getattr(c, name)).all(), name
        for r in c.reaches:
            assert np.isfinite([r.x0, r.x1, r.hc, r.h_start, r.h_end] + ([] if r.hn is None else [r.hn])).all()

    def mutate(text):
        data = bytearray(text.encode())
        for _ in range(rng.randint(1, 4)):
            kind = rng.randrange(6)
            at = rng.randrange(len(data) + 1)
            if kind == 0 and data:
                del data[at:at + rng.randint(1, 30)]
            elif kind == 1:
                data[at:at] = rng.choice(BYTES)
            elif kind == 2:
                lines = bytes(data).split(b"\n")
                lines.insert(rng.randrange(len(lines) + 1), rng.choice(ITEMS))
                data = bytearray(b"\n".join(lines))
            elif kind == 3:
                lines = bytes(data).split(b"\n")
                i, j = rng.randrange(len(lines)), rng.randrange(len(lines))
                lines[i], lines[j] = lines[j], lines[i]
                data = bytearray(b"\n".join(lines))
            else:
                # A value replaced: the text after some "=" up to its blank.
                equals = [i for i, b in enumerate(data) if b == ord("=")]
                if equals:
                    i = rng.choice(equals) + 1
                    end = i
                    while end < len(data) and data[end] not in b" \n":
                        end += 1
                    data[i:end] = rng.choice(NUMBERS).encode()
        return bytes(data)

    # Every value of every valid text replaced by every number.
    for text in VALID:
        data = text.encode()
        starts = [i + 1 for i, b in enumerate(data) if b == ord("=")]
        for i in starts:
            end = i
            while data[end] not in b" \n":
                end += 1
            for number in NUMBERS:
                run(data[:i] + number.encode() + data[end:])
    for _ in range(1500):
        data = mutate(rng.choice(VALID))
        run(data)
        run(data.decode("latin-1"))
    # The most reaches and the longest chain, and one beyond each.
    reach = "reach L=1000 bso=4 m=2 n=2 kst=35 Iso=0.0006\n"
    for count in (100, 101):
        run("flow Q=20\nupstream critical\n" + reach * count + "downstream normal\n")
    for surplus in ("1", "0.000001"):
        run("flow Q=20\nupstream critical\n" + reach * 99 + f"reach L={surplus} bso=4 m=2 n=2 kst=35 Iso=0.0006\n"
            + "downstream normal\n")
    for text in ("", "\n" * 100000, "#" * 10**6, "\0", "\udcff", "flow Q=20\r" * 1000):
        run(text)
    print("survived", calls, computed)
    '''
)


def test_chain_texts_raise_only_input_errors():
    done = subprocess.run([sys.executable, "-c", CHAIN_FUZZ], capture_output=True, text=True, timeout=900)
    assert done.returncode == 0, done.stderr[-4000:]
    assert done.stdout.startswith("survived"), done.stdout
    calls, computed = (int(n) for n in done.stdout.split()[1:3])
    # Most texts are refused; enough of them are computed to matter.
    assert calls > 3000 and computed > 300, (calls, computed)
