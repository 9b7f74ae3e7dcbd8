#!/usr/bin/python3
"""The browser's page played with no network, in Debian's Chromium, headless: after one visit
(the service worker keeps the build's files), the server stopped, a reload plays; the page
carries its web app manifest.

Usage: web_offline_check.py SITE_DIR SHOT_CHECK ASSETS_DIR [WORK_DIR]
"""

import json
import os
import sys
import urllib.request

from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402
from web_play import in_play, js, key, started, step, title_up, wait  # noqa: E402

site = os.path.abspath(sys.argv[1])


def main():
    with web_page.chromium() as driver:
        with web_page.served(site) as url:
            step("the first visit: the manifest, and the service worker keeps the files")
            manifest = json.loads(urllib.request.urlopen(url + "zentrix.webmanifest").read())
            assert manifest["name"] == "Zentrix!" and manifest["orientation"] == "landscape"
            sizes = [icon["sizes"] for icon in manifest["icons"]]
            assert "512x512" in sizes and "192x192" in sizes, "the manifest's icons: %s" % sizes
            for icon in manifest["icons"]:
                picture = urllib.request.urlopen(url + icon["src"]).read()
                assert picture[:8] == b"\x89PNG\r\n\x1a\n", "%s is no PNG" % icon["src"]
            driver.get(url)
            started(driver)
            wait("the service worker active", lambda: js(
                driver, "return navigator.serviceWorker.controller !== null || "
                        "(window.zxReady = window.zxReady || navigator.serviceWorker.ready"
                        "  .then(() => { window.zxActive = true; }), window.zxActive === true);"),
                30, 0.2)
        step("the server stopped: a reload plays")
        driver.refresh()
        started(driver)
        assert driver.find_element(By.ID, "failure").is_displayed() is False
        wait("the title screen", lambda: title_up(driver), 10)
        driver.find_element(By.ID, "screen").click()
        key(driver, "keyDown", "g")
        wait("play", lambda: in_play(driver), 20)
        key(driver, "keyUp", "g")
    print("web_offline_check: passed")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as failure:
        print("web_offline_check: FAILED:", failure, file=sys.stderr)
        sys.exit(1)
