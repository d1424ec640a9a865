"""The game as a player installs it: `cmake --install` into a temporary root, and the Debian
package `make package` builds, unpacked with dpkg-deb into another. Each tree must hold the
program, its window's module, its assets, the menu entry, the icons and the description; the
program run from `/` (so nothing is found through the working folder or the source tree) must
clear two stages, and without a display open its window's module and say there is no display.

  installed_program_test.py BUILD_DIR {install|package}
"""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

EXPECTED = [
    "usr/bin/stadium",
    "usr/share/stadium/assets/scenes/list.json",
    "usr/share/applications/stadium.desktop",
    "usr/share/metainfo/stadium.metainfo.xml",
] + [f"usr/share/icons/hicolor/{s}x{s}/apps/stadium.png" for s in (48, 64, 128, 256, 512)]


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} failed ({result.returncode}):\n"
                           f"{result.stdout[-2000:]}{result.stderr[-2000:]}")
    return result


def install(build, root):
    run(["cmake", "--install", build, "--prefix", "/usr", "--strip"],
        env=dict(os.environ, DESTDIR=root))


def package(build, root):
    out = os.path.join(root, "..", "package")
    run(["cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", out])
    debs = glob.glob(os.path.join(out, "*.deb"))
    if len(debs) != 1:
        raise RuntimeError(f"cpack made {debs}")
    depends = run(["dpkg-deb", "-f", debs[0], "Depends"]).stdout
    for needed in ("libsdl2-2.0-0", "libsdl2-mixer", "libsdl2-ttf", "libsdl2-image",
                   "libbullet", "fonts-dejavu-core", "libgl1"):
        if needed not in depends:
            raise RuntimeError(f"the package's Depends lacks {needed}: {depends.strip()}")
    run(["dpkg-deb", "-x", debs[0], root])


def check_tree(root):
    problems = [f"{f} is not in the installed tree" for f in EXPECTED
                if not os.path.isfile(os.path.join(root, f))]
    if not glob.glob(os.path.join(root, "usr/lib*/**/stadium/libstadium_window.so"),
                     recursive=True):
        problems.append("the window's module is not in the installed tree")
    if problems:
        return problems
    data = tempfile.mkdtemp(prefix="stadium-installed-data-")
    # Without a display the window's module is opened and finds none (rather than going missing).
    try:
        windowless = subprocess.run(
            ["env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER",
             os.path.join(root, "usr/bin/stadium"), "--data-dir", data],
            cwd="/", capture_output=True, text=True, timeout=60)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    if windowless.returncode != 1 or "--headless" not in windowless.stderr:
        problems.append(f"the installed program without a display: {windowless.stderr[-2000:]}")
    try:
        result = subprocess.run(
            [os.path.join(root, "usr/bin/stadium"), "--headless", "--autoplay", "--stages", "2",
             "--trace", "-", "--data-dir", data],
            cwd="/", capture_output=True, text=True, timeout=300)
    finally:
        shutil.rmtree(data, ignore_errors=True)
    if result.returncode != 0:
        return [f"the installed program ended with {result.returncode}: {result.stderr[-2000:]}"]
    lines = [json.loads(l) for l in result.stdout.splitlines() if l.startswith("{")]
    results = [l["result"] for l in lines if l.get("ev") == "stage_result"]
    if results != ["Clear", "Clear"]:
        problems.append(f"the installed program's results: {results}")
    return problems


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("install", "package"):
        print(__doc__)
        return 2
    build, how = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix=f"stadium-{how}-")
    try:
        root = os.path.join(work, "root")
        os.makedirs(root)
        (install if how == "install" else package)(build, root)
        problems = check_tree(root)
    except (RuntimeError, subprocess.TimeoutExpired) as e:
        problems = [str(e)]
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for p in problems:
        print("FAIL", p)
    print(f"{how}: {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
