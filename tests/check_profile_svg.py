#!/usr/bin/env python3
"""Checks Pelvarin's --svg pictures with an XML parser: well-formed SVG, every
line of the section inside the plot box, the axes named, round tick values,
a title that names the profile type and the length, and the jump line where
the summary puts the jump, from its depth before to its depth after.

usage: check_profile_svg.py PELVARIN [OUTPUT_FOLDER]

With OUTPUT_FOLDER the pictures are kept there (to render and look at them).
"""
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

from checks import Checks
from svg_reading import SVG, end_ticks, is_round, points_of

EXAMPLE = {'bso': '2', 'm': '1.5', 'n': '1.5', 'Q': '10', 'kst': '30', 'Iso': '0.001', 'beta': '1', 'l': '100',
           'hu': '3', 'wsp': '103', 'Pa': '5'}
CASES = [
    ('backwater', EXAMPLE, 'Profiltyp M1: Stauweite 2360 m'),
    ('drawdown', dict(EXAMPLE, hu='1.3', wsp='101.3'), 'Profiltyp M2: Senkungsweite 1136 m'),
    ('capped', dict(EXAMPLE, Iso='0.00001', hu='15', wsp='115'), 'Profiltyp M1: Stauweite 14998 m (und mehr)'),
    ('steep', dict(EXAMPLE, Iso='0.05', hu='3', wsp='103'), 'Profiltyp S1: Stauweite 29 m'),
    ('none', dict(EXAMPLE, hu='hn'), 'Profiltyp -: kein Rueckstau bzw. Senkung'),
    ('gate', dict(EXAMPLE, hu='0.3', wsp='100.3'), 'Profiltyp M3: Laenge unterstrom 7 m'),
    ('break', dict(EXAMPLE, Iso='0.05', hu='0.9', wsp='100.9'), 'Profiltyp S2: Laenge unterstrom 22 m'),
    ('steep gate', dict(EXAMPLE, Iso='0.05', hu='0.5', wsp='100.5'), 'Profiltyp S3: Laenge unterstrom 40 m'),
]
# The pictures with a hydraulic jump, and those marched downstream.
JUMPS = ('steep', 'gate')
DOWNSTREAM = ('gate', 'break', 'steep gate')
# Inputs at the limits that pass the checks: the picture must still be
# written and well-formed, with its lines in the box.
EXTREMES = [
    ('no discharge', dict(EXAMPLE, Q='0')),
    ('huge level', dict(EXAMPLE, wsp='1e308')),
    ('largest level', dict(EXAMPLE, wsp='1.7976931348623157e308')),
    ('huge discharge', dict(EXAMPLE, Q='1e150', kst='150', Iso='0.1', beta='1.5', l='1000', hu='1000')),
    ('tiny channel', dict(EXAMPLE, bso='0.0000001', m='0', n='0', Q='1e-12', hu='0.001', wsp='1')),
]


def run(pelvarin, fields, folder, name):
    args = [pelvarin, '--svg', name + '.svg', '--summary'] + ['%s=%s' % kv for kv in fields.items()]
    args.append('file=' + name)
    return subprocess.run(args, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)


def tick_map(root, axis):
    """The picture's coordinate of the value v along an axis, from its first
    and last tick labels: (first coordinate, coordinate per unit, first value).
    Both ends of the x axis put the label at the tick itself; the y labels sit
    a fixed offset below their ticks, which leaves their spacing alone."""
    (p0, v0), (p1, v1) = end_ticks(root, axis)
    return p0, (p1 - p0) / (v1 - v0), v0


def check_jump(root, summary, checks, name):
    """The jump line stands halfway between the last station before the jump
    and the next, and spans from the depth before the jump (jump_h1) to its
    sequent depth (jump_h2), both measured above the bed there; the water
    line steps between those two stations."""
    jumps = [e for e in root.iter(SVG + 'line') if e.get('class') == 'jump']
    if len(jumps) != 1:
        return
    checks.expect(name + ' summary tells the jump', all(k in summary for k in ('jump', 'jump_h1', 'jump_h2')), True)
    if 'jump' not in summary:
        return
    x1, y1, x2, y2 = (float(jumps[0].get(a)) for a in ('x1', 'y1', 'x2', 'y2'))
    station = abs(int(summary['jump']))
    h1, h2 = float(summary['jump_h1']), float(summary['jump_h2'])
    xp0, x_per_m, xv0 = tick_map(root, 'x')
    _, y_per_m, _ = tick_map(root, 'y')  # negative: levels rise up the picture
    checks.expect(name + ' jump line vertical', x1, x2)
    # Coordinates carry two decimals: a hundredth of a pixel, and a little.
    at = xv0 + (x1 - xp0) / x_per_m
    checks.expect(name + ' jump station', abs(at - (station + 0.5)) <= 0.02 / abs(x_per_m), True)
    # The bed is a straight line: its level at the jump, in the picture.
    lines = {e.get('class'): e for e in root.iter(SVG + 'polyline')}
    (bx0, by0), (bx1, by1) = points_of(lines['bed'])[:2]
    bed_y = by0 + (by1 - by0) * (x1 - bx0) / (bx1 - bx0)
    # Each end at its depth above the bed, an end beyond the plot box at its
    # edge, as every line of the section.
    box = [e for e in root.iter(SVG + 'rect') if e.get('id') == 'plot'][0]
    top, bottom = float(box.get('y')), float(box.get('y')) + float(box.get('height'))
    expected = sorted(min(max(bed_y + h * y_per_m, top), bottom) for h in (h1, h2))
    drawn = sorted([y1, y2])
    checks.expect(name + ' jump from h1 to h2 above the bed',
                  all(abs(d - e) <= 0.03 for d, e in zip(drawn, expected)), True)
    # The water line: level from the station before the jump to the jump,
    # a vertical step there, level on to the station after it; the step's
    # ends close to the jump's ends.
    water = points_of(lines['water'])
    at_jump = [i for i in range(len(water)) if abs(water[i][0] - x1) <= 0.005]
    checks.expect(name + ' water line steps at the jump', len(at_jump), 2)
    if len(at_jump) == 2 and at_jump[0] >= 1 and at_jump[1] + 1 < len(water):
        a, b = water[at_jump[0] - 1], water[at_jump[1] + 1]
        checks.expect(name + ' water line beside the jump, stations',
                      [round(xv0 + (p[0] - xp0) / x_per_m, 6) for p in (a, b)], [station, station + 1])
        ends = sorted([y1, y2], key=lambda y: abs(y - water[at_jump[0]][1]))
        checks.expect(name + ' water line steps from one end of the jump to the other',
                      abs(water[at_jump[0]][1] - ends[0]) <= 0.2 * abs(y2 - y1) and
                      abs(water[at_jump[1]][1] - ends[1]) <= 0.2 * abs(y2 - y1), True)


def check_picture(path, title, checks, name, extreme=False, jump=False, downstream=False, summary=None):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as error:
        checks.expect(name + ' is well-formed XML', str(error), 'well-formed')
        return
    checks.expect(name + ' root', root.tag, SVG + 'svg')
    box = [e for e in root.iter(SVG + 'rect') if e.get('id') == 'plot']
    checks.expect(name + ' has one plot box', len(box), 1)
    if not box:
        return
    left, top = float(box[0].get('x')), float(box[0].get('y'))
    right, bottom = left + float(box[0].get('width')), top + float(box[0].get('height'))
    lines = {e.get('class'): e for e in root.iter(SVG + 'polyline')}
    checks.expect(name + ' lines', sorted(lines), ['bed', 'critical', 'normal', 'water'])
    for kind, line in lines.items():
        points = [tuple(map(float, p.split(','))) for p in line.get('points').split()]
        checks.expect(name + ' ' + kind + ' has points', len(points) >= 2 or extreme, True)
        outside = [p for p in points if not (left <= p[0] <= right and top <= p[1] <= bottom)]
        checks.expect(name + ' ' + kind + ' inside the plot box', outside[:3], [])
    texts = [''.join(e.itertext()) for e in root.iter(SVG + 'text')]
    axis = 'Entfernung unterstrom [m]' if downstream else 'Entfernung oberstrom [m]'
    checks.expect(name + ' axis names', axis in texts and 'Hoehe [m]' in texts, True)
    # The arrow of the flow points away from the control profile downstream,
    # towards it upstream.
    arrows = [e for e in root.iter(SVG + 'polygon') if e.get('class') == 'flow']
    checks.expect(name + ' has one flow arrow', len(arrows), 1)
    if arrows:
        xs = [float(p.split(',')[0]) for p in arrows[0].get('points').split()]
        checks.expect(name + ' flow arrow direction', xs[0] > xs[1] if downstream else xs[0] < xs[1], True)
    jumps = [e for e in root.iter(SVG + 'line') if e.get('class') == 'jump']
    if not extreme:
        checks.expect(name + ' jump drawn', (len(jumps), 'Wechselsprung' in texts), (1, True) if jump else (0, False))
        if jump and summary is not None:
            check_jump(root, summary, checks, name)
    checks.expect(name + ' control profile named', 'Kontrollprofil' in texts, True)
    for axis in ('x', 'y'):
        ticks = [float(''.join(e.itertext())) for e in root.iter(SVG + 'text') if e.get('class') == 'tick-' + axis]
        checks.expect('%s %s axis has ticks' % (name, axis), len(ticks) >= 3, True)
        if extreme:
            continue
        steps = [b - a for a, b in zip(ticks, ticks[1:])]
        checks.expect('%s %s ticks evenly spaced' % (name, axis),
                      all(abs(s - steps[0]) <= 1e-9 * abs(steps[0]) for s in steps), True)
        checks.expect('%s %s ticks round' % (name, axis), all(is_round(s) for s in steps[:1]), True)
    checks.expect(name + ' has no NaN', 'nan' in open(path).read().lower(), False)
    if extreme:
        return
    if title is not None:
        checks.expect(name + ' title', texts[0], title)
    else:
        checks.expect(name + ' title names a profile type', re.match(r'Profiltyp S\d', texts[0]) is not None, True)


def main():
    pelvarin = os.path.abspath(sys.argv[1])
    keep = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else None
    checks = Checks()
    with tempfile.TemporaryDirectory() as work:
        folder = keep or work
        os.makedirs(folder, exist_ok=True)
        for name, fields, title in CASES:
            if fields.get('hu') == 'hn':
                # The control depth at the normal depth itself: no profile.
                first = run(pelvarin, EXAMPLE, folder, name + '-probe')
                hn = re.search(r'^hn=(\S+)$', first.stdout.decode(), re.M).group(1)
                fields = dict(fields, hu=hn, wsp='100')
            for stale in (name + '.svg', name + '.txt'):
                if os.path.exists(os.path.join(folder, stale)):
                    os.remove(os.path.join(folder, stale))
            result = run(pelvarin, fields, folder, name)
            checks.expect(name + ' exit status', result.returncode, 0)
            path = os.path.join(folder, name + '.svg')
            checks.expect(name + ' picture written', os.path.exists(path), True)
            summary = dict(line.split('=', 1) for line in result.stdout.decode().splitlines() if '=' in line)
            if os.path.exists(path):
                check_picture(path, title, checks, name, jump=name in JUMPS, downstream=name in DOWNSTREAM,
                              summary=summary)
        for name, fields in EXTREMES:
            result = run(pelvarin, fields, folder, name.replace(' ', '-'))
            checks.expect(name + ' exit status', result.returncode, 0)
            path = os.path.join(folder, name.replace(' ', '-') + '.svg')
            if os.path.exists(path):
                check_picture(path, None, checks, name, extreme=True)
            else:
                checks.expect(name + ' picture written', False, True)
    checks.summary()
    return 0 if checks.failed == 0 else 1


if __name__ == '__main__':
    sys.exit(main())
