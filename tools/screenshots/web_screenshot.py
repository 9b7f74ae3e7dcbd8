#!/usr/bin/python3
"""docs/web.png: the browser's program in Debian's Chromium, headless, served from loopback, a
few waves into play with the missiles firing, at the moment with the most aliens in sight, the
page's menu bar above the play area.

Usage: web_screenshot.py SITE_DIR OUT.png
"""

import os
import sys
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "web"))
import web_page  # noqa: E402
from web_page import wait_for  # noqa: E402

site, out = sys.argv[1], sys.argv[2]
with web_page.served(os.path.abspath(site)) as url, web_page.chromium(700, 660) as driver:
    driver.get(url)
    wait_for("the title screen", lambda: driver.execute_script(
        "return window.Module && Module.zentrixPage && Module.zentrixPage.presents() > 30;"), 60)
    driver.find_element(By.ID, "screen").click()
    ActionChains(driver).key_down("g").perform()
    time.sleep(1)
    # Play has begun: G again (the title screen dropped the first press), with the missiles; of
    # the next 25 s, the moment with the most aliens in sight (health bars' pixels).
    ActionChains(driver).key_up("g").send_keys("4").key_down("g").perform()
    best, shot = -1, None
    for _ in range(50):
        time.sleep(0.5)
        bars = driver.execute_script(
            "const d = document.getElementById('screen').getContext('2d')"
            "  .getImageData(0, 0, 634, 420).data; let n = 0;"
            "for (let i = 0; i < d.length; i += 4) {"
            "  const r = d[i], g = d[i + 1], b = d[i + 2];"
            "  if (b === 0 && ((r === 0 && g === 255) || (r === 255 && (g === 175 || g === 0))))"
            "    ++n; }"
            "return n;")
        if bars > best:
            best, shot = bars, driver.get_screenshot_as_png()
    with open(out, "wb") as f:
        f.write(shot)
    ActionChains(driver).key_up("g").perform()
print("wrote", out)
