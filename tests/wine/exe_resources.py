#!/usr/bin/env python3
"""Reads zentrix.exe's resources from the file (its PE .rsrc section) and checks what Explorer and
Windows take from them:

  - the icon: the first icon group, with 16, 32, 48 and 256 pixel pictures of 32 bits, each
    picture there and whole (a bitmap of twice its height with its mask, or a PNG of its size);
  - the version: the fixed numbers and the ProductVersion and FileVersion strings of VERSION, the
    ProductName "Zentrix!";
  - the manifest (resource 1 of type 24): per-monitor DPI awareness, run as the invoker.

Usage: exe_resources.py ZENTRIX_EXE VERSION      exit status 0 when all holds, 1 when not
"""
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


def fail(reason):
    print(f"exe_resources.py: {reason}", file=sys.stderr)
    sys.exit(1)


def unpack(fmt, data, at):
    if at < 0 or at + struct.calcsize(fmt) > len(data):
        fail("a structure runs past the end of the file")
    return struct.unpack_from(fmt, data, at)


def resources(exe):
    """{type: {name: bytes}} of the first language of each resource; names as numbers."""
    if exe[:2] != b"MZ":
        fail("not a Windows program")
    pe = unpack("<I", exe, 0x3C)[0]
    if exe[pe:pe + 4] != b"PE\0\0":
        fail("no PE header")
    sections, optional_size = unpack("<H", exe, pe + 6)[0], unpack("<H", exe, pe + 20)[0]
    optional = pe + 24
    magic = unpack("<H", exe, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    rsrc_rva = unpack("<I", exe, directories + 2 * 8)[0]
    table = optional + optional_size
    base = None
    for i in range(sections):
        _, size, rva, raw_size, raw = unpack("<8sIIII", exe, table + 40 * i)
        if rva <= rsrc_rva < rva + max(size, raw_size):
            base, delta = raw + (rsrc_rva - rva), rva - raw
    if base is None:
        fail("no resource section")

    def entries(at):
        named, numbered = unpack("<HH", exe, base + at + 12)
        for i in range(named + numbered):
            name, target = unpack("<II", exe, base + at + 16 + 8 * i)
            yield name, target

    found = {}
    for kind, types in entries(0):
        for name, languages in entries(types & 0x7FFFFFFF):
            for _, leaf in entries(languages & 0x7FFFFFFF):
                rva, size = unpack("<II", exe, base + leaf)[:2]
                found.setdefault(kind, {}).setdefault(name, exe[rva - delta:rva - delta + size])
                break
    return found


def check_icon(res):
    groups = res.get(RT_GROUP_ICON, {})
    if not groups:
        fail("no icon group")
    group = groups[min(groups)]
    count = unpack("<HHH", group, 0)[2]
    sizes = []
    for i in range(count):
        w, h, _, _, planes, bits, size, ident = unpack("<BBBBHHIH", group, 6 + 14 * i)
        w, h = w or 256, h or 256
        picture = res.get(RT_ICON, {}).get(ident)
        if picture is None or len(picture) != size:
            fail(f"the {w} pixel icon's picture is missing or not of its size")
        if picture[:8] == b"\x89PNG\r\n\x1a\n":
            pw, ph = struct.unpack(">II", picture[16:24])
        else:
            header, pw, ph2, _, pbits = unpack("<IiiHH", picture, 0)
            ph = ph2 // 2
            mask_row = (pw + 31) // 32 * 4
            if header != 40 or pbits != 32 or len(picture) < 40 + pw * ph * 4 + mask_row * ph:
                fail(f"the {w} pixel icon's bitmap is not whole")
        if (pw, ph) != (w, h) or bits != 32:
            fail(f"an icon entry of {w} by {h} holds a {pw} by {ph} picture of {bits} bits")
        sizes.append(w)
    if sorted(sizes) != [16, 32, 48, 256]:
        fail(f"the icon's pictures are {sizes}, not 16, 32, 48 and 256")
    return sizes


def check_version(res, version):
    info = res.get(RT_VERSION, {}).get(1)
    if info is None:
        fail("no version resource")
    at = info.find(struct.pack("<I", 0xFEEF04BD))
    if at < 0:
        fail("no fixed version numbers")
    ms, ls = unpack("<II", info, at + 8)
    numbers = [ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF]
    wanted = [int(n) for n in re.match(r"[0-9]+(\.[0-9]+)*", version).group(0).split(".")]
    wanted = (wanted + [0, 0, 0, 0])[:4]
    if numbers != wanted:
        fail(f"file version {numbers}, not {wanted}")

    def string(key):
        pattern = key.encode("utf-16-le") + b"\0\0"
        at = info.find(pattern)
        if at < 0:
            return None
        at += len(pattern)
        at += (-at) % 4  # the value starts on a 32-bit boundary of the resource
        end = at
        while end + 1 < len(info) and info[end:end + 2] != b"\0\0":
            end += 2
        return info[at:end].decode("utf-16-le")

    for key, value in (("ProductName", "Zentrix!"), ("ProductVersion", version),
                       ("FileVersion", version)):
        if string(key) != value:
            fail(f"{key} is {string(key)!r}, not {value!r}")
    return ".".join(map(str, numbers))


def check_manifest(res):
    text = res.get(RT_MANIFEST, {}).get(1)
    if text is None:
        fail("no manifest (resource 1 of type 24)")
    root = ElementTree.fromstring(text)
    values = {element.tag.split("}")[-1]: (element.text or "").strip() for element in root.iter()}
    levels = [e.get("level") for e in root.iter() if e.tag.endswith("requestedExecutionLevel")]
    if "PerMonitorV2" not in values.get("dpiAwareness", ""):
        fail(f"the manifest's dpiAwareness is {values.get('dpiAwareness')!r}")
    if values.get("dpiAware", "").lower() != "true/pm":
        fail(f"the manifest's dpiAware is {values.get('dpiAware')!r}")
    if levels != ["asInvoker"]:
        fail(f"the manifest asks for the execution level {levels}")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    res = resources(open(sys.argv[1], "rb").read())
    sizes = check_icon(res)
    numbers = check_version(res, sys.argv[2])
    check_manifest(res)
    print(f"exe_resources: icon {sizes}, version {sys.argv[2]} ({numbers}), manifest per-monitor "
          "DPI aware")


main()
