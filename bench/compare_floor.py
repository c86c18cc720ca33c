#!/usr/bin/env python3
"""Times the console Pelvarin against the plain C floor program, side by side.

usage: compare_floor.py PELVARIN FLOOR_SOURCE [RUNS] [--cc CC] [--runner RUNNER]

Builds the floor program (CC -O2 ... -lm, cc by default), then runs both on
the worked channel (l 100, hu 3, wsp 103) at Pa=15000 and Pa=1, interleaved,
each writing its output into a file of a fresh folder, and prints the median
wall times and their ratio. For the 32-bit Windows programs under Wine:

  compare_floor.py build/windows-i686/bin/pelvarin-cli.exe ../shared/perf/floor.c \\
      --cc i686-w64-mingw32-gcc --runner wine

A measurement for people, not a test.
"""
import argparse
import os
import shlex
import statistics
import subprocess
import tempfile
import time


def timed(args, cwd, stdout=None):
    start = time.perf_counter()
    subprocess.run(args, cwd=cwd, stdout=stdout, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description='Times the console Pelvarin against the plain C floor program.')
    parser.add_argument('pelvarin')
    parser.add_argument('floor_source')
    parser.add_argument('runs', nargs='?', type=int, default=21)
    parser.add_argument('--cc', default='cc', help='the C compiler for the floor program')
    parser.add_argument('--runner', default='', help='a program to run both through, such as wine')
    options = parser.parse_args()
    pelvarin = os.path.abspath(options.pelvarin)
    source = os.path.abspath(options.floor_source)
    runner = shlex.split(options.runner)
    with tempfile.TemporaryDirectory() as work:
        floor = os.path.join(work, 'floor.exe' if runner else 'floor')
        subprocess.run([options.cc, '-O2', source, '-lm', '-o', floor], check=True)
        if runner:  # the runner's own start-up (a Wine server) before the first timing
            subprocess.run(runner + [floor, '1'], cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for pa in (15000, 1):
            ours, theirs = [], []
            for i in range(options.runs):
                args = ['bso=2', 'm=1.5', 'n=1.5', 'Q=10', 'kst=30', 'Iso=0.001', 'beta=1', 'l=100', 'hu=3',
                        'wsp=103', 'Pa=%d' % pa, 'file=r%d_%d' % (pa, i)]
                ours.append(timed(runner + [pelvarin] + args, work))
                with open(os.path.join(work, 'rows%d_%d.txt' % (pa, i)), 'wb') as rows:
                    theirs.append(timed(runner + [floor, str(pa)], work, rows))
            a, b = statistics.median(ours), statistics.median(theirs)
            print('Pa=%-5d pelvarin %.2f ms  floor %.2f ms  ratio %.3f  (medians of %d interleaved runs)'
                  % (pa, a * 1e3, b * 1e3, a / b, options.runs))


if __name__ == '__main__':
    main()
