"""What the Windows programs and the web pages are tested on, against the
Linux console programs: the field tables of both programs, read from their
headers, and the corpus of field texts."""
import os
import re
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
# Fields from this identifier on belong to the console programs alone (a
# given discharge, the results beyond the window's): the windows have none.
CONSOLE_ONLY = 1100


def read_field_table(header):
    """The control identifiers (#define IDC_...) and the field table of a
    program's fields header, the one place that pairs names with controls."""
    with open(os.path.join(ROOT, header)) as f:
        text = f.read()
    ids = {name: int(value) for name, value in re.findall(r'#define (IDC_\w+) (-?\d+)', text)}
    inputs, results = {}, []
    for name, idc, role in re.findall(r'\{"(\w+)", (IDC_\w+), FieldRole::(\w+)\}', text):
        if ids[idc] >= CONSOLE_ONLY:
            continue
        if role == 'Input':
            inputs[name] = ids[idc]
        else:
            results.append((name, ids[idc]))
    return ids, inputs, results


QUOSTEL_IDS, QUOSTEL_FIELDS, QUOSTEL_RESULTS = read_field_table('calculator/quostel_fields.h')
PELVARIN_IDS, PELVARIN_FIELDS, _ = read_field_table('backwater/pelvarin_fields.h')

MILD_CHANNEL = {'bso': '2', 'm': '1.5', 'n': '1.5', 'Iso': '1e-3', 'kst': '30'}
MILD = dict(MILD_CHANNEL, h='1')
EXAMPLE = {'bso': '2', 'm': '1.5', 'n': '1.5', 'Q': '10', 'kst': '30', 'Iso': '0.001', 'beta': '1',
           'l': '100', 'hu': '3', 'wsp': '103', 'Pa': '20'}

QUOSTEL_CORPUS = [
    MILD,
    dict(MILD, Iso='0.07'),
    dict(MILD, Iso='0.05'),
    dict(MILD, kst='120', Iso='0.1'),
    {'bso': '1', 'm': '0', 'n': '0', 'Iso': '1e-3', 'kst': '30', 'h': '0.01'},
    {'bso': '5000', 'm': '0', 'n': '0', 'Iso': '0.01', 'kst': '40', 'h': '20'},
    dict(MILD, h='1000'),
    dict(MILD, m='100', n='0', h='0.003'),
    dict(MILD, bso='0'),
    dict(MILD, kst='95', Iso='0.08', h='-1'),
    dict(MILD, bso='12abc', m='1,5', n=' +2.5e-1'),
    dict(MILD, h='+INF'),
    dict(MILD, bso='0.0000001', h='0.0002'),
    {},
]

PELVARIN_CORPUS = [
    EXAMPLE,
    dict(EXAMPLE, hu='1.6', wsp='101.6'),
    dict(EXAMPLE, Pa='15000', l='1'),
    dict(EXAMPLE, Pa='-3'),
    dict(EXAMPLE, Q='0'),
    dict(EXAMPLE, kst='150', Iso='0.1', hu='0'),
    dict(EXAMPLE, bso='0', beta='0', Pa='2.9'),
    dict(EXAMPLE, m='0', n='0', Q='55.5', l='1000', Pa='40'),
    dict(EXAMPLE, Pa='15001'),
    dict(EXAMPLE, wsp=''),
    dict(EXAMPLE, bso='', m='', n=''),
    dict(EXAMPLE, hu='15', wsp='115', Iso='0.00001', Pa='300'),
    # Every profile type: S1 with its jump (the rows beyond it at normal
    # depth), M3, S2 and S3 with their warning.
    dict(EXAMPLE, Iso='0.05', l='10', Pa='40'),
    dict(EXAMPLE, Iso='0.05', l='1000', Pa='5'),
    dict(EXAMPLE, Iso='0.05', hu='1.3', wsp='101.3'),
    dict(EXAMPLE, hu='0.3', wsp='100.3'),
    dict(EXAMPLE, Iso='0.05', hu='0.9', wsp='100.9'),
    dict(EXAMPLE, Iso='0.05', hu='0.5', wsp='100.5'),
    # NaNs and infinities in the rows, written from their bits.
    dict(EXAMPLE, kst='5e-324', Iso='1e-7', beta='0', Pa='700'),
]




def console(program, fields, cwd):
    out, err, _ = console_run([program], fields, cwd)
    return out, err


def console_run(command, fields, cwd, env=None):
    """Runs a console program with NAME=TEXT arguments: its standard output,
    standard error (line ends as LF) and exit status."""
    args = command + ['%s=%s' % kv for kv in fields.items()]
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        run = subprocess.run(args, cwd=cwd, stdout=out, stderr=err, env=env, timeout=300)
        out.seek(0)
        err.seek(0)
        text = lambda f: f.read().decode('latin-1').replace('\r\n', '\n')
        return text(out), text(err), run.returncode
