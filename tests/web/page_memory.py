"""The memory a page holds as it serves one command after another: for the
web tests (a bound on the growth) and for bench/web_bench.py (the figures).

The commands run in the page itself, as a user would give them: a new file
name typed into the field, "Calculate" clicked, every message box dismissed
with OK, the next command once the page is idle again. Selenium only waits
for a batch to end, so a thousand commands take seconds rather than the
minutes that a round trip per click would.

The JavaScript heap is read after a garbage collection forced through the
DevTools protocol (HeapProfiler.collectGarbage, then Runtime.getHeapUsage):
what the page still holds, not what it has yet to collect. The browser's
memory is the proportional set size of Chromium's processes, the renderer
and the browser process, which holds the data of the page's Blobs.
"""
import os

# Runs arguments[0] commands, the file name arguments[1] followed by the
# command's number; answers the number of message boxes shown.
COMMANDS = '''
const done = arguments[arguments.length - 1];
const count = arguments[0], stem = arguments[1];
const box = document.getElementById('message');
const file = document.querySelector('input[name="file"]');
const calculate = document.querySelector('button[data-key="c"]');
let given = 0;
function next() {
  if (given === count) { done(Number(document.body.dataset.messages || 0)); return; }
  file.value = stem + given++;
  calculate.click();
  wait();
}
function wait() {
  if (box.open) box.querySelector('.ok').click();
  if (!box.open && document.body.dataset.state === 'idle') { next(); return; }
  setTimeout(wait, 0);
}
next();
'''


# Runs arguments[0] commands of the button whose data-key is arguments[1],
# with the page's inputs as they stand; answers the messages shown by then.
KEY_COMMANDS = '''
const done = arguments[arguments.length - 1];
const count = arguments[0], key = arguments[1];
const box = document.getElementById('message');
const button = document.querySelector('button[data-key="' + key + '"]');
let given = 0;
function next() {
  if (given === count) { done(Number(document.body.dataset.messages || 0)); return; }
  given++;
  button.click();
  wait();
}
function wait() {
  if (box.open) box.querySelector('.ok').click();
  if (!box.open && document.body.dataset.state === 'idle') { next(); return; }
  setTimeout(wait, 0);
}
next();
'''


def run_key_commands(driver, count, key):
    """Gives `count` commands of the button of `key` (a program's command
    beyond the window) with the page's inputs as they stand."""
    driver.set_script_timeout(max(60, 2 * count))
    return driver.execute_async_script(KEY_COMMANDS, count, key)


def run_commands(driver, count, stem):
    """Gives `count` commands with the fields as they stand and the file
    names stem0, stem1, ...; answers the messages shown by then."""
    driver.set_script_timeout(max(60, count))
    return driver.execute_async_script(COMMANDS, count, stem)


def js_heap(driver):
    """The page's JavaScript heap after a forced garbage collection (two:
    the first may leave what finalizers free), in bytes: 'used' by objects
    and 'arrays', the memory behind typed arrays and ArrayBuffers (where
    the in-memory folder keeps its files), which V8 counts apart."""
    for _ in range(2):
        driver.execute_cdp_cmd('HeapProfiler.collectGarbage', {})
    usage = driver.execute_cdp_cmd('Runtime.getHeapUsage', {})
    return {'used': usage['usedSize'], 'arrays': usage.get('backingStorageSize', 0)}


def _children(pid):
    found = []
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open('/proc/%s/stat' % entry) as f:
                fields = f.read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            found.append(int(entry))
    return found


def browser_memory(driver):
    """The proportional set size, in bytes, of the browser's processes (all
    descendants of the driver's service), or None where /proc cannot say."""
    try:
        pending = [driver.service.process.pid]
    except AttributeError:
        return None
    total, seen = 0, set()
    while pending:
        pid = pending.pop()
        if pid in seen:
            continue
        seen.add(pid)
        pending.extend(_children(pid))
        try:
            with open('/proc/%d/smaps_rollup' % pid) as f:
                for line in f:
                    if line.startswith('Pss:'):
                        total += int(line.split()[1]) * 1024
        except OSError:
            pass
    return total or None
