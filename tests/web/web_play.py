"""What the browser checks beyond web_check.py share: the title screen awaited, menus chosen,
keys sent through Chromium's input, the canvas read by tests/window/shot_check."""

import os
import subprocess
import time

from selenium.webdriver.common.by import By

import web_page
from web_page import CLIENT_H, CLIENT_W, wait_for


def step(text):
    print("--", text, flush=True)


def js(driver, script, *args):
    return driver.execute_script(script, *args)


def presents(driver):
    return js(driver, "return window.Module && Module.zentrixPage ? "
                      "Module.zentrixPage.presents() : 0;")


def started(driver):
    wait_for("the page's window", lambda: driver.find_element(By.ID, "window").is_displayed(), 60)
    wait_for("frames", lambda: presents(driver) > 20, 30)


def shot_check(shot_check_path, what, *args):
    """shot_check's output, or None when the picture is not as expected."""
    run = subprocess.run([shot_check_path, what, *args], capture_output=True, text=True)
    return run.stdout if run.returncode == 0 else None


def canvas_is(driver, tools, what, picture, work):
    shot = web_page.canvas_bmp(driver, os.path.join(work, what + ".bmp"))
    return shot_check(tools["shot_check"], what, shot, os.path.join(tools["assets"], picture),
                      "0", "0", str(CLIENT_W), str(CLIENT_H))


def ship_at(driver, tools, work):
    out = canvas_is(driver, tools, "ship", "ship.bmp", work)
    if not out:
        return None
    _, x, y = out.split()
    return int(x), int(y)


def choose(driver, menu, item):
    driver.find_element(By.ID, menu).click()
    button = [b for b in driver.find_elements(By.CSS_SELECTOR, "#%s + ul button" % menu)
              if b.text == item][0]
    button.click()


def open_box(driver):
    boxes = [b for b in driver.find_elements(By.CSS_SELECTOR, "dialog.message-box")
             if b.is_displayed()]
    return boxes[-1] if boxes else None


KEYS = {"g": ("KeyG", 0x47), "escape": ("Escape", 0x1b), "f10": ("F10", 0x79),
        "alt": ("AltLeft", 0x12), "a": ("KeyA", 0x41), "c": ("KeyC", 0x43),
        "e": ("KeyE", 0x45), "b": ("KeyB", 0x42), "enter": ("Enter", 0x0d), "4": ("Digit4", 0x34)}


def key(driver, kind, name, repeat=False):
    """A key as the keyboard sends it, through Chromium's input (kind: keyDown or keyUp)."""
    code, vk = KEYS[name]
    label = {"escape": "Escape", "f10": "F10", "alt": "Alt", "enter": "Enter"}.get(name, name)
    event = {"type": kind, "key": label, "code": code, "windowsVirtualKeyCode": vk,
             "nativeVirtualKeyCode": vk, "autoRepeat": repeat}
    if kind == "keyDown" and len(label) == 1:
        event["text"] = event["unmodifiedText"] = label
    if name == "enter" and kind == "keyDown":
        event["text"] = event["unmodifiedText"] = "\r"
    driver.execute_cdp_cmd("Input.dispatchKeyEvent", event)


def tap(driver, name):
    key(driver, "keyDown", name)
    key(driver, "keyUp", name)


def table(driver):
    return js(driver, "try { return Array.from(Module.FS.readFile('scores.dat')); }"
                      "catch (e) { return null; }")


def wait(what, condition, limit, step_s=0.1):
    scale = float(os.environ.get("WAIT_SCALE", "1"))
    return wait_for(what, condition, limit * scale, step_s)


def elapsed_since(start):
    return time.monotonic() - start


def title_up(driver):
    """The title screen's yellow "Press Attack to begin!" is on the canvas."""
    return js(driver, "const d = document.getElementById('screen').getContext('2d')"
                      "  .getImageData(247, 250, 150, 14).data; let n = 0;"
                      "for (let i = 0; i < d.length; i += 4)"
                      "  if (d[i] > 200 && d[i + 1] > 200 && d[i + 2] < 60) ++n;"
                      "return n;") > 20


def in_play(driver):
    """Play has begun: frames run and the title's words are gone."""
    before = presents(driver)
    time.sleep(0.3)
    return presents(driver) > before and not title_up(driver)
