#!/usr/bin/env python3
"""Times a chain of 15 km against the single-reach command, and measures the
memory of chains of growing length.

usage: chain_bench.py PELVARIN [RUNS]

Runs, interleaved, whole processes in a fresh folder each:
  - `pelvarin --chain` on a chain of five reaches, 15 km, two jumps (steep,
    mild, steep, mild, mild), with --summary, and with --summary and --csv;
  - the single-reach command on the worked channel with Pa = 15000 (its
    report file, as bench/compare_floor.py runs it), and with --summary and
    --csv besides;
and prints the median wall times and their ratios. Then the largest resident
set (GNU time's "Maximum resident set size") of chains of 1, 15 and 100 km:
the storage is fixed, so it may grow only with the pages of the stations
that a chain touches, the rows kept for --csv.

A measurement for people, not a test.
"""
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

CHAIN_15KM = '''flow Q=20
upstream critical
reach L=2000 bso=4 m=2 n=2 kst=35 Iso=0.02
reach L=4000 bso=4 m=2 n=2 kst=35 Iso=0.0006
reach L=1000 bso=4 m=2 n=2 kst=35 Iso=0.02
reach L=5000 bso=4 m=2 n=2 kst=40 Iso=0.0004
reach L=3000 bso=4 m=2 n=2 kst=35 Iso=0.0006
downstream normal
'''

SINGLE = ['bso=2', 'm=1.5', 'n=1.5', 'Q=10', 'kst=30', 'Iso=0.001', 'beta=1', 'l=100', 'hu=3', 'wsp=103', 'Pa=15000']


def chain_of(length_km):
    """Five reaches in the proportions of the 15 km chain, length_km in all."""
    scale = length_km / 15.0
    lines = CHAIN_15KM.splitlines()
    out = []
    for line in lines:
        m = re.match(r'reach L=(\d+) (.*)', line)
        out.append('reach L=%g %s' % (int(m.group(1)) * scale, m.group(2)) if m else line)
    return '\n'.join(out) + '\n'


def timed(args, cwd):
    start = time.perf_counter()
    subprocess.run(args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def max_rss_kb(args, cwd):
    run = subprocess.run(['/usr/bin/time', '-v'] + args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                         check=True)
    return int(re.search(r'Maximum resident set size \(kbytes\): (\d+)', run.stderr.decode()).group(1))


def main():
    pelvarin = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 21
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, 'chain.txt'), 'w') as f:
            f.write(CHAIN_15KM)
        summary, csv, single, single_csv = [], [], [], []
        for i in range(runs):
            summary.append(timed([pelvarin, '--chain', 'chain.txt', '--summary'], work))
            single.append(timed([pelvarin] + SINGLE + ['file=r%d' % i], work))
            csv.append(timed([pelvarin, '--chain', 'chain.txt', '--summary', '--csv', 'c%d.csv' % i], work))
            single_csv.append(timed([pelvarin, '--summary', '--csv', 's%d.csv' % i] + SINGLE + ['file=q%d' % i], work))
        s, r, c, rc = (statistics.median(t) for t in (summary, single, csv, single_csv))
        print('chain 15 km --summary %.2f ms, single reach Pa=15000 (report) %.2f ms: ratio %.3f' % (s * 1e3, r * 1e3,
                                                                                                    s / r))
        print('chain 15 km --summary --csv %.2f ms, single reach Pa=15000 (report, --summary --csv) %.2f ms: '
              'ratio %.3f  (medians of %d interleaved runs)' % (c * 1e3, rc * 1e3, c / rc, runs))
        for km in (1, 15, 100):
            with open(os.path.join(work, 'chain%d.txt' % km), 'w') as f:
                f.write(chain_of(km))
            plain = max_rss_kb([pelvarin, '--chain', 'chain%d.txt' % km, '--summary'], work)
            with_csv = max_rss_kb([pelvarin, '--chain', 'chain%d.txt' % km, '--csv', 'm%d.csv' % km], work)
            print('chain %3d km: largest resident set %6d kB with --summary, %6d kB with --csv' % (km, plain, with_csv))
        print('single reach Pa=15000: largest resident set %d kB' % max_rss_kb([pelvarin] + SINGLE + ['file=mem'], work))


if __name__ == '__main__':
    main()
