#!/usr/bin/env python3
"""Drives both web pages in headless Chromium as a user would (typing,
clicking, pressing keys, dismissing message boxes, downloading reports) and
checks that they give what the Linux console programs give: the same
messages, the same result texts and the same report bytes; the chains of
Pelvarin's chain editor, its design sweeps and Quostel's rating table by
discharge against the console's --chain, --sweep and --table Q=
(page_panels.py); and that the pages let go of the files they no longer
offer, their memory flat over hundreds of commands.

usage: run_web_tests.py CONSOLE_DIR WEB_DIR

WEB_DIR holds pelvarin.html and quostel.html, CONSOLE_DIR the console
programs. Needs Selenium with Chromium and its driver (Debian: chromium,
chromium-driver, python3-selenium); without them the test is skipped (77),
and says so.
"""
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from checks import Checks  # noqa: E402
from corpus import EXAMPLE, MILD, PELVARIN_CORPUS, QUOSTEL_CORPUS, console_run  # noqa: E402
import page_memory  # noqa: E402
import page_panels  # noqa: E402

SKIP = 77
CHROMIUM = '/usr/bin/chromium'
CHROMEDRIVER = '/usr/bin/chromedriver'
# Quostel's result fields in the page, in the console's order of output:
# the eleven of the window, then those of --extra.
QUOSTEL_RESULTS = ['A', 'U', 'R', 'hE', 'v', 'Q', 'hgr', 'hEm', 'Fr', 'k', 'hp', 'B', 'D', 'FrD', 'Ic', 'tau', 'F', 'hs']
PELVARIN_ORDER = ['bso', 'm', 'n', 'Q', 'kst', 'Iso', 'beta', 'l', 'hu', 'wsp', 'Pa', 'file']


class Browser:
    def __init__(self, downloads):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        # As root Chromium needs --no-sandbox; the network switches keep it
        # from calling home on a machine without a network.
        for argument in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
                         '--no-first-run', '--disable-background-networking', '--disable-component-update',
                         '--disable-sync', '--window-size=1100,900'):
            options.add_argument(argument)
        options.add_experimental_option('prefs', {'download.default_directory': downloads,
                                                  'download.prompt_for_download': False})
        self.driver = webdriver.Chrome(options=options, service=Service(CHROMEDRIVER))
        self.downloads = downloads

    def quit(self):
        self.driver.quit()

    def open(self, page):
        from selenium.webdriver.common.by import By
        self.driver.get('file://' + page)
        self.wait(lambda: self.state() != 'loading')
        self.By = By

    def state(self):
        return self.driver.execute_script('return document.body.dataset.state')

    def wait(self, ready, seconds=120):
        end = time.time() + seconds
        while not ready():
            if time.time() > end:
                raise RuntimeError('the page did not get there in %d s' % seconds)
            time.sleep(0.01)

    def field(self, name):
        return self.driver.find_element('css selector', 'input[name="%s"]' % name)

    def type(self, fields):
        for name, text in fields.items():
            element = self.field(name)
            element.clear()
            if text:
                element.send_keys(text)

    def messages(self):
        return int(self.driver.execute_script('return document.body.dataset.messages || "0"'))

    def button(self, key):
        return self.driver.find_element('css selector', 'button[data-key="%s"]' % key)

    def box(self):
        return self.driver.find_element('id', 'message')

    def box_open(self):
        return self.box().get_attribute('open') is not None

    def dismiss_all(self, on_message=None):
        """Dismisses every message box of the running command, with OK, and
        answers them as 'CAPTION: TEXT' lines once the command has ended."""
        lines = []
        while True:
            if self.box_open():
                box = self.box()
                line = '%s: %s' % (box.find_element('class name', 'caption').text,
                                   box.find_element('class name', 'text').text)
                if on_message:
                    on_message(line)
                lines.append(line + '\n')
                shown = self.messages()
                box.find_element('class name', 'ok').click()
                # closed, or open again with the command's next message
                self.wait(lambda: not self.box_open() or self.messages() > shown)
                continue
            if self.state() in ('idle', 'closed'):
                return ''.join(lines)
            time.sleep(0.01)

    def download(self, name, links='#downloads a'):
        """Clicks the download link of `name` among `links` (the window's
        command's by default) and answers the file's bytes."""
        links = [a for a in self.driver.find_elements('css selector', links)
                 if a.get_attribute('download') == name]
        if not links:
            return None
        return self.downloaded(links[0].click)

    def downloaded(self, start):
        """Empties the download folder, calls `start` and answers the bytes
        of the one file that arrives."""
        for old in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, old))
        start()
        # The browser may change characters that file names should not
        # hold ("?" becomes "_"): whatever arrives is the download, once no
        # part of it is pending and its size has stopped changing. Chromium
        # writes it first under a hidden temporary name (or NAME.crdownload)
        # and renames it when complete, so a file listed may be gone a
        # moment later.
        seen = []

        def arrived():
            files = [f for f in os.listdir(self.downloads) if not f.startswith('.org.chromium.')]
            if len(files) != 1 or files[0].endswith('.crdownload'):
                seen.clear()
                return False
            try:
                size = os.path.getsize(os.path.join(self.downloads, files[0]))
            except FileNotFoundError:
                seen.clear()
                return False
            seen.append((files[0], size))
            return len(seen) >= 5 and len(set(seen[-5:])) == 1 and size > 0
        self.wait(lambda: arrived() or time.sleep(0.05))
        with open(os.path.join(self.downloads, seen[-1][0]), 'rb') as f:
            return f.read()


def same_bytes(actual, expected):
    """True, or where two files first differ: short enough to print."""
    if actual == expected:
        return True
    if actual is None or expected is None:
        return 'one file missing: %s' % ('page' if actual is None else 'console')
    at = next((i for i, (a, b) in enumerate(zip(actual, expected)) if a != b), min(len(actual), len(expected)))
    return 'lengths %d and %d, first difference at %d: %r against %r' % (
        len(actual), len(expected), at, actual[max(0, at - 40):at + 40], expected[max(0, at - 40):at + 40])


def console_report(console_dir, fields, work, options=()):
    """The console Pelvarin's messages, standard output and report bytes."""
    folder = tempfile.mkdtemp(dir=work)
    out, err, _ = console_run([os.path.join(console_dir, 'pelvarin')] + list(options), fields, folder)
    path = os.path.join(folder, fields.get('file', '') + '.txt')
    report = open(path, 'rb').read() if os.path.exists(path) else None
    return err, out, report


def quostel_corpus(browser, console_dir, page, work, checks):
    for i, fields in enumerate(QUOSTEL_CORPUS):
        out, err, _ = console_run([os.path.join(console_dir, 'quostel'), '--extra'], fields, work)
        expected = dict(line.split('=', 1) for line in out.splitlines())
        browser.open(page)
        browser.type(fields)
        browser.button('c').click()
        messages = browser.dismiss_all()
        shown = {name: browser.field(name).get_attribute('value') for name in QUOSTEL_RESULTS}
        checks.expect('quostel page %d %r messages' % (i, fields), messages, err)
        checks.expect('quostel page %d %r results' % (i, fields), {k: v for k, v in shown.items() if v}, expected)


def pelvarin_corpus(browser, console_dir, page, work, checks):
    for i, fields in enumerate(PELVARIN_CORPUS):
        fields = dict(fields, file='Bericht%d' % i)
        err, _, report = console_report(console_dir, fields, work)
        browser.open(page)
        browser.type(fields)
        browser.button('c').click()
        checks.expect('pelvarin page %d %r messages' % (i, fields), browser.dismiss_all(), err)
        checks.expect('pelvarin page %d report bytes' % i, same_bytes(browser.download(fields['file'] + '.txt'), report),
                      True)


def pelvarin_outputs(browser, console_dir, page, work, checks):
    """The summary, the picture and the CSV of the page against the console's
    --summary, --svg and --csv."""
    for i, fields in enumerate([EXAMPLE, dict(EXAMPLE, Iso='0.05'), dict(EXAMPLE, hu='0.3', wsp='100.3')]):
        fields = dict(fields, file='Ausgabe%d' % i)
        folder = tempfile.mkdtemp(dir=work)
        out, _, _ = console_run([os.path.join(console_dir, 'pelvarin'), '--summary', '--csv', 'm.csv', '--svg', 'p.svg'],
                                fields, folder)
        browser.open(page)
        browser.type(fields)
        browser.button('c').click()
        browser.dismiss_all()
        rows = browser.driver.execute_script(
            'return Array.from(document.querySelectorAll("#summary tr")).map(r => r.dataset.name + "=" + '
            'r.dataset.value)')
        checks.expect('pelvarin page outputs %d summary' % i, ''.join(r + '\n' for r in rows), out)
        checks.expect('pelvarin page outputs %d summary with all digits' % i,
                      browser.driver.execute_script('return document.getElementById("summary_text").textContent'), out)
        for name, console_name in (('Ausgabe%d.csv' % i, 'm.csv'), ('Ausgabe%d.svg' % i, 'p.svg')):
            with open(os.path.join(folder, console_name), 'rb') as f:
                checks.expect('pelvarin page outputs %d %s' % (i, name), same_bytes(browser.download(name), f.read()), True)
        svg = browser.driver.execute_script('return document.querySelector("#picture svg") !== null')
        checks.expect('pelvarin page outputs %d picture shown' % i, svg, True)


# Fetches every download link of the page: answers, in the links' order,
# [download name, href, byte length or null where the URL no longer serves].
FETCH_LINKS = '''
const done = arguments[arguments.length - 1];
const links = Array.from(document.querySelectorAll('#downloads a'));
Promise.all(links.map(a => fetch(a.href).then(r => r.arrayBuffer()).then(b => b.byteLength, () => null)))
  .then(sizes => done(links.map((a, i) => [a.download, a.href, sizes[i]])));
'''
FETCH_URLS = '''
const done = arguments[arguments.length - 1];
Promise.all(arguments[0].map(u => fetch(u).then(r => r.arrayBuffer()).then(b => b.byteLength, () => null))).then(done);
'''

# Pelvarin's page through this many commands, after as many to settle, may
# grow its JavaScript heap (objects and typed arrays, after a forced garbage
# collection) by at most HEAP_GROWTH bytes and the browser's memory by at most
# BROWSER_GROWTH. Each command offers a 1.6 MB CSV and writes a 2 KB report:
# a page that kept the files it no longer shows would grow the browser by
# more than 300 MB, one that kept their bytes in its in-memory folder its
# heap by 800 KB; a flat page grows its heap by some 50 KB (the names of
# the reports, which stay taken).
MEMORY_COMMANDS = 200
HEAP_GROWTH = 256 << 10
BROWSER_GROWTH = 64 << 20


def pelvarin_memory(browser, console_dir, page, work, checks):
    """A command's links replace the last command's, whose bytes go (their
    URLs no longer serve them); the links on the page keep serving their
    files after any number of commands; the page's memory stays flat."""
    driver = browser.driver
    browser.open(page)
    browser.type(dict(EXAMPLE, file='Frei0'))
    browser.button('c').click()
    browser.dismiss_all()
    first = driver.execute_async_script(FETCH_LINKS)
    checks.expect('pelvarin memory: the links of a command serve their files',
                  [(name, size is not None and size > 0) for name, _, size in first],
                  [('Frei0.txt', True), ('Frei0.csv', True), ('Frei0.svg', True)])
    # A command stopped at a check takes the last command's links away too.
    browser.type({'kst': ''})
    browser.button('c').click()
    browser.dismiss_all()
    checks.expect('pelvarin memory: a stopped command lets the last links go',
                  (driver.execute_async_script(FETCH_URLS, [href for _, href, _ in first]),
                   driver.execute_async_script(FETCH_LINKS)), ([None, None, None], []))
    browser.type({'kst': EXAMPLE['kst']})
    page_memory.run_commands(driver, MEMORY_COMMANDS, 'Frei_a')
    heap = page_memory.js_heap(driver)
    memory = page_memory.browser_memory(driver)
    page_memory.run_commands(driver, MEMORY_COMMANDS, 'Frei_b')
    heap_after = page_memory.js_heap(driver)
    memory_after = page_memory.browser_memory(driver)
    growth = heap_after['used'] + heap_after['arrays'] - heap['used'] - heap['arrays']
    checks.expect('pelvarin memory: JS heap over %d commands grows by %d bytes (%d to %d)' % (
        MEMORY_COMMANDS, growth, heap['used'] + heap['arrays'], heap_after['used'] + heap_after['arrays']),
        growth < HEAP_GROWTH, True)
    if memory and memory_after:
        checks.expect('pelvarin memory: the browser over %d commands grows by %.1f MB (%.1f to %.1f)' % (
            MEMORY_COMMANDS, (memory_after - memory) / 1e6, memory / 1e6, memory_after / 1e6),
            memory_after - memory < BROWSER_GROWTH, True)
    else:
        print('the browser\'s memory is not measured: /proc does not show its processes')
    # The last command's files, downloaded, are the console's.
    last = 'Frei_b%d' % (MEMORY_COMMANDS - 1)
    folder = tempfile.mkdtemp(dir=work)
    console_run([os.path.join(console_dir, 'pelvarin'), '--csv', 'm.csv'], dict(EXAMPLE, file=last), folder)
    for name, console_name in ((last + '.txt', last + '.txt'), (last + '.csv', 'm.csv')):
        with open(os.path.join(folder, console_name), 'rb') as f:
            checks.expect('pelvarin memory: %s after %d commands' % (name, 2 * MEMORY_COMMANDS + 2),
                          same_bytes(browser.download(name), f.read()), True)
    # The name of a report made long ago is still taken.
    browser.type({'file': 'Frei0'})
    browser.button('c').click()
    checks.expect('pelvarin memory: a report name stays taken', browser.dismiss_all(), 'Fehler!: Datei schon vorhanden\n')


def scenarios(browser, console_dir, pages, work, checks):
    pelvarin, quostel = pages
    driver = browser.driver
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.common.action_chains import ActionChains

    # The report's closing lines are written only once "Datei wurde erstellt"
    # is dismissed: while it is up, the in-memory file lacks them.
    browser.open(pelvarin)
    browser.type(dict(EXAMPLE, file='Offen'))
    browser.button('c').click()
    seen = {}

    def look(line):
        if line == 'Info: Datei wurde erstellt':
            seen['while'] = bytes(driver.execute_script('return Array.from(FS.readFile("/Offen.txt"))'))
            # No second command starts while the box is up.
            driver.execute_script('Page.calculate()')
            seen['state'] = browser.state()
    browser.dismiss_all(look)
    final = browser.download('Offen.txt')
    checks.expect('pelvarin the report lacks its closing lines while the box is up (%d bytes)' % len(final),
                  (b'Pelvarin 1.0' in seen.get('while', b''), final.startswith(seen.get('while', b'x'))), (False, True))
    checks.expect('pelvarin the box keeps the command alone', seen.get('state'), 'busy')
    # The same name again: the in-memory folder still holds the report.
    browser.button('c').click()
    checks.expect('pelvarin second run of the same name', browser.dismiss_all(), 'Fehler!: Datei schon vorhanden\n')
    checks.expect('pelvarin a stopped command offers no report', browser.download('Offen.txt'), None)

    # Every field left empty in turn.
    for name in PELVARIN_ORDER:
        fields = dict(EXAMPLE, file='Leer_' + name)
        fields[name] = ''
        err, _, report = console_report(console_dir, fields, work)
        browser.open(pelvarin)
        browser.type(fields)
        browser.button('c').click()
        checks.expect('pelvarin %s empty' % name, browser.dismiss_all(), err)
    for name in ('bso', 'm', 'n', 'Iso', 'kst', 'h'):
        fields = dict(MILD)
        fields[name] = ''
        _, err, _ = console_run([os.path.join(console_dir, 'quostel')], fields, work)
        browser.open(quostel)
        browser.type(fields)
        browser.button('c').click()
        checks.expect('quostel %s empty' % name, browser.dismiss_all(), err)

    # Keys: Enter runs Pelvarin's command (its default button), Alt+C
    # presses Calculate, Escape does nothing there; in Quostel Enter does
    # nothing, Alt+C calculates and Escape ends the program, as Alt+Q does.
    browser.open(pelvarin)
    browser.field('hu').send_keys(Keys.ENTER)
    checks.expect('pelvarin Enter on an empty window', browser.dismiss_all(), 'Fehler!: Bitte Eingabe kst kontrollieren\n')
    ActionChains(driver).key_down(Keys.ALT).send_keys('c').key_up(Keys.ALT).perform()
    checks.expect('pelvarin Alt+C', browser.dismiss_all(), 'Fehler!: Bitte Eingabe kst kontrollieren\n')
    browser.field('bso').send_keys(Keys.ESCAPE)
    checks.expect('pelvarin Escape leaves it open', browser.state(), 'idle')
    ActionChains(driver).key_down(Keys.ALT).send_keys('q').key_up(Keys.ALT).perform()
    checks.expect('pelvarin Alt+Q ends it', browser.state(), 'closed')
    browser.open(quostel)
    browser.type(MILD)
    browser.field('h').send_keys(Keys.ENTER)
    time.sleep(0.2)
    checks.expect('quostel Enter in a field does not calculate', browser.field('A').get_attribute('value'), '')
    ActionChains(driver).key_down(Keys.ALT).send_keys('c').key_up(Keys.ALT).perform()
    browser.dismiss_all()
    checks.expect('quostel Alt+C calculates', browser.field('A').get_attribute('value'), '3.5')
    browser.field('h').send_keys(Keys.ESCAPE)
    checks.expect('quostel Escape ends it', browser.state(), 'closed')

    # Text a user can paste: cut to 49 bytes, characters beyond
    # Windows-1252 read as "?", the Windows-1252 ones as their bytes.
    browser.open(pelvarin)
    name = 'B\u00fcro\u20ac\u4e2d\U0001f600'
    browser.type(dict(EXAMPLE, file=name, bso='7' * 300))
    browser.button('c').click()
    checks.expect('pelvarin long text is cut', browser.dismiss_all(), 'Fehler!: Bitte Eingabe bso kontrollieren\n')
    browser.type({'bso': '2'})
    browser.button('c').click()
    browser.dismiss_all()
    expected_name = b'B\xfcro\x80??'
    folder = tempfile.mkdtemp(dir=work)
    args = [os.fsencode(os.path.join(console_dir, 'pelvarin'))] + [
        ('%s=%s' % kv).encode() for kv in EXAMPLE.items()] + [b'file=' + expected_name]
    import subprocess
    subprocess.run(args, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(os.path.join(os.fsencode(folder), expected_name + b'.txt'), 'rb') as f:
        checks.expect('pelvarin a name beyond Windows-1252', same_bytes(browser.download('B\u00fcro\u20ac??.txt'), f.read()),
                      True)


def main():
    console_dir = os.path.abspath(sys.argv[1])
    web_dir = os.path.abspath(sys.argv[2])
    try:
        import selenium  # noqa: F401
    except ImportError:
        print('SKIPPED: Selenium is not installed')
        return SKIP
    for program in (CHROMIUM, CHROMEDRIVER):
        if not os.access(program, os.X_OK):
            print('SKIPPED: %s is not installed' % program)
            return SKIP
    pages = [os.path.join(web_dir, name) for name in ('pelvarin.html', 'quostel.html')]
    checks = Checks()
    for page in pages:
        checks.expect(os.path.basename(page) + ' built', os.path.exists(page), True)
    work = tempfile.mkdtemp()
    downloads = tempfile.mkdtemp()
    browser = Browser(downloads)
    try:
        quostel_corpus(browser, console_dir, pages[1], work, checks)
        pelvarin_corpus(browser, console_dir, pages[0], work, checks)
        pelvarin_outputs(browser, console_dir, pages[0], work, checks)
        scenarios(browser, console_dir, pages, work, checks)
        page_panels.results_read(browser, console_dir, pages[0], work, checks)
        page_panels.chain_corpus(browser, console_dir, pages[0], work, checks)
        page_panels.chain_editor(browser, console_dir, pages[0], work, checks)
        page_panels.sweeps(browser, console_dir, pages[0], work, checks)
        page_panels.discharge_tables(browser, console_dir, pages[1], work, checks)
        pelvarin_memory(browser, console_dir, pages[0], work, checks)
        page_panels.panels_memory(browser, pages, checks)
    finally:
        browser.quit()
        shutil.rmtree(work, ignore_errors=True)
        shutil.rmtree(downloads, ignore_errors=True)
    checks.summary()
    return 0 if checks.failed == 0 else 1


if __name__ == '__main__':
    sys.exit(main())
