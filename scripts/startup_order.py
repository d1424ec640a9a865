#!/usr/bin/env python3
"""Lists the code a window's start-up runs, for the linker to lay out side by side.

The kernel maps a program's code 64 KB at a time around each page first run (fault-around), so
a start-up that runs a little code from every part of the program has all of it resident by the
first frame. Built with -ffunction-sections, each function is a section of its own; the linker
script made from app/startup_sections.txt (cmake/StartupOrder.cmake) puts the sections listed
there first, together, so the start-up's pages are few and the rest of the code is never mapped.

This runs `stadium --screenshot --at 0.1` (the splash with its title, a few frames past its first
picture) under callgrind, up to the screenshot's saving, takes every instruction it ran in the
program and in the window's module, finds the input section each lies in from the link maps the
build writes beside them (app/stadium.map, app/libstadium_window.so.map), and writes the list.
Sections keep the order they have in the program measured, so measuring a program that was
already laid out so changes only what the start-up now runs differently. Run it again when the
start-up's code has changed much (bench/startup's memory ratio shows it); a section the list
names that no longer exists is passed over, and code the list misses only lies elsewhere.

    scripts/startup_order.py [BUILD_DIR]

Needs valgrind, and a display or xvfb-run.
"""
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LIST = os.path.join(ROOT, "app", "startup_sections.txt")
HEADER = """\
# The code sections a window's start-up runs, up to the title's first frame, in the order the
# linker lays them out first (cmake/StartupOrder.cmake). Made by scripts/startup_order.py.
"""


def executed(stadium, work):
    """Instruction addresses run before the screenshot is saved, by object file."""
    out = os.path.join(work, "callgrind.out")
    command = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out, "--dump-instr=yes",
               "--compress-pos=no", "--compress-strings=no", "--dump-before=*SavePng*",
               stadium, "--fixed-frames", "--screenshot", os.path.join(work, "frame.png"),
               "--at", "0.1", "--data-dir", os.path.join(work, "data")]
    if not os.environ.get("DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + command
    run = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.exit(f"{stadium} failed under callgrind:\n{run.stderr[-2000:]}")
    # The dump made before the screenshot's saving: everything up to its frame.
    part = out + ".1"
    if not os.path.exists(part):
        sys.exit("callgrind wrote no dump before the screenshot was saved")
    addresses = {}
    current = None
    with open(part, errors="replace") as f:
        for line in f:
            if line.startswith("ob="):
                current = addresses.setdefault(os.path.realpath(line[3:].strip()), set())
            elif line.startswith("0x") and current is not None:
                current.add(int(line.split()[0], 16))
    return addresses


def code_sections(link_map):
    """(address, size, name, file) of every input section of code in a GNU ld link map."""
    sections = []
    entry = re.compile(r"^ (\S+)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$")
    pending = None
    placed = False  # the sections the link left out come first, at no address
    with open(link_map, errors="replace") as f:
        for line in f:
            placed = placed or line.startswith("Linker script and memory map")
            if not placed:
                continue
            if re.match(r"^ \S+$", line.rstrip("\n")):
                pending = line.strip()  # a long name: its address follows on the next line
                continue
            found = entry.match(line.rstrip("\n"))
            name = found and (found.group(1) or pending)
            pending = None
            if found and name and name.startswith(".text") and int(found.group(3), 16) > 0:
                sections.append((int(found.group(2), 16), int(found.group(3), 16), name,
                                 found.group(4)))
    sections.sort()
    return sections


def pattern(name, file, shared):
    """The linker script's pattern for one input section: a function's section by its name, with
    the file it comes from where several files have a section of that name (each its own copy of
    a local function); the plain .text of a start file (the entry point, the constructors' caller)
    by its file."""
    member = re.match(r".*\((.+)\)$", file)
    where = f"*:{member.group(1)}" if member else "*" + os.path.basename(file)
    if name == ".text":
        return None if member else f"{where}(.text)"
    return f"{where}({name})" if shared else name


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    objects = [os.path.join(build, "app", "stadium"),
               os.path.join(build, "app", "libstadium_window.so")]
    for path in objects:
        if not os.path.exists(path + ".map"):
            sys.exit(f"{path}.map is missing: build with STADIUM_STARTUP_ORDER on (the default)")
    if not shutil.which("valgrind"):
        sys.exit("valgrind is needed")
    work = tempfile.mkdtemp(prefix="stadium_order_")
    try:
        addresses = executed(objects[0], work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    listed = []
    for path in objects:
        ran = sorted(addresses.get(os.path.realpath(path), ()))
        if not ran:
            sys.exit(f"nothing of {path} ran")
        sections = code_sections(path + ".map")
        copies = collections.Counter(name for _, _, name, _ in sections)
        i = 0
        size = 0
        for address, length, name, file in sections:
            while i < len(ran) and ran[i] < address:
                i += 1
            if i < len(ran) and ran[i] < address + length:
                entry = pattern(name, file, copies[name] > 1)
                if entry and entry not in listed:
                    listed.append(entry)
                    size += length
        print(f"{os.path.basename(path)}: {size / 1024:.0f} KB of code run at start-up")
    with open(LIST, "w") as f:
        f.write(HEADER)
        f.writelines(entry + "\n" for entry in listed)
    print(f"{len(listed)} sections written to {os.path.relpath(LIST, ROOT)}")


if __name__ == "__main__":
    main()
