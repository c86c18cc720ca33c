"""The pages' panels beyond the windows, against the console programs:
Pelvarin's results read as an engineer reads them (German labels, units,
digits, the length that answers for each profile type), its chain editor
(pelvarin --chain FILE: summary rows, CSV and SVG bytes, the messages of
malformed text; the table and the text in step, loading and saving), its
design sweeps (pelvarin [fields] --sweep NAME=FROM:TO:STEP, the CSV bytes)
and Quostel's rating table by discharge (quostel --table Q=FROM:TO:STEP, the
CSV bytes); and that their links replace and release the last ones, the
pages' memory flat over many of their commands.

Called by run_web_tests.py with its Browser and Checks.
"""
import os
import subprocess
import tempfile

from corpus import EXAMPLE, MILD, MILD_CHANNEL, console_run
import page_memory

CHAIN_NAME = 'kette.txt'

# Chains of reaches: every kind of end and junction, jumps on either side of
# a slope break, a stilling basin, an adverse reach, an energy level at the
# start, comments and blank lines, CR LF line ends.
CHAINS = [
    'flow Q=20 beta=1\nupstream critical\nreach L=1500 bso=4 m=2 n=2 kst=35 Iso=0.0006\n'
    'reach L=400 bso=3 m=1 n=1.5 kst=55 Iso=0.02\ndrop dz=0.5\nreach L=2500 bso=5 m=2 n=2 kst=32 Iso=0.0004\n'
    'downstream critical\n',
    'flow Q=20\nupstream critical\nreach L=600 bso=4 m=2 n=2 kst=35 Iso=0.02\n'
    'reach L=2000 bso=4 m=2 n=2 kst=35 Iso=0.0004\ndownstream normal\n',
    'flow Q=20\nupstream critical\nreach L=300 bso=4 m=2 n=2 kst=60 Iso=0.08\n'
    'reach L=2000 bso=4 m=2 n=2 kst=40 Iso=0.0015\ndownstream normal\n',
    '# Querschnitt wird enger\nflow Q=20\nupstream critical\nreach L=500 bso=4 m=2 n=2 kst=35 Iso=0.02\n\n'
    'reach L=500 bso=1.5 m=0 n=0 kst=80 Iso=0.05   # Rechteck\ndownstream critical\n',
    'flow Q=20\nupstream critical\nreach L=3000 bso=4 m=2 n=2 kst=35 Iso=0.0006\nweir p=1.5 b=6 mu=0.6 dz=0.5\n'
    'reach L=2000 bso=4 m=2 n=2 kst=35 Iso=0.0008\ndownstream normal\n',
    'flow Q=20\nupstream critical\nreach L=3000 bso=4 m=2 n=2 kst=35 Iso=0.0006\nweir p=0.3 b=6 mu=0.6\n'
    'reach L=1000 bso=4 m=2 n=2 kst=35 Iso=0.0006\ndownstream depth h=3.5\n',
    'flow Q=20\r\nupstream gate a=0.3\r\nreach L=80 bso=4 m=2 n=2 kst=60 Iso=0\r\n'
    'reach L=1000 bso=4 m=2 n=2 kst=35 Iso=0.0006\r\ndownstream depth h=3\r\n',
    'flow Q=20\nupstream gate a=0.3\nreach L=150 bso=4 m=2 n=2 kst=35 Iso=-0.002\n'
    'reach L=2500 bso=4 m=2 n=2 kst=35 Iso=0.0006\ndownstream normal\n',
    'flow Q=20 beta=1.1\nupstream level H=3\nreach L=400 bso=4 m=2 n=2 kst=35 Iso=0.02\n'
    'weir p=2 b=5 mu=0.6\nreach L=2000 bso=3 m=0 n=1.5 kst=35 Iso=0.0006\ndownstream weir p=1 b=3 mu=0.6\n',
    'flow Q=20\nupstream critical\nreach L=500 bso=4 m=2 n=2 kst=35 Iso=0.02\ndownstream depth h=1.2\n',
    'flow Q=1\nupstream depth h=0.1\nreach L=100 bso=1 m=0 n=0 kst=100 Iso=0\ndownstream critical\n',
    'flow Q=20\nupstream none\nreach L=300 bso=4 m=2 n=2 kst=35 Iso=0.02\ndownstream critical\n',
]

# Malformed text: the console's exit 2 with the line and its reason, and the
# page's message box with the same words.
MALFORMED = [
    '',
    '\n# nur ein Kommentar\n',
    'flow Q=20\nreach L=500 bso=4 m=2 n=2 kst=35\ndownstream critical\n',
    'flow Q=20\ndrop dz=1\nreach L=500 bso=4 m=2 n=2 kst=35 Iso=0.001\ndownstream critical\n',
    'flow Q=2o\n',
    'flow Q=20\nreach L=500 bso=4 m=2 n=2 kst=35 Iso=0.001\ndrop dz=1\ndownstream critical\n',
    'flow Q=20\nreach L=500 bso=4 m=2 n=2 kst=35 Iso=0.001 Iso=0.002\ndownstream critical\n',
    'flow Q=20\nreach L=500 bso=-4 m=2 n=2 kst=35 Iso=0.001\ndownstream critical\n',
    'flow Q=20\nreach L=500 bso=4 m=2 n=2 kst=35 Iso=0.001\ndownstream critical\ndownstream normal\n',
    'flow Q=20\nstrecke L=500\n',
    'flow Q=20\nreach L=500 bso=4 m=2 n=2 kst=35 Iso=0.001\ndownstream critical\n# ' + 'x' * 1200 + '\n',
    'flow Q=20\nreach L=500 bso=4 m=2 n=2 kst=35 Iso=0.001 \u00e4\ndownstream critical\n',
    'flow Q=20\nreach L=500 bso=4 m=2 n=2 kst=35 Iso=0\ndownstream normal\n',
    'flow Q=20\nreach L=500 bso=4 m=2 n=2 kst=35 Iso=0.001\n',
]

SET_CHAIN = '''
const text = document.querySelector('textarea[name="chain"]');
text.value = arguments[0];
text.dispatchEvent(new Event('input'));
'''
CHAIN_TEXT = 'return document.querySelector(\'textarea[name="chain"]\').value'
CHAIN_ROWS = ('return Array.from(document.querySelectorAll("#chain_summary tr[data-name]"))'
              '.map(r => r.dataset.name + "=" + r.cells[1].textContent)')
SUMMARY_ROWS = ('return Array.from(document.querySelectorAll("#summary tr[data-name]"))'
                '.map(r => [r.dataset.name, r.dataset.value, r.cells[0].textContent, r.cells[1].textContent])')
# What a user copies of the whole summary table: a copy event on the table
# selected, its clipboard data as the page sets it.
COPY_SUMMARY = '''
const table = document.getElementById('summary');
const range = document.createRange();
range.selectNodeContents(table);
const selection = document.getSelection();
selection.removeAllRanges();
selection.addRange(range);
const data = new DataTransfer();
table.dispatchEvent(new ClipboardEvent('copy', {clipboardData: data, bubbles: true, cancelable: true}));
selection.removeAllRanges();
return data.getData('text/plain');
'''
LINK_NAMES = 'return Array.from(document.querySelectorAll(arguments[0])).map(a => a.download)'


def pelvarin(console_dir):
    return os.path.join(console_dir, 'pelvarin')


def console_chain(console_dir, text, work, name=CHAIN_NAME):
    """The console's summary and messages for the chain `text` in a file
    `name`, and the bytes of its CSV and SVG (None where it wrote none)."""
    folder = tempfile.mkdtemp(dir=work)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(text.encode('utf-8'))
    out, err, _ = console_run([pelvarin(console_dir), '--chain', name, '--summary', '--csv', 'k.csv', '--svg', 'k.svg'],
                              {}, folder)
    files = []
    for output in ('k.csv', 'k.svg'):
        path = os.path.join(folder, output)
        files.append(open(path, 'rb').read() if os.path.exists(path) else None)
    return out, err, files[0], files[1]


def page_chain(browser, text):
    """Sets the editor's text, computes it: the messages shown."""
    browser.driver.execute_script(SET_CHAIN, text)
    browser.button('k').click()
    return browser.dismiss_all()


def expect_chain(browser, checks, console_dir, work, what, text, name=CHAIN_NAME):
    """The page's messages, summary rows, CSV and SVG for `text` (computed
    already) against the console's."""
    from run_web_tests import same_bytes
    out, err, csv, svg = console_chain(console_dir, text, work, name)
    rows = browser.driver.execute_script(CHAIN_ROWS)
    checks.expect('%s summary' % what, ''.join(r + '\n' for r in rows), out)
    stem = name.rsplit('.', 1)[0]
    links = browser.driver.execute_script(LINK_NAMES, '[data-downloads="chain"] a')
    checks.expect('%s links' % what, links, [stem + '.csv', stem + '.svg'] if csv is not None else [])
    if csv is not None:
        for download, expected in ((stem + '.csv', csv), (stem + '.svg', svg)):
            checks.expect('%s %s bytes' % (what, download),
                          same_bytes(browser.download(download, '[data-downloads="chain"] a'), expected), True)
        checks.expect('%s picture shown' % what,
                      browser.driver.execute_script('return document.querySelector("#chain_picture svg") !== null'), True)
    return err


def chain_corpus(browser, console_dir, page, work, checks):
    """Every chain of the corpus and every malformed text through the page,
    one command after the other in one page, against the console."""
    browser.open(page)
    for i, text in enumerate(CHAINS + MALFORMED):
        shown = page_chain(browser, text)
        err = expect_chain(browser, checks, console_dir, work, 'pelvarin chain %d' % i, text)
        checks.expect('pelvarin chain %d messages' % i, shown, err)
        if i >= len(CHAINS):
            checks.expect('pelvarin chain %d is malformed' % i, err.startswith('Fehler!: %s: Zeile ' % CHAIN_NAME), True)


# The results of the window's command, one of each profile type: the phrase
# that must say which length answers, from the console's summary.
READ_CASES = [
    (EXAMPLE, 'die Antwort ist die Stauweite oberstrom des Kontrollprofils: {length} m.'),
    (dict(EXAMPLE, hu='1.6', wsp='101.6'), 'die Antwort ist die Senkungsweite oberstrom des Kontrollprofils: {length} m.'),
    (dict(EXAMPLE, hu='0.3', wsp='100.3'), 'die Antwort ist die L\u00e4nge unterstrom bis zum Wechselsprung: '
                                           '{downstream_length} m.'),
    (dict(EXAMPLE, Iso='0.05', l='10'), 'die Antwort ist die Stauweite oberstrom bis zum Wechselsprung: {length} m.'),
    (dict(EXAMPLE, Iso='0.05', hu='1.3', wsp='101.3'), 'der Wechselsprung steht unterhalb des Kontrollprofils: '
                                                       'kein R\u00fcckstau.'),
    (dict(EXAMPLE, Iso='0.05', hu='0.9', wsp='100.9'), 'die Antwort ist die L\u00e4nge unterstrom bis zur Normaltiefe: '
                                                       '{downstream_length} m.'),
    (dict(EXAMPLE, Iso='0.05', hu='0.5', wsp='100.5'), 'die Antwort ist die L\u00e4nge unterstrom bis zur Normaltiefe: '
                                                       '{downstream_length} m.'),
]
DEPTHS = ('hn', 'hgr', 'hb', 'jump_h1', 'jump_h2')
# A word of each result's German label.
GERMAN = {'hn': 'Normaltiefe', 'hgr': 'Grenztiefe', 'hb': 'Grenztiefe', 'profile': 'Profiltyp', 'kind': 'Art',
          'length': 'weite', 'warning': 'Warnung', 'direction': 'Rechenrichtung',
          'downstream_length': 'L\u00e4nge unterstrom', 'jump': 'Wechselsprung', 'jump_h1': 'Tiefe vor dem Sprung',
          'jump_h2': 'Tiefe nach dem Sprung'}
LENGTHS = ('length', 'downstream_length')


def results_read(browser, console_dir, page, work, checks):
    """The panel "Nach der Berechnung": a German label for every result, its
    unit, depths to the millimetre and lengths in whole metres (checked
    against the console's full digits), the sentence that names the length
    that answers, and the full digits where the user copies."""
    for i, (fields, phrase) in enumerate(READ_CASES):
        fields = dict(fields, file='Lesen%d' % i)
        folder = tempfile.mkdtemp(dir=work)
        out, _, _ = console_run([pelvarin(console_dir), '--summary'], fields, folder)
        summary = [line.split('=', 1) for line in out.splitlines()]
        values = dict(reversed(summary))
        browser.open(page)
        browser.type(fields)
        browser.button('c').click()
        browser.dismiss_all()
        rows = browser.driver.execute_script(SUMMARY_ROWS)
        what = 'pelvarin results read %d (%s)' % (i, values['profile'])
        checks.expect(what + ' rows', [r[:2] for r in rows], summary)
        for name, value, label, shown in rows:
            checks.expect('%s %s labelled in German' % (what, name), GERMAN[name].lower() in label.lower(), True)
            if name in DEPTHS:
                checks.expect('%s %s in m to the mm' % (what, name), shown, '%.3f m' % float(value))
            elif name in LENGTHS:
                checks.expect('%s %s in whole m' % (what, name), shown, '%d m' % int(value))
            elif name == 'direction':
                checks.expect('%s direction in words' % what, shown.split()[0],
                              {'upstream': 'oberstrom', 'downstream': 'unterstrom'}[value])
            elif name == 'jump':
                station = int(value)
                expected = ('%d m oberstrom' % station if station > 0 else '%d m unterstrom' % -station if station < 0
                            else 'am Kontrollprofil')
                checks.expect('%s jump station in words' % what, shown.startswith(expected), True)
            else:
                checks.expect('%s %s as written' % (what, name), shown, value)
        if values['direction'] == 'downstream':
            label = next(r[2] for r in rows if r[0] == 'length')
            checks.expect('%s the length upstream means nothing here' % what, 'ohne Bedeutung' in label, True)
        answer = browser.driver.execute_script('return document.getElementById("answer").textContent')
        checks.expect('%s the answer' % what, (answer.startswith('Profiltyp %s ' % values['profile']),
                                               phrase.format(**values) in answer), (True, True))
        copied = browser.driver.execute_script(COPY_SUMMARY)
        checks.expect('%s copied with all digits' % what, [line.split('\t')[1] for line in copied.splitlines()],
                      [value for _, value in summary])


def editor_state(browser):
    return browser.driver.execute_script('''
const q = s => Array.from(document.querySelectorAll(s));
return {
  Q: document.querySelector('#chain .flow [data-field="Q"]').value,
  reaches: q('#chain .reaches tr.reach').map(r => Array.from(r.querySelectorAll('input')).map(i => i.value)),
  joints: q('#chain .reaches tr.joint select').map(s => s.value),
  up: document.querySelector('#chain .upstream select').value,
  down: document.querySelector('#chain .downstream select').value,
  disabled: document.querySelector('#chain .editor').disabled,
  note: document.querySelector('#chain .note').textContent,
};''')


def table_input(browser, selector, text):
    element = browser.driver.find_element('css selector', selector)
    element.clear()
    element.send_keys(text)


def chain_editor(browser, console_dir, page, work, checks):
    """The table and the text in step: what the table changes, the text
    shows (its other lines, comments and all, as they were), and what the
    text says, the table shows; a text the table cannot show disables it;
    loading a file and saving the text."""
    from run_web_tests import same_bytes
    from selenium.webdriver.support.ui import Select
    driver = browser.driver
    browser.open(page)
    start = driver.execute_script(CHAIN_TEXT)
    lines = start.splitlines()
    checks.expect('chain editor starts with a chain the console computes',
                  console_chain(console_dir, start, work)[1], 'Achtung!: Strecke zu kurz: ein Profil endet ausserhalb '
                                                              '1 % der Normaltiefe\n')
    state = editor_state(browser)
    checks.expect('chain editor: the table shows the text', (state['Q'], state['reaches'], state['joints'], state['up'],
                                                            state['down']),
                  ('20', [['1500', '4', '2', '2', '35', '0.0006'], ['400', '3', '1', '1.5', '55', '0.02'],
                          ['2500', '5', '2', '2', '32', '0.0004']], ['plain', 'drop'], 'critical', 'critical'))

    # A value typed into the table: its line anew, the others as they were.
    table_input(browser, '#chain .reaches tr.reach:nth-of-type(3) input[data-field="L"]', '450')
    expected = [line.replace('reach L=400 ', 'reach L=450 ') for line in lines]
    checks.expect('chain editor: L typed into the table', driver.execute_script(CHAIN_TEXT), '\n'.join(expected) + '\n')
    checks.expect('chain editor: the text computed', page_chain_button(browser), expect_chain(
        browser, checks, console_dir, work, 'chain editor: L typed', '\n'.join(expected) + '\n'))

    # Reach 3 moves up: the reaches change places, the drop stays between
    # the second and the third.
    driver.find_element('css selector', '#chain .reaches tr.reach:nth-of-type(5) button[title$="nach oben"]').click()
    reach = [i for i, line in enumerate(expected) if line.startswith('reach')]
    moved = list(expected)
    moved[reach[1]], moved[reach[2]] = expected[reach[2]], expected[reach[1]]
    checks.expect('chain editor: a reach moved up', driver.execute_script(CHAIN_TEXT), '\n'.join(moved) + '\n')

    # The junction below reach 1 becomes a weir; its fields typed.
    Select(driver.find_element('css selector', '#chain .reaches tr.joint select')).select_by_value('weir')
    for name, value in (('p', '1'), ('b', '6'), ('mu', '0.6')):
        table_input(browser, '#chain .reaches tr.joint input[data-field="%s"]' % name, value)
    weir = list(moved)
    weir.insert(reach[0] + 1, 'weir p=1 b=6 mu=0.6')
    checks.expect('chain editor: a weir between reach 1 and 2', driver.execute_script(CHAIN_TEXT), '\n'.join(weir) + '\n')

    # The upstream end: a gate of opening 0.3 m.
    Select(driver.find_element('css selector', '#chain .upstream select')).select_by_value('gate')
    table_input(browser, '#chain .upstream input[data-field="a"]', '0.3')
    gate = [('upstream gate a=0.3' if line == 'upstream critical' else line) for line in weir]
    checks.expect('chain editor: a gate upstream', driver.execute_script(CHAIN_TEXT), '\n'.join(gate) + '\n')
    checks.expect('chain editor: the edited chain computed', page_chain_button(browser), expect_chain(
        browser, checks, console_dir, work, 'chain editor: edited', '\n'.join(gate) + '\n'))

    # A reach added (as the last one), the second removed (with the weir's
    # partner, the drop below it).
    driver.find_element('css selector', '#chain .add').click()
    last = gate[max(i for i, line in enumerate(gate) if line.startswith('reach'))]
    added = gate[:-1] + [last, gate[-1]]  # before "downstream critical"
    checks.expect('chain editor: a reach added', driver.execute_script(CHAIN_TEXT), '\n'.join(added) + '\n')
    driver.find_element('css selector', '#chain .reaches tr.reach:nth-of-type(3) button[title$="entfernen"]').click()
    second = [i for i, line in enumerate(added) if line.startswith('reach')][1]
    removed = added[:second] + added[second + 2:] if added[second + 1].startswith('drop') else added[:second] + added[second + 1:]
    checks.expect('chain editor: reach 2 removed with the junction below it', driver.execute_script(CHAIN_TEXT),
                  '\n'.join(removed) + '\n')

    # The text typed: the table follows.
    driver.execute_script(SET_CHAIN, 'flow Q=35\nreach L=100 bso=2 m=0 n=0 kst=40 Iso=0.001\ndrop dz=0.2\n'
                                     'reach L=200 bso=3 m=1 n=1 kst=30 Iso=0.002\ndownstream depth h=2\n')
    state = editor_state(browser)
    checks.expect('chain editor: the table follows the text', (state['Q'], state['reaches'], state['joints'], state['up'],
                                                              state['down'], state['disabled']),
                  ('35', [['100', '2', '0', '0', '40', '0.001'], ['200', '3', '1', '1', '30', '0.002']], ['drop'],
                   'critical', 'depth', False))
    # A text the table cannot show: the table waits, the command tells why.
    bad = 'flow Q=35\nreach L=100 bso=2 m=0 n=0 kst=40 Iso=0.001\nschwelle h=1\ndownstream critical\n'
    driver.execute_script(SET_CHAIN, bad)
    state = editor_state(browser)
    checks.expect('chain editor: a text the table cannot show', (state['disabled'], state['note'].startswith('Zeile 3:')),
                  (True, True))
    checks.expect('chain editor: its message', page_chain_button(browser), console_chain(console_dir, bad, work)[1])
    checks.expect('chain editor: a stopped chain offers nothing',
                  driver.execute_script(LINK_NAMES, '[data-downloads="chain"] a'), [])

    # A file loaded: its text and its name; the outputs named after it.
    folder = tempfile.mkdtemp(dir=work)
    loaded = '# Sch\u00fctz vor dem Tosbecken\n' + CHAINS[6].replace('\r\n', '\n')
    path = os.path.join(folder, 'tosbecken.txt')
    with open(path, 'w', encoding='utf-8') as f:
        f.write(loaded)
    file_input = driver.find_element('css selector', '#chain input[type="file"]')
    driver.execute_script('arguments[0].hidden = false', file_input)
    file_input.send_keys(path)
    browser.wait(lambda: driver.execute_script(CHAIN_TEXT) == loaded, 20)
    checks.expect('chain editor: a file loaded', (browser.field('chain_name').get_attribute('value'),
                                                  editor_state(browser)['up']), ('tosbecken.txt', 'gate'))
    checks.expect('chain editor: the loaded file computed', page_chain_button(browser), expect_chain(
        browser, checks, console_dir, work, 'chain editor: loaded', loaded, 'tosbecken.txt'))
    # Saved: the text's bytes, UTF-8, under the chain's name.
    saved = browser.downloaded(driver.find_element('css selector', '#chain .save').click)
    checks.expect('chain editor: the text saved', same_bytes(saved, loaded.encode('utf-8')), True)


def page_chain_button(browser):
    browser.button('k').click()
    return browser.dismiss_all()


# Design sweeps: the window's fields and the sweep's field and range.
SWEEPS = [
    (EXAMPLE, 'Q', '5', '20', '1'),
    (EXAMPLE, 'hu', '0.3', '3', '0.3'),
    (dict(EXAMPLE, hu='1.3', wsp='101.3'), 'Iso', '0.01', '0.1', '0.01'),
    (EXAMPLE, 'kst', '0', '40', '10'),
    (EXAMPLE, 'Q', '10', '10', '1'),
    (dict(EXAMPLE, l='', Pa='', wsp=''), 'beta', '0.9', '1.2', '0.1'),
    (dict(EXAMPLE, Iso='0.05', l='10'), 'bso', '1', '4', '0.5'),
]
# Sweeps the console refuses as usage errors (exit 2): the page says why
# and offers nothing.
REFUSED_SWEEPS = [
    (EXAMPLE, 'file', '1', '2', '1', 'Fehler!: Parameterstudie: variiert wird eines der Felder'),
    (EXAMPLE, 'Q', '20', '5', '1', 'Fehler!: Parameterstudie: bitte von, bis und Schritt kontrollieren'),
    (EXAMPLE, 'Q', '5', '20', '0', 'Fehler!: Parameterstudie: bitte von, bis und Schritt kontrollieren'),
    (EXAMPLE, 'Q', '5', '20', 'x', 'Fehler!: Parameterstudie: bitte von, bis und Schritt kontrollieren'),
]


def console_sweep(console_dir, fields, name, sweep, work):
    """The console's rows (bytes) and exit status for the window's fields
    (those not empty) swept over `name`."""
    args = [pelvarin(console_dir)] + ['%s=%s' % kv for kv in fields.items() if kv[1]] + ['--sweep', '%s=%s' % (name, sweep)]
    run = subprocess.run(args, cwd=tempfile.mkdtemp(dir=work), stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    return run.stdout, run.returncode


def page_sweep(browser, fields, name, start, end, step):
    browser.type(fields)
    browser.type({'sweep_name': name, 'sweep_from': start, 'sweep_to': end, 'sweep_step': step})
    browser.button('s').click()
    return browser.dismiss_all()


def sweeps(browser, console_dir, page, work, checks):
    """Each sweep's CSV from the page against the console's bytes."""
    from run_web_tests import same_bytes
    browser.open(page)
    for i, (fields, name, start, end, step) in enumerate(SWEEPS):
        expected, status = console_sweep(console_dir, fields, name, '%s:%s:%s' % (start, end, step), work)
        what = 'pelvarin sweep %d %s=%s:%s:%s' % (i, name, start, end, step)
        checks.expect(what + ' console', status, 0)
        checks.expect(what + ' messages', page_sweep(browser, fields, name, start, end, step), '')
        download = 'Parameterstudie_%s.csv' % name
        checks.expect(what + ' links', browser.driver.execute_script(LINK_NAMES, '[data-downloads="sweep"] a'),
                      [download, 'Parameterstudie_%s.svg' % name])
        checks.expect(what + ' CSV bytes', same_bytes(browser.download(download, '[data-downloads="sweep"] a'), expected),
                      True)
        checks.expect(what + ' picture shown',
                      browser.driver.execute_script('return document.querySelector("#sweep_picture svg") !== null'), True)
    for i, (fields, name, start, end, step, message) in enumerate(REFUSED_SWEEPS):
        _, status = console_sweep(console_dir, fields, name, '%s:%s:%s' % (start, end, step), work)
        what = 'pelvarin sweep refused %d %s=%s:%s:%s' % (i, name, start, end, step)
        checks.expect(what + ' console', status, 2)
        checks.expect(what + ' message', page_sweep(browser, fields, name, start, end, step).startswith(message), True)
        checks.expect(what + ' offers nothing', browser.driver.execute_script(
            LINK_NAMES, '[data-downloads="sweep"] a'), [])


# Rating tables by discharge: the channel (the window's h is not read), the
# range and whether the extra results' columns are asked for.
TABLES = [
    (MILD, '1', '10', '1', False),
    (MILD, '0.5', '30', '0.5', True),
    (MILD, '2.5', '2.5', '1', False),
    (dict(MILD, Iso='0.07'), '1', '5', '2', True),
    (dict(MILD, kst='120', Iso='0.1', bso='0.0000001', m='0.001', n='0.001'), '0.001', '0.003', '0.001', False),
    (dict(MILD, bso='0.1'), '1e5', '3e5', '1e5', False),
    (dict(MILD, kst=''), '1', '2', '1', False),
]
REFUSED_TABLES = [('0', '5', '1'), ('5', '1', '1'), ('1', '5', '-1'), ('1', '5', 'a')]


def console_table(console_dir, fields, table, extra, work):
    args = [os.path.join(console_dir, 'quostel')] + ['%s=%s' % kv for kv in fields.items() if kv[0] != 'h']
    args += ['--table', 'Q=' + table] + (['--extra'] if extra else [])
    run = subprocess.run(args, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
    return run.stdout, run.stderr.decode('latin-1'), run.returncode


def discharge_tables(browser, console_dir, page, work, checks):
    """Quostel's rating table by discharge against the console's bytes and
    messages; the rows shown in the page are the CSV's."""
    from run_web_tests import same_bytes
    driver = browser.driver
    browser.open(page)
    for i, (fields, start, end, step, extra) in enumerate(TABLES):
        expected, err, status = console_table(console_dir, fields, '%s:%s:%s' % (start, end, step), extra, work)
        what = 'quostel table %d Q=%s:%s:%s%s' % (i, start, end, step, ' extra' if extra else '')
        browser.type(fields)
        browser.type({'table_from': start, 'table_to': end, 'table_step': step})
        box = browser.field('table_extra')
        if box.is_selected() != extra:
            box.click()
        browser.button('t').click()
        checks.expect(what + ' messages', browser.dismiss_all(), err)
        links = driver.execute_script(LINK_NAMES, '[data-downloads="table"] a')
        checks.expect(what + ' links', links, ['Abflusstafel.csv'] if status == 0 else [])
        if status != 0:
            continue
        checks.expect(what + ' CSV bytes',
                      same_bytes(browser.download('Abflusstafel.csv', '[data-downloads="table"] a'), expected), True)
        shown = driver.execute_script('return Array.from(document.querySelectorAll("#table tr"))'
                                      '.map(r => Array.from(r.cells).map(c => c.textContent).join(","))')
        checks.expect(what + ' rows shown', shown, expected.decode('latin-1').splitlines()[:len(shown)])
    browser.type(MILD)
    for start, end, step in REFUSED_TABLES:
        _, _, status = console_table(console_dir, MILD, '%s:%s:%s' % (start, end, step), False, work)
        what = 'quostel table refused Q=%s:%s:%s' % (start, end, step)
        checks.expect(what + ' console', status, 2)
        browser.type({'table_from': start, 'table_to': end, 'table_step': step})
        browser.button('t').click()
        checks.expect(what + ' message', browser.dismiss_all().startswith('Fehler!: Abflusstafel: bitte Q von, bis'), True)
        checks.expect(what + ' offers nothing', driver.execute_script(LINK_NAMES, '[data-downloads="table"] a'), [])


# Commands of each panel after as many to settle: the JavaScript heap may
# grow by at most HEAP_GROWTH over them. A chain of the editor's example
# offers a CSV of 400 KB and an SVG of 200 KB, a sweep its CSV and SVG, a
# rating table its CSV: a page that kept what it no longer shows would
# grow by megabytes.
PANEL_COMMANDS = 100
HEAP_GROWTH = 256 << 10
BROWSER_GROWTH = 64 << 20
FETCH_HREFS = '''
const done = arguments[arguments.length - 1];
const links = Array.from(document.querySelectorAll(arguments[0]));
Promise.all(links.map(a => fetch(a.href).then(r => r.arrayBuffer()).then(b => b.byteLength, () => null)))
  .then(sizes => done(links.map((a, i) => [a.href, sizes[i]])));
'''
FETCH_URLS = '''
const done = arguments[arguments.length - 1];
Promise.all(arguments[0].map(u => fetch(u).then(r => r.arrayBuffer()).then(b => b.byteLength, () => null))).then(done);
'''


def panel_memory(browser, checks, what, key, place, setup):
    driver = browser.driver
    setup()
    page_memory.run_key_commands(driver, 1, key)
    first = driver.execute_async_script(FETCH_HREFS, place)
    checks.expect('%s: the links serve their files' % what, [size is not None and size > 0 for _, size in first],
                  [True] * len(first) if first else [True])
    page_memory.run_key_commands(driver, PANEL_COMMANDS, key)
    checks.expect('%s: the last links go once replaced' % what,
                  driver.execute_async_script(FETCH_URLS, [href for href, _ in first]), [None] * len(first))
    heap = page_memory.js_heap(driver)
    memory = page_memory.browser_memory(driver)
    page_memory.run_key_commands(driver, PANEL_COMMANDS, key)
    heap_after = page_memory.js_heap(driver)
    memory_after = page_memory.browser_memory(driver)
    growth = heap_after['used'] + heap_after['arrays'] - heap['used'] - heap['arrays']
    print('%s: %d commands: JS heap %+d bytes, browser %s' % (
        what, PANEL_COMMANDS, growth, '%+.1f MB' % ((memory_after - memory) / 1e6) if memory and memory_after else '-'))
    checks.expect('%s: JS heap over %d commands grows by %d bytes' % (what, PANEL_COMMANDS, growth),
                  growth < HEAP_GROWTH, True)
    if memory and memory_after:
        checks.expect('%s: the browser over %d commands grows by %.1f MB' % (
            what, PANEL_COMMANDS, (memory_after - memory) / 1e6), memory_after - memory < BROWSER_GROWTH, True)


def panels_memory(browser, pages, checks):
    """The chain editor's, the sweep panel's and the rating table's links
    replace the last ones, whose bytes go; the memory stays flat."""
    pelvarin, quostel = pages
    browser.open(pelvarin)
    panel_memory(browser, checks, 'pelvarin chain memory', 'k', '[data-downloads="chain"] a', lambda: None)
    panel_memory(browser, checks, 'pelvarin sweep memory', 's', '[data-downloads="sweep"] a',
                 lambda: browser.type(dict(EXAMPLE, sweep_name='hu', sweep_from='0.5', sweep_to='3', sweep_step='0.5')))
    browser.open(quostel)
    panel_memory(browser, checks, 'quostel table memory', 't', '[data-downloads="table"] a',
                 lambda: browser.type(dict(MILD, table_from='0.5', table_to='200', table_step='0.5')))
