"""The chain of reaches against the console's pelvarin --chain: the records
against --summary line by line with its 17 digits, the station arrays
against --csv row by row, the warnings against those told on standard
error, each malformed text with the console's line and reason, each chain
without a solution with its reason; and calls side by side in threads."""

import threading

import numpy as np
import pytest

import pelvarin

HEAD = "flow Q=20\nupstream critical\n"
MILD = "reach L=2000 bso=4 m=2 n=2 kst=35 Iso=0.0006\n"
STEEP = "reach L=300 bso=4 m=2 n=2 kst=35 Iso=0.02\n"
TAIL = "downstream critical\n"


def long_chain():
    """100 reaches of 1 km, the longest chain the program takes, steep
    ones among them and drops every 10 km: some 100,000 stations and a
    jump below each steep reach."""
    lines = ["flow Q=20", "upstream critical"]
    for k in range(100):
        lines.append(f"reach L=1000 bso=4 m=2 n=2 kst=35 Iso={0.02 if k % 3 == 0 else 0.0006}")
        if k % 10 == 9 and k < 99:
            lines.append("drop dz=0.5")
    lines.append("downstream normal")
    return "\n".join(lines) + "\n"


# (name, text): every item and both ends of every kind, jumps on steep and
# on mild reaches, every warning, beta 1.1, sections changing at a
# junction, comments, CR LF line ends and a last line without its end.
CHAINS = [
    ("mild to steep, free outflow",
     HEAD + MILD + "reach L=800 bso=4 m=2 n=2 kst=35 Iso=0.02\ndownstream normal\n"),
    ("steep to mild, jump on the steep reach (S1)",
     HEAD + "reach L=600 bso=4 m=2 n=2 kst=35 Iso=0.02\nreach L=2000 bso=4 m=2 n=2 kst=35 Iso=0.0004\n"
     "downstream normal\n"),
    ("section change, subcritical through it",
     HEAD + "reach L=2000 bso=6 m=2 n=2 kst=35 Iso=0.0005\nreach L=2000 bso=3 m=1.5 n=1.5 kst=35 Iso=0.0008\n"
     "downstream normal\n"),
    ("free overfall over a drop, jump at its foot",
     HEAD + MILD + "drop dz=1.5\nreach L=2000 bso=4 m=2 n=2 kst=35 Iso=0.001\ndownstream normal\n"),
    ("three reaches, a weir, two controls",
     HEAD + "reach L=2500 bso=4 m=2 n=2 kst=35 Iso=0.0006\n" + "reach L=400 bso=4 m=2 n=2 kst=35 Iso=0.02\n"
     "weir p=2 b=5 mu=0.6\nreach L=2000 bso=4 m=2 n=2 kst=35 Iso=0.0005\ndownstream normal\n"),
    ("drowned weir, tailwater depth",
     HEAD + "reach L=3000 bso=4 m=2 n=2 kst=35 Iso=0.0006\nweir p=0.3 b=6 mu=0.6\n"
     "reach L=1000 bso=4 m=2 n=2 kst=35 Iso=0.0006\ndownstream depth h=3.5\n"),
    ("gate, stilling basin (horizontal), tailwater",
     "flow Q=20\nupstream gate a=0.3\nreach L=80 bso=4 m=2 n=2 kst=60 Iso=0\n"
     "reach L=1000 bso=4 m=2 n=2 kst=35 Iso=0.0006\ndownstream depth h=3\n"),
    ("adverse reach below a gate",
     "flow Q=20\nupstream gate a=0.3 cc=0.65\nreach L=150 bso=4 m=2 n=2 kst=35 Iso=-0.002\n"
     "reach L=2500 bso=4 m=2 n=2 kst=35 Iso=0.0006\ndownstream normal\n"),
    ("upstream level drowned", "flow Q=20\nupstream level H=1.75\n" + MILD + "downstream normal\n"),
    ("upstream level onto a steep reach",
     "flow Q=20\nupstream level H=3\nreach L=400 bso=4 m=2 n=2 kst=35 Iso=0.02\n" + MILD + "downstream normal\n"),
    ("tailwater too low to hold the jump", HEAD + "reach L=500 bso=4 m=2 n=2 kst=35 Iso=0.02\ndownstream depth h=1.2\n"),
    ("tailwater below the critical depth", HEAD + MILD + "downstream depth h=0.8\n"),
    ("short reaches, free overfall", HEAD + "reach L=200 bso=4 m=2 n=2 kst=35 Iso=0.0006\n" + "reach L=100 bso=4 m=2 n=2 kst=35 Iso=0.02\n" + TAIL),
    ("normal inflow, weir at the end",
     "flow Q=20\nupstream normal\n" + STEEP + MILD + "downstream weir p=1.2 b=5 mu=0.62\n"),
    ("known depth, beta 1.1, rectangle and triangle",
     "# a chain\r\nflow Q=20 beta=1.1   # beta\r\nupstream depth h=0.4\r\n"
     "reach L=400 bso=3 m=1 n=1.5 kst=40 Iso=0.03\r\nreach L=1500 bso=5 m=0 n=0 kst=30 Iso=0.001\r\n"
     "drop dz=0.25\r\nreach L=700.5 bso=0 m=2 n=1 kst=45 Iso=0.002\r\ndownstream normal"),
    ("no inflow, one reach, free overfall", "flow Q=3.5\nupstream none\n" + MILD + TAIL),
    ("100 reaches over 100 km", long_chain()),
]


def summary_lines(c):
    """The record as --summary writes it: depths and stations with 17
    significant digits, hn "-" where there is none."""
    g17 = "%.17g"
    lines = ["chain_length=" + g17 % c.chain_length, f"reaches={len(c.reaches)}"]
    for n, r in enumerate(c.reaches, 1):
        lines += [f"reach.{n}.x0=" + g17 % r.x0, f"reach.{n}.x1=" + g17 % r.x1, f"reach.{n}.slope={r.slope}",
                  f"reach.{n}.hn=" + ("-" if r.hn is None else g17 % r.hn), f"reach.{n}.hc=" + g17 % r.hc,
                  f"reach.{n}.profile={r.profile}", f"reach.{n}.h_start=" + g17 % r.h_start,
                  f"reach.{n}.h_end=" + g17 % r.h_end]
    for n, j in enumerate(c.junctions, 1):
        lines += [f"junction.{n}.x=" + g17 % j.x, f"junction.{n}.element={j.element}",
                  f"junction.{n}.h_up=" + g17 % j.h_up, f"junction.{n}.h_down=" + g17 % j.h_down,
                  f"junction.{n}.flow={j.flow}"]
    for n, j in enumerate(c.jumps, 1):
        lines += [f"jump.{n}.reach={j.reach}", f"jump.{n}.x=" + g17 % j.x, f"jump.{n}.h1=" + g17 % j.h1,
                  f"jump.{n}.h2=" + g17 % j.h2]
    return lines + [f"warning={code}" for code in c.warnings]


def csv_columns(rows):
    """The CSV's columns: the numbers as the doubles their shortest text
    reads back as, the reach as integers, the names as text."""
    cells = [row.split(",") for row in rows]
    assert all(len(cell) == 11 for cell in cells)
    columns = list(zip(*cells)) if cells else [()] * 11
    numbers = {name: np.array([float(t) for t in columns[i]]) for i, name in
               ((0, "x"), (2, "zs"), (3, "h"), (4, "wsp"), (5, "v"), (6, "hE"), (7, "F"))}
    reach = np.array([int(t) for t in columns[1]])
    names = {"regime": list(columns[8]), "profile": list(columns[9]), "event": list(columns[10])}
    return numbers, reach, names


@pytest.mark.parametrize("name, text", CHAINS, ids=[name for name, _ in CHAINS])
def test_chain_is_the_console_summary_csv_and_warnings(console, name, text):
    c = pelvarin.chain(text)
    path = console.work / "chain.txt"
    path.write_bytes(text.encode("ascii"))
    status, out, err = console.run("pelvarin", "--chain", str(path), "--summary", "--csv", "stations.csv")
    assert status == 0, (name, err)
    assert summary_lines(c) == out, name
    assert err == [f"Achtung!: {pelvarin.CHAIN_WARNINGS[code]}" for code in c.warnings], name
    for r in c.reaches:
        assert "+".join(r.profiles) == r.profile and r.profiles, name

    rows = (console.work / "stations.csv").read_text(encoding="ascii").splitlines()
    assert rows[0] == "x[m],reach,zs[m],h[m],wsp[m],v[m/s],hE[m],F[m3],regime,profile,event"
    numbers, reach, names = csv_columns(rows[1:])
    count = len(rows) - 1
    for column, expected in numbers.items():
        got = getattr(c, column)
        assert got.dtype == np.float64 and got.shape == (count,), (name, column)
        differ = np.flatnonzero(got != expected)
        assert differ.size == 0, (name, column, rows[1 + differ[0]] if differ.size else None)
    assert np.array_equal(c.reach, reach), name
    for column, expected in names.items():
        assert getattr(c, column).tolist() == expected, (name, column)


def test_chain_takes_bytes_and_text_alike():
    text = dict(CHAINS)["three reaches, a weir, two controls"]
    a, b = pelvarin.chain(text), pelvarin.chain(text.encode("ascii"))
    assert summary_lines(a) == summary_lines(b)
    for column in ("x", "reach", "zs", "h", "wsp", "v", "hE", "F", "regime", "profile", "event"):
        assert np.array_equal(getattr(a, column), getattr(b, column)), column
    assert np.array_equal(pelvarin.chain(bytearray(text, "ascii")).h, a.h)
    assert np.array_equal(pelvarin.chain(memoryview(text.encode("ascii"))).h, a.h)


def test_chain_stations_hold_the_textbook_relations():
    # Independent of the program: the trapezoid's area, the velocity, the
    # water and energy levels and the specific force of each station,
    # written out here; the stations in order, each inside its reach.
    g = 9.81
    text = dict(CHAINS)["known depth, beta 1.1, rectangle and triangle"]
    beta, Q = 1.1, 20.0
    sections = [(3.0, 1.0, 1.5), (5.0, 0.0, 0.0), (0.0, 2.0, 1.0)]
    c = pelvarin.chain(text)
    bso, m, n = (np.array([s[i] for s in sections])[c.reach - 1] for i in range(3))
    A = (bso + (m + n) * c.h / 2) * c.h
    np.testing.assert_allclose(c.v, Q / A, rtol=1e-13)
    np.testing.assert_array_equal(c.wsp, c.zs + c.h)
    np.testing.assert_allclose(c.hE, c.wsp + beta * c.v**2 / (2 * g), rtol=1e-13)
    F = beta * Q**2 / (g * A) + bso * c.h**2 / 2 + (m + n) * c.h**3 / 6
    np.testing.assert_allclose(c.F, F, rtol=1e-12)
    assert np.all(np.diff(c.x) >= 0) and c.x[0] == 0.0 and c.x[-1] == c.chain_length
    for k, r in enumerate(c.reaches, 1):
        inside = c.x[c.reach == k]
        assert inside.min() == r.x0 and inside.max() == r.x1, k


# (name, text, line): texts the console refuses with exit status 2, naming
# the line.
MALFORMED = [
    ("unknown word", HEAD + "river L=1\n" + MILD + TAIL, 3),
    ("missing field", HEAD + "reach L=500 bso=4 m=2 n=2 kst=35\n" + TAIL, 3),
    ("repeated field", "flow Q=20 Q=30\n" + MILD + TAIL, 1),
    ("unknown field", "flow Q=20 q=3\n" + MILD + TAIL, 1),
    ("field without a value", "flow Q=\n" + MILD + TAIL, 1),
    ("a comma for the point", HEAD + "reach L=500 bso=4,5 m=2 n=2 kst=35 Iso=0.0006\n" + TAIL, 3),
    ("not a number", "flow Q=nan\n" + MILD + TAIL, 1),
    ("beyond the doubles", "flow Q=1e999\n" + MILD + TAIL, 1),
    ("beta out of range", "flow Q=20 beta=1.6\n" + MILD + TAIL, 1),
    ("kst zero", HEAD + "reach L=5 bso=4 m=2 n=2 kst=0 Iso=0.0006\n" + TAIL, 3),
    ("no section", HEAD + "reach L=5 bso=0 m=0 n=0 kst=35 Iso=0.001\n" + TAIL, 3),
    ("weir mu above 1", HEAD + MILD + "weir p=1 b=4 mu=1.5\n" + MILD + TAIL, 4),
    ("drop first", "flow Q=20\ndrop dz=1\n" + MILD + TAIL, 2),
    ("weir last, comment after", HEAD + MILD + "weir p=1 b=4 mu=0.6\n# end\n" + TAIL, 4),
    ("two downstream ends", HEAD + MILD + TAIL + "downstream depth h=2\n", 5),
    ("unknown upstream", "flow Q=20\nupstream pool\n" + MILD + TAIL, 2),
    ("downstream normal on a horizontal reach", HEAD + "reach L=50 bso=4 m=2 n=2 kst=35 Iso=0\ndownstream normal\n", 4),
    ("no flow", "upstream critical\n" + MILD + TAIL, 3),
    ("no reach", HEAD + TAIL, 3),
    ("empty", "", 1),
    ("comments only", "# nothing\n\n   \n", 3),
    ("101 reaches", HEAD + "reach L=1 bso=4 m=2 n=2 kst=35 Iso=0.001\n" * 101 + TAIL, 103),
    ("longer than 100 km", HEAD + "reach L=40000 bso=4 m=2 n=2 kst=35 Iso=0.001\n" * 3 + TAIL, 5),
    ("a line of 100,000 characters", HEAD + "# " + "x" * 100000 + "\n" + MILD + TAIL, 3),
    ("a NUL byte", HEAD + "reach L=5\0 bso=4\n" + TAIL, 3),
    ("a letter beyond ASCII", HEAD + MILD + "drop dz=0.5 # Brücke\nreach L=5 bsö=4\n" + TAIL, 5),
    ("a lone surrogate", HEAD + MILD + "drop dz=0.5\n\udc80\n" + TAIL, 5),
]


def console_bytes(text):
    """The text's bytes as chain() reads a str."""
    return text.encode("utf-8", errors="surrogatepass")


@pytest.mark.parametrize("name, text, line", MALFORMED, ids=[m[0] for m in MALFORMED])
def test_malformed_texts_carry_the_console_line_and_reason(console, name, text, line):
    path = console.work / "chain.txt"
    path.write_bytes(console_bytes(text))
    status, out, err = console.run("pelvarin", "--chain", str(path), "--summary")
    assert status == 2 and out == [], (name, err)
    prefix = f"Fehler!: {path}: Zeile {line}: "
    assert err[-1].startswith(prefix), (name, err)
    for given in (text, console_bytes(text)):
        with pytest.raises(pelvarin.InputError) as refused:
            pelvarin.chain(given)
        error = refused.value
        assert isinstance(error, ValueError)
        assert (error.message, error.line, error.field, error.index) == (err[-1][len(prefix):], line, "text", None)
        assert str(error) == f"text: Zeile {line}: {error.message}"


UNSOLVED = [
    # A steep reach without inflow: no subcritical flow reaches up the
    # steep slope from the overfall at its end, and nothing supercritical
    # enters it.
    ("steep reach without inflow", "flow Q=20\nupstream none\n" + STEEP + TAIL),
    # A roughness of 1e-300 carries the depths past the range of a double.
    ("results beyond the doubles", HEAD + "reach L=300 bso=4 m=2 n=2 kst=1e-300 Iso=0.02\n" + TAIL),
    # Q = 1e-6 m^3/s has its critical depth far below 0.05 m; a slot of
    # 0.2 m below a wide reach one far above 70 m at Q = 5000 m^3/s.
    ("critical depth below the bracket", "flow Q=0.000001\nupstream critical\n" + MILD + TAIL),
    ("critical depth above the bracket in the second reach",
     "flow Q=5000\nupstream critical\nreach L=500 bso=400 m=2 n=2 kst=35 Iso=0.001\n"
     "reach L=100 bso=0.2 m=0 n=0 kst=35 Iso=0.001\n" + TAIL),
]


@pytest.mark.parametrize("name, text", UNSOLVED, ids=[u[0] for u in UNSOLVED])
def test_chains_without_a_solution_carry_the_console_reason(console, name, text):
    path = console.work / "chain.txt"
    path.write_text(text)
    status, out, err = console.run("pelvarin", "--chain", str(path), "--summary")
    assert status == 1 and out == [] and err[-1].startswith("Fehler!: "), (name, err)
    with pytest.raises(pelvarin.InputError) as refused:
        pelvarin.chain(text)
    assert (refused.value.message, refused.value.line, refused.value.field) == (err[-1][len("Fehler!: "):], None, "text")


def test_chain_takes_text_only():
    for bad in (None, 20, 1.5, ["flow Q=20"], ("flow Q=20",), object(), np.array([1.0])):
        with pytest.raises(TypeError):
            pelvarin.chain(bad)


def run_in_threads(calls):
    """Runs each call in a thread of its own, all at once; answers their
    results in order."""
    results = [None] * len(calls)
    failures = []
    start = threading.Barrier(len(calls))

    def each(i):
        start.wait()
        try:
            results[i] = calls[i]()
        except BaseException as error:  # handed to the test below
            failures.append(error)

    threads = [threading.Thread(target=each, args=(i,)) for i in range(len(calls))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not failures, failures
    return results


def test_chains_side_by_side_are_those_one_at_a_time():
    # The reading of every text and the computation of every chain overlap
    # in threads: each gives what it gives alone, malformed ones included.
    texts = [text for _, text in CHAINS[:8]] + [MALFORMED[0][1], UNSOLVED[0][1]] * 2
    alone = []
    for text in texts:
        try:
            alone.append(pelvarin.chain(text))
        except pelvarin.InputError as error:
            alone.append((error.message, error.line))

    def call(text):
        def each():
            try:
                return pelvarin.chain(text)
            except pelvarin.InputError as error:
                return (error.message, error.line)
        return each

    for _ in range(3):
        together = run_in_threads([call(text) for text in texts])
        for one, other in zip(alone, together):
            if isinstance(one, tuple):
                assert one == other
                continue
            assert summary_lines(one) == summary_lines(other)
            assert np.array_equal(one.h, other.h) and np.array_equal(one.F, other.F)


def test_profiles_side_by_side_are_those_one_at_a_time():
    # Profiles are computed without a report: in threads at once, each is
    # the profile computed alone, to the bit.
    channel = pelvarin.Channel(bso=2.0, m=1.5, n=1.5, kst=30.0, Iso=0.001)
    cases = [(10.0, 3.0), (10.0, 1.3), (10.0, 0.3), (4.0, 2.0), (25.0, 0.5), (10.0, 1.9)]
    alone = [channel.profile(Q, hu) for Q, hu in cases]
    together = run_in_threads([lambda Q=Q, hu=hu: channel.profile(Q, hu) for Q, hu in cases])
    for one, other in zip(alone, together):
        assert (one.profile, one.length, one.jump, one.warnings) == (other.profile, other.length, other.jump, other.warnings)
        for column in ("x", "h", "wsp", "zs", "A", "v", "hE"):
            assert np.array_equal(getattr(one, column), getattr(other, column)), column
