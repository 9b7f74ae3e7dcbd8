#!/usr/bin/python3
"""The browser's page in a small window and out of sight, in Debian's Chromium, headless: at
640x480 the play area (scaled down) and every box with its OK, and the name dialog with its
button, lie inside the viewport; G held under an open box starts the game, as the title screen
reads the key's state; with the pointer resting on a menu while the keys move through it, one
item is highlighted; a minimized window holds the game (no frames) and it goes on when shown.

Usage: web_fit_check.py SITE_DIR SHOT_CHECK ASSETS_DIR [WORK_DIR]
"""

import os
import shutil
import sys
import tempfile
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402
from web_play import (choose, in_play, js, key, open_box, presents, started,  # noqa: E402
                      step, title_up, wait)

site, shot_check, assets = (os.path.abspath(a) for a in sys.argv[1:4])
work = tempfile.mkdtemp(prefix="web-fit-", dir=sys.argv[4] if len(sys.argv) > 4 else None)

INSIDE = ("const r = arguments[0].getBoundingClientRect();"
          "return [r.left, r.top, r.right, r.bottom, innerWidth, innerHeight];")


def inside(driver, element, what):
    left, top, right, bottom, width, height = js(driver, INSIDE, element)
    assert right > left and bottom > top, "%s is not shown" % what
    assert left >= 0 and top >= 0 and right <= width and bottom <= height, \
        "%s lies at %s, outside the %dx%d viewport" % (what, (left, top, right, bottom), width,
                                                      height)


def small_window(driver):
    step("at 640x480 the play area, every box and the name dialog lie inside the viewport")
    canvas = driver.find_element(By.ID, "screen")
    inside(driver, canvas, "the play area")
    inside(driver, driver.find_element(By.ID, "window"), "the game's window")
    for menu, item in (("menu-help", "Controls"), ("menu-help", "LimitBreak Help"),
                       ("menu-help", "Upgrade Help"), ("menu-game", "High Scores")):
        choose(driver, menu, item)
        box = wait("the %s box" % item, lambda: open_box(driver), 10)
        inside(driver, box, "the %s box" % item)
        ok = box.find_element(By.CLASS_NAME, "box-ok")
        inside(driver, ok, "the %s box's OK" % item)
        web_page.page_bmp(driver, os.path.join(work, "small-%s.bmp" % item.split()[0]))
        ok.click()
        wait("the box to close", lambda: open_box(driver) is None, 10)
    js(driver, "Module.zentrixPage.openNameDialog();")
    inside(driver, driver.find_element(By.ID, "name-dialog"), "the name dialog")
    inside(driver, driver.find_element(By.ID, "name-enter"), "the name dialog's Enter")
    js(driver, "Module.zentrixPage.closeNameDialog();")


def g_under_box(driver):
    step("G held under an open box reaches the title screen, as on Windows")
    wait("the title screen to begin from", lambda: title_up(driver), 10)
    driver.find_element(By.ID, "screen").click()
    key(driver, "keyDown", "g")
    wait("play", lambda: in_play(driver), 20)
    key(driver, "keyUp", "g")
    choose(driver, "menu-help", "Controls")
    box = wait("the Controls box", lambda: open_box(driver), 10)
    choose(driver, "menu-game", "New Game")
    assert open_box(driver) == box, "New Game closed the box"
    # The title screen runs under the box; the box's own loop holds the game once it has ended.
    wait("the title screen under the box", lambda: frames_run(driver) and title_up(driver), 10)
    key(driver, "keyDown", "g")
    wait("the title screen to end", lambda: not frames_run(driver), 10)
    key(driver, "keyUp", "g")
    box.find_element(By.CLASS_NAME, "box-ok").click()
    wait("the box to close", lambda: open_box(driver) is None, 10)
    wait("play", lambda: in_play(driver), 10)


def frames_run(driver):
    before = presents(driver)
    time.sleep(0.4)
    return presents(driver) > before


HIGHLIGHTED = ("return Array.from(document.querySelectorAll('#menubar .menu button'))"
               "  .filter((b) => b.offsetParent !== null &&"
               "    getComputedStyle(b).backgroundColor === 'rgb(10, 36, 106)')"
               "  .map((b) => b.textContent);")


def one_highlight(driver):
    step("the pointer resting on a menu while the keys move: one item highlighted")
    driver.find_element(By.ID, "menu-game").click()
    item = [b for b in driver.find_elements(By.CSS_SELECTOR, "#menu-game + ul button")
            if b.text == "High Scores"][0]
    ActionChains(driver).move_to_element_with_offset(item, -5, 0).move_to_element(item).perform()
    assert js(driver, HIGHLIGHTED) == ["High Scores"], "under the pointer: %s" % js(driver,
                                                                                 HIGHLIGHTED)
    for expected in ("Exit", "New Game"):
        ActionChains(driver).send_keys(Keys.ARROW_DOWN).perform()
        shown = js(driver, HIGHLIGHTED)
        assert shown == [expected], "after Down the menu highlights %s" % shown
    ActionChains(driver).send_keys(Keys.ESCAPE, Keys.ESCAPE).perform()


def hidden_page(driver):
    step("a minimized window holds the game; shown again, it goes on")
    window = driver.execute_cdp_cmd("Browser.getWindowForTarget", {})["windowId"]

    def state(name):
        driver.execute_cdp_cmd("Browser.setWindowBounds",
                               {"windowId": window, "bounds": {"windowState": name}})
    state("minimized")
    wait("the page hidden", lambda: js(driver, "return document.visibilityState;") == "hidden", 10)
    held = presents(driver)
    time.sleep(1.5)
    assert presents(driver) == held, "frames ran on while the page was hidden"
    state("normal")
    wait("the page shown", lambda: js(driver, "return document.visibilityState;") == "visible", 10)
    wait("frames again", lambda: presents(driver) > held + 20, 10)


def main():
    with web_page.served(site) as url, web_page.chromium(640, 480) as driver:
        driver.get(url)
        started(driver)
        size = js(driver, "return [innerWidth, innerHeight];")
        print("   the viewport is %dx%d" % tuple(size))
        small_window(driver)
        one_highlight(driver)
        g_under_box(driver)
        hidden_page(driver)
    shutil.rmtree(work, ignore_errors=True)
    print("web_fit_check: passed")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as failure:
        print("web_fit_check: FAILED:", failure, "(shots in %s)" % work, file=sys.stderr)
        sys.exit(1)
