#!/usr/bin/python3
"""The browser's program survives deep nesting: DEPTH title screens nested by Game > New Game
(tests/web/web_nesting.py) keep the game presenting frames with no error in the console. The
ASYNCIFY stack it was built with (src/platform/web/CMakeLists.txt) held about 650 of them at
64 KiB; Chromium's own call stack ends the nesting at about 2,500 (docs/DESIGN.md).

Usage: web_nesting_check.py SITE_DIR DEPTH
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import web_page  # noqa: E402
import web_nesting  # noqa: E402

site, depth = sys.argv[1], int(sys.argv[2])
with web_page.served(os.path.abspath(site)) as url, web_page.chromium() as driver:
    held, (wasm, js), said = web_nesting.nest(driver, url, depth)
    print("%d nested title screens: WebAssembly memory %.1f MiB, JS heap %.1f MiB"
          % (depth, wasm / 2**20, js / 2**20))
    if not held:
        print("web_nesting_check: the game stopped at %d nested title screens: %s"
              % (depth, said[0] if said else "no frames presented"), file=sys.stderr)
        sys.exit(1)
print("web_nesting_check: passed")
