#!/usr/bin/env python3
"""The game's own frames beside the frames that reached the screen, in one key-to-screen run.

    trace_periods.py TRACE FRAMES

TRACE: `strace -f -ttt -T -e trace=clock_nanosleep,pselect6,writev` of the game (the gtk
program, or the .exe under Wine, whose Sleep is a pselect6). FRAMES: key_to_screen's times of
the frames it saw on the screen, in wall-clock microseconds.

The game's present is its first request to the X server (a writev on an X connection) in each
pass of its loop, between two sleeps: the gtk host paints the frame from shared memory (one
CopyArea), Wine sends the window's surface on (ShmPutImage) at the present's zero-time wait. Printed: the
periods between presents, what each pass asked of the sleep and how late the sleep came back,
how long after its present each frame showed on the screen, and for every gap over 17 ms on the
screen whether the game's own period or the way to the screen made it.
"""
import bisect
import re
import sys

LINE = re.compile(r"^(\d+)\s+(\d+\.\d+) (.*)$")
START = re.compile(r"^(clock_nanosleep|pselect6|writev)\((.*)")
RESUMED = re.compile(r"^<\.\.\. (clock_nanosleep|pselect6|writev) resumed>(.*)")
TAKES = re.compile(r"<(\d+\.\d+)>$")
ASKS = re.compile(r"tv_sec=(\d+), tv_nsec=(\d+)")
# The first request on an X connection: byte order 'l', protocol version 11.
X_SETUP = 'iov_base="l\\0\\v\\0'


def read_trace(path):
    """The sleeps (pid, start, asked ms, took ms) and the X writes (pid, start)."""
    sleeps, writes, x_fds, pending = [], [], set(), {}
    for line in open(path, errors="replace"):
        m = LINE.match(line)
        if not m:
            continue
        pid, at, rest = int(m.group(1)), float(m.group(2)), m.group(3)
        call = START.match(rest)
        if call:
            name, args = call.groups()
            if name == "writev":
                fd = int(args.split(",", 1)[0])
                if X_SETUP in args:
                    x_fds.add(fd)
                if fd in x_fds:
                    writes.append((pid, at))
                continue
            asks = ASKS.search(args)
            if not asks:
                continue
            asked = int(asks.group(1)) * 1000 + int(asks.group(2)) / 1e6
            takes = TAKES.search(args)
            if takes:
                sleeps.append((pid, at, asked, float(takes.group(1)) * 1000))
            else:
                pending[pid] = (at, asked)
            continue
        resumed = RESUMED.match(rest)
        if resumed and resumed.group(1) != "writev" and pid in pending:
            takes = TAKES.search(resumed.group(2))
            at0, asked = pending.pop(pid)
            if takes:
                sleeps.append((pid, at0, asked, float(takes.group(1)) * 1000))
    return sleeps, writes


def quantile(values, q):
    values = sorted(values)
    return values[min(len(values) - 1, int(q * len(values)))]


def report(what, values, over=True):
    if not values:
        print(f"{what}: none")
        return
    print(f"{what}: {len(values)}, min {min(values):.2f}, median {quantile(values, 0.5):.2f}, "
          f"p95 {quantile(values, 0.95):.2f}, p99 {quantile(values, 0.99):.2f}, "
          f"max {max(values):.2f} ms" + (f"; over 17 ms: {sum(v > 17 for v in values)}" if over else ""))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: trace_periods.py TRACE FRAMES")
    sleeps, writes = read_trace(sys.argv[1])
    screen = [int(line) / 1e6 for line in open(sys.argv[2]) if line.strip()]
    if len(screen) < 2:
        sys.exit("trace_periods.py: fewer than two frames on the screen")
    # The loop's thread: the one that sleeps a frame's rest (1 to 20 ms) most often.
    frame_sleeps = [s for s in sleeps if 1 <= s[2] <= 20]
    counts = {}
    for s in frame_sleeps:
        counts[s[0]] = counts.get(s[0], 0) + 1
    if not counts:
        sys.exit("trace_periods.py: no sleeps of the game's loop in the trace")
    loop = max(counts, key=counts.get)
    frame_sleeps = [s for s in frame_sleeps if s[0] == loop and screen[0] - 0.02 <= s[1] <= screen[-1]]
    loop_writes = [at for pid, at in writes if pid == loop]
    # The present: the first X write of each pass, between two sleeps.
    presents = []
    for before, after in zip(frame_sleeps, frame_sleeps[1:]):
        i = bisect.bisect_right(loop_writes, before[1])
        if i < len(loop_writes) and loop_writes[i] < after[1]:
            presents.append(loop_writes[i])
    periods = [(b - a) * 1000 for a, b in zip(presents, presents[1:])]
    report("the game's presents, period", periods)
    asked = {}
    for s in frame_sleeps:
        asked[round(s[2])] = asked.get(round(s[2]), 0) + 1
    print("the loop's sleeps: " + ", ".join(f"{n} of {ms} ms" for ms, n in sorted(asked.items()))
          + " (15 less the whole milliseconds the pass took)")
    report("the sleeps' return after the time asked", [s[3] - s[2] for s in frame_sleeps], False)
    # Each frame on the screen against the game's last request before it.
    shown = []
    for at in screen:
        i = bisect.bisect_right(loop_writes, at) - 1
        shown.append((at - loop_writes[i]) * 1000 if i >= 0 else None)
    report("from the present to the screen", [d for d in shown if d is not None], False)
    for k in range(1, len(screen)):
        gap = (screen[k] - screen[k - 1]) * 1000
        if gap <= 17:
            continue
        i = bisect.bisect_right(presents, screen[k]) - 1
        period = (presents[i] - presents[i - 1]) * 1000 if i > 0 else float("nan")
        print(f"  a gap of {gap:.2f} ms on the screen: the game's period to that frame {period:.2f} ms, "
              f"the frame on the screen {shown[k]:.2f} ms after its present")


if __name__ == "__main__":
    main()
