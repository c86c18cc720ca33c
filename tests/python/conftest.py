"""The console programs the module is compared with: CHANNEL_BIN names the
folder of a Linux build's pelvarin and quostel."""

import os
from pathlib import Path

import pytest

from console import Console


def _bin_folder():
    folder = os.environ.get("CHANNEL_BIN")
    if not folder:
        pytest.skip("CHANNEL_BIN is not set: no console programs to compare with")
    return Path(folder)


@pytest.fixture
def console(tmp_path):
    return Console(_bin_folder(), tmp_path)
