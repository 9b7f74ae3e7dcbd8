#!/usr/bin/python3
"""The browser's program played in one engine (Chromium, WebKit or Firefox: drivers.py), served
from loopback: the title screen on the canvas; the play area grown by whole factors; the menus opened by mouse and by
keyboard, each help box and the High Scores box; G held starts a wave with aliens and their
health bars; the pointer hidden over the play area; a key held while the page loses the focus is
released; the name dialog's rules on the host alone; a whole game with G held (and the desktop's
key repeat) ends in the name dialog with an empty box, "ace" shows as "ACE", and scores.dat
holds ACE, CR, LF and the score; after a reload Game > High Scores shows "1. ACE"; Exit leaves a
page that says so and starts again; and the console shows no error.

Where the engine's driver cannot do a step as a player does (drivers.Browser.cannot), the check
says so and does it another way.

Usage: web_check.py SITE_DIR SHOT_CHECK ASSETS_DIR [WORK_DIR] [--engine chromium|webkit|firefox]
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import drivers  # noqa: E402
import web_page  # noqa: E402
from web_page import CLIENT_H, CLIENT_W, wait_for  # noqa: E402

arguments = [a for a in sys.argv[1:] if not a.startswith("--engine")]
engine = next((a.split("=", 1)[1] for a in sys.argv[1:] if a.startswith("--engine=")), "chromium")
site, shot_check, assets = (os.path.abspath(a) for a in arguments[0:3])
work = tempfile.mkdtemp(prefix="web-check-%s-" % engine,
                        dir=arguments[3] if len(arguments) > 3 else None)
console_errors = []
browser = None  # the engine's drivers.Browser


def step(text):
    print("--", text, flush=True)


def keep_console(driver):
    console_errors.extend(browser.console_errors())


def another_way(what, how):
    """A step the engine's driver cannot do as a player does: said, and done another way."""
    print("   (%s's driver makes %s: %s)" % (browser.name, what, how), flush=True)


def check(what, *args):
    """Runs shot_check; its output, or a failure with its reason."""
    run = subprocess.run([shot_check, what, *args], capture_output=True, text=True)
    if run.returncode != 0:
        raise AssertionError("shot_check %s: %s" % (what, run.stderr.strip()))
    return run.stdout


def canvas_passes(driver, name, what, picture):
    shot = web_page.canvas_bmp(driver, os.path.join(work, name + ".bmp"))
    try:
        return check(what, shot, picture, "0", "0", str(CLIENT_W), str(CLIENT_H)) or True
    except AssertionError:
        return False


def js(driver, script, *args):
    return driver.execute_script(script, *args)


def presents(driver):
    return js(driver, "return Module.zentrixPage.presents();")


def title_screen(driver):
    step("the title screen on the canvas")
    wait_for("the page's window", lambda: driver.find_element(By.ID, "window").is_displayed(), 60)
    wait_for("frames", lambda: presents(driver) > 20, 30)
    window = driver.find_element(By.ID, "window")
    wait_for("the title screen", lambda: try_title(driver, window), 20, 0.5)


def try_title(driver, window):
    shot = os.path.join(work, "title.bmp")
    web_page.write_bmp(shot, *web_page.png_rows(window.screenshot_as_png))
    try:
        return check("title", shot, os.path.join(assets, "title.bmp"), str(CLIENT_W), str(CLIENT_H))
    except AssertionError as e:
        print("   (not yet:", str(e) + ")")
        return False


def menu_items(driver, menu):
    return [b.text for b in driver.find_elements(By.CSS_SELECTOR, "#%s + ul button" % menu)
            if b.is_displayed()]


def open_box(driver):
    boxes = [b for b in driver.find_elements(By.CSS_SELECTOR, "dialog.message-box")
             if b.is_displayed()]
    return boxes[-1] if boxes else None


def box_shown(driver, caption):
    box = wait_for("a box titled " + caption, lambda: open_box(driver), 10)
    shown = box.find_element(By.CLASS_NAME, "caption").text
    assert shown == caption, "a box titled %r, not %r" % (shown, caption)
    text = box.find_element(By.CLASS_NAME, "box-text").get_attribute("textContent")
    return box, text


def close_box(driver, box, by_key=False):
    if by_key:
        browser.send_keys(Keys.ESCAPE)
    else:
        box.find_element(By.CLASS_NAME, "box-ok").click()
    wait_for("the box to close", lambda: open_box(driver) is None, 10)


def close_box_only(driver, box):
    count = len(driver.find_elements(By.CSS_SELECTOR, "dialog.message-box"))
    box.find_element(By.CLASS_NAME, "box-ok").click()
    wait_for("the box to close", lambda: len(
        driver.find_elements(By.CSS_SELECTOR, "dialog.message-box")) == count - 1, 10)


def choose(driver, menu, item):
    driver.find_element(By.ID, menu).click()
    button = [b for b in driver.find_elements(By.CSS_SELECTOR, "#%s + ul button" % menu)
              if b.text == item][0]
    button.click()


HELP_BOXES = {
    # caption: (first line, lines, one line as written, its spaces kept)
    "Controls": ("Controls:", 27, "Ctrl = Previous weapon"),
    "LimitBreak Help": ("LimitBreak Help:", 13, "to activate the limit break. Each "),
    "Upgrade Help": ("Upgrade Help:", 17, "                  by 2"),
}


def scaling(driver):
    step("the play area grows by whole factors, its pixels crisp")
    canvas = driver.find_element(By.ID, "screen")
    size = lambda: js(driver, "const r = document.getElementById('screen').getBoundingClientRect();"
                              "return [r.width * devicePixelRatio, r.height * devicePixelRatio];")
    assert size() == [CLIENT_W, CLIENT_H], "the play area is %s at the start" % size()
    assert canvas.value_of_css_property("image-rendering") == "pixelated"
    driver.set_window_size(1500, 1200)
    wait_for("the play area twice as large", lambda: size() == [2 * CLIENT_W, 2 * CLIENT_H], 10)
    driver.set_window_size(900, 700)
    wait_for("the play area as it was", lambda: size() == [CLIENT_W, CLIENT_H], 10)


def menus_and_boxes(driver):
    step("the menus by mouse, in the game's order and words")
    driver.find_element(By.ID, "menu-game").click()
    items = menu_items(driver, "menu-game")
    assert items == ["New Game", "High Scores", "Exit"], "the Game menu holds %s" % items
    web_page.page_bmp(driver, os.path.join(work, "menu-game.bmp"))
    # An open menu holds the game still.
    before = presents(driver)
    time.sleep(0.5)
    assert presents(driver) == before, "the game ran on under an open menu"
    browser.send_keys(Keys.ESCAPE)
    assert menu_items(driver, "menu-game") == [], "Escape left the menu open"
    wait_for("the game to go on", lambda: presents(driver) > before + 5, 10)
    driver.find_element(By.ID, "menu-help").click()
    items = menu_items(driver, "menu-help")
    assert items == ["Controls", "LimitBreak Help", "Upgrade Help"], "the Help menu holds %s" % items
    driver.find_element(By.ID, "menu-help").click()
    assert menu_items(driver, "menu-help") == [], "a second click left the menu open"

    step("each help box, with its caption, its text as written and OK")
    for caption, (first, lines, line) in HELP_BOXES.items():
        choose(driver, "menu-help", caption)
        box, text = box_shown(driver, caption)
        shown = text.split("\n")
        assert shown[0] == first and len(shown) == lines and line in shown, \
            "the %s box shows %r" % (caption, text)
        web_page.page_bmp(driver, os.path.join(work, "box-%s.bmp" % caption.split()[0].lower()))
        before = presents(driver)
        time.sleep(0.4)
        assert presents(driver) == before, "the game ran on under the %s box" % caption
        close_box(driver, box, by_key=caption == "Upgrade Help")

    step("a box leaves the menu bar usable, as on Windows: a second box over the first")
    choose(driver, "menu-help", "Controls")
    first, _ = box_shown(driver, "Controls")
    choose(driver, "menu-help", "Upgrade Help")
    second, _ = box_shown(driver, "Upgrade Help")
    close_box_only(driver, second)
    assert open_box(driver) == first, "closing the second box did not leave the first"
    close_box(driver, first)

    step("the menus by keyboard: F10, arrows, Enter and Escape")
    browser.send_keys(Keys.F10)
    focused = js(driver, "return document.activeElement.id;")
    assert focused == "menu-game", "F10 took the keyboard to %r, not the Game menu" % focused
    browser.send_keys(Keys.ARROW_DOWN)
    assert menu_items(driver, "menu-game") == ["New Game", "High Scores", "Exit"]
    browser.send_keys(Keys.ARROW_RIGHT)
    assert menu_items(driver, "menu-help") and not menu_items(driver, "menu-game"), \
        "Right did not reach Help"
    browser.send_keys(Keys.ARROW_DOWN)
    focused = js(driver, "return document.activeElement.textContent;")
    assert focused == "LimitBreak Help", "Down went to %r" % focused
    browser.send_keys(Keys.ENTER)
    if drivers.NO_ENTER_CLICK in browser.cannot:
        another_way(drivers.NO_ENTER_CLICK, "the focused item is clicked as Enter clicks it")
        time.sleep(0.5)  # the game's turn to open a box, had Enter clicked
        assert open_box(driver) is None, "Enter on an item clicked it after all"
        js(driver, "document.activeElement.click();")
    box, text = box_shown(driver, "LimitBreak Help")
    close_box(driver, box)
    browser.send_keys(Keys.F10, Keys.ARROW_DOWN, Keys.ESCAPE, Keys.ESCAPE)
    focused = js(driver, "return document.activeElement.id;")
    assert menu_items(driver, "menu-game") == [] and focused == "screen", \
        "Escape did not give the keyboard back to the play area"

    step("High Scores with no table yet")
    choose(driver, "menu-game", "High Scores")
    box, text = box_shown(driver, "High Scores")
    assert text == "No scores recorded.", "a fresh browser's table shows %r" % text
    close_box(driver, box)


def play(driver):
    step("G held: play starts, then aliens come with their health bars")
    canvas = driver.find_element(By.ID, "screen")
    canvas.click()
    browser.key_down("g")
    wait_for("play to start", lambda: canvas_passes(driver, "playing", "playing",
                                                   os.path.join(assets, "title.bmp")), 20, 0.3)
    # The press went to the title screen, which drops key presses: without the desktop's repeat
    # play sees G only when it is pressed again. Missiles (4) find the aliens wherever they fly.
    browser.key_up("g")
    browser.send_keys("4")
    browser.key_down("g")
    found = wait_for("an alien with its health bar and a score", lambda: canvas_passes(
        driver, "combat", "combat", os.path.join(assets, "alien.bmp")), 40, 0.5)
    print("  ", found.strip())
    browser.key_up("g")

    step("the pointer is kept out of the play area: hidden over it")
    browser.move_pointer(canvas, 20, 40, 30, 30)
    wait_for("the pointer hidden", lambda: js(
        driver, "return getComputedStyle(document.getElementById('screen')).cursor;") == "none", 5)

    step("a key held when the page loses the focus is released")
    browser.key_down("d")
    wait_for("D down", lambda: js(driver, "return Module.zentrixPage.keyState(0x44) & 0x8000;"), 5)
    js(driver, "window.dispatchEvent(new Event('blur'));")
    assert js(driver, "return Module.zentrixPage.keyState(0x44);") == 0, \
        "D stayed down after the blur"
    browser.key_up("d")


def name_dialog_rules(driver):
    step("the name dialog's rules, on the host alone")
    box = driver.find_element(By.ID, "name-box")

    def entered(text):
        js(driver, "window.zxEntered = null; Module.zentrixPage.openNameDialog();"
                   "Module.zentrixPage.nameEntered()"
                   "  .then((b) => { window.zxEntered = Array.from(b); });")
        assert driver.find_element(By.ID, "name-dialog").is_displayed(), "the dialog did not open"
        box.send_keys(text)
        browser.send_keys(Keys.ESCAPE)
        assert driver.find_element(By.ID, "name-dialog").is_displayed(), "Escape closed the dialog"
        value = box.get_attribute("value")
        driver.find_element(By.ID, "name-enter").click()
        result = wait_for("the entered name", lambda: js(driver, "return window.zxEntered;"), 5)
        js(driver, "Module.zentrixPage.closeNameDialog();")
        return value, bytes(result)

    # Upper case as typed, and no more than the box shows (fewer than 45 of these).
    value, sent = entered("ab c" + "x" * 50)
    xs = len(value) - 4
    assert value == "AB C" + "X" * xs and 5 <= xs < 41, "the box took %r" % value
    assert sent == value.encode("cp1252"), "the box sent %r for %r" % (sent, value)
    print("   the box took 'AB C' and %d X" % xs)
    # Bytes of the Windows code page, upper case where it has it; the Greek omega stays out.
    value, sent = entered("éÿ€Ωa")
    assert value == "ÉŸ€A" and sent == b"\xc9\x9f\x80A", \
        "the box took %r and sent %r" % (value, sent)


def whole_game(driver, url):
    step("a whole game with G held and the desktop's key repeat, to the name dialog")
    choose(driver, "menu-game", "New Game")
    browser.key_down("g")
    if drivers.NO_KEY_REPEAT in browser.cannot:
        another_way(drivers.NO_KEY_REPEAT, "each repeat's key down is sent into the page, which "
                    "types nothing; the held G's typing is left to the engines that repeat")
    dialog = driver.find_element(By.ID, "name-dialog")
    started = time.monotonic()

    def repeat_until_dialog():
        browser.repeat_key("g", "KeyG", 0x47)
        return dialog.is_displayed()
    wait_for("the name dialog", repeat_until_dialog, 240, 0.1)
    print("   the dialog came after %.0f s" % (time.monotonic() - started))
    for _ in range(10):
        browser.repeat_key("g", "KeyG", 0x47)
    time.sleep(0.3)
    box = driver.find_element(By.ID, "name-box")
    assert driver.find_element(By.ID, "name-caption").text == "High Score!"
    assert dialog.find_element(By.CSS_SELECTOR, "label").text == "Please enter your name:"
    assert box.get_attribute("value") == "", "the held G typed %r" % box.get_attribute("value")
    browser.key_up("g")
    web_page.page_bmp(driver, os.path.join(work, "dialog-empty.bmp"))

    step('"ace" typed shows as "ACE"; Enter saves it')
    box.send_keys("ace")
    assert box.get_attribute("value") == "ACE", "the box shows %r" % box.get_attribute("value")
    box.send_keys(Keys.ENTER)
    wait_for("the dialog to close", lambda: not dialog.is_displayed(), 10)
    table = bytes(wait_for("scores.dat", lambda: js(
        driver, "try { return Array.from(Module.FS.readFile('scores.dat')); }"
                "catch (e) { return null; }"), 10))
    assert re.fullmatch(rb"ACE\r\n(0|-?[1-9][0-9]*)", table), "scores.dat holds %r" % table
    score = table[5:].decode()
    print("   scores.dat holds ACE, CR, LF,", score)
    # G was pressed on the title screen, which drops presses: only its repeats fired in play.
    assert int(score) > 0, "the held G's repeats never reached the game as key presses"

    step('after a reload Game > High Scores shows "1. ACE"')
    keep_console(driver)
    driver.get(url)
    title_screen(driver)
    choose(driver, "menu-game", "High Scores")
    box, text = box_shown(driver, "High Scores")
    # The name as read back, with the CR the table's line end leaves on it (shown as nothing).
    assert re.search(r"^1\. ACE\r?\n    %s$" % re.escape(score), text, re.M), \
        "the table after a reload shows %r" % text
    web_page.page_bmp(driver, os.path.join(work, "box-scores.bmp"))
    close_box(driver, box)


def exit_and_again(driver):
    step("Game > Exit leaves a page that says so; Start again plays again")
    choose(driver, "menu-game", "Exit")
    ended = wait_for("the ended page",
                     lambda: driver.find_element(By.ID, "ended").is_displayed(), 10)
    assert ended and "Zentrix! has ended." in driver.find_element(By.ID, "ended").text
    assert not driver.find_element(By.ID, "window").is_displayed(), "the game's window stayed"
    count = presents(driver)
    time.sleep(0.5)
    assert presents(driver) == count, "frames went on after Exit"
    keep_console(driver)
    driver.find_element(By.ID, "again").click()
    title_screen(driver)


def main():
    global browser
    first_script = drivers.CONSOLE_KEEPER if drivers.needs_console_keeper(engine) else None
    print("web_check in", engine, flush=True)
    with web_page.served(site, first_script) as url, drivers.browser(engine) as browser:
        driver = browser.driver
        driver.get(url)
        title_screen(driver)
        icon = js(driver, "return document.querySelector('link[rel=icon]').href;")
        assert icon.endswith("zentrix.png"), icon
        scaling(driver)
        menus_and_boxes(driver)
        play(driver)
        name_dialog_rules(driver)
        whole_game(driver, url)
        exit_and_again(driver)
        keep_console(driver)
        crash = browser.crashed()
        assert not crash, "the page's process died: %s" % crash
    assert not console_errors, "the console shows errors: %s" % console_errors
    shutil.rmtree(work, ignore_errors=True)
    print("web_check in %s: passed" % engine)


if __name__ == "__main__":
    try:
        main()
    except AssertionError as failure:
        print("web_check in %s: FAILED:" % engine, failure, "(shots in %s)" % work,
              file=sys.stderr)
        sys.exit(1)
