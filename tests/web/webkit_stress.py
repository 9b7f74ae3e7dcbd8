#!/usr/bin/python3
"""The page in WebKit again and again: in each run MiniBrowser (through WebKitWebDriver, under an
Xvfb of its own) loads the page, G is held from the title screen on, and the page is asked for
its frames every second for SECONDS; the page's process must never die, and the game must go on
presenting frames to the end of each run (never STALL seconds without one). Prints a line a run.

Usage: webkit_stress.py SITE_DIR [--runs N] [--parallel P] [--seconds S]
"""

import argparse
import concurrent.futures
import os
import sys
import time

from selenium.common.exceptions import WebDriverException
from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drivers  # noqa: E402
import web_page  # noqa: E402
from web_page import wait_for  # noqa: E402


# A page that lives but presents no frame for this long has stopped (a busy machine's pauses are
# far shorter).
STALL = 10


def presents(driver):
    return driver.execute_script(
        "return window.Module && Module.zentrixPage ? Module.zentrixPage.presents() : 0;")


def one_run(url, seconds):
    """None when the page lived and played through; else what went wrong."""
    with drivers.webkit(900, 700) as browser:
        driver = browser.driver
        try:
            driver.get(url)
            wait_for("frames", lambda: presents(driver) > 0, 60, 0.5)
            driver.find_element(By.ID, "screen").click()
            browser.key_down("g")
            end = time.monotonic() + seconds
            last, since = presents(driver), time.monotonic()
            while time.monotonic() < end:
                time.sleep(1)
                now = presents(driver)
                if now > last:
                    last, since = now, time.monotonic()
                elif time.monotonic() - since > STALL:
                    return browser.crashed() or "no frame presented in %d s (%d)" % (STALL, now)
            browser.key_up("g")
        except (WebDriverException, AssertionError) as failure:
            return browser.crashed() or str(failure).splitlines()[0]
        return browser.crashed()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--runs", type=int, default=4)
    parser.add_argument("--parallel", type=int, default=2)
    parser.add_argument("--seconds", type=float, default=25)
    args = parser.parse_args()
    failures = []
    with web_page.served(os.path.abspath(args.site)) as url:
        with concurrent.futures.ThreadPoolExecutor(args.parallel) as pool:
            runs = [pool.submit(one_run, url, args.seconds) for _ in range(args.runs)]
            for number, run in enumerate(concurrent.futures.as_completed(runs), 1):
                failure = run.result()
                print("run %d: %s" % (number, failure or "played through"), flush=True)
                if failure:
                    failures.append(failure)
    print("webkit_stress: %d of %d runs of %.0f s failed" % (len(failures), args.runs,
                                                             args.seconds))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
