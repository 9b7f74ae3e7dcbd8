#!/usr/bin/python3
"""Two tabs of one browser profile each play a game to its end with G held, in Debian's Chromium,
headless: in the first, the name dialog stays open through Escape three times, F10 and Alt, and
whatever closes a dialog (close(), requestClose()), then takes "ace" and the title screen
follows; the second enters "bbb" and its save keeps the first tab's entry; after a reload High
Scores lists both. A turn at the folder in one tab holds off the other's; a write the browser
refuses ends its turn false and leaves the kept table as it was.

Usage: web_saves_check.py SITE_DIR SHOT_CHECK ASSETS_DIR [WORK_DIR]
"""

import os
import re
import shutil
import sys
import tempfile
import time

from selenium.webdriver.common.by import By

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402
from web_play import (choose, js, key, open_box, started, step, table, tap,  # noqa: E402
                      wait)
from web_play import shot_check as run_shot_check  # noqa: E402
from web_page import CLIENT_H, CLIENT_W  # noqa: E402

site, shot_check, assets = (os.path.abspath(a) for a in sys.argv[1:4])
work = tempfile.mkdtemp(prefix="web-saves-", dir=sys.argv[4] if len(sys.argv) > 4 else None)


def dialog_open(driver):
    return driver.find_element(By.ID, "name-dialog").is_displayed()


def title_shown(driver):
    window = driver.find_element(By.ID, "window")
    shot = os.path.join(work, "title.bmp")
    web_page.write_bmp(shot, *web_page.png_rows(window.screenshot_as_png))
    return run_shot_check(shot_check, "title", shot, os.path.join(assets, "title.bmp"),
                          str(CLIENT_W), str(CLIENT_H)) is not None


def start_game(driver):
    driver.find_element(By.ID, "screen").click()
    key(driver, "keyDown", "g")


def turns_across_tabs(driver, first, second):
    step("a turn at the folder in one tab holds off the other tab's until it ends")
    driver.switch_to.window(first)
    js(driver, "window.zxTurn = 'waiting'; Module.zentrixPage.beginTurn()"
               "  .then(() => { window.zxTurn = 'begun'; });")
    wait("the first tab's turn", lambda: js(driver, "return window.zxTurn;") == "begun", 10)
    driver.switch_to.window(second)
    js(driver, "window.zxTurn = 'waiting'; Module.zentrixPage.beginTurn()"
               "  .then(() => { window.zxTurn = 'begun'; });")
    time.sleep(1)
    assert js(driver, "return window.zxTurn;") == "waiting", "two tabs had their turns at once"
    driver.switch_to.window(first)
    js(driver, "Module.zentrixPage.endTurn(false);")
    driver.switch_to.window(second)
    wait("the second tab's turn", lambda: js(driver, "return window.zxTurn;") == "begun", 10)
    js(driver, "Module.zentrixPage.endTurn(false);")


def refused_write(driver):
    step("a write the browser refuses ends the turn false; the kept table stays as it was")
    before = bytes(table(driver))
    result = driver.execute_async_script(
        "const done = arguments[arguments.length - 1]; const page = Module.zentrixPage;"
        "const put = IDBObjectStore.prototype.put;"
        "IDBObjectStore.prototype.put = function () {"
        "  throw new DOMException('full', 'QuotaExceededError'); };"
        "(async () => {"
        "  await page.beginTurn(); Module.FS.writeFile('scores.dat', 'XYZ\\r\\n1');"
        "  const kept = await page.endTurn(true);"
        "  IDBObjectStore.prototype.put = put;"
        "  await page.beginTurn(); const after = Array.from(Module.FS.readFile('scores.dat'));"
        "  await page.endTurn(false); done([kept, after]);"
        "})();")
    kept, after = result
    assert kept is False, "a refused write was reported kept"
    assert bytes(after) == before, "the table after a refused write: %r" % bytes(after)


def main():
    with web_page.served(site) as url, web_page.chromium() as driver:
        step("two tabs of one profile, each a game with G held")
        driver.get(url)
        started(driver)
        first = driver.current_window_handle
        start_game(driver)
        driver.switch_to.new_window("window")
        driver.get(url)
        started(driver)
        second = driver.current_window_handle
        start_game(driver)
        tabs = {first: False, second: False}
        began = time.monotonic()

        def both_ended():
            # The desktop's key repeat: G goes on pressing while held.
            for handle in tabs:
                if tabs[handle]:
                    continue
                driver.switch_to.window(handle)
                key(driver, "keyDown", "g", repeat=True)
                tabs[handle] = dialog_open(driver)
            return all(tabs.values())
        wait("both name dialogs", both_ended, 300, 0.05)
        print("   both dialogs after %.0f s" % (time.monotonic() - began))
        for handle in tabs:
            driver.switch_to.window(handle)
            key(driver, "keyUp", "g")

        step("the first tab: Escape three times, F10 and Alt leave the dialog open")
        driver.switch_to.window(first)
        for name in ("escape", "escape", "escape", "f10", "alt"):
            tap(driver, name)
            time.sleep(0.2)
            assert dialog_open(driver), "the name dialog closed after %s" % name
        assert js(driver, "return document.getElementById('name-dialog').open;")
        # Whatever closes a dialog in a browser: it opens again while the game waits for a name.
        for closing in ("close()", "requestClose && d.requestClose()"):
            js(driver, "const d = document.getElementById('name-dialog'); d.%s;" % closing)
            time.sleep(0.2)
            assert dialog_open(driver), "the name dialog stayed closed after %s" % closing
        box = driver.find_element(By.ID, "name-box")
        assert js(driver, "return document.activeElement.id;") == "name-box", \
            "the name box lost the keyboard"
        for name in ("a", "c", "e"):
            tap(driver, name)
        assert box.get_attribute("value") == "ACE", "the box shows %r" % box.get_attribute("value")
        tap(driver, "enter")
        wait("the dialog to close", lambda: not dialog_open(driver), 10)
        saved = bytes(wait("scores.dat", lambda: table(driver), 10))
        assert re.fullmatch(rb"ACE\r\n-?[0-9]+", saved), "scores.dat holds %r" % saved
        wait("the title screen after the dialog", lambda: title_shown(driver), 20, 0.5)

        step('the second tab enters "bbb": its save keeps the first tab\'s entry')
        driver.switch_to.window(second)
        box = driver.find_element(By.ID, "name-box")
        box.send_keys("bbb")
        tap(driver, "enter")
        wait("the dialog to close", lambda: not dialog_open(driver), 10)
        saved = bytes(wait("scores.dat", lambda: table(driver), 10))
        names = re.findall(rb"(?:^|\n)([A-Z]{3})\r", saved)
        assert sorted(names) == [b"ACE", b"BBB"], "the second tab's scores.dat holds %r" % saved

        step("after a reload High Scores lists both")
        driver.switch_to.window(first)
        driver.get(url)
        started(driver)
        choose(driver, "menu-game", "High Scores")
        shown = wait("the High Scores box", lambda: open_box(driver), 10)
        text = shown.find_element(By.CLASS_NAME, "box-text").get_attribute("textContent")
        assert re.search(r"^\d\. ACE", text, re.M) and re.search(r"^\d\. BBB", text, re.M), \
            "High Scores shows %r" % text
        turns_across_tabs(driver, first, second)
        refused_write(driver)
    shutil.rmtree(work, ignore_errors=True)
    print("web_saves_check: passed")


if __name__ == "__main__":
    try:
        main()
    except AssertionError as failure:
        print("web_saves_check: FAILED:", failure, "(shots in %s)" % work, file=sys.stderr)
        sys.exit(1)
