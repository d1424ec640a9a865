"""Every generated asset is what its program makes now: the figure rig, clips, controllers and
figure templates (tools/anim/make_animation_data.py), the sound effects (make_sounds), the title
picture (make_title), the interface's small pictures (make_icons) and the game's own icons
(make_icons --app, app/icons/) are made again into a temporary folder and compared byte for byte
with the committed files. The programs are deterministic (fixed seeds, no clocks), so any difference
means a program was changed without its output, or an output was edited by hand.

  generated_assets_test.py SOURCE_DIR MAKE_SOUNDS MAKE_TITLE MAKE_ICONS
"""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile

FONT_DIRS = ["/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF", "/usr/share/fonts/dejavu"]


def bold_font():
    for d in FONT_DIRS:
        path = os.path.join(d, "DejaVuSans-Bold.ttf")
        if os.path.isfile(path):
            return path
    try:
        out = subprocess.run(["fc-match", "-f", "%{file}", "DejaVu Sans:bold"],
                             capture_output=True, text=True, check=True).stdout
        return out if os.path.isfile(out) else None
    except (OSError, subprocess.CalledProcessError):
        return None


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for n in names:
            found.add(os.path.relpath(os.path.join(folder, n), root))
    return found


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    source, make_sounds, make_title, make_icons = sys.argv[1:]
    assets = os.path.join(source, "assets")
    problems = []
    compared = []
    work = tempfile.mkdtemp(prefix="stadium-generated-")
    try:
        made = os.path.join(work, "assets")
        # Which committed folders a program owns whole, and which files it makes among others.
        runs = [
            ([sys.executable, os.path.join(source, "tools", "anim", "make_animation_data.py"),
              made], ["anim"]),
            ([make_sounds, os.path.join(made, "sounds")], ["sounds"]),
            ([make_icons, os.path.join(made, "ui")], []),
        ]
        font = bold_font()
        if font:
            runs.append(([make_title, os.path.join(made, "ui", "title.png"), font], []))
        else:
            problems.append("no DejaVu Sans Bold font (fonts-dejavu-core) for the title picture")
        os.makedirs(os.path.join(made, "sounds"))
        os.makedirs(os.path.join(made, "ui"))
        for command, owned in runs:
            result = subprocess.run(command, capture_output=True, text=True)
            if result.returncode != 0:
                problems.append(f"{' '.join(command)} failed ({result.returncode}): "
                                f"{result.stderr.strip()}")
            for folder in owned:
                stale = files_under(os.path.join(assets, folder)) - \
                    files_under(os.path.join(made, folder))
                problems += [f"assets/{folder}/{f}: committed but no program makes it"
                             for f in sorted(stale)]
        compared = sorted(files_under(made))
        for f in compared:
            committed = os.path.join(assets, f)
            if not os.path.isfile(committed):
                problems.append(f"assets/{f}: made but not committed")
            elif not filecmp.cmp(committed, os.path.join(made, f), shallow=False):
                problems.append(f"assets/{f}: differs from what its program makes now")
        # The game's icons are not assets the game reads; app/icons/ is make_icons --app's whole.
        icons = os.path.join(work, "icons")
        committed_icons = os.path.join(source, "app", "icons")
        os.makedirs(icons)
        result = subprocess.run([make_icons, "--app", icons], capture_output=True, text=True)
        if result.returncode != 0:
            problems.append(f"make_icons --app failed ({result.returncode}): {result.stderr.strip()}")
        made_icons, kept_icons = files_under(icons), files_under(committed_icons)
        problems += [f"app/icons/{f}: committed but no program makes it"
                     for f in sorted(kept_icons - made_icons)]
        for f in sorted(made_icons):
            committed = os.path.join(committed_icons, f)
            if not os.path.isfile(committed):
                problems.append(f"app/icons/{f}: made but not committed")
            elif not filecmp.cmp(committed, os.path.join(icons, f), shallow=False):
                problems.append(f"app/icons/{f}: differs from what its program makes now")
        compared += [os.path.join("icons", f) for f in sorted(made_icons)]
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for p in problems:
        print("FAIL", p)
    print(f"{len(compared)} generated files compared, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
