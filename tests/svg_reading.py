"""What the picture checks read from an SVG of ours: polyline points, the
tick labels at the ends of an axis, and whether a tick step is round."""
import math

SVG = '{http://www.w3.org/2000/svg}'


def is_round(step):
    """1, 2 or 5 times a power of ten."""
    if step <= 0:
        return False
    mantissa = step / 10 ** math.floor(math.log10(step))
    return any(abs(mantissa - m) < 1e-9 for m in (1, 2, 5, 10))


def points_of(element):
    return [tuple(map(float, p.split(','))) for p in element.get('points').split()]


def end_ticks(root, axis):
    """The first and the last tick label of an axis: (coordinate, value) each."""
    ticks = [(float(e.get(axis)), float(''.join(e.itertext()))) for e in root.iter(SVG + 'text')
             if e.get('class') == 'tick-' + axis]
    return ticks[0], ticks[-1]
