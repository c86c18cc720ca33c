"""Pelvarin's calls against the console pelvarin: the profile against
--summary and --csv, the critical depth of the balance against hb, the
sequent depth against the jump, the report's bytes against the report file,
and the refusals with their messages."""

import math
import warnings

import numpy as np
import pytest

import pelvarin
from console import arguments

pytestmark = pytest.mark.filterwarnings("ignore::pelvarin.ChannelWarning")

WORKED = dict(bso=2.0, m=1.5, n=1.5, kst=30.0, Iso=0.001)
STEEP = dict(bso=2.0, m=1.5, n=1.5, kst=30.0, Iso=0.05)

# (channel, Q, hu, beta, l, wsp, Pa): every profile type, beta 1.25 and 0,
# a triangle (bso 0), a jump on a steep slope (S1) and below a gate (M3),
# and a drowned jump.
PROFILES = [
    (WORKED, 10.0, 3.0, 1.0, 100.0, 103.0, 20),       # M1
    (WORKED, 10.0, 1.3, 1.0, 50.0, 20.0, 5),          # M2
    (WORKED, 10.0, 0.3, 1.0, 10.0, 0.3, 3),           # M3 with its jump
    (WORKED, 10.0, 1.9, 1.0, 10.0, 1.9, 3),           # M3 drowned
    (STEEP, 10.0, 3.0, 1.0, 100.0, 100.0, 4),         # S1, jump upstream
    (STEEP, 10.0, 0.9, 1.0, 10.0, 5.0, 2),            # S2
    (STEEP, 10.0, 0.2, 1.0, 10.0, 5.0, 2),            # S3
    (WORKED, 10.0, 3.0, 1.25, 100.0, 103.0, 7),       # M1, beta 1.25
    (WORKED, 10.0, 1.0, 0.0, 100.0, 103.0, 7),        # beta 0: no critical depth
    (dict(bso=0.0, m=2.0, n=1.0, kst=40.0, Iso=0.0005), 2.0, 2.5, 1.0, 25.0, 12.0, 9),  # triangle
    (dict(bso=8.0, m=0.0, n=0.0, kst=25.0, Iso=0.0002), 30.0, 2.2, 1.1, 200.0, 50.0, 15000),
]


def pelvarin_fields(c, Q, hu, beta, l, wsp, Pa):
    return dict(bso=c["bso"], m=c["m"], n=c["n"], Q=Q, kst=c["kst"], Iso=c["Iso"], beta=beta, l=l, hu=hu,
                wsp=wsp, Pa=Pa)


def same_double(value, text):
    """Whether the console's text (shortest or %.17g) reads back as value."""
    return float(text) == value or (math.isnan(value) and text == "nan")


@pytest.mark.parametrize("case", PROFILES, ids=lambda case: f"Q{case[1]}-hu{case[2]}-beta{case[3]}-Iso{case[0]['Iso']}")
def test_profile_is_the_console_summary_and_march(console, case):
    c, Q, hu, beta, l, wsp, Pa = case
    p = pelvarin.Channel(**c).profile(Q, hu, beta, wsp=wsp, l=l, Pa=Pa)
    summary = console.values(
        "pelvarin", *arguments(**pelvarin_fields(c, Q, hu, beta, l, wsp, Pa), file="r"), "--summary", "--csv", "m.csv"
    )
    for name in ("hn", "hgr", "hb", "jump_h1", "jump_h2"):
        value = getattr(p, name)
        assert (value is None) == (name not in summary), (case, name)
        if value is not None:
            assert "%.17g" % value == summary[name], (case, name)
    for name in ("length", "downstream_length", "jump"):
        value = getattr(p, name)
        assert (value is None) == (name not in summary), (case, name)
        if value is not None:
            assert str(value) == summary[name], (case, name)
    assert (p.profile, p.kind, p.direction) == (summary["profile"], summary["kind"], summary["direction"])
    assert list(p.warnings) == summary.get("warning", []), case

    rows = (console.work / "m.csv").read_text().splitlines()
    assert rows[0] == "x[m],h[m],wsp[m],zs[m],A[m2],v[m/s],hE[m]"
    assert len(rows) - 1 == len(p.x) == pelvarin._core.MARCH_STATIONS
    columns = (p.x, p.h, p.wsp, p.zs, p.A, p.v, p.hE)
    for j, row in enumerate(rows[1:]):
        for column, text in zip(columns, row.split(",")):
            assert same_double(column[j], text), (case, j, row)


def test_critical_and_sequent_depths_are_the_summary_s(console):
    # hb of each beta against the summary's; the sequent depth of the
    # jump's first depth is its second, bit for bit; its specific force
    # equals that of the first, written out here independently.
    g = 9.81
    for c, Q, hu, beta, l, wsp, Pa in PROFILES:
        channel = pelvarin.Channel(**c)
        summary = console.values("pelvarin", *arguments(**pelvarin_fields(c, Q, hu, beta, l, wsp, Pa), file="r"), "--summary")
        (console.work / "r.txt").unlink()
        assert "%.17g" % channel.critical_depth(Q, beta) == summary["hb"], (c, Q, beta)
        if "jump_h1" not in summary:
            continue
        h1, h2 = float(summary["jump_h1"]), float(summary["jump_h2"])
        assert channel.sequent_depth(Q, h1, beta) == h2, (c, Q, hu, beta)

        def F(h):
            A = (c["bso"] + (c["m"] + c["n"]) * h / 2) * h
            return beta * Q**2 / (g * A) + c["bso"] * h**2 / 2 + (c["m"] + c["n"]) * h**3 / 6

        for h in (h1, h2):
            assert channel.specific_force(Q, h, beta) == pytest.approx(F(h), rel=1e-12)
        assert F(h1) == pytest.approx(F(h2), rel=1e-6)


def test_critical_depth_of_beta_1_is_that_of_q_and_of_beta_0_none():
    channel = pelvarin.Channel(**WORKED)
    assert channel.critical_depth(10.0) == channel.profile(10.0, 3.0).hgr
    assert channel.critical_depth(10.0, 0.0) == 0.0
    # The balance's discharge is sqrt(beta) Q.
    assert channel.critical_depth(10.0, 1.21) == channel.critical_depth(math.sqrt(1.21) * 10.0)
    assert channel.critical_depth(10.0, 1.21) > channel.critical_depth(10.0)
    with pytest.warns(pelvarin.ChannelWarning, match="Kritische Tiefe ausserhalb"):
        channel.critical_depth(1e6)


@pytest.mark.parametrize("case", PROFILES[:5] + PROFILES[-2:], ids=lambda case: f"Q{case[1]}-hu{case[2]}-Pa{case[6]}")
def test_report_bytes_are_the_console_report(console, case):
    c, Q, hu, beta, l, wsp, Pa = case
    fields = pelvarin_fields(c, Q, hu, beta, l, wsp, Pa)
    data = pelvarin.report(fields)
    console.values("pelvarin", *arguments(**fields, file="bericht"))
    assert data == (console.work / "bericht.txt").read_bytes()


def test_report_takes_text_as_the_console():
    # Text as given, to the first 49 bytes, numbers as their shortest text.
    fields = pelvarin_fields(WORKED, 10.0, 3.0, 1.0, 100.0, 103.0, 4)
    as_text = {name: str(value) for name, value in fields.items()}
    assert pelvarin.report(as_text) == pelvarin.report(fields)
    assert pelvarin.report(fields, Q="10abc") == pelvarin.report(fields)
    assert pelvarin.report(fields, hu=b"3.0") == pelvarin.report(fields)


# (field changes, the field named): each field of Pelvarin refused.
PELVARIN_REFUSALS = [
    (dict(bso=-1.0), "bso"),
    (dict(bso=0.0, m=0.0, n=0.0), "bso"),
    (dict(m=100.5), "m"),
    (dict(n=math.nan), "n"),
    (dict(Q=-1.0), "Q"),
    (dict(Q=1e300), "Q"),
    (dict(kst=0.0), "kst"),
    (dict(kst=1e-300), "kst"),
    (dict(Iso=0.11), "Iso"),
    (dict(beta=1.6), "beta"),
    (dict(beta=-0.1), "beta"),
    (dict(l=0.0), "l"),
    (dict(l=1001.0), "l"),
    (dict(hu=0.0), "hu"),
    (dict(hu=1001.0), "hu"),
    (dict(wsp=0.0), "wsp"),
    (dict(Pa=0), "Pa"),
    (dict(Pa=15001), "Pa"),
    (dict(Pa=2**40), "Pa"),
]


@pytest.mark.parametrize("change, field", PELVARIN_REFUSALS, ids=lambda x: str(x))
def test_refusals_carry_the_console_message(console, change, field):
    fields = dict(pelvarin_fields(WORKED, 10.0, 3.0, 1.0, 100.0, 103.0, 4), **change)
    channel = pelvarin.Channel(**{k: fields[k] for k in ("bso", "m", "n", "kst", "Iso")})
    console_fields = dict(fields, Pa=0) if fields["Pa"] >= 2**31 else fields
    status, out, err = console.run("pelvarin", *arguments(**console_fields, file="r"))
    assert status == 1 and not (console.work / "r.txt").exists()
    message = err[-1].split(": ", 1)[1]
    for call in (
        lambda: channel.profile(fields["Q"], fields["hu"], fields["beta"], wsp=fields["wsp"], l=fields["l"], Pa=fields["Pa"]),
        lambda: channel.profile_lengths([fields["Q"]], fields["hu"], fields["beta"], wsp=fields["wsp"], l=fields["l"], Pa=fields["Pa"]),
        lambda: pelvarin.report(console_fields),
    ):
        with pytest.raises(pelvarin.InputError) as refused:
            call()
        assert (refused.value.message, refused.value.field) == (message, field)


def test_jump_calls_refuse_what_has_no_jump():
    channel = pelvarin.Channel(**WORKED)
    for args, field in (((0.0, 0.5), "Q"), ((10.0, 0.5, 0.0), "beta"), ((10.0, -0.5), "h"), ((10.0, 2000.0), "h")):
        with pytest.raises(pelvarin.InputError) as refused:
            channel.sequent_depth(*args)
        assert refused.value.field == field, args
    with pytest.raises(pelvarin.InputError) as refused:
        channel.specific_force(10.0, 0.0)
    assert (refused.value.field, refused.value.message) == ("h", "Bitte Eingabe hu kontrollieren")
    # At hb itself there is no jump.
    hb = channel.critical_depth(10.0)
    assert channel.sequent_depth(10.0, hb) is None
