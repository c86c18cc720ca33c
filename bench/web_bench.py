#!/usr/bin/env python3
"""Measures the web pages against their budgets, side by side with the
native console program: a measurement for people, not a test.

usage: web_bench.py CONSOLE_DIR WEB_DIR [RUNS]      (with the system's python3)

- the size of each page, as it is and gzipped (budget 300 KB, 150 KB);
- one Pelvarin command with Pa = 15000 in headless Chromium, from the click
  to its message "Datei wurde erstellt" (the report written), against the
  console Pelvarin's whole process on the same input, interleaved, medians
  (budget: at most 1.5 times the console's time);
- the first command after a page has loaded (budget 150 ms).
"""
import gzip
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'tests', 'web'))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'tests'))
from run_web_tests import Browser  # noqa: E402

EXAMPLE = {'bso': '2', 'm': '1.5', 'n': '1.5', 'Q': '10', 'kst': '30', 'Iso': '0.001', 'beta': '1', 'l': '100',
           'hu': '3', 'wsp': '103'}

# Times the command in the page itself: from the call to the first message
# it shows, the report by then written.
TIMED_COMMAND = '''
const done = arguments[arguments.length - 1];
const show = Page.showMessage;
const start = performance.now();
Page.showMessage = function (text, caption) {
  Page.showMessage = show;
  done(performance.now() - start);
  return show(text, caption);
};
Page.calculate();
'''


def page_command(browser, page, pa, name):
    browser.open(page)
    browser.type(dict(EXAMPLE, Pa=str(pa), file=name))
    elapsed = browser.driver.execute_async_script(TIMED_COMMAND)
    browser.dismiss_all()
    return elapsed / 1000


def console_command(pelvarin, pa, name, folder):
    args = [pelvarin] + ['%s=%s' % kv for kv in dict(EXAMPLE, Pa=str(pa), file=name).items()]
    start = time.perf_counter()
    subprocess.run(args, cwd=folder, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def main():
    console_dir, web_dir = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 11
    for name in ('pelvarin.html', 'quostel.html'):
        data = open(os.path.join(web_dir, name), 'rb').read()
        print('%-14s %7.1f KB, gzipped %6.1f KB' % (name, len(data) / 1024, len(gzip.compress(data, 9)) / 1024))
    page = os.path.join(web_dir, 'pelvarin.html')
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as downloads:
        browser = Browser(downloads)
        try:
            first = [page_command(browser, page, 1, 'first%d' % i) for i in range(runs)]
            print('first command after loading (Pa=1): median %.1f ms, largest %.1f ms' %
                  (statistics.median(first) * 1e3, max(first) * 1e3))
            ours, native = [], []
            for i in range(runs):
                ours.append(page_command(browser, page, 15000, 'p%d' % i))
                native.append(console_command(os.path.join(console_dir, 'pelvarin'), 15000, 'c%d' % i, folder))
            a, b = statistics.median(ours), statistics.median(native)
            print('Pa=15000: page %.1f ms, console %.1f ms (whole process), ratio %.2f (medians of %d interleaved runs)'
                  % (a * 1e3, b * 1e3, a / b, runs))
        finally:
            browser.quit()


if __name__ == '__main__':
    main()
