#!/usr/bin/python3
"""The frame period of the browser's program in each engine (tests/web/drivers.py: Chromium and
Firefox headless, WebKit's MiniBrowser under Xvfb): the page keeps the time of each present; over
FRAMES frames of play (G held, from the title screen on) prints the mean, the median and the 95th
percentile of the periods, and the longest. With --heaviest, also runs the web build of the
heaviest-frame scene (bench/web_frame_bench.cpp) in Chromium.

Usage: measure_web_frames.py SITE_DIR [--frames N] [--engines chromium,webkit,firefox]
                             [--heaviest BENCH_SITE_DIR]
"""

import argparse
import os
import re
import statistics
import sys
import time

from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import drivers  # noqa: E402
import web_page  # noqa: E402
from web_page import wait_for  # noqa: E402


def frame_periods(browser, url, frames):
    driver = browser.driver
    driver.get(url)
    wait_for("the title screen", lambda: driver.execute_script(
        "return window.Module && Module.zentrixPage && Module.zentrixPage.presents() > 30;"), 60)
    driver.find_element(By.ID, "screen").click()
    browser.key_down("g")
    time.sleep(1.5)  # past the title screen's guard: play
    start = driver.execute_script("return Module.zentrixPage.presents();")
    wait_for("%d frames" % frames, lambda: driver.execute_script(
        "return Module.zentrixPage.presents();") > start + frames, 120, 0.5)
    times = driver.execute_script("return Module.zentrixPage.presentTimes();")
    browser.key_up("g")
    times = times[-(frames + 1):]
    return [b - a for a, b in zip(times, times[1:])]


def heaviest(driver, url):
    driver.get(url)
    line = wait_for("the benchmark's result", lambda: next(
        (e["message"] for e in driver.get_log("browser") if "HeaviestFrame" in e["message"]),
        None), 300, 0.5)
    return re.search(r"HeaviestFrame.*", line).group(0).rstrip('"')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--frames", type=int, default=1000)
    parser.add_argument("--engines", default=",".join(drivers.ENGINES))
    parser.add_argument("--heaviest")
    args = parser.parse_args()
    for engine in args.engines.split(","):
        with drivers.browser(engine) as browser:
            with web_page.served(os.path.abspath(args.site)) as url:
                periods = frame_periods(browser, url, args.frames)
            periods.sort()
            p95 = periods[int(round(0.95 * (len(periods) - 1)))]
            print("%s: frame period over %d frames of play: mean %.2f ms, median %.2f ms, "
                  "p95 %.2f ms, longest %.2f ms" % (
                      browser.name, len(periods), statistics.fmean(periods),
                      statistics.median(periods), p95, periods[-1]), flush=True)
            if args.heaviest and engine == "chromium":
                with web_page.served(os.path.abspath(args.heaviest)) as url:
                    print("in the page:", heaviest(browser.driver, url), flush=True)


if __name__ == "__main__":
    main()
