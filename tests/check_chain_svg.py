#!/usr/bin/env python3
"""Checks the longitudinal section of `pelvarin --chain FILE --svg OUT` with an
XML parser, against the summary and the CSV of the same run: well-formed
SVG, every line and mark inside the plot box, room left above the highest
line, the axes named, round tick values, one jump mark per jump of the
summary at its station from its depth before to its depth after (and the
water line stepping there), one control mark per controlling junction at
its station, one per end passed at critical depth, every row of a
junction, jump or control on the water line, a boundary per junction and
a body per weir; a chain of 100 reaches over 100 km in a file of bounded
size.

usage: check_chain_svg.py PELVARIN [OUTPUT_FOLDER]

With OUTPUT_FOLDER the chains, pictures, summaries and CSVs are kept there
(to render and look at them).
"""
import csv
import os
import random
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from checks import Checks
from svg_reading import SVG, end_ticks, is_round, points_of

CASES = {
    # The three reaches of the example: a mild reach drawn down to the
    # critical depth at a contraction, a steep one, a drop and the jump at
    # its foot, a free overfall at the end.
    'three reaches': '''flow Q=20 beta=1
upstream critical
reach L=1500 bso=4 m=2 n=2 kst=35 Iso=0.0006
reach L=400 bso=3 m=1 n=1.5 kst=55 Iso=0.02
drop dz=0.5
reach L=2500 bso=5 m=2 n=2 kst=32 Iso=0.0004
downstream critical
''',
    # A steep chute into a mild channel: a high tailwater holds the jump on
    # the chute (S1), a low one lets it run out onto the mild reach (M3).
    'jump on the steep reach': '''flow Q=10
upstream critical
reach L=300 bso=3 m=1 n=1 kst=50 Iso=0.02
reach L=1500 bso=3 m=1 n=1 kst=30 Iso=0.0005
downstream depth h=3.5
''',
    'jump on the mild reach': '''flow Q=10
upstream critical
reach L=300 bso=3 m=1 n=1 kst=70 Iso=0.05
reach L=1500 bso=3 m=1 n=1 kst=35 Iso=0.003
downstream normal
''',
    'gate into a stilling basin': '''flow Q=12
upstream gate a=0.5 cc=0.61
reach L=60 bso=4 m=0 n=0 kst=70 Iso=0
drop dz=0.3
reach L=800 bso=4 m=1.5 n=1.5 kst=30 Iso=0.0004
downstream normal
''',
    'free weir': '''flow Q=15
upstream none
reach L=1200 bso=5 m=1.5 n=1.5 kst=35 Iso=0.0008
weir p=1.5 b=6 mu=0.6 dz=1
reach L=1500 bso=5 m=1.5 n=1.5 kst=35 Iso=0.0008
downstream normal
''',
    'drowned weir': '''flow Q=15
upstream none
reach L=1200 bso=5 m=1.5 n=1.5 kst=35 Iso=0.0008
weir p=0.5 b=6 mu=0.6 dz=0
reach L=1500 bso=5 m=1.5 n=1.5 kst=35 Iso=0.0008
downstream depth h=3.5
''',
    'adverse reach': '''flow Q=8
upstream none
reach L=800 bso=3 m=1.5 n=1.5 kst=35 Iso=0.001
reach L=300 bso=3 m=1.5 n=1.5 kst=35 Iso=-0.002
reach L=600 bso=3 m=1.5 n=1.5 kst=35 Iso=0.03
downstream critical
''',
    'energy level and a weir at the end': '''flow Q=6 beta=1.1
upstream level H=1.2
reach L=50.5 bso=2 m=1 n=1 kst=60 Iso=0.04
reach L=700.25 bso=2.5 m=1 n=1 kst=30 Iso=0.001
downstream weir p=1.2 b=3 mu=0.62
''',
    'one reach': '''flow Q=10
upstream gate a=0.3
reach L=400 bso=2 m=1.5 n=1.5 kst=30 Iso=0.001
downstream depth h=3
''',
    # Drawable at the limits the reader accepts: reaches far shorter than a
    # pixel beside a long one, a weir 1000 m high, a gate opening far above
    # the flow.
    'short reaches': '''flow Q=5
upstream critical
reach L=0.001 bso=2 m=1 n=1 kst=30 Iso=0.05
reach L=0.5 bso=2 m=1 n=1 kst=30 Iso=0.05
reach L=99000 bso=2 m=1 n=1 kst=30 Iso=0.0001
downstream critical
''',
    'high weir': '''flow Q=5
upstream none
reach L=100 bso=2 m=1 n=1 kst=30 Iso=0.001
weir p=1000 b=2 mu=0.6
reach L=100 bso=2 m=1 n=1 kst=30 Iso=0.001
downstream normal
''',
    'drowned gate': '''flow Q=5
upstream gate a=1000
reach L=300 bso=2 m=1 n=1 kst=30 Iso=0.001
downstream normal
''',
}
# Where the mark of the picture must stand, tested from the rows of the CSV.
EXPECT_JUMPS = {'three reaches': 1, 'jump on the steep reach': 1, 'jump on the mild reach': 1,
                'gate into a stilling basin': 1, 'free weir': 1, 'drowned weir': 0, 'adverse reach': 0}
EXPECT_CONTROLS = {'three reaches': 1, 'free weir': 1, 'drowned weir': 0, 'adverse reach': 1}


def hundred_reaches():
    """100 reaches of 1 km: mild and steep, with drops and weirs between them."""
    rnd = random.Random(3)
    lines = ['flow Q=25', 'upstream critical']
    for k in range(100):
        if k > 0:
            c = rnd.random()
            if c < 0.1:
                lines.append('drop dz=%.2f' % rnd.uniform(0.2, 1.5))
            elif c < 0.15:
                lines.append('weir p=%.2f b=8 mu=0.6 dz=%.2f' % (rnd.uniform(0.5, 2), rnd.uniform(0, 1)))
        lines.append('reach L=1000 bso=%g m=1.5 n=1.5 kst=%g Iso=%g' % (
            rnd.choice([4, 5, 6]), rnd.choice([30, 35, 40]), rnd.choice([0.0004, 0.0008, 0.001, 0.015, 0.0006])))
    lines.append('downstream normal')
    return '\n'.join(lines) + '\n'


CASES['hundred reaches'] = hundred_reaches()


def run(pelvarin, folder, name, text):
    base = name.replace(' ', '_')
    for ext in ('.txt', '.svg', '.csv'):
        if os.path.exists(os.path.join(folder, base + ext)):
            os.remove(os.path.join(folder, base + ext))
    with open(os.path.join(folder, base + '.txt'), 'w') as f:
        f.write(text)
    result = subprocess.run([pelvarin, '--chain', base + '.txt', '--summary', '--csv', base + '.csv', '--svg',
                             base + '.svg'], cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    summary = {}
    warnings = []
    for line in result.stdout.decode().splitlines():
        if '=' in line:
            key, value = line.split('=', 1)
            if key == 'warning':
                warnings.append(value)
            summary[key] = value
    rows = []
    if os.path.exists(os.path.join(folder, base + '.csv')):
        with open(os.path.join(folder, base + '.csv')) as f:
            rows = list(csv.DictReader(f))
    return result, summary, warnings, rows, os.path.join(folder, base + '.svg')


def axis_map(root, axis):
    """Pixel of a value along an axis, from its first and last tick labels.
    The x labels stand at their ticks; the y labels 4 px below theirs."""
    (p0, v0), (p1, v1) = end_ticks(root, axis)
    offset = 4.0 if axis == 'y' else 0.0
    per = (p1 - p0) / (v1 - v0)
    return lambda v: p0 - offset + (v - v0) * per, per


def check_picture(name, path, summary, warnings, rows, checks):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as error:
        checks.expect(name + ' is well-formed XML', str(error), 'well-formed')
        return
    checks.expect(name + ' root', root.tag, SVG + 'svg')
    boxes = [e for e in root.iter(SVG + 'rect') if e.get('id') == 'plot']
    checks.expect(name + ' has one plot box', len(boxes), 1)
    if not boxes:
        return
    left, top = float(boxes[0].get('x')), float(boxes[0].get('y'))
    right, bottom = left + float(boxes[0].get('width')), top + float(boxes[0].get('height'))

    def inside(p):
        return left - 1e-9 <= p[0] <= right + 1e-9 and top - 1e-9 <= p[1] <= bottom + 1e-9

    def clamp_y(y):
        return min(max(y, top), bottom)

    reaches = int(summary['reaches'])
    junctions = [j for j in range(1, reaches)]
    polylines = {}
    for e in root.iter(SVG + 'polyline'):
        polylines.setdefault(e.get('class'), []).append(e)
    with_hn = sum(1 for k in range(1, reaches + 1) if summary['reach.%d.hn' % k] != '-')
    checks.expect(name + ' lines', {k: len(v) for k, v in polylines.items()},
                  {'bed': 1, 'water': 1, 'critical': reaches, **({'normal': with_hn} if with_hn else {})})
    for kind, elements in polylines.items():
        points = [p for e in elements for p in points_of(e)]
        checks.expect(name + ' ' + kind + ' inside the plot box', [p for p in points if not inside(p)][:3], [])
    marks = [e for e in root.iter(SVG + 'line') if e.get('class') in ('jump', 'boundary', 'gate')]
    marks += [e for e in root.iter(SVG + 'polygon') if e.get('class') in ('control', 'end-control', 'weir')]
    outside = []
    for e in marks:
        if e.tag == SVG + 'line':
            ends = [(float(e.get('x1')), float(e.get('y1'))), (float(e.get('x2')), float(e.get('y2')))]
        else:
            ends = points_of(e)
        outside += [(e.get('class'), p) for p in ends if not inside(p)]
    checks.expect(name + ' marks inside the plot box', outside[:3], [])
    # Headroom: the reach names stand above the highest line.
    highest = min(p[1] for kind in ('bed', 'water', 'normal', 'critical') for e in polylines.get(kind, [])
                  for p in points_of(e))
    checks.expect(name + ' room above the highest line', highest - top >= 40, True)

    texts = [''.join(e.itertext()) for e in root.iter(SVG + 'text')]
    checks.expect(name + ' title', texts[0].startswith('Laengsschnitt der Kette: %d Strecke' % reaches), True)
    checks.expect(name + ' axis names', 'Station x ab Kettenanfang [m]' in texts and 'Hoehe [m]' in texts, True)
    checks.expect(name + ' legend', all(t in texts for t in ('Sohle', 'Wasserspiegel', 'Wechselsprung',
                                                              'Kontrolle: Grenztiefe', 'Streckengrenze')), True)
    checks.expect(name + ' warnings under the title',
                  len([e for e in root.iter(SVG + 'text') if e.get('class') == 'warning']), min(2, len(warnings)))
    arrows = [e for e in root.iter(SVG + 'polygon') if e.get('class') == 'flow']
    checks.expect(name + ' one flow arrow', len(arrows), 1)
    if arrows:
        xs = [p[0] for p in points_of(arrows[0])]
        checks.expect(name + ' flow arrow points downstream (right)', xs[0] > xs[1], True)
    for axis in ('x', 'y'):
        ticks = [float(''.join(e.itertext())) for e in root.iter(SVG + 'text') if e.get('class') == 'tick-' + axis]
        checks.expect('%s %s axis has ticks' % (name, axis), len(ticks) >= 3, True)
        steps = [b - a for a, b in zip(ticks, ticks[1:])]
        checks.expect('%s %s ticks evenly spaced and round' % (name, axis),
                      all(abs(s - steps[0]) <= 1e-9 * abs(steps[0]) for s in steps) and is_round(steps[0]), True)
    checks.expect(name + ' has no NaN or infinity',
                  re.search(r'(?<![a-z])-?(nan|inf)(?![a-z])', open(path).read().lower()) is not None, False)

    X, x_per = axis_map(root, 'x')
    Y, _ = axis_map(root, 'y')
    # Pixels carry two decimals; the maps from the ticks a little more.
    tol = 0.03

    # One boundary per junction, at its station.
    bounds = sorted(float(e.get('x1')) for e in root.iter(SVG + 'line') if e.get('class') == 'boundary')
    expected = [X(float(summary['junction.%d.x' % j])) for j in junctions]
    checks.expect(name + ' reach boundaries', len(bounds) == len(expected) and
                  all(abs(a - b) <= tol for a, b in zip(bounds, expected)), True)
    weirs = [e for e in root.iter(SVG + 'polygon') if e.get('class') == 'weir']
    weir_count = sum(1 for j in junctions if summary['junction.%d.element' % j] == 'weir')
    weir_count += 'downstream weir' in open(path.replace('.svg', '.txt')).read()
    checks.expect(name + ' a body per weir', len(weirs), weir_count)

    # The jumps: one mark each, at the summary's station, from the level
    # before the jump to the level after it (the two jump rows of the CSV,
    # supercritical then subcritical).
    jumps = [e for e in root.iter(SVG + 'line') if e.get('class') == 'jump']
    count = sum(1 for k in summary if k.startswith('jump.') and k.endswith('.x'))
    checks.expect(name + ' one jump mark per jump', len(jumps), count)
    if name in EXPECT_JUMPS:
        checks.expect(name + ' jumps of the case', count, EXPECT_JUMPS[name])
    jump_rows = [r for r in rows if r['event'] == 'jump']
    checks.expect(name + ' two CSV rows per jump', len(jump_rows), 2 * count)
    water = [p for e in polylines.get('water', []) for p in points_of(e)]
    for i in range(1, min(count, len(jumps)) + 1):
        x = float(summary['jump.%d.x' % i])
        line = min(jumps, key=lambda e: abs(float(e.get('x1')) - X(x)))
        x1, y1, x2, y2 = (float(line.get(a)) for a in ('x1', 'y1', 'x2', 'y2'))
        checks.expect('%s jump %d vertical at its station' % (name, i),
                      x1 == x2 and abs(x1 - X(x)) <= tol, True)
        before, after = jump_rows[2 * i - 2], jump_rows[2 * i - 1]
        checks.expect('%s jump %d rows' % (name, i), (float(before['x[m]']),
                                                      before['regime'], after['regime']), (x, 'super', 'sub'))
        levels = [clamp_y(Y(float(r['wsp[m]']))) for r in (before, after)]
        checks.expect('%s jump %d from h1 to h2' % (name, i),
                      abs(y1 - levels[0]) <= tol and abs(y2 - levels[1]) <= tol, True)
        steps = [k for k in range(len(water) - 1)
                 if abs(water[k][0] - x1) <= tol and abs(water[k + 1][0] - x1) <= tol and
                 abs(water[k][1] - levels[0]) <= tol and abs(water[k + 1][1] - levels[1]) <= tol]
        checks.expect('%s water line steps at jump %d' % (name, i), len(steps) >= 1, True)

    # Every row of a junction, jump or control on the water line.
    missing = []
    for r in rows:
        if r['event'] == '':
            continue
        p = (X(float(r['x[m]'])), clamp_y(Y(float(r['wsp[m]']))))
        if not any(abs(q[0] - p[0]) <= tol and abs(q[1] - p[1]) <= tol for q in water):
            missing.append((r['x[m]'], r['event']))
    checks.expect(name + ' junction, jump and control rows on the water line', missing[:3], [])

    # A control mark per controlling junction, its point at the junction;
    # where a row there is critical, at that row's level.
    controls = [points_of(e) for e in root.iter(SVG + 'polygon') if e.get('class') == 'control']
    control_at = [j for j in junctions if summary['junction.%d.flow' % j] == 'control']
    checks.expect(name + ' one control mark per controlling junction', len(controls), len(control_at))
    if name in EXPECT_CONTROLS:
        checks.expect(name + ' controls of the case', len(control_at), EXPECT_CONTROLS[name])
    for j, corners in zip(control_at, sorted(controls, key=lambda c: c[2][0])):
        x = float(summary['junction.%d.x' % j])
        apex = corners[2]
        checks.expect('%s control %d at its station' % (name, j),
                      abs(apex[0] - X(x)) <= tol or min(apex[0] - left, right - apex[0]) <= 6 + tol, True)
        critical = [r for r in rows if r['event'] == 'control' and float(r['x[m]']) == x and r['regime'] == 'crit']
        if critical and apex[1] - 11 > top:
            checks.expect('%s control %d at the critical level' % (name, j),
                          abs(apex[1] - clamp_y(Y(float(critical[0]['wsp[m]'])))) <= tol, True)
    ends = [e for e in root.iter(SVG + 'polygon') if e.get('class') == 'end-control']
    critical_ends = (rows[0]['regime'] == 'crit') + (rows[-1]['regime'] == 'crit') if rows else 0
    checks.expect(name + ' a mark per end at critical depth', len(ends), critical_ends)
    labels = [e for e in root.iter(SVG + 'text') if e.get('class') == 'control-label']
    checks.expect(name + ' control labels read Grenztiefe', all(''.join(e.itertext()) == 'Grenztiefe' for e in labels),
                  True)
    if len(controls) + len(ends) <= 3:
        checks.expect(name + ' every control named', len(labels), len(controls) + len(ends))
    if count <= 3:
        checks.expect(name + ' every jump named',
                      len([e for e in root.iter(SVG + 'text') if e.get('class') == 'jump-label']), count)

    # Reach names centred on their reaches.
    for e in root.iter(SVG + 'text'):
        if e.get('class') != 'reach':
            continue
        k = int(''.join(e.itertext()).split()[-1])
        middle = (X(float(summary['reach.%d.x0' % k])) + X(float(summary['reach.%d.x1' % k]))) / 2
        checks.expect('%s reach %d named in its middle' % (name, k), abs(float(e.get('x')) - middle) <= tol, True)
    return water


def main():
    pelvarin = os.path.abspath(sys.argv[1])
    keep = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    checks = Checks()
    with tempfile.TemporaryDirectory() as work:
        folder = keep or work
        os.makedirs(folder, exist_ok=True)
        for name, text in CASES.items():
            result, summary, warnings, rows, path = run(pelvarin, folder, name, text)
            checks.expect(name + ' exit status', result.returncode, 0)
            # Standard error holds the warnings and nothing else (no
            # sanitizer's report, no stray output).
            told = result.stderr.decode().splitlines()
            checks.expect(name + ' standard error: one line per warning',
                          (len(told), all(line.startswith('Achtung!: ') for line in told)), (len(warnings), True))
            checks.expect(name + ' picture written', os.path.exists(path), True)
            if result.returncode != 0 or not os.path.exists(path):
                continue
            water = check_picture(name, path, summary, warnings, rows, checks)
            if name == 'hundred reaches':
                # Thinned to a few thousand points, the events kept on top.
                checks.expect(name + ' water points bounded', water is not None and len(water) <= 3000 + 8 * 100, True)
                checks.expect(name + ' file size bounded', os.path.getsize(path) <= 300000, True)
        # The same chain gives the same bytes.
        first = open(os.path.join(folder, 'three_reaches.svg'), 'rb').read()
        _, _, _, _, path = run(pelvarin, folder, 'three reaches', CASES['three reaches'])
        checks.expect('three reaches written twice alike', open(path, 'rb').read() == first, True)
    checks.summary()
    return 0 if checks.failed == 0 else 1


if __name__ == '__main__':
    sys.exit(main())
