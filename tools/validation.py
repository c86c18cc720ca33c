#!/usr/bin/env python3
"""Writes docs/validation.md: the console programs' results against published
values and against our own integration of the gradually varied flow equation.

usage: validation.py BIN_DIR [--check]

BIN_DIR holds the console programs quostel and pelvarin. With --check the
record is only compared with docs/validation.md, and a difference is an error:
the record cannot drift from what the programs compute.
"""
import math
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RECORD = os.path.join(ROOT, 'docs', 'validation.md')
FOOT = 0.3048                # m, exact
CUBIC_FOOT = FOOT ** 3       # 0.028316846592 m^3, exact
G = 9.81
MANNING_FACTOR = (1 / FOOT) ** (1 / 3)  # 1.4859: Manning's formula in feet


def pelvarin_summary(bin_dir, **fields):
    """The --summary lines of one Pelvarin command, as a dict."""
    return pelvarin_run(bin_dir, **fields)[0]


def pelvarin_run(bin_dir, **fields):
    """The --summary lines of one Pelvarin command, as a dict, and its 1 m
    march as a dict of station x to depth."""
    with tempfile.TemporaryDirectory() as work:
        args = [os.path.join(bin_dir, 'pelvarin'), '--summary', '--csv', 'march.csv']
        args += ['%s=%s' % kv for kv in fields.items()]
        run = subprocess.run(args + ['file=v'], cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
        with open(os.path.join(work, 'march.csv')) as f:
            rows = [line.split(',') for line in f.read().splitlines()[1:]]
    summary = dict(line.split('=', 1) for line in run.stdout.decode().splitlines())
    return summary, {int(float(r[0])): float(r[1]) for r in rows}


def quostel(bin_dir, options, **fields):
    """The NAME=VALUE lines of one Quostel command, as a dict of floats ('-'
    for a result without a value stays a string)."""
    args = [os.path.join(bin_dir, 'quostel')] + options + ['%s=%s' % kv for kv in fields.items()]
    run = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
    values = dict(line.split('=', 1) for line in run.stdout.decode().splitlines())
    return {k: v if v == '-' else float(v) for k, v in values.items()}


def depth_at(march, distance):
    """The march's depth at a distance downstream (negative x), linearly
    between its 1 m stations."""
    j = int(math.floor(distance))
    t = distance - j
    return (1 - t) * march[-j] + t * march[-(j + 1)]


def channel(bso, m, Q, kst, Iso, beta=1.0, hu=3.0, n=None):
    return {'bso': repr(bso), 'm': repr(m), 'n': repr(m if n is None else n), 'Q': repr(Q), 'kst': repr(kst),
            'Iso': repr(Iso), 'beta': repr(beta), 'l': '100', 'hu': repr(hu), 'wsp': '100', 'Pa': '1'}


# Our own reference: the relations with the exact fractions, roots by
# bisection to the last bit, and the length of a profile by integrating the
# gradually varied flow equation dx/dh = (1 - beta Q^2 B / (g A^3)) / (Sf - Iso)
# with Simpson's rule from the control depth to the edge of the 1 % band.
def area(c, h):
    return (c['m'] + c['n']) / 2 * h * h + c['bso'] * h


def perimeter(c, h):
    return c['bso'] + h * (math.sqrt(1 + c['m'] ** 2) + math.sqrt(1 + c['n'] ** 2))


def root(f, lo, hi):
    flo = f(lo)
    for _ in range(200):
        mid = (lo + hi) / 2
        if mid in (lo, hi):
            break
        if (f(mid) > 0) == (flo > 0):
            lo, flo = mid, f(mid)
        else:
            hi = mid
    return (lo + hi) / 2


def normal_depth(c):
    return root(lambda h: c['kst'] * area(c, h) * (area(c, h) / perimeter(c, h)) ** (2 / 3) * math.sqrt(c['Iso'])
                - c['Q'], 1e-6, 500)


def critical_depth(c):
    """hb: beta Q^2 B = g A^3."""
    return root(lambda h: G * area(c, h) ** 3 - c['beta'] * c['Q'] ** 2 * ((c['m'] + c['n']) * h + c['bso']),
                1e-6, 500)


def specific_force(c, h, g=G):
    return c['beta'] * c['Q'] ** 2 / (g * area(c, h)) + c['bso'] * h * h / 2 + (c['m'] + c['n']) * h ** 3 / 6


def sequent_depth(c, h1, g):
    """The depth above the critical depth with the force of the supercritical h1."""
    F1 = specific_force(c, h1, g)
    return root(lambda h: specific_force(c, h, g) - F1, 2 * h1, 1e3)


def gvf_depth(c, distance, g):
    """The depth of the continuous profile a distance downstream of hu,
    dh/dx = (S0 - Sf) / (1 - beta Q^2 B / (g A^3)), by Runge-Kutta in steps
    of 1 mm."""
    def slope(h):
        A, U, B = area(c, h), perimeter(c, h), (c['m'] + c['n']) * h + c['bso']
        Sf = c['Q'] ** 2 / (c['kst'] ** 2 * A * A * (A / U) ** (4 / 3))
        return (c['Iso'] - Sf) / (1 - c['beta'] * c['Q'] ** 2 * B / (g * A ** 3))
    steps = int(round(distance / 0.001))
    dx = distance / steps
    h = c['hu']
    for _ in range(steps):
        k1 = slope(h)
        k2 = slope(h + dx / 2 * k1)
        k3 = slope(h + dx / 2 * k2)
        k4 = slope(h + dx * k3)
        h += dx / 6 * (k1 + 2 * k2 + 2 * k3 + k4)
    return h


def gvf_length(c):
    """The length of the continuous profile from hu, in the direction of its
    march: to the 1 % band, or to the sequent depth of hn where the profile
    ends in a jump (S1 upstream, M3 downstream)."""
    hn, hb = normal_depth(c), critical_depth(c)
    Fn = specific_force(c, hn)
    if hn < hb and c['hu'] > hb:
        end = root(lambda h: specific_force(c, h) - Fn, hb, 1e4)
    elif hn > hb and c['hu'] < hb:
        end = root(lambda h: Fn - specific_force(c, h), 1e-9, hb)
    else:
        end = 1.01 * hn if c['hu'] > hn else 0.99 * hn
    # the distance upstream; downstream profiles give it negative
    return abs(gvf_distance(c, end))


def gvf_distance(c, end):
    def dxdh(h):
        A, U, B = area(c, h), perimeter(c, h), (c['m'] + c['n']) * h + c['bso']
        Sf = c['Q'] ** 2 / (c['kst'] ** 2 * A * A * (A / U) ** (4 / 3))
        return (1 - c['beta'] * c['Q'] ** 2 * B / (G * A ** 3)) / (Sf - c['Iso'])

    n = 200000
    step = (end - c['hu']) / n
    terms = [dxdh(c['hu'] + i * step) * (1 if i in (0, n) else 4 if i % 2 else 2) for i in range(n + 1)]
    return math.fsum(terms) * step / 3


def pelvarin_chain(bin_dir, text):
    """The --summary of `pelvarin --chain` on the chain `text`, as a dict, and
    its CSV rows as dicts of the header's names."""
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, 'chain.txt'), 'w') as f:
            f.write(text)
        args = [os.path.join(bin_dir, 'pelvarin'), '--chain', 'chain.txt', '--summary', '--csv', 'chain.csv']
        run = subprocess.run(args, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
        with open(os.path.join(work, 'chain.csv')) as f:
            lines = f.read().splitlines()
    names = lines[0].split(',')
    summary = dict(line.split('=', 1) for line in run.stdout.decode().splitlines())
    return summary, [dict(zip(names, line.split(','))) for line in lines[1:]]


def chezy_normal_depth(q, C, S):
    """yn of a wide channel by Chezy: q = C yn^(3/2) S^(1/2)."""
    return (q * q / (C * C * S)) ** (1 / 3)


def strickler_for_depth(bso, Q, S, yn):
    """The kst that gives the rectangle bso its normal depth yn for Q:
    kst = Q / (A R^(2/3) S^(1/2)), A = bso yn, R = A / (bso + 2 yn). In a wide
    channel R = yn, and Chezy's C = kst R^(1/6)."""
    A = bso * yn
    R = A / (bso + 2 * yn)
    return Q / (A * R ** (2 / 3) * math.sqrt(S))


def super_rows_depth(rows, x):
    """Depth of the supercritical rows at x, linearly between stations."""
    pts = [(float(r['x[m]']), float(r['h[m]'])) for r in rows if r['regime'] == 'super' and r['event'] != 'jump']
    for (x0, h0), (x1, h1) in zip(pts, pts[1:]):
        if x0 <= x <= x1 and x1 > x0:
            return h0 + (h1 - h0) * (x - x0) / (x1 - x0)
    raise ValueError('no supercritical row around %g' % x)


def gvf_depth_h3(q, b, kst, h0, x, g):
    """Depth of the H3 profile in a rectangle of width b on a level bed, x
    below h0, by Runge-Kutta in steps of 1 mm (rectangle: R = b h / (b + 2 h))."""
    c = dict(bso=b, m=0.0, n=0.0, Q=q * b, kst=kst, Iso=0.0, beta=1.0, hu=h0)
    return gvf_depth(c, x, g)


def direct_step_h3(q, b, n_manning, h0, h1, steps, g):
    """The distance from h0 to h1 on a level bed by the direct step method in
    `steps` equal depth steps, Manning n, the friction slope at each step's
    mean depth: the method of the published H3 example (the mean of the two
    ends' friction slopes gives 92.51 m, of their velocities and radii
    92.86 m)."""
    def E(h):
        return h + q * q / (2 * g * h * h)

    def Sf(h):
        R = b * h / (b + 2 * h)
        v = q / h
        return n_manning ** 2 * v * v / R ** (4 / 3)
    x = 0.0
    dh = (h1 - h0) / steps
    for i in range(steps):
        a, c = h0 + i * dh, h0 + (i + 1) * dh
        x += (E(c) - E(a)) / (0.0 - Sf((a + c) / 2))
    return x


def chain_record(bin_dir, row):
    """The chains of reaches: published composite cases, the dam problems as
    chains of one reach."""
    wide = 5000.0  # [m] a wide rectangle: R is yn (1 + 2 yn / 5000)^-1

    # Steep to mild, the jump on the steep reach: q 7.5 m^2/s, C 45, slopes
    # 0.01 and 1/1500; yn1 1.406 m, yn2 3.467 m, yc 1.79 m.
    q, C = 7.5, 45.0
    slopes = [0.01, 1 / 1500]
    yn = [chezy_normal_depth(q, C, S) for S in slopes]
    kst = [strickler_for_depth(wide, q * wide, S, y) for S, y in zip(slopes, yn)]
    text = ('flow Q=%r\nupstream normal\nreach L=1000 bso=%r m=0 n=0 kst=%r Iso=%r\n'
            'reach L=5000 bso=%r m=0 n=0 kst=%r Iso=%r\ndownstream normal\n') % (
        q * wide, wide, kst[0], slopes[0], wide, kst[1], slopes[1])
    s, _ = pelvarin_chain(bin_dir, text)
    name = 'I: wide channel, steep to mild (q 7.5 m²/s, C 45, S 0.01 then 1/1500; b 5000 m, kst %.4f and %.4f)' % (
        kst[0], kst[1])
    why_hn = ('published to 0.001 m; kst chosen per reach for the unrounded Chezy depth (%.5f, %.5f m); the program '
              'stops its bisection up to 1e-7 m below the root' % (yn[0], yn[1]))
    row(name, 'normal depth, steep reach', 1.406, float(s['reach.1.hn']), 'm', why_hn)
    row('I', 'normal depth, mild reach', 3.467, float(s['reach.2.hn']), 'm', why_hn)
    row('I', 'critical depth', 1.79, float(s['reach.1.hc']), 'm',
        'published to 0.01 m; (q²/g)^(1/3) = %.5f m with g = 9.81' % (q * q / G) ** (1 / 3))
    c1 = dict(bso=wide, m=0.0, n=0.0, Q=q * wide, kst=kst[0], Iso=slopes[0], beta=1.0, hu=float(s['reach.2.h_start']))
    # Belanger's relation, exact for a rectangle of any width.
    y1 = float(s['reach.1.hn'])
    y2 = y1 / 2 * (math.sqrt(1 + 8 * q * q / (G * y1 ** 3)) - 1)
    row('I', 'reach of the jump', 1, int(s['jump.1.reach']), '', 'published: on the upper (steep) reach, as the '
        'sequent depth of yn1, %.3f m, lies below yn2' % y2)
    row('I', 'jump above the break (source: our integration)', abs(gvf_distance(c1, y2)),
        float(s['reach.1.x1']) - float(s['jump.1.x']), 'm',
        'the S1 profile from the depth at the break up to the sequent depth of yn1 by Simpson\'s rule; the program '
        'interpolates the balance of forces between its 1 m stations')
    row('I', 'sequent depth of the jump (source: our relation)', y2, float(s['jump.1.h2']), 'm',
        'the program takes the S1 depth where the forces balance, between two 1 m stations')

    # Three reaches to a free outfall: q 1 m^2/s, C 32, slopes 1/500, 1/50,
    # 1/2000; yn 0.787, 0.366, 1.250 m, yc 0.467 m, conjugates 0.586 m (of
    # 0.366) and 0.119 m (of 1.250).
    q, C = 1.0, 32.0
    slopes = [1 / 500, 1 / 50, 1 / 2000]
    yn = [chezy_normal_depth(q, C, S) for S in slopes]
    kst = [strickler_for_depth(wide, q * wide, S, y) for S, y in zip(slopes, yn)]
    text = 'flow Q=%r\nupstream critical\n' % (q * wide)
    for L, k, S in zip([3000, 500, 5000], kst, slopes):
        text += 'reach L=%d bso=%r m=0 n=0 kst=%r Iso=%r\n' % (L, wide, k, S)
    text += 'downstream critical\n'
    s, _ = pelvarin_chain(bin_dir, text)
    name = ('J: three reaches to a free outfall (q 1 m²/s, C 32, S 1/500, 1/50, 1/2000; b 5000 m, L 3000, 500, '
            '5000 m)')
    why_hn = ('published to 0.001 m; kst chosen per reach for the unrounded Chezy depth; the program stops its '
              'bisection up to 1e-7 m below the root')
    for k, published in enumerate([0.787, 0.366, 1.250]):
        row(name if k == 0 else 'J', 'normal depth, reach %d (%s)' % (k + 1, s['reach.%d.slope' % (k + 1)]),
            published, float(s['reach.%d.hn' % (k + 1)]), 'm', why_hn)
    row('J', 'critical depth', 0.467, float(s['reach.1.hc']), 'm',
        'published to 0.001 m; (q²/g)^(1/3) = %.5f m with g = 9.81' % (q * q / G) ** (1 / 3))
    row('J', 'controls: critical depth at the break and at the outfall', 2,
        sum(1 for j in (1, 2) if s['junction.%d.flow' % j] == 'control') + (
            1 if float(s['reach.3.h_end']) == float(s['reach.3.hc']) else 0), '',
        'junction 1 controls; the outfall ends reach 3 at hc')
    row('J', 'supercritical depth before the jump (reach %s)' % s['jump.1.reach'], 0.366, float(s['jump.1.h1']), 'm',
        'the S2 profile below the break reaches yn2 within its 500 m; published to 0.001 m')
    row('J', 'conjugate of 0.366 m: depth after the jump', 0.586, float(s['jump.1.h2']), 'm',
        'published to 0.001 m; the program takes the S1 depth where the forces balance, between two 1 m stations')
    q3 = quostel(bin_dir, ['--extra'], bso=repr(wide), m='0', n='0', Iso=repr(slopes[2]), kst=repr(kst[2]),
                 h=s['reach.3.hn'])
    row('J', 'conjugate of yn3 (Quostel hs): no M3 on reach 3', 0.119, q3['hs'], 'm',
        'published to 0.001 m; the supercritical flow (0.366 m) is deeper than it, so the jump stands on the '
        'steep reach; Quostel shows five significant digits')

    # The H3 profile below a sluice gate: q 1 m^2/s, b 1 m, Manning n 0.010,
    # from 0.10 m, g 9.8: 93.07 m to 0.4700 m by 31 depth steps.
    text = ('flow Q=1\nupstream depth h=0.1\nreach L=100 bso=1 m=0 n=0 kst=100 Iso=0\n'
            'downstream critical\n')
    s, rows = pelvarin_chain(bin_dir, text)
    ours = direct_step_h3(1.0, 1.0, 0.010, 0.10, 0.47, 31, 9.8)
    row('K: H3 below a sluice gate (q 1 m²/s, b 1 m, n 0.010, from 0.10 m, level bed, free overfall 100 m below)',
        'distance to 0.4700 m by 31 depth steps (program: our direct step, not the program)', 93.07, ours, 'm',
        'published for g = 9.8; our direct step with the same steps, g, section and friction slope at the mean '
        'depth reproduces it; its last step passes yc = 0.4673 m, where the H3 ends. The program\'s chain shows '
        'the H3 only up to its jump (%.1f m below the gate, to the H2 from the free overfall), so it is compared '
        'with our integration below' % float(s['jump.1.x']))
    for x in (30.0, 60.0, 80.0):
        row('K', 'H3 depth %g m below the gate (source: our integration)' % x,
            gvf_depth_h3(1.0, 1.0, 100.0, 0.10, x, G), super_rows_depth(rows, x), 'm',
            'Runge-Kutta in 1 mm steps with g = 9.81; the program\'s standard step in 1 m steps')

    # The dam problems of F and C as chains of one reach: the supercritical
    # normal flow from upstream, the pool depth at the downstream end.
    text = ('flow Q=15000\nupstream normal\nreach L=2000 bso=5000 m=0 n=0 kst=%r Iso=0.01\n'
            'downstream depth h=5\n') % (1 / 0.013)
    s, _ = pelvarin_chain(bin_dir, text)
    single = pelvarin_summary(bin_dir, **channel(5000.0, 0.0, 15000.0, 1 / 0.013, 0.01, 1.0, 5.0))
    row('L: F as a chain of one reach (L 2000 m, upstream normal, downstream depth 5 m)', 'normal depth y1', 0.568,
        float(s['reach.1.hn']), 'm', 'as F')
    row('L', 'sequent depth y2', 1.53, float(s['jump.1.h2']), 'm', 'as F; the chain interpolates its S1 depth')
    row('L', 'jump upstream of the weir', 347.0, 2000 - float(s['jump.1.x']), 'm',
        'as F; the single-reach program gives %s m, the last whole station before the jump' % single['jump'])
    c = dict(bso=5.0, m=0.0, n=0.0, Q=20.0, kst=60.0, Iso=0.02, beta=1.0, hu=4.0)
    text = 'flow Q=20\nupstream normal\nreach L=1000 bso=5 m=0 n=0 kst=60 Iso=0.02\ndownstream depth h=4\n'
    s, _ = pelvarin_chain(bin_dir, text)
    row('L: C, steep rectangle, deep pool, as a chain of one reach (L 1000 m)',
        'S1 to the jump (source: our integration)', gvf_length(c), 1000 - float(s['jump.1.x']), 'm',
        'the chain interpolates the balance of forces between its 1 m stations; the single-reach program '
        'gives the last whole station before it')


def record(bin_dir):
    rows = []

    def row(case, quantity, source, program, unit, why):
        difference = program - source
        rows.append('| %s | %s | %s %s | %s %s | %+.4g %s | %s |' % (case, quantity, fmt(source), unit, fmt(program),
                                                                 unit, difference, unit, why))

    # Trapezoid b 6.1 m, side slopes 1.5, Q 126 m^3/s, Manning n 0.013, slope 0.0008.
    a = pelvarin_summary(bin_dir, **channel(6.1, 1.5, 126, 1 / 0.013, 0.0008))
    row('A: b 6.1 m, z 1.5, Q 126 m³/s, n 0.013, S 0.0008', 'normal depth', 3.2864, float(a['hn']), 'm',
        'published to 4 decimals; the program stops its bisection up to 1e-7 m below the root and uses the '
        'exponent 0.666666666666 for 2/3')
    row('A', 'critical depth', 2.783155, float(a['hgr']), 'm',
        'the program stops its bisection up to 1e-7 m below the root and uses the exponent 0.33333333333 for 1/3')

    # Trapezoid b 20 ft, side slopes 2, Q 400 ft^3/s, Manning n 0.025, slope 0.0016, in SI.
    b = pelvarin_summary(bin_dir, **channel(20 * FOOT, 2, 400 * CUBIC_FOOT, 1 / 0.025, 0.0016))
    row('B: b 20 ft, z 2, Q 400 ft³/s, n 0.025, S 0.0016', 'normal depth', 3.36 * FOOT, float(b['hn']), 'm',
        'published as 3.36 ft, to 0.005 ft (1.5 mm)')
    row('B', 'critical depth', 2.15 * FOOT, float(b['hgr']), 'm', 'published as 2.15 ft, to 0.005 ft (1.5 mm)')

    # Lengths against our own integration.
    cases = [
        ('worked channel, backwater', dict(bso=2.0, m=1.5, n=1.5, Q=10.0, kst=30.0, Iso=0.001, beta=1.0, hu=3.0)),
        ('worked channel, drawdown', dict(bso=2.0, m=1.5, n=1.5, Q=10.0, kst=30.0, Iso=0.001, beta=1.0, hu=1.3)),
        ('worked channel, drawdown from near hgr', dict(bso=2.0, m=1.5, n=1.5, Q=10.0, kst=30.0, Iso=0.001, beta=1.0,
                                                         hu=1.05)),
        ('near-critical channel, backwater', dict(bso=2.0, m=1.5, n=1.5, Q=10.0, kst=30.0, Iso=0.006, beta=1.0,
                                                  hu=1.6)),
        ('rectangle, beta 1.5, drawdown', dict(bso=4.0, m=0.0, n=0.0, Q=8.0, kst=40.0, Iso=0.0005, beta=1.5, hu=0.9)),
        ('wide channel, drawdown', dict(bso=40.0, m=2.0, n=2.0, Q=300.0, kst=35.0, Iso=0.0003, beta=1.0, hu=2.5)),
        ('steep channel behind a weir, S1 to the jump', dict(bso=2.0, m=1.5, n=1.5, Q=10.0, kst=30.0, Iso=0.05,
                                                             beta=1.0, hu=3.0)),
        ('steep rectangle, deep pool, S1 to the jump', dict(bso=5.0, m=0.0, n=0.0, Q=20.0, kst=60.0, Iso=0.02,
                                                            beta=1.0, hu=4.0)),
        ('worked channel below a gate, M3 to the jump', dict(bso=2.0, m=1.5, n=1.5, Q=10.0, kst=30.0, Iso=0.001,
                                                             beta=1.0, hu=0.3)),
        ('wide channel below a gate, M3 to the jump', dict(bso=40.0, m=2.0, n=2.0, Q=300.0, kst=35.0, Iso=0.0003,
                                                           beta=1.0, hu=0.3)),
        ('steep channel below a break, S2', dict(bso=2.0, m=1.5, n=1.5, Q=10.0, kst=30.0, Iso=0.05, beta=1.0, hu=0.9)),
        ('steep channel below a gate, S3', dict(bso=2.0, m=1.5, n=1.5, Q=10.0, kst=30.0, Iso=0.05, beta=1.0, hu=0.5)),
    ]
    for name, c in cases:
        s = pelvarin_summary(bin_dir, **channel(c['bso'], c['m'], c['Q'], c['kst'], c['Iso'], c['beta'], c['hu']))
        downstream = s['direction'] == 'downstream'
        quantity = s['profile'] + (' length downstream' if downstream else ' ' + s['kind'])
        row('C: %s (b %g m, z %g, Q %g m³/s, kst %g, S %g, beta %g, hu %g m)' % (
            name, c['bso'], c['m'], c['Q'], c['kst'], c['Iso'], c['beta'], c['hu']),
            quantity + ' (source: our integration)', gvf_length(c),
            float(s['downstream_length'] if downstream else s['length']), 'm',
            'the program counts whole 1 m stations of the standard step (mean friction slope of two sections) '
            'against the continuous profile' + ('; the last station before the jump' if 'jump' in s else ''))

    # Supercritical profiles marched downstream, as the R package rivr
    # documents them: rectangle b 10 ft, n 0.01, S0 0.005, Q 250 ft^3/s,
    # from 2.65 ft (S2) and 0.5 ft (S3); depths at 10 to 40 ft. What the
    # source's g and Manning factor alone change, from the continuous
    # profile computed both ways.
    published = {'S2': (2.65, [2.47, 2.40, 2.35, 2.31]), 'S3': (0.5, [0.521, 0.541, 0.561, 0.581])}
    for profile, (hu, depths) in published.items():
        c = dict(bso=10 * FOOT, m=0.0, n=0.0, Q=250 * CUBIC_FOOT, kst=1 / 0.01, Iso=0.005, beta=1.0, hu=hu * FOOT)
        s, march = pelvarin_run(bin_dir, **channel(c['bso'], 0.0, c['Q'], c['kst'], c['Iso'], 1.0, c['hu']))
        theirs = dict(c, kst=c['kst'] * 1.486 / MANNING_FACTOR)
        for k, depth in enumerate(depths):
            x = 10 * (k + 1) * FOOT
            shift = gvf_depth(theirs, x, 32.2 * FOOT) - gvf_depth(c, x, G)
            row('D: rivr %s (b 10 ft, n 0.01, S0 0.005, Q 250 ft³/s, from %g ft)' % (s['profile'], hu) if k == 0
                else 'D', 'depth %d ft downstream' % (10 * (k + 1)), depth * FOOT, depth_at(march, x), 'm',
                'published to %s ft; the source\'s g = 32.2 ft/s² (9.8146 m/s²) and 1.486 in place of 1.4859 in '
                'Manning\'s formula move the continuous profile by %+.2g m; the source steps its own length, the '
                'program 1 m, read between its stations' % ('0.01' if profile == 'S2' else '0.001', shift))

    # The sequent depth of a trapezoid, as the R package hydraulics
    # documents it: Q 0.2 m^3/s, b 0.5 m, z 1, y1 0.1 m. The program gives it
    # as the jump of an M3 profile drowned at its control.
    s = pelvarin_summary(bin_dir, **channel(0.5, 1.0, 0.2, 30.0, 0.00001, 1.0, 0.1))
    c = dict(bso=0.5, m=1.0, n=1.0, Q=0.2, beta=1.0)
    theirs = sequent_depth(c, 0.1, 9.80665) - sequent_depth(c, 0.1, G)
    row('E: trapezoid b 0.5 m, z 1, Q 0.2 m³/s, y1 0.1 m (hydraulics)', 'sequent depth y2', 0.3941,
        float(s['jump_h2']), 'm', 'published to 0.0001 m with a root tolerance near 1e-4; the source\'s '
        'g = 9.80665 in place of 9.81 moves y2 by %+.2g m; the program bisects to 1e-7 of the depth' % theirs)

    # The classic jump on a steep slope behind a weir: wide rectangle, S0
    # 0.01, Manning n 0.013, q 3 m^2/s, 5 m deep at the weir. Taking the pool
    # as level puts the jump 347 m upstream; the water surface of the true S1
    # profile rises towards the weir, so the jump stands nearer to it.
    s = pelvarin_summary(bin_dir, **channel(5000.0, 0.0, 15000.0, 1 / 0.013, 0.01, 1.0, 5.0))
    row('F: wide rectangle, S0 0.01, n 0.013, q 3 m²/s, 5 m at the weir (level pool)', 'normal depth y1', 0.568,
        float(s['hn']), 'm', 'published to 0.001 m for R = y: (q n / S0^0.5)^(3/5) = %.5f m; the program\'s '
        '5000 m wide rectangle has R 0.02 %% below y' % (3 * 0.013 / 0.1) ** 0.6)
    row('F', 'sequent depth y2', 1.53, float(s['jump_h2']), 'm', 'published to 0.01 m')
    row('F', 'jump upstream of the weir', 347.0, float(s['jump']), 'm',
        'the level pool is an upper bound: the S1 profile, marched upstream, stays below it')

    # Uniform flow, as the R package iemisc reproduces two examples of a
    # highway hydraulics toolbox (US units, Manning's n as kst = 1/n).
    # Quostel shows five significant digits and uses its own exponent
    # 0.6666666666 for 2/3 (a relative 5e-11 in R^e, nothing at five digits);
    # the peers' Froude number is Quostel's FrD, v / sqrt(g A/B).
    why = ('published to the digits shown, the depth to 0.001 ft (up to 0.06 % in Q and V); the program shows five '
           'significant digits, takes Manning\'s factor as exactly (1/0.3048)^(1/3) = 1.48592 where the source takes '
           '1.486 (0.005 % in Q) and g = 9.81 m/s² where it takes 32.2 ft/s² (9.8146 m/s², for yc and Fr)')
    ex1 = quostel(bin_dir, ['--extra'], bso=repr(4 * FOOT), m='3', n='3', Iso='0.02', kst=repr(1 / 0.055),
                  h=repr(1.454 * FOOT))
    for k, (quantity, source, program, unit) in enumerate([
            ('Q', 44.001 * CUBIC_FOOT, ex1['Q'], 'm³/s'), ('A', 12.161 * FOOT ** 2, ex1['A'], 'm²'),
            ('P (U)', 13.197 * FOOT, ex1['U'], 'm'), ('R', 0.921 * FOOT, ex1['R'], 'm'),
            ('V', 3.618 * FOOT, ex1['v'], 'm/s'), ('T (B)', 12.725 * FOOT, ex1['B'], 'm'),
            ('Fr (FrD)', 0.652, ex1['FrD'], '-'), ('yc (hgr)', 1.163 * FOOT, ex1['hgr'], 'm'),
            ('critical slope (Ic)', 0.04979, ex1['Ic'], '-')]):
        row('G: iemisc Ex1, b 4 ft, z 3, S0 0.02, n 0.055, y 1.454 ft' if k == 0 else 'G', quantity, source,
            program, unit, why if k == 0 else 'as above')
    ex2 = quostel(bin_dir, ['--solve', 'h', '--extra'], bso=repr(8 * FOOT), m='2', n='1.5', Iso='0.01',
                  kst=repr(1 / 0.015), Q=repr(745 * CUBIC_FOOT))
    for k, (quantity, source, program, unit) in enumerate([
            ('yn (h)', 3.298 * FOOT, ex2['h'], 'm'), ('A', 45.419 * FOOT ** 2, ex2['A'], 'm²'),
            ('P (U)', 21.320 * FOOT, ex2['U'], 'm'), ('V', 16.408 * FOOT, ex2['v'], 'm/s'),
            ('T (B)', 19.543 * FOOT, ex2['B'], 'm'), ('Fr (FrD)', 1.896, ex2['FrD'], '-'),
            ('yc (hgr)', 4.639 * FOOT, ex2['hgr'], 'm'),
            ('critical slope (Ic), as the toolbox prints it', 0.0257, ex2['Ic'], '-'),
            ('critical slope (Ic), as the second calculator prints it', 0.0026, ex2['Ic'], '-')]):
        row('G: iemisc Ex2, b 8 ft, Z1 2, Z2 1.5, S0 0.01, n 0.015, Q 745 ft³/s' if k == 0 else 'G', quantity,
            source, program, unit, why if k == 0 else 'the program supports 0.0026: the slope at which the normal '
            'depth of 745 ft³/s is yc' if 'critical' in quantity else 'as above')

    # The sequent depth of the same trapezoid as E from Quostel: the depth
    # 0.1 m carrying 0.2 m^3/s (the slope solved for it), its hs.
    hs = quostel(bin_dir, ['--solve', 'Iso', '--extra'], bso='0.5', m='1', n='1', kst='100', h='0.1', Q='0.2')
    row('H: trapezoid b 0.5 m, z 1, Q 0.2 m³/s, y1 0.1 m (hydraulics), by Quostel', 'sequent depth hs', 0.3941,
        hs['hs'], 'm', 'as E; Quostel shows five significant digits')

    header = ['# Validation record', '',
              'Made by `tools/validation.py` from what the console programs print (`pelvarin --summary`,',
              '`quostel --extra`); a test',
              'runs it again and fails when this page no longer matches the programs. Units: US customary values',
              'converted with 1 ft = 0.3048 m and 1 ft³ = 0.028316846592 m³; Manning n as kst = 1/n. Critical',
              'and normal depths of the programs carry the bisection\'s tolerance of 1e-7 m; lengths are whole',
              'metres (the last 1 m station outside the 1 % band around the normal depth). The reference lengths',
              'come from our own integration of the gradually varied flow equation (Simpson\'s rule, 200,000',
              'intervals in the depth, exact fractions 2/3 and 4/3), independent of the programs\' code, in the',
              'direction in which each profile is marched: upstream for M1, M2 and S1 (to the jump where the',
              'specific forces balance), downstream for M3 (to the jump), S2 and S3.', '',
              '| Case | Quantity | Source | Program | Difference | Why they may differ |',
              '|---|---|---|---|---|---|']
    chain_rows = []

    def chain_row(case, quantity, source, program, unit, why):
        if unit == '':
            chain_rows.append('| %s | %s | %s | %s | %+d | %s |' % (case, quantity, source, program, program - source,
                                                                 why))
            return
        difference = program - source
        chain_rows.append('| %s | %s | %s %s | %s %s | %+.4g %s | %s |' % (
            case, quantity, fmt(source), unit, fmt(program), unit, difference, unit, why))

    chain_record(bin_dir, chain_row)
    chain_header = ['', '## Chains of reaches', '',
                    'From `pelvarin --chain FILE --summary --csv` (and Quostel where said). A Chezy channel is the',
                    'program\'s rectangle 5000 m wide with kst chosen per reach so that its normal depth is the',
                    'published one: kst = Q / (A R^(2/3) S^(1/2)) at yn = (q² / (C² S))^(1/3); in a wide channel',
                    'R = yn and C = kst R^(1/6). Jump stations are interpolated between the 1 m stations where the',
                    'specific forces of the two regimes balance; depths at jumps are the interpolated ones.', '',
                    '| Case | Quantity | Source | Program | Difference | Why they may differ |',
                    '|---|---|---|---|---|---|']
    return '\n'.join(header + rows + chain_header + chain_rows) + '\n'


def fmt(value):
    return '%.6f' % value if abs(value) < 100 else '%.1f' % value


def main():
    text = record(os.path.abspath(sys.argv[1]))
    if '--check' in sys.argv[2:]:
        current = open(RECORD, encoding='utf-8').read() if os.path.exists(RECORD) else ''
        if current != text:
            print('docs/validation.md does not match the programs; run tools/validation.py BIN_DIR to renew it')
            return 1
        print('docs/validation.md matches the programs')
        return 0
    with open(RECORD, 'w', encoding='utf-8') as f:
        f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
