#!/usr/bin/python3
"""The browser's page where its start can go wrong, in Debian's Chromium, headless: opened from
file://, a server that sends the .wasm with the wrong type (fetched once all the same), a file
that does not load, a browser without WebAssembly SIMD: each says on the page what happened and
what to do. Without IndexedDB the page says scores will not be kept, and the game plays.

Usage: web_start_check.py SITE_DIR SHOT_CHECK ASSETS_DIR [WORK_DIR]
"""

import functools
import os
import shutil
import sys
import tempfile
import threading

from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402
from web_play import canvas_is, key, started, step, wait  # noqa: E402

site, shot_check, assets = (os.path.abspath(a) for a in sys.argv[1:4])
work = tempfile.mkdtemp(prefix="web-start-", dir=sys.argv[4] if len(sys.argv) > 4 else None)
tools = {"shot_check": shot_check, "assets": assets}


class Careless(web_page.Quiet):
    """A server that sends the .wasm as plain bytes and counts the files it sends whole (not a
    check that the browser's copy is current)."""
    requests = {}
    missing = set()
    lock = threading.Lock()

    def guess_type(self, path):
        if path.endswith(".wasm"):
            return "application/octet-stream"
        return super().guess_type(path)

    def do_GET(self):
        if self.path.split("?")[0].lstrip("/") in Careless.missing:
            self.send_error(404)
            return
        super().do_GET()

    def copyfile(self, source, destination):
        name = self.path.split("?")[0].lstrip("/")
        with self.lock:
            Careless.requests[name] = Careless.requests.get(name, 0) + 1
        super().copyfile(source, destination)


def careless(directory):
    return web_page.serving(functools.partial(Careless, directory=directory))


def failure_text(driver):
    element = driver.find_element(By.ID, "failure")
    return element.text if element.is_displayed() else ""


def before_page(driver, script):
    return driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                  {"source": script})["identifier"]


def main():
    with web_page.chromium() as driver:
        step("from file://: the page says to serve the folder over http")
        driver.get("file://" + os.path.join(site, "index.html"))
        text = wait("the failure", lambda: failure_text(driver), 10)
        assert "file://" in text and "http" in text, "the page says %r" % text
        assert not driver.find_element(By.ID, "loading").is_displayed()

        # Each case on a server of its own (an origin of its own): what the service worker kept
        # of one never stands in for a file missing on another.
        step("the .wasm sent as application/octet-stream: sent once, and the game starts")
        with careless(site) as url:
            Careless.requests.clear()
            driver.get(url)
            started(driver)
            # The service worker has kept the files (checking the browser's copies with the server).
            wait("the files kept", lambda: driver.execute_script(
                "return navigator.serviceWorker.ready.then((r) => r.active !== null);"), 30, 0.3)
            assert Careless.requests.get("zentrix.wasm") == 1, \
                "zentrix.wasm was fetched %s times" % Careless.requests.get("zentrix.wasm")

        for name in ("zentrix.data", "zentrix.wasm", "zentrix.js"):
            step("%s missing: the page names it" % name)
            Careless.missing = {name}
            with careless(site) as url:
                driver.get(url)
                text = wait("the failure", lambda: failure_text(driver), 20)
                assert name in text and "did not load" in text, "the page says %r" % text
        Careless.missing = set()

        step("a browser without WebAssembly SIMD: the page says it is too old")
        with careless(site) as url:
            script = before_page(driver, "WebAssembly.validate = () => false;")
            driver.get(url)
            text = wait("the failure", lambda: failure_text(driver), 20)
            assert "too old" in text and "SIMD" in text, "the page says %r" % text
            driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                   {"identifier": script})

        step("without IndexedDB: the page says scores will not be kept, and the game plays")
        with careless(site) as url:
            before_page(driver, "Object.defineProperty(window, 'indexedDB', "
                                "{ get: () => undefined, configurable: true });")
            driver.get(url)
            started(driver)
            notice = wait("the notice", lambda: driver.find_element(By.ID, "notice").text, 10)
            assert "will not be kept" in notice, "the page says %r" % notice
            driver.find_element(By.ID, "screen").click()
            key(driver, "keyDown", "g")
            # It plays: the held G's repeats fire until an alien is hit and the score rises.
            def scored():
                key(driver, "keyDown", "g", repeat=True)
                return canvas_is(driver, tools, "combat", "alien.bmp", work)
            wait("a score", scored, 60, 0.2)
            key(driver, "keyUp", "g")
    shutil.rmtree(work, ignore_errors=True)
    print("web_start_check: passed")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as failure:
        print("web_start_check: FAILED:", failure, "(shots in %s)" % work, file=sys.stderr)
        sys.exit(1)
