#!/usr/bin/python3
"""The browser's page played with no network, in Debian's Chromium, headless: after one visit
(the service worker keeps every file the page loaded), the server stopped, a reload plays; the
page carries its web app manifest. A new build on the server replaces the kept one whole: while a
page of the old build is open every page gets the old build's files, then the new build's alone,
in a cache of its own, the old cache gone.

Usage: web_offline_check.py SITE_DIR SHOT_CHECK ASSETS_DIR [WORK_DIR]
"""

import json
import os
import re
import shutil
import sys
import tempfile
import urllib.request

from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402
from web_play import in_play, js, key, started, step, title_up, wait  # noqa: E402

site = os.path.abspath(sys.argv[1])


CACHES = ("window.zxCaches = null; caches.keys().then((k) => { window.zxCaches = k; });")


def cache_names(driver):
    js(driver, CACHES)
    return wait("the cache names", lambda: js(driver, "return window.zxCaches;"), 10)


# The page's own files that it loaded (the document, its scripts, the program, the pictures'
# package...), each looked up in the service worker's cache: the names of those it lacks. The
# service worker itself is the browser's to keep. A file missing from the cache may still play
# offline from the browser's HTTP cache for a while, so the reload alone would not show it.
UNCACHED = (
    "window.zxUncached = null;"
    "const names = performance.getEntriesByType('resource').map((e) => e.name)"
    "  .filter((n) => new URL(n).origin === location.origin &&"
    "                 new URL(n).pathname !== '/service-worker.js');"
    "names.push(location.href);"
    "caches.keys().then((keys) => caches.open(keys[0])).then((cache) => Promise.all(names.map("
    "  (n) => cache.match(n, { ignoreSearch: true }).then((kept) => kept ? null : n))))"
    "  .then((missing) => { window.zxUncached = [names.length, missing.filter((n) => n)]; });")


def uncached(driver):
    js(driver, UNCACHED)
    wait("the cache looked up", lambda: js(driver, "return window.zxUncached !== null;"), 10)
    return js(driver, "return window.zxUncached;")


def controlled(driver):
    return js(driver, "return navigator.serviceWorker.controller !== null;")


def build_of(driver):
    """Which build each of two files of the page came from: its markup, its script."""
    return js(driver, "return [document.querySelector('meta[name=zentrix-build]') !== null,"
                      "        window.zxBuild === 2];")


def new_build(driver, copy):
    step("a new build on the server: every page gets one build's files whole, then the new alone")
    old_cache = cache_names(driver)
    assert len(old_cache) == 1, "the caches: %s" % old_cache
    # What a new build changes: its files, and so the name of its cache.
    changes = (("index.html", "<head>", '<head>\n<meta name="zentrix-build" content="2">'),
               ("page.js", "'use strict';", "'use strict';\nwindow.zxBuild = 2;"))
    for name, old, new in changes:
        with open(os.path.join(copy, name)) as f:
            text = f.read()
        with open(os.path.join(copy, name), "w") as f:
            f.write(text.replace(old, new, 1))
    worker_path = os.path.join(copy, "service-worker.js")
    with open(worker_path) as f:
        worker = f.read()
    worker, count = re.subn(r"zentrix-[0-9a-f]+", "zentrix-0000000000000002", worker)
    assert count == 1, "the service worker names no cache"
    with open(worker_path, "w") as f:
        f.write(worker)
    js(driver, "navigator.serviceWorker.getRegistration().then((r) => r.update());")
    wait("the new build kept", lambda: "zentrix-0000000000000002" in cache_names(driver), 30, 0.3)
    assert build_of(driver) == [False, False], "the open page changed build"
    # Reloads, and a fresh tab once the old build's last page has closed.
    seen = []
    for _ in range(3):
        driver.refresh()
        started(driver)
        seen.append(build_of(driver))
    old_tab = driver.current_window_handle
    url = driver.current_url
    driver.switch_to.new_window("tab")
    fresh = driver.current_window_handle
    driver.switch_to.window(old_tab)
    driver.close()
    driver.switch_to.window(fresh)
    driver.get(url)
    started(driver)
    seen.append(build_of(driver))
    print("   the pages' builds (markup, script):", seen)
    assert all(markup == script for markup, script in seen), "a page mixed two builds: %s" % seen
    assert seen[-1] == [True, True], "the new build never came"
    wait("the old cache gone", lambda: cache_names(driver) == ["zentrix-0000000000000002"], 30,
         0.3)
    wait("the title screen", lambda: title_up(driver), 10)


def main():
    copy = tempfile.mkdtemp(prefix="web-offline-")
    shutil.rmtree(copy)
    shutil.copytree(site, copy)
    with web_page.chromium() as driver:
        with web_page.served(copy) as url:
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
            looked_up, missing = uncached(driver)
            print("   the page's files looked up in the cache:", looked_up)
            assert looked_up > 10, "the page loaded only %d files" % looked_up
            assert not missing, "the service worker keeps none of %s" % missing
            new_build(driver, copy)
        step("the server stopped: a reload plays")
        driver.refresh()
        started(driver)
        assert driver.find_element(By.ID, "failure").is_displayed() is False
        wait("the title screen", lambda: title_up(driver), 10)
        driver.find_element(By.ID, "screen").click()
        key(driver, "keyDown", "g")
        wait("play", lambda: in_play(driver), 20)
        key(driver, "keyUp", "g")
    shutil.rmtree(copy, ignore_errors=True)
    print("web_offline_check: passed")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as failure:
        print("web_offline_check: FAILED:", failure, file=sys.stderr)
        sys.exit(1)
