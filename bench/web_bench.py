#!/usr/bin/env python3
"""Measures the web pages against their budgets, side by side with the
native console program: a measurement for people, not a test.

usage: web_bench.py CONSOLE_DIR WEB_DIR [RUNS] [--commands N] [--memory-only]
       (with the system's python3)

- the size of each page, as it is and gzipped (budget 300 KB, 150 KB);
- one Pelvarin command with Pa = 15000 in headless Chromium, from the click
  to its message "Datei wurde erstellt" (the report written), against the
  console Pelvarin's whole process on the same input, interleaved, medians
  (budget: at most 1.5 times the console's time);
- the first command after a page has loaded (budget 150 ms);
- the chain editor's example (three reaches, 4400 m) computed in the page,
  from the click to the page idle again (its message dismissed, summary,
  picture and links shown), against the console's pelvarin --chain FILE
  --summary --csv --svg, and a sweep of 100 discharges in the page against
  the console's --sweep Q=1:100:1 on one thread (the page runs serially),
  interleaved, medians;
- Pelvarin's memory over N commands (1000 unless told) of the worked
  example, each with a report of its own: the JavaScript heap in use after a
  forced garbage collection, the bytes behind its typed arrays (the
  in-memory folder's files) and the browser's memory (all its processes,
  proportional set size), every tenth of the way (budget: flat, the last
  figures within a megabyte of the first after the first batch).
"""
import argparse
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
import page_memory  # noqa: E402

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


# Times a command of the button of `key` in the page itself: from the click
# to the page idle again, each message dismissed as it comes.
TIMED_KEY = '''
const done = arguments[arguments.length - 1];
const box = document.getElementById('message');
const start = performance.now();
document.querySelector('button[data-key="' + arguments[0] + '"]').click();
(function wait() {
  if (box.open) box.querySelector('.ok').click();
  if (!box.open && document.body.dataset.state === 'idle') { done(performance.now() - start); return; }
  setTimeout(wait, 0);
})();
'''


def panel_commands(browser, console_dir, web_dir, runs, folder):
    """The chain editor's example and a sweep of 100 discharges, page
    against console."""
    pelvarin = os.path.join(console_dir, 'pelvarin')
    browser.open(os.path.join(web_dir, 'pelvarin.html'))
    driver = browser.driver
    text = driver.execute_script('return document.querySelector(\'textarea[name="chain"]\').value')
    with open(os.path.join(folder, 'kette.txt'), 'w') as f:
        f.write(text)
    browser.type(dict(EXAMPLE, sweep_name='Q', sweep_from='1', sweep_to='100', sweep_step='1'))
    cases = [('chain of the editor (3 reaches, 4400 m)', 'k',
              lambda i: [pelvarin, '--chain', 'kette.txt', '--summary', '--csv', 'k%d.csv' % i, '--svg', 'k%d.svg' % i]),
             ('sweep Q=1:100:1', 's',
              lambda i: [pelvarin] + ['%s=%s' % kv for kv in EXAMPLE.items()] + ['--sweep', 'Q=1:100:1', '--threads', '1'])]
    for what, key, command in cases:
        ours, native = [], []
        for i in range(runs):
            ours.append(driver.execute_async_script(TIMED_KEY, key) / 1000)
            start = time.perf_counter()
            subprocess.run(command(i), cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
            native.append(time.perf_counter() - start)
        a, b = statistics.median(ours), statistics.median(native)
        print('%s: page %.1f ms, console %.1f ms (whole process), ratio %.2f (medians of %d interleaved runs)'
              % (what, a * 1e3, b * 1e3, a / b, runs))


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


def memory(browser, page, commands):
    """Pelvarin's page through `commands` commands, its memory every tenth
    of the way."""
    browser.open(page)
    browser.type(dict(EXAMPLE, Pa='20', file='m'))
    driver = browser.driver
    step = max(1, commands // 10)
    print('memory of the page (Pelvarin, the worked example, a report per command):')
    print('%9s %14s %14s %14s %8s' % ('commands', 'JS heap MB', 'arrays MB', 'browser MB', 'seconds'))
    given = 0
    while True:
        heap = page_memory.js_heap(driver)
        browser_bytes = page_memory.browser_memory(driver)
        print('%9d %14.2f %14.2f %14s %8s' % (given, heap['used'] / 1e6, heap['arrays'] / 1e6,
                                            '%.1f' % (browser_bytes / 1e6) if browser_bytes else '-',
                                            '%.1f' % elapsed if given else ''))
        if given >= commands:
            break
        start = time.perf_counter()
        batch = min(step, commands - given)
        page_memory.run_commands(driver, batch, 'm%d_' % given)
        given += batch
        elapsed = time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('console_dir')
    parser.add_argument('web_dir')
    parser.add_argument('runs', nargs='?', type=int, default=11)
    parser.add_argument('--commands', type=int, default=1000, help="commands of the memory measurement (0: none)")
    parser.add_argument('--memory-only', action='store_true', help='the memory measurement alone')
    args = parser.parse_args()
    console_dir, web_dir, runs = os.path.abspath(args.console_dir), os.path.abspath(args.web_dir), args.runs
    for name in ('pelvarin.html', 'quostel.html'):
        data = open(os.path.join(web_dir, name), 'rb').read()
        print('%-14s %7.1f KB, gzipped %6.1f KB' % (name, len(data) / 1024, len(gzip.compress(data, 9)) / 1024))
    page = os.path.join(web_dir, 'pelvarin.html')
    with tempfile.TemporaryDirectory() as folder, tempfile.TemporaryDirectory() as downloads:
        browser = Browser(downloads)
        try:
            if args.commands > 0:
                memory(browser, page, args.commands)
            if args.memory_only:
                return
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
            panel_commands(browser, console_dir, web_dir, runs, folder)
        finally:
            browser.quit()


if __name__ == '__main__':
    main()
