#!/usr/bin/env python3
"""Screenshots of both web pages after a command of the worked example, taken
by headless Chromium: docs/web_pelvarin.png and docs/web_quostel.png.

usage: tools/web_screenshots.py WEB_DIR      (with the system's python3)
"""
import os
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, 'tests', 'web'))
sys.path.insert(0, os.path.join(ROOT, 'tests'))
from run_web_tests import Browser  # noqa: E402
from corpus import EXAMPLE, MILD  # noqa: E402


def main():
    web_dir = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as downloads:
        browser = Browser(downloads)
        try:
            browser.driver.set_window_size(1000, 720)
            browser.open(os.path.join(web_dir, 'quostel.html'))
            browser.type(MILD)
            browser.button('c').click()
            browser.dismiss_all()
            browser.driver.execute_script('window.scrollTo(0, 0)')
            browser.driver.save_screenshot(os.path.join(ROOT, 'docs', 'web_quostel.png'))
            browser.driver.set_window_size(1180, 860)
            browser.open(os.path.join(web_dir, 'pelvarin.html'))
            browser.type(dict(EXAMPLE, Iso='0.05', l='10', file='Bericht'))
            browser.button('c').click()
            browser.dismiss_all()
            browser.driver.execute_script('window.scrollTo(0, 0)')
            browser.driver.save_screenshot(os.path.join(ROOT, 'docs', 'web_pelvarin.png'))
        finally:
            browser.quit()


if __name__ == '__main__':
    main()
