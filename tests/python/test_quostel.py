"""Quostel's calls against the console quostel: uniform flow with --extra,
the depth of Q= (17 digits of --solve h), every unknown of --solve, and
the refusals with their messages."""

import math
import warnings

import pytest

import pelvarin
from console import arguments

# Channels: the worked channel, asymmetric banks, a rectangle, a steep slope
# (the steep-slope velocity, "Wert Iso hoch"), a smooth lining ("Kst Wert
# sehr hoch!"), a narrow gully, and a wide river deep enough for a critical
# depth beyond the solver's bracket.
CHANNELS = [
    dict(bso=5.0, m=1.5, n=1.5, kst=35.0, Iso=0.001),
    dict(bso=2.0, m=0.5, n=3.0, kst=60.0, Iso=0.0004),
    dict(bso=3.0, m=0.0, n=0.0, kst=40.0, Iso=0.002),
    dict(bso=1.5, m=1.0, n=2.0, kst=30.0, Iso=0.06),
    dict(bso=4.0, m=2.0, n=2.0, kst=95.0, Iso=0.003),
    dict(bso=0.3, m=0.1, n=0.1, kst=70.0, Iso=0.01),
    dict(bso=400.0, m=3.0, n=3.0, kst=45.0, Iso=0.004),
]
DEPTHS = [0.07, 0.9, 2.5, 65.0]
DISCHARGES = [0.05, 3.0, 40.0, 900.0]

# The warnings are the subject of one test, which records them itself.
pytestmark = pytest.mark.filterwarnings("ignore::pelvarin.ChannelWarning")


def quostel_channel(c):
    return dict(bso=c["bso"], m=c["m"], n=c["n"], Iso=c["Iso"], kst=c["kst"])


def five_digits(value):
    """A result as Quostel shows it: "%.5g", "-" where it has none."""
    return "-" if value is None else "%.5g" % value


def warning_texts(caught):
    return [str(w.message) for w in caught if issubclass(w.category, pelvarin.ChannelWarning)]


def console_warnings(err):
    return [line.split(": ", 1)[1] for line in err if line.startswith("Achtung!: ")]


@pytest.mark.parametrize("c", CHANNELS, ids=lambda c: "-".join(f"{k}{v}" for k, v in c.items()))
def test_uniform_flow_shows_the_console_digits(console, c):
    channel = pelvarin.Channel(**c)
    for h in DEPTHS:
        with warnings.catch_warnings(record=True) as caught:
            warnings.simplefilter("always")
            flow = channel.uniform_flow(h)
        status, out, err = console.run("quostel", *arguments(**quostel_channel(c), h=h), "--extra")
        assert status == 0, (c, h, err)
        shown = dict(line.split("=", 1) for line in out)
        assert set(shown) == set(pelvarin._core.RESULT_NAMES)
        for name, text in shown.items():
            assert five_digits(getattr(flow, name)) == text, (c, h, name)
        # Every warning the console showed: those of the inputs as warnings,
        # those of the results in the record.
        assert warning_texts(caught) + list(flow.warnings) == console_warnings(err), (c, h)
        assert flow.h == h


def test_uniform_flow_holds_the_textbook_relations():
    # Independent of the program: A, U, B of the trapezoid, R = A/U,
    # v = Q/A, the Strickler velocity with its exponent 0.6666666666, the
    # energy head and the specific force, written out here.
    g = 9.81
    for c in CHANNELS[:3]:
        channel = pelvarin.Channel(**c)
        for h in (0.4, 1.3, 3.7):
            f = channel.uniform_flow(h)
            A = (c["bso"] + (c["m"] + c["n"]) * h / 2) * h
            U = c["bso"] + h * (math.sqrt(1 + c["m"] ** 2) + math.sqrt(1 + c["n"] ** 2))
            B = c["bso"] + (c["m"] + c["n"]) * h
            v = c["kst"] * (A / U) ** 0.6666666666 * math.sqrt(c["Iso"])
            F = f.Q**2 / (g * A) + c["bso"] * h**2 / 2 + (c["m"] + c["n"]) * h**3 / 6
            for name, expected in (("A", A), ("U", U), ("B", B), ("R", A / U), ("v", v), ("Q", v * A),
                                   ("hE", h + v**2 / (2 * g)), ("F", F), ("D", A / B)):
                assert getattr(f, name) == pytest.approx(expected, rel=1e-12), (c, h, name)
            # The critical depth balances Q^2 B = g A^3 at hgr, to the
            # bisection's width of 1e-7 of the depth (some four times that
            # in A^3).
            Ag = (c["bso"] + (c["m"] + c["n"]) * f.hgr / 2) * f.hgr
            Bg = c["bso"] + (c["m"] + c["n"]) * f.hgr
            assert f.Q**2 * Bg == pytest.approx(g * Ag**3, rel=1e-5), (c, h)
            # The sequent depth has the same specific force, across hgr.
            Fs = channel.specific_force(f.Q, f.hs)
            assert Fs == pytest.approx(f.F, rel=1e-6) and (f.hs - f.hgr) * (h - f.hgr) < 0, (c, h)


@pytest.mark.parametrize("c", CHANNELS[:6], ids=lambda c: "-".join(f"{k}{v}" for k, v in c.items()))
def test_normal_depth_is_the_console_depth_to_the_last_digit(console, c):
    channel = pelvarin.Channel(**c)
    for Q in DISCHARGES:
        with warnings.catch_warnings():
            warnings.simplefilter("ignore", pelvarin.ChannelWarning)
            h = channel.normal_depth(Q)
        shown = console.values("quostel", *arguments(**quostel_channel(c), Q=Q), "--solve", "h")
        assert "%.17g" % h == shown["h"], (c, Q)
        # And back: uniform flow at that depth carries Q, from just below.
        assert channel.uniform_flow(h).Q == pytest.approx(Q, rel=1e-6), (c, Q)


UNKNOWNS = ["h", "bso", "m", "n", "m=n", "kst", "Iso"]


def test_solve_gives_every_unknown_as_the_console(console):
    for c in CHANNELS[:4]:
        channel = pelvarin.Channel(**c)
        for unknown in UNKNOWNS:
            given = {} if unknown == "h" else {"h": 1.2}
            Q = channel.uniform_flow(1.2).Q * 0.8
            left = {"m=n": ("m", "n")}.get(unknown, (unknown,))
            fields = {k: v for k, v in quostel_channel(c).items() if k not in left}
            status, out, err = console.run("quostel", *arguments(**fields, **given, Q=Q), "--solve", unknown)
            if status != 0:
                # A value beyond the field's range: the same refusal.
                with pytest.raises(pelvarin.InputError) as refused:
                    with warnings.catch_warnings():
                        warnings.simplefilter("ignore", pelvarin.ChannelWarning)
                        channel.solve(unknown, Q, **given)
                assert err[-1].split(": ", 1)[1] == refused.value.message, (c, unknown)
                continue
            with warnings.catch_warnings():
                warnings.simplefilter("ignore", pelvarin.ChannelWarning)
                solution = channel.solve(unknown, Q, **given)
            shown = dict(line.split("=", 1) for line in out if not line.startswith(unknown + "="))
            value_line = next(line for line in out if line.startswith(unknown.split("=")[0] + "="))
            assert "%.17g" % solution.value == value_line.split("=", 1)[1], (c, unknown)
            for name, text in shown.items():
                if name in ("m", "n") and unknown == "m=n":
                    continue
                assert five_digits(getattr(solution.flow, name)) == text, (c, unknown, name)
            assert solution.flow.Q == pytest.approx(Q, rel=1e-6), (c, unknown)


# Refusals: (channel changes, call, arguments, console arguments, field).
REFUSALS = [
    (dict(bso=0.0), "uniform_flow", (1.0,), "bso"),
    (dict(bso=-2.0), "uniform_flow", (1.0,), "bso"),
    (dict(bso=5001.0), "uniform_flow", (1.0,), "bso"),
    (dict(m=-0.1), "uniform_flow", (1.0,), "m"),
    (dict(n=101.0), "uniform_flow", (1.0,), "n"),
    (dict(kst=0.0), "uniform_flow", (1.0,), "kst"),
    (dict(kst=151.0), "uniform_flow", (1.0,), "kst"),
    (dict(Iso=0.0), "uniform_flow", (1.0,), "Iso"),
    (dict(Iso=0.2), "uniform_flow", (1.0,), "Iso"),
    (dict(Iso=math.nan), "uniform_flow", (1.0,), "Iso"),
    (dict(bso=math.inf), "uniform_flow", (1.0,), "bso"),
    (dict(), "uniform_flow", (0.0,), "h"),
    (dict(), "uniform_flow", (1000.5,), "h"),
    (dict(), "uniform_flow", (-math.inf,), "h"),
    (dict(), "normal_depth", (0.0,), "Q"),
    (dict(), "normal_depth", (-3.0,), "Q"),
    (dict(), "normal_depth", (1e9,), "h"),
    (dict(m=-1.0), "normal_depth", (3.0,), "m"),
]


@pytest.mark.parametrize("change, call, args, field", REFUSALS)
def test_refusals_carry_the_console_message(console, change, call, args, field):
    c = dict(CHANNELS[0], **change)
    channel = pelvarin.Channel(**c)
    with pytest.raises(ValueError) as refused:
        getattr(channel, call)(*args)
    given = {"uniform_flow": "h", "normal_depth": "Q"}[call]
    status, out, err = console.run("quostel", *arguments(**quostel_channel(c), **{given: args[0]}))
    assert status == 1
    assert isinstance(refused.value, pelvarin.InputError)
    assert refused.value.message == err[-1].split(": ", 1)[1]
    assert refused.value.field == field
    assert str(refused.value) == f"{field}: {refused.value.message}"
