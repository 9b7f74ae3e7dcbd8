"""The three browser engines that players use, each behind the same few calls, for the page's
checks and measurements: Chromium through chromedriver (headless), WebKit through WebKitWebDriver
and its MiniBrowser (under an Xvfb of its own), Firefox through its own WebDriver BiDi agent
(headless, tests/web/bidi.py). Where a driver cannot do what a player does, the Browser says so
(`cannot`) and the check does the step another way, saying so as it does."""

import contextlib
import glob
import os
import socket
import subprocess
import tempfile

ENGINES = ("chromium", "webkit", "firefox")
# WebKitGTK's own small browser, which WebKitWebDriver drives.
MINIBROWSER = next(iter(sorted(glob.glob("/usr/lib/*/webkit2gtk-4.1/MiniBrowser"))), "")

# What each engine's driver is known not to do, in words for the checks' output.
NO_KEY_REPEAT = "no key repeat"
NO_ENTER_CLICK = "no click from Enter on a button"

# The first script of the page when the driver gives no console log (WebKitWebDriver): it keeps
# what the console would show as errors, uncaught errors and rejections, and resources that did
# not load, for the check to read.
CONSOLE_KEEPER = b"""<script>
(function () {
  const kept = (window.zxConsoleErrors = []);
  const error = console.error.bind(console);
  console.error = (...args) => { kept.push(args.map(String).join(' ')); error(...args); };
  addEventListener('error', (e) => kept.push(e.message ? e.message + ' at ' + e.filename + ':' +
    e.lineno : 'a resource did not load: ' + ((e.target && (e.target.src || e.target.href)) ||
    e.target)), true);
  addEventListener('unhandledrejection', (e) => kept.push('unhandled rejection: ' + e.reason));
})();
</script>
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@contextlib.contextmanager
def xvfb(width=1920, height=1440):
    """An X display of its own, as big as the checks make the window; yields its name."""
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % (width, height),
         "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        c = os.read(read, 1)
        if not c:
            break
        number += c
    os.close(read)
    try:
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        yield ":" + number.decode().strip()
    finally:
        server.terminate()
        server.wait()


class Browser:
    """One engine's browser: `driver` answers as selenium's WebDriver does for what the checks
    use (get, execute_script, find_element(s), get_screenshot_as_png, set_window_size); the
    keyboard and the pointer go through the methods here."""

    name = ""
    cannot = ()

    def __init__(self, driver):
        self.driver = driver

    def crashed(self):
        """Why the page's process died, or None."""
        return None

    # The keyboard, at the focused element: keys are characters or selenium's Keys.
    def key_down(self, key):
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(self.driver).key_down(key).perform()

    def key_up(self, key):
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(self.driver).key_up(key).perform()

    def send_keys(self, *keys):
        from selenium.webdriver.common.action_chains import ActionChains
        ActionChains(self.driver).send_keys(*keys).perform()

    def repeat_key(self, key, code, vk):
        """One auto-repeat of a held key, as the desktop sends while it stays down."""
        raise NotImplementedError

    def move_pointer(self, element, x, y, dx, dy):
        """The pointer to (x, y) from the element's top left, then by (dx, dy)."""
        from selenium.webdriver.common.action_chains import ActionChains
        size = element.size
        ActionChains(self.driver).move_to_element_with_offset(
            element, x - size["width"] // 2, y - size["height"] // 2).move_by_offset(dx, dy) \
            .perform()

    def console_errors(self):
        """The console's errors since the last call."""
        raise NotImplementedError


class ChromiumBrowser(Browser):
    name = "Chromium"

    def repeat_key(self, key, code, vk):
        event = {"type": "keyDown", "key": key, "code": code, "windowsVirtualKeyCode": vk,
                 "nativeVirtualKeyCode": vk, "autoRepeat": True}
        if len(key) == 1:
            event["text"] = event["unmodifiedText"] = key
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", event)

    def console_errors(self):
        return [e["message"] for e in self.driver.get_log("browser")
                if e["level"] in ("SEVERE", "ERROR")]


def kernel_log():
    """The kernel's messages as lines, or none where they may not be read."""
    try:
        return subprocess.run(["dmesg"], capture_output=True, text=True, timeout=10,
                              check=True).stdout.splitlines()
    except (OSError, subprocess.SubprocessError):
        return []


class WebKitBrowser(Browser):
    name = "WebKit"
    cannot = (NO_KEY_REPEAT,)

    def __init__(self, driver, log):
        super().__init__(driver)
        self.log = log
        seen = kernel_log()
        self.kernel_seen = seen[-1] if seen else None

    def crashed(self):
        with open(self.log, errors="replace") as f:
            lines = [line.strip() for line in f if "CRASHED" in line or "malloc" in line
                     or "corrupted" in line]
        if lines:
            # Where the page's process died, when the kernel's log may be read (as root): the
            # thread and the library, WebKit's own or the graphics driver's. Another browser of
            # the same run may have added its own line meanwhile.
            kernel = kernel_log()
            if self.kernel_seen is not None:
                # Gone from the kernel's ring since: which lines are new is not known.
                seen = kernel.index(self.kernel_seen) if self.kernel_seen in kernel else len(kernel)
                kernel = kernel[seen + 1:]
            lines += [line.strip() for line in kernel
                      if "segfault" in line or "general protection" in line]
        return "; ".join(lines) or None

    def repeat_key(self, key, code, vk):
        # WebKitWebDriver presses a key once, however long it is held: the repeat's key down is
        # sent to the focused element by the page's own means.
        self.driver.execute_script(
            "(document.activeElement || document.body).dispatchEvent(new KeyboardEvent('keydown',"
            "  { key: arguments[0], code: arguments[1], repeat: true, bubbles: true,"
            "    cancelable: true }));", key, code)

    def console_errors(self):
        kept = self.driver.execute_script(
            "const k = window.zxConsoleErrors || ['the console keeper is missing'];"
            "return k.splice(0, k.length);")
        return kept


class FirefoxBrowser(Browser):
    name = "Firefox"
    cannot = (NO_ENTER_CLICK,)

    def key_down(self, key):
        self.driver.keys([{"type": "keyDown", "value": key}])

    def key_up(self, key):
        self.driver.keys([{"type": "keyUp", "value": key}])

    def send_keys(self, *keys):
        self.driver.send_keys("".join(keys))

    def repeat_key(self, key, code, vk):
        # A key down for a key already down is the driver's repeat.
        self.driver.keys([{"type": "keyDown", "value": key}])

    def move_pointer(self, element, x, y, dx, dy):
        rect = element.call("const r = this.getBoundingClientRect(); return [r.left, r.top];")
        self.driver.pointer([
            {"type": "pointerMove", "x": int(rect[0] + x), "y": int(rect[1] + y)},
            {"type": "pointerMove", "x": int(rect[0] + x + dx), "y": int(rect[1] + y + dy)}])

    def console_errors(self):
        return [text for level, text in self.driver.console_entries() if level == "error"]


@contextlib.contextmanager
def chromium(width, height):
    import web_page
    with web_page.chromium(width, height) as driver:
        yield ChromiumBrowser(driver)


@contextlib.contextmanager
def webkit(width, height):
    from selenium import webdriver
    from web_page import wait_for
    with xvfb() as display, tempfile.TemporaryDirectory(prefix="zentrix-webkit-") as home:
        port = free_port()
        log = os.path.join(home, "driver.log")
        # glibc's own reports of a broken heap go to the log, not to a terminal.
        environment = dict(os.environ, DISPLAY=display, LIBC_FATAL_STDERR_="1", HOME=home,
                           XDG_CACHE_HOME=home + "/cache", XDG_DATA_HOME=home + "/data")
        with open(log, "w") as out:
            server = subprocess.Popen(["/usr/bin/WebKitWebDriver", "--port=%d" % port],
                                      env=environment, stdout=out, stderr=subprocess.STDOUT,
                                      start_new_session=True)
        driver = None
        try:
            wait_for("WebKitWebDriver", lambda: server.poll() is None and socket.socket()
                     .connect_ex(("127.0.0.1", port)) == 0, 20)
            options = webdriver.WebKitGTKOptions()
            options.binary_location = MINIBROWSER
            options.add_argument("--automation")
            driver = webdriver.Remote(command_executor="http://127.0.0.1:%d" % port,
                                      options=options)
            driver.set_window_size(width, height)
            yield WebKitBrowser(driver, log)
        finally:
            if driver is not None:
                with contextlib.suppress(Exception):
                    driver.quit()
            server.terminate()
            try:
                server.wait(20)
            except subprocess.TimeoutExpired:
                os.killpg(server.pid, 9)
                server.wait()


@contextlib.contextmanager
def firefox(width, height):
    import bidi
    driver = bidi.Firefox(width, height)
    try:
        yield FirefoxBrowser(driver)
    finally:
        driver.quit()


def browser(engine, width=900, height=700):
    """The engine's browser with a viewport of about width x height, as a context."""
    return {"chromium": chromium, "webkit": webkit, "firefox": firefox}[engine](width, height)


def needs_console_keeper(engine):
    return engine == "webkit"
