"""Runs the console programs pelvarin and quostel for the comparisons."""

import math
import subprocess

import pytest


class Console:
    """Runs a console program with NAME=TEXT arguments in a folder of its
    own; answers (exit status, stdout lines, stderr lines)."""

    def __init__(self, folder, work):
        self.folder = folder
        self.work = work

    def run(self, program, *arguments, cwd=None):
        path = self.folder / program
        if not path.exists():
            pytest.fail(f"{path} is missing: build the console programs first")
        done = subprocess.run(
            [str(path), *arguments], cwd=cwd or self.work, capture_output=True, timeout=120
        )
        return done.returncode, done.stdout.decode("cp1252").splitlines(), done.stderr.decode("cp1252").splitlines()

    def values(self, program, *arguments):
        """The NAME=TEXT lines of a run that must complete, as a dict
        (repeated names, as warning=, in a list)."""
        status, out, err = self.run(program, *arguments)
        assert status == 0, (arguments, err)
        found = {}
        for line in out:
            name, _, text = line.partition("=")
            if name == "warning":
                found.setdefault("warning", []).append(text)
            else:
                found[name] = text
        return found


def number_text(value):
    """A number as text the programs read back as the same double: Python's
    shortest text, and INF and NAN after a sign, the only way the field
    reader takes them."""
    if isinstance(value, float) and not math.isfinite(value):
        return "+NAN" if math.isnan(value) else ("+INF" if value > 0 else "-INF")
    return repr(value) if isinstance(value, float) else str(value)


def arguments(**fields):
    """NAME=TEXT arguments, each number as number_text writes it."""
    return [f"{name}={number_text(value)}" for name, value in fields.items()]
