"""The browser's page served from loopback, Debian's Chromium headless through chromedriver, and
the pictures of the page: what the web checks and the frame measurements share (drivers.py puts
every engine behind the same calls)."""

import base64
import contextlib
import functools
import http.server
import io
import os
import shutil
import socketserver
import struct
import tempfile
import threading
import time
import zlib

from selenium import webdriver
from selenium.common.exceptions import NoSuchElementException, StaleElementReferenceException
from selenium.webdriver.chrome.service import Service

CLIENT_W = 634
CLIENT_H = 436


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


class KeepingConsole(Quiet):
    """The page with a first script of the check's own (drivers.CONSOLE_KEEPER), for a driver
    that gives no console log."""

    first_script = b""

    def send_head(self):
        if self.path.split("?")[0] not in ("/", "/index.html"):
            return super().send_head()
        with open(os.path.join(self.directory, "index.html"), "rb") as f:
            page = f.read().replace(b"<head>", b"<head>\n" + self.first_script, 1)
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(page)))
        self.end_headers()
        return io.BytesIO(page)


@contextlib.contextmanager
def served(site, first_script=None):
    """The folder on http://127.0.0.1 at a free port, as any static web server would serve it;
    with first_script, the page gets it as its first script."""
    if first_script:
        handler = functools.partial(type("Keeping", (KeepingConsole,),
                                         {"first_script": first_script}), directory=site)
    else:
        handler = functools.partial(Quiet, directory=site)
    with serving(handler) as url:
        yield url


@contextlib.contextmanager
def serving(handler):
    """Serves with the handler on http://127.0.0.1 at a free port, from a thread of its own, while
    the block runs; gives the page's address."""
    with Server(("127.0.0.1", 0), handler) as server:
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            yield "http://127.0.0.1:%d/" % server.server_address[1]
        finally:
            server.shutdown()


@contextlib.contextmanager
def chromium(width=900, height=700):
    """Debian's Chromium, headless, in a profile of its own that nothing else shares."""
    profile = tempfile.mkdtemp(prefix="zentrix-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--disable-gpu", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync", "--no-first-run",
                     "--disable-quic", "--user-data-dir=" + profile,
                     "--window-size=%d,%d" % (width, height)):
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


def wait_for(what, condition, limit, step=0.1):
    """Polls until the condition gives something true; fails naming what it waited for. An
    element not there yet, or one whose page was replaced while it was read (a reload), is a
    condition not met yet."""
    deadline = time.monotonic() + limit
    while True:
        try:
            result = condition()
        except (NoSuchElementException, StaleElementReferenceException):
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError("waited %.0f s in vain for %s" % (limit, what))
        time.sleep(step)


def write_bmp(path, width, height, rgb_rows):
    """A 24-bit BMP of rows of (r, g, b) bytes, top row first."""
    row_bytes = (width * 3 + 3) & ~3
    out = []
    for line in reversed(rgb_rows):
        row = bytearray(row_bytes)
        row[0:width * 3:3] = line[2::3]
        row[1:width * 3:3] = line[1::3]
        row[2:width * 3:3] = line[0::3]
        out.append(bytes(row))
    pixels = b"".join(out)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + pixels)
    return path


def png_rows(png):
    """Width, height and RGB rows of an 8-bit RGB or RGBA PNG, as Chromium's screenshots are."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at = 8
    idat = b""
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        body = png[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "an unexpected PNG"
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + b) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((a + b) >> 1)) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        previous = line
        if channels == 4:
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[0::4], line[1::4], line[2::4]
            rows.append(bytes(rgb))
        else:
            rows.append(bytes(line))
    return width, height, rows


def page_bmp(driver, path):
    """A screenshot of the page, written as a 24-bit BMP for tests/window/shot_check."""
    width, height, rows = png_rows(driver.get_screenshot_as_png())
    return write_bmp(path, width, height, rows)


def canvas_bmp(driver, path):
    """The canvas's own pixels, written as a 24-bit BMP for tests/window/shot_check."""
    width, height, data = driver.execute_script(
        "const c = document.getElementById('screen');"
        "const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
        "let s = ''; for (let i = 0; i < d.length; i += 8192)"
        "  s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));"
        "return [c.width, c.height, btoa(s)];")
    data = base64.b64decode(data)
    rows = []
    for y in range(height):
        line = data[y * width * 4:(y + 1) * width * 4]
        rgb = bytearray(width * 3)
        rgb[0::3], rgb[1::3], rgb[2::3] = line[0::4], line[1::4], line[2::4]
        rows.append(bytes(rgb))
    return write_bmp(path, width, height, rows)
