#!/usr/bin/env python3
"""CPU use of the windowed game while its window is shown and while it is hidden.

Starts `stadium --stage 1` in a window, measures the process's CPU time over a few seconds with
the window shown, unmaps the window through Xlib (the window system's own "hidden", which a
minimised window or a page in the background also is), measures again, maps it back and measures
once more, so a window that stays asleep after it is shown again shows too. Needs a display;
without one it runs itself again under xvfb-run.

    bench/hidden_window.py [BUILD_DIR] [SECONDS]

The last line reads "hidden window cpu: P % of one core".
"""
import ctypes
import ctypes.util
import os
import subprocess
import sys
import tempfile
import time

TITLE = b"Stadium"


def x11():
    lib = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.c_ulong),
                               ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                               ctypes.POINTER(ctypes.c_uint)]
    lib.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                               ctypes.POINTER(ctypes.c_char_p)]
    lib.XFree.argtypes = [ctypes.c_void_p]
    for name in ("XMapWindow", "XUnmapWindow"):
        getattr(lib, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    lib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    return lib


def find_window(lib, display):
    """The top-level window titled TITLE, or None."""
    root, parent = ctypes.c_ulong(), ctypes.c_ulong()
    children = ctypes.POINTER(ctypes.c_ulong)()
    count = ctypes.c_uint()
    if not lib.XQueryTree(display, lib.XDefaultRootWindow(display), ctypes.byref(root),
                          ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count)):
        return None
    found = None
    for i in range(count.value):
        name = ctypes.c_char_p()
        if lib.XFetchName(display, children[i], ctypes.byref(name)) and name.value:
            if name.value == TITLE:
                found = children[i]
            lib.XFree(name)
    if children:
        lib.XFree(children)
    return found


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the whole line; the split above drops two.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def share_of_core(pid, seconds):
    start_cpu, start = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    return 100 * (cpu_seconds(pid) - start_cpu) / (time.monotonic() - start)


def main():
    if not os.environ.get("DISPLAY"):
        if os.environ.get("STADIUM_BENCH_UNDER_XVFB"):
            sys.exit("hidden_window: still no display under xvfb-run")
        os.environ["STADIUM_BENCH_UNDER_XVFB"] = "1"
        os.execv("/usr/bin/xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24",
                                       sys.executable, os.path.abspath(__file__)] + sys.argv[1:])
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 4.0
    stadium = os.path.join(build, "app", "stadium")
    if not os.path.exists(stadium):
        sys.exit(f"hidden_window: {stadium} is missing; build it first")
    lib = x11()
    display = lib.XOpenDisplay(None)
    if not display:
        sys.exit("hidden_window: cannot open the display")
    with tempfile.TemporaryDirectory() as work:
        game = subprocess.Popen([stadium, "--stage", "1", "--data-dir", os.path.join(work, "data")],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            window = None
            deadline = time.monotonic() + 20
            while window is None and time.monotonic() < deadline and game.poll() is None:
                time.sleep(0.2)
                window = find_window(lib, display)
            if window is None:
                sys.exit("hidden_window: the game's window never appeared")
            time.sleep(2)  # past the first frames and the device opening
            shown = share_of_core(game.pid, seconds)
            lib.XUnmapWindow(display, window)
            lib.XSync(display, 0)
            time.sleep(1)
            hidden = share_of_core(game.pid, seconds)
            lib.XMapWindow(display, window)
            lib.XSync(display, 0)
            time.sleep(1)
            again = share_of_core(game.pid, seconds)
        finally:
            game.terminate()
            game.wait(10)
    print(f"shown window cpu: {shown:.1f} % of one core")
    print(f"shown again cpu: {again:.1f} % of one core")
    print(f"hidden window cpu: {hidden:.1f} % of one core")


if __name__ == "__main__":
    main()
