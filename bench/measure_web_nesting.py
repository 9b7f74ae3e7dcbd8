#!/usr/bin/python3
"""How deep the browser's program nests its loops in Debian's Chromium, headless: title screens
nested by Game > New Game (tests/web/web_nesting.py). For each depth asked, in order, a fresh
page gets that many New Game commands at once and plays on for a while: the depth holds when
frames are still presented and the console shows no error. The first that fails ends the list;
with --search, the deepest that holds is then searched for between the last that held and it.
The page's memory (the WebAssembly memory and Chromium's JavaScript heap) is printed at each.

Usage: measure_web_nesting.py SITE_DIR [--depths 100,500,1000,...] [--search]
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import web_page  # noqa: E402
from web_nesting import nest  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--depths", default="100,500,1000,2000,3000,5000,10000,20000")
    parser.add_argument("--search", action="store_true",
                        help="then search the deepest depth that holds, to within 2 %%")
    args = parser.parse_args()
    depths = [int(d) for d in args.depths.split(",")]
    with web_page.served(os.path.abspath(args.site)) as url, web_page.chromium() as driver:
        def run(depth):
            held, (wasm, js), said = nest(driver, url, depth)
            print("%6d nested title screens: %s; WebAssembly memory %.1f MiB, JS heap %.1f MiB%s"
                  % (depth, "held" if held else "FAILED", wasm / 2**20, js / 2**20,
                     (": " + said[0][:160]) if said else ""), flush=True)
            return held
        good, bad = 0, None
        for depth in depths:
            if run(depth):
                good = depth
            else:
                bad = depth
                break
        if args.search and bad is not None:
            while bad - good > max(1, good // 50):
                middle = (good + bad) // 2
                if run(middle):
                    good = middle
                else:
                    bad = middle
            print("deepest that held: %d (%d failed)" % (good, bad))


if __name__ == "__main__":
    main()
