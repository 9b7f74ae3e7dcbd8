#!/usr/bin/env python3
"""Reads a Windows shortcut (.lnk, the Shell Link format) and prints what starting it runs:

  target PATH         the program (the link's local path)
  working_dir PATH    the folder it starts in, as stored (environment variables unexpanded)
  arguments TEXT      its command line arguments, when it has any
  show N              the show command it starts the program with

Exit status 0 when the file is a shortcut with a local target, 1 (the reason on stderr) when not.
Usage: shell_link.py FILE.lnk
"""
import struct
import sys

HAS_ID_LIST, HAS_LINK_INFO, HAS_NAME, HAS_RELATIVE_PATH = 0x1, 0x2, 0x4, 0x8
HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION, IS_UNICODE = 0x10, 0x20, 0x40, 0x80
LINK_CLSID = bytes.fromhex("0114020000000000c000000000000046")


def fail(reason):
    print(f"shell_link.py: {reason}", file=sys.stderr)
    sys.exit(1)


def c_string(data, at):
    end = data.find(b"\0", at)
    if at <= 0 or at >= len(data) or end < 0:
        fail("a path runs past the link's data")
    return data[at:end].decode("mbcs" if sys.platform == "win32" else "cp1252")


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    data = open(sys.argv[1], "rb").read()
    if len(data) < 76 or struct.unpack_from("<I", data, 0)[0] != 0x4C or data[4:20] != LINK_CLSID:
        fail("not a shell link")
    flags = struct.unpack_from("<I", data, 20)[0]
    show = struct.unpack_from("<I", data, 60)[0]
    at = 76
    if flags & HAS_ID_LIST:
        at += 2 + struct.unpack_from("<H", data, at)[0]
    target = None
    if flags & HAS_LINK_INFO:
        info = data[at:at + struct.unpack_from("<I", data, at)[0]]
        if len(info) < 28:
            fail("a link info block too short")
        header_size, info_flags, _, base_at, _, suffix_at = struct.unpack_from("<6I", info, 4)
        if info_flags & 1:  # a volume and a local base path
            target = c_string(info, base_at) + c_string(info, suffix_at)
        at += len(info)
    strings = {}
    for flag in (HAS_NAME, HAS_RELATIVE_PATH, HAS_WORKING_DIR, HAS_ARGUMENTS, HAS_ICON_LOCATION):
        if not flags & flag:
            continue
        if at + 2 > len(data):
            fail("a string runs past the end")
        count = struct.unpack_from("<H", data, at)[0]
        size = count * (2 if flags & IS_UNICODE else 1)
        raw = data[at + 2:at + 2 + size]
        if len(raw) != size:
            fail("a string runs past the end")
        # Wine counts the terminator in; Windows does not.
        text = raw.decode("utf-16-le" if flags & IS_UNICODE else "cp1252")
        strings[flag] = text.rstrip("\0")
        at += 2 + size
    if target is None:
        fail("no local target path")
    print(f"target {target}")
    if HAS_WORKING_DIR in strings:
        print(f"working_dir {strings[HAS_WORKING_DIR]}")
    if strings.get(HAS_ARGUMENTS):
        print(f"arguments {strings[HAS_ARGUMENTS]}")
    print(f"show {show}")


main()
