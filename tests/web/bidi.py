"""A small WebDriver BiDi client for Firefox's built-in remote agent, spoken over a websocket
(python3-websocket): only what the page's checks use, with elements that answer as selenium's do
(is_displayed, text, get_attribute, click, send_keys, screenshot_as_png, find_element)."""

import base64
import itertools
import json
import os
import re
import select
import shutil
import signal
import subprocess
import tempfile
import time

import websocket

# The profile's preferences: no first-run pages, no updates, nothing fetched from elsewhere.
PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "browser.aboutwelcome.enabled": False,
}


class BidiError(Exception):
    pass


class Element:
    """A node of the page, by the shared id that BiDi gives it."""

    def __init__(self, browser, node):
        self.browser = browser
        self.node = {"sharedId": node["sharedId"]}

    def __eq__(self, other):
        return isinstance(other, Element) and other.node == self.node

    def __hash__(self):
        return hash(self.node["sharedId"])

    def call(self, body, *args):
        return self.browser.call("function (...args) { %s }" % body, self.node, *args)

    def is_displayed(self):
        return bool(self.call(
            "const e = this; if (!e.isConnected) return false;"
            "return e.checkVisibility({ visibilityProperty: true, opacityProperty: true });"))

    @property
    def text(self):
        return self.call("return this.innerText.trim();")

    def get_attribute(self, name):
        return self.call("const n = args[0];"
                         "return (n in this) ? (this[n] == null ? null : String(this[n]))"
                         "  : this.getAttribute(n);", name)

    def value_of_css_property(self, name):
        return self.call("return getComputedStyle(this).getPropertyValue(args[0]);", name)

    def find_element(self, by, value):
        found = self.find_elements(by, value)
        if not found:
            raise BidiError("no element %s %r" % (by, value))
        return found[0]

    def find_elements(self, by, value):
        return self.browser.find_elements(by, value, self)

    def click(self):
        """A press of the pointer's first button at the element's middle, as a player makes."""
        self.call("this.scrollIntoView({ block: 'nearest', inline: 'nearest' });")
        self.browser.pointer([
            {"type": "pointerMove", "x": 0, "y": 0,
             "origin": {"type": "element", "element": self.node}},
            {"type": "pointerDown", "button": 0},
            {"type": "pointerUp", "button": 0}])

    def send_keys(self, text):
        self.call("this.focus();")
        self.browser.send_keys(text)

    @property
    def screenshot_as_png(self):
        return self.browser.screenshot({"type": "element", "element": self.node})


class Firefox:
    """Debian's Firefox ESR, headless, in a profile of its own, driven through WebDriver BiDi."""

    def __init__(self, width, height, environment=None):
        self.profile = tempfile.mkdtemp(prefix="zentrix-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for name, value in PREFERENCES.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        self.process = subprocess.Popen(
            ["/usr/bin/firefox-esr", "--headless", "--no-remote", "--profile", self.profile,
             "--remote-debugging-port", "0", "--width", str(width), "--height", str(height),
             "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=environment,
            start_new_session=True)
        self.ids = itertools.count(1)
        self.events = []
        self.socket = None
        try:
            address = self.listening_address(60)
            self.socket = websocket.create_connection(address + "/session", timeout=120,
                                                      suppress_origin=True)
            self.command("session.new", {"capabilities": {"alwaysMatch": {
                "acceptInsecureCerts": False, "unhandledPromptBehavior": {"default": "ignore"}}}})
            self.command("session.subscribe", {"events": ["log.entryAdded"]})
            tree = self.command("browsingContext.getTree", {"maxDepth": 0})
            self.context = tree["contexts"][0]["context"]
            self.set_window_size(width, height)
        except BaseException:
            self.quit()
            raise

    def listening_address(self, limit):
        deadline = time.monotonic() + limit
        seen = b""
        while time.monotonic() < deadline:
            ready, _, _ = select.select([self.process.stderr], [], [], 0.5)
            if ready:
                chunk = os.read(self.process.stderr.fileno(), 4096)
                if not chunk:
                    break
                seen += chunk
                found = re.search(rb"WebDriver BiDi listening on (ws://[0-9.:\[\]a-z]+)", seen)
                if found:
                    # The rest of its messages go nowhere, so the pipe never fills.
                    self.drain()
                    return found.group(1).decode()
        raise BidiError("Firefox's remote agent did not start: %r" % seen[-2000:])

    def drain(self):
        import threading

        def read():
            while os.read(self.process.stderr.fileno(), 65536):
                pass
        threading.Thread(target=read, daemon=True).start()

    def command(self, method, params):
        number = next(self.ids)
        self.socket.send(json.dumps({"id": number, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("type") == "event":
                self.events.append(message)
                continue
            if message.get("id") != number:
                continue
            if message.get("type") == "error":
                raise BidiError("%s: %s: %s" % (method, message.get("error"),
                                                message.get("message")))
            return message["result"]

    # ---- What the checks ask of a browser ----
    def get(self, url):
        self.command("browsingContext.navigate",
                     {"context": self.context, "url": url, "wait": "complete"})

    def call(self, function, this=None, *args):
        params = {"functionDeclaration": function, "awaitPromise": True,
                  "target": {"context": self.context},
                  "arguments": [self.to_remote(a) for a in args],
                  "resultOwnership": "none", "serializationOptions": {"maxDomDepth": 0}}
        if this is not None:
            params["this"] = this
        result = self.command("script.callFunction", params)
        if result["type"] == "exception":
            details = result["exceptionDetails"]
            raise BidiError("the page's script failed: %s" % details.get("text"))
        return self.from_remote(result["result"])

    def execute_script(self, script, *args):
        return self.call("function () { %s }" % script, None, *args)

    def to_remote(self, value):
        if isinstance(value, Element):
            return value.node
        if value is None:
            return {"type": "null"}
        if isinstance(value, bool):
            return {"type": "boolean", "value": value}
        if isinstance(value, (int, float)):
            return {"type": "number", "value": value}
        if isinstance(value, str):
            return {"type": "string", "value": value}
        if isinstance(value, (list, tuple)):
            return {"type": "array", "value": [self.to_remote(v) for v in value]}
        raise BidiError("cannot pass %r to the page" % (value,))

    def from_remote(self, value):
        kind = value["type"]
        if kind in ("undefined", "null"):
            return None
        if kind in ("string", "boolean"):
            return value["value"]
        if kind == "number":
            number = value["value"]
            if isinstance(number, str):  # NaN, -0, Infinity
                return float(number.replace("-0", "0")) if number != "NaN" else float("nan")
            return number
        if kind == "bigint":
            return int(value["value"])
        if kind in ("array", "set", "nodelist", "htmlcollection"):
            return [self.from_remote(v) for v in value.get("value", [])]
        if kind == "object":
            return {self.from_remote(k) if isinstance(k, dict) else k: self.from_remote(v)
                    for k, v in value.get("value", [])}
        if kind == "node":
            return Element(self, value)
        return value.get("value")

    def find_elements(self, by, value, under=None):
        selector = {"id": "#" + value, "class name": "." + value,
                    "css selector": value}.get(by)
        if selector is None:
            raise BidiError("no way to find elements %s" % by)
        return self.call("function (s) { return [...(this instanceof Node ? this : document).querySelectorAll(s)]; }",
                         under.node if under else None, selector) or []

    def find_element(self, by, value):
        found = self.find_elements(by, value)
        if not found:
            raise BidiError("no element %s %r" % (by, value))
        return found[0]

    def actions(self, source):
        self.command("input.performActions", {"context": self.context, "actions": [source]})

    def keys(self, actions):
        self.actions({"type": "key", "id": "keyboard", "actions": actions})

    def send_keys(self, text):
        actions = []
        for character in text:
            actions += [{"type": "keyDown", "value": character},
                        {"type": "keyUp", "value": character}]
        self.keys(actions)

    def pointer(self, actions):
        self.actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                      "actions": actions})

    def screenshot(self, clip=None):
        params = {"context": self.context}
        if clip:
            params["clip"] = clip
        data = self.command("browsingContext.captureScreenshot", params)["data"]
        return base64.b64decode(data)

    def get_screenshot_as_png(self):
        return self.screenshot()

    def set_window_size(self, width, height):
        self.command("browsingContext.setViewport",
                     {"context": self.context, "viewport": {"width": width, "height": height}})

    def console_entries(self):
        """The console's entries since the last call: (level, text)."""
        self.command("session.status", {})  # brings in the events sent before its answer
        entries = [(e["params"].get("level"), e["params"].get("text"))
                   for e in self.events if e.get("method") == "log.entryAdded"]
        self.events = [e for e in self.events if e.get("method") != "log.entryAdded"]
        return entries

    def quit(self):
        if self.socket is not None:
            try:
                self.command("session.end", {})
            except Exception:
                pass
            self.socket.close()
            self.socket = None
        if self.process.poll() is None:
            try:
                os.killpg(self.process.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
