#!/usr/bin/env python3
"""Times a design sweep against the single commands it stands for.

usage: sweep_bench.py PELVARIN [ROUNDS] [--values N]

On the worked channel (bso 2, m 1.5, n 1.5, kst 30, Iso 0.001, beta 1,
hu 3) a sweep of N discharges (1000 by default) from 1 to 20 m3/s runs in
one process, once on one thread and once on all the hardware has, against
N separate `pelvarin ... Q=VALUE --summary` commands of the same values
(each writing its report into a fresh folder, as the command does). The
three are run interleaved, ROUNDS times (3 by default), and the medians of
their wall times printed: the sweep's share of the commands' time, and the
speed-up from threads (one thread against all) on its own.

A measurement for people, not a test.
"""
import argparse
import os
import statistics
import subprocess
import tempfile
import time

CHANNEL = ["bso=2", "m=1.5", "n=1.5", "kst=30", "Iso=0.001", "beta=1", "hu=3"]


def timed(args, cwd):
    start = time.perf_counter()
    out = subprocess.run(args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
    return time.perf_counter() - start, out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("pelvarin")
    parser.add_argument("rounds", nargs="?", type=int, default=3)
    parser.add_argument("--values", type=int, default=1000)
    options = parser.parse_args()
    pelvarin = os.path.abspath(options.pelvarin)
    n = options.values
    # n values from 1 to 20: FROM:TO:STEP with TO on the last step.
    step = 19.0 / (n - 1)
    sweep_range = "Q=1:20:%r" % step

    with tempfile.TemporaryDirectory() as work:
        sweep = [pelvarin] + CHANNEL + ["--sweep", sweep_range]
        _, rows = timed(sweep, work)
        values = [line.split(",", 1)[0] for line in rows.decode().splitlines()[1:]]
        assert len(values) == n, (len(values), n)

        one, every, commands = [], [], []
        for r in range(options.rounds):
            one.append(timed(sweep + ["--threads", "1"], work)[0])
            every.append(timed(sweep, work)[0])
            folder = os.path.join(work, "round%d" % r)
            os.mkdir(folder)
            start = time.perf_counter()
            for i, q in enumerate(values):
                subprocess.run([pelvarin] + CHANNEL + ["Q=" + q, "l=1", "Pa=1", "wsp=100", "file=r%d" % i, "--summary"],
                               cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
            commands.append(time.perf_counter() - start)

    m_one, m_every, m_commands = (statistics.median(t) for t in (one, every, commands))
    print("%d discharges, %d rounds, medians of wall time" % (n, options.rounds))
    print("  %d separate --summary commands: %8.3f s" % (n, m_commands))
    print("  sweep, all hardware threads:    %8.3f s  (%.3f of the commands' time)" % (m_every, m_every / m_commands))
    print("  sweep, one thread:              %8.3f s  (%.3f of the commands' time)" % (m_one, m_one / m_commands))
    print("  speed-up from threads:          %8.2f" % (m_one / m_every))


if __name__ == "__main__":
    main()
