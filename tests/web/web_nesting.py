"""Nested title screens in the browser's program: Game > New Game on the title screen opens a
title screen inside the one showing (it runs inside the message drain of the one before), and
whenever the game gives the browser its turn every nested loop's state is saved on the ASYNCIFY
stack and the calls are unwound off the browser's own stack, then rewound. What the nesting
check and its measurement (bench/measure_web_nesting.py) share."""

import time

from selenium.webdriver.common.by import By

from web_page import wait_for

NEW_GAME = ("return [...document.querySelectorAll('[role=menuitem]')]"
            ".find((b) => b.textContent === 'New Game');")


def errors(driver):
    return [entry["message"] for entry in driver.get_log("browser")
            if entry["level"] == "SEVERE"]


def nest(driver, url, depth):
    """Loads the page afresh, chooses New Game DEPTH times at once on the title screen and lets
    it play on: (held, memory, errors). It held when frames are still presented and the console
    shows no error; memory is the WebAssembly memory's bytes and the JavaScript heap's."""
    driver.get(url)
    wait_for("the title screen", lambda: driver.execute_script(
        "return window.Module && Module.zentrixPage && Module.zentrixPage.presents() > 30;"), 60)
    errors(driver)  # forgets what loading said
    driver.find_element(By.ID, "screen").click()
    item = driver.execute_script(NEW_GAME)
    assert item is not None, "no New Game item in the page's menu"
    driver.execute_script(
        "for (let i = 0; i < arguments[0]; ++i) arguments[1].click();", depth, item)
    time.sleep(1)
    before = driver.execute_script("return Module.zentrixPage.presents();")
    time.sleep(2)
    after = driver.execute_script("return Module.zentrixPage.presents();")
    memory = driver.execute_script(
        "return [typeof HEAPU8 === 'undefined' ? 0 : HEAPU8.buffer.byteLength,"
        " performance.memory ? performance.memory.usedJSHeapSize : 0];")
    said = errors(driver)
    return after > before + 30 and not said, memory, said
