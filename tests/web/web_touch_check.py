#!/usr/bin/python3
"""The browser's page on a phone held sideways (844x390, mobile, touch) and with a gamepad, in
Debian's Chromium, headless: the touch controls show beside the play area; a finger on attack
starts the game and, held (a second finger choosing missiles), fires until the score rises; a
drag on the pad moves the ship; held upright the controls stand below the play area; with a
finger on 2 and then one on 1 only 1 repeats (a chord stays a chord); the menus and a box work
by touch. A gamepad (navigator.getGamepads stubbed) starts, moves and fires.

Usage: web_touch_check.py SITE_DIR SHOT_CHECK ASSETS_DIR [WORK_DIR]
"""

import os
import shutil
import sys
import tempfile
import time

from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402
from web_play import (canvas_is, in_play, js, open_box, ship_at, started, step,  # noqa: E402
                      title_up, wait)

site, shot_check, assets = (os.path.abspath(a) for a in sys.argv[1:4])
work = tempfile.mkdtemp(prefix="web-touch-", dir=sys.argv[4] if len(sys.argv) > 4 else None)
tools = {"shot_check": shot_check, "assets": assets}

CENTRE = ("const r = arguments[0].getBoundingClientRect();"
          "return [r.left + r.width / 2, r.top + r.height / 2, r.width, r.height];")

PAD_STUB = """
window.zxPad = { id: 'stub', index: 0, connected: true, mapping: 'standard',
                 axes: [0, 0, 0, 0], buttons: [] };
for (let i = 0; i < 17; ++i) zxPad.buttons.push({ pressed: false, touched: false, value: 0 });
navigator.getGamepads = () => [window.zxPad];
"""


def centre(driver, element):
    return js(driver, CENTRE, element)


def touch(driver, kind, points):
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
        "type": kind, "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in points.items()]})


def phone(driver):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 844, "height": 390, "deviceScaleFactor": 3, "mobile": True})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled",
                           {"enabled": True, "maxTouchPoints": 5})


def moved_right(driver, start):
    now = ship_at(driver, tools, work)
    return now is not None and now[0] > start[0] + 20


def scored(driver):
    return canvas_is(driver, tools, "combat", "alien.bmp", work)


def by_touch(driver, url):
    step("a phone held sideways: the controls beside the play area")
    driver.get(url)
    started(driver)
    assert js(driver, "return matchMedia('(pointer: coarse)').matches;"), "no coarse pointer"
    canvas = driver.find_element(By.ID, "screen")
    for name in ("touch-move", "touch-act"):
        assert driver.find_element(By.ID, name).is_displayed(), "%s is not shown" % name
    cx, cy, cw, ch = centre(driver, canvas)
    assert cw >= 400, "the play area is only %d px wide" % cw
    for name in ("touch-pad", "touch-act"):
        x, y, w, h = centre(driver, driver.find_element(By.ID, name))
        assert x + w / 2 <= 844 and y + h / 2 <= 390 and x - w / 2 >= 0 and y - h / 2 >= 0, \
            "%s lies outside the screen" % name
        assert x + w / 2 <= cx - cw / 2 or x - w / 2 >= cx + cw / 2, \
            "%s lies over the play area" % name

    step("a finger on attack starts the game; held, with missiles chosen, it fires until a score")
    attack = centre(driver, driver.find_element(By.CSS_SELECTOR, ".touch-key.attack"))
    four = centre(driver, driver.find_element(By.CSS_SELECTOR, ".touch-key[data-key='52']"))
    wait("the title screen", lambda: title_up(driver), 10)
    touch(driver, "touchStart", {1: attack[:2]})
    wait("play", lambda: in_play(driver), 20)
    touch(driver, "touchStart", {1: attack[:2], 2: four[:2]})
    touch(driver, "touchEnd", {2: four[:2]})  # the second finger lifts
    wait("a score", lambda: scored(driver), 60, 0.3)

    step("a drag on the pad moves the ship")
    start = wait("the ship", lambda: ship_at(driver, tools, work), 10)
    px, py, pw, _ = centre(driver, driver.find_element(By.ID, "touch-pad"))
    touch(driver, "touchStart", {1: attack[:2], 3: (px, py)})
    touch(driver, "touchMove", {1: attack[:2], 3: (px + pw * 0.3, py)})
    touch(driver, "touchMove", {1: attack[:2], 3: (px + pw * 0.45, py + 2)})
    wait("the ship to move right", lambda: moved_right(driver, start), 10, 0.2)
    touch(driver, "touchEnd", {})
    web_page.page_bmp(driver, os.path.join(work, "phone.bmp"))


def tap_on(driver, element):
    x, y, _, _ = centre(driver, element)
    touch(driver, "touchStart", {1: (x, y)})
    touch(driver, "touchEnd", {})


def menus_by_touch(driver):
    step("the menus and a box by touch")
    tap_on(driver, driver.find_element(By.ID, "menu-help"))
    item = wait("the Help menu", lambda: next(
        (b for b in driver.find_elements(By.CSS_SELECTOR, "#menu-help + ul button")
         if b.is_displayed() and b.text == "Controls"), None), 10)
    tap_on(driver, item)
    box = wait("the Controls box", lambda: open_box(driver), 10)
    tap_on(driver, box.find_element(By.CLASS_NAME, "box-ok"))
    wait("the box to close", lambda: open_box(driver) is None, 10)


def chord_by_two_fingers(driver):
    step("a finger on 2, then one on 1: only the last repeats, as a keyboard's last key does")
    js(driver, "window.zxDowns = []; const page = Module.zentrixPage;"
               "const take = page.takeMessage; page.takeMessage = () => { const m = take();"
               "  if (m && m[0] === 2) zxDowns.push(m[1]); return m; };")
    # Held sideways again: the controls where they will stay before a finger aims at them.
    wait("the sideways layout", lambda: js(
        driver, "return !document.body.classList.contains('portrait') && innerWidth === 844;"), 10)
    act = driver.find_element(By.ID, "touch-act")
    wait("the controls at rest", lambda: centre(driver, act) == (time.sleep(0.3) or
                                                                 centre(driver, act)), 10)
    two = centre(driver, driver.find_element(By.CSS_SELECTOR, ".touch-key[data-key='50']"))
    one = centre(driver, driver.find_element(By.CSS_SELECTOR, ".touch-key[data-key='49']"))
    touch(driver, "touchStart", {1: two[:2]})
    time.sleep(0.8)
    touch(driver, "touchStart", {1: two[:2], 2: one[:2]})
    time.sleep(1.2)
    downs = js(driver, "return zxDowns;")
    touch(driver, "touchEnd", {})
    assert 0x31 in downs, "1 never went down: %s" % downs
    first = downs.index(0x31)
    assert downs[:first].count(0x32) > 1, "2 did not repeat: %s" % downs
    later = downs[first:]
    assert later.count(0x31) > 5 and 0x32 not in later, \
        "after the second finger the keys went down as %s" % later


def upright(driver, url):
    step("the phone upright: the controls below the play area, all on the screen")
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True})
    driver.get(url)
    started(driver)
    cx, cy, cw, ch = centre(driver, driver.find_element(By.ID, "screen"))
    assert cw >= 300, "the play area is only %d px wide" % cw
    for name in ("touch-pad", "touch-act"):
        x, y, w, h = centre(driver, driver.find_element(By.ID, name))
        assert x + w / 2 <= 390 and y + h / 2 <= 844 and x - w / 2 >= 0, \
            "%s lies outside the screen" % name
        assert y - h / 2 >= cy + ch / 2, "%s is not below the play area" % name
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": 844, "height": 390, "deviceScaleFactor": 3, "mobile": True})


def by_gamepad(driver, url):
    step("a gamepad: A starts the game, the stick moves the ship, A held fires")
    driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PAD_STUB})
    driver.get(url)
    started(driver)
    wait("the title screen", lambda: title_up(driver), 10)
    js(driver, "zxPad.buttons[0] = { pressed: true, touched: true, value: 1 };")
    wait("play", lambda: in_play(driver), 20)
    start = wait("the ship", lambda: ship_at(driver, tools, work), 10)
    js(driver, "zxPad.axes[0] = 1;")
    wait("the ship to move right", lambda: moved_right(driver, start), 10, 0.2)
    js(driver, "zxPad.axes[0] = 0; zxPad.buttons[0] = { pressed: true, touched: true, value: 1 };")
    wait("a score", lambda: scored(driver), 60, 0.3)
    js(driver, "zxPad.connected = false;")
    wait("the pad's keys let go", lambda: js(
        driver, "return Module.zentrixPage.keyState(0x47) === 0;"), 10)


def main():
    with web_page.served(site) as url, web_page.chromium() as driver:
        phone(driver)
        by_touch(driver, url)
        upright(driver, url)
        chord_by_two_fingers(driver)
        menus_by_touch(driver)
        by_gamepad(driver, url)
    shutil.rmtree(work, ignore_errors=True)
    print("web_touch_check: passed")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as failure:
        print("web_touch_check: FAILED:", failure, "(shots in %s)" % work, file=sys.stderr)
        sys.exit(1)
