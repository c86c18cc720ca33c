"""The example of README.md's section "In Python" runs as it stands."""

import os
import re
import subprocess
import sys
from pathlib import Path

README = Path(__file__).resolve().parents[2] / "README.md"


def example():
    text = README.read_text(encoding="utf-8")
    section = text.split("## In Python", 1)[1].split("\n## ", 1)[0]
    blocks = re.findall(r"```python\n(.*?)```", section, re.S)
    assert len(blocks) == 1, "the section holds one Python example"
    return blocks[0]


def test_the_readme_example_runs(tmp_path):
    environment = dict(os.environ, MPLBACKEND="Agg")
    done = subprocess.run([sys.executable, "-c", example()], cwd=tmp_path, capture_output=True, text=True,
                          timeout=300, env=environment)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    assert len(lines) == 6 and lines[0].startswith("bso  2.0 m: hn ") and lines[4].startswith("M1 Stauweite ")
    assert lines[5].startswith("jump in reach 1 at x "), lines[5]
