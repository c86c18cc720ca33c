#!/usr/bin/env python3
"""Screenshots of both web pages after a command of the worked example, taken
by headless Chromium: docs/web_pelvarin.png (the window's command and a
design sweep of the discharge), docs/web_chain.png (Pelvarin's chain editor
with its chain computed) and docs/web_quostel.png (the window's command and
the rating table by discharge).

usage: tools/web_screenshots.py WEB_DIR [OUT_DIR]      (with the system's python3)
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
    out_dir = os.path.abspath(sys.argv[2]) if len(sys.argv) > 2 else os.path.join(ROOT, 'docs')
    with tempfile.TemporaryDirectory() as downloads:
        browser = Browser(downloads)
        driver = browser.driver
        try:
            driver.set_window_size(1180, 900)
            browser.open(os.path.join(web_dir, 'quostel.html'))
            browser.type(dict(MILD, table_from='1', table_to='10', table_step='1'))
            browser.button('c').click()
            browser.dismiss_all()
            browser.button('t').click()
            browser.dismiss_all()
            driver.execute_script('window.scrollTo(0, 0)')
            driver.save_screenshot(os.path.join(out_dir, 'web_quostel.png'))

            driver.set_window_size(1280, 1000)
            browser.open(os.path.join(web_dir, 'pelvarin.html'))
            browser.type(dict(EXAMPLE, Iso='0.05', l='10', file='Bericht', sweep_name='Q', sweep_from='2',
                              sweep_to='30', sweep_step='1'))
            browser.button('c').click()
            browser.dismiss_all()
            browser.button('s').click()
            browser.dismiss_all()
            driver.execute_script('window.scrollTo(0, 0)')
            driver.save_screenshot(os.path.join(out_dir, 'web_pelvarin.png'))

            browser.button('k').click()
            browser.dismiss_all()
            driver.execute_script('document.getElementById("chain").scrollIntoView()')
            driver.save_screenshot(os.path.join(out_dir, 'web_chain.png'))
        finally:
            browser.quit()


if __name__ == '__main__':
    main()
