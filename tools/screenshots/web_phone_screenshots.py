#!/usr/bin/python3
"""docs/web-phone.png and docs/web-phone-portrait.png: the browser's page on a phone, held
sideways (844x390) and upright (390x844), with its touch controls, in Debian's Chromium,
headless, with touch emulated (`make screenshots`, never `make test`).

Usage: web_phone_screenshots.py SITE_DIR DOCS_DIR
"""

import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                                "web"))
import web_page  # noqa: E402
from web_play import started  # noqa: E402

site, docs = (os.path.abspath(a) for a in sys.argv[1:3])
with web_page.served(site) as url, web_page.chromium() as driver:
    for name, width, height in (("web-phone.png", 844, 390), ("web-phone-portrait.png", 390, 844)):
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": True})
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                               {"enabled": True, "maxTouchPoints": 5})
        driver.get(url)
        started(driver)
        time.sleep(1)
        with open(os.path.join(docs, name), "wb") as f:
            f.write(driver.get_screenshot_as_png())
        print("wrote", os.path.join(docs, name))
