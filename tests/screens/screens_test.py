#!/usr/bin/env python3
"""Takes pictures of the game's four screens in a real window (under Xvfb when there is no
display) and checks that each shows what it should: not blank, the screen's own colours, and
its text where the layout puts it.

    python3 tests/screens/screens_test.py [path/to/stadium] [--keep DIR]

The splash and game screens come from the game's own assets. The clear and failed screens come
from a copy of the assets whose build list holds this folder's small stage, where a tap on its
button shoots a ball into a goal (or, for the failed screen, a fail zone). A last check clicks
retry, next and restart in the real window and reads the trace. In a landscape window the
portrait picture shows whole between black bars: the game and failed screens are taken at
1000 x 600 and checked inside the bars as in the portrait window.
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
WIDTH, HEIGHT = 414, 736


def read_png(path):
    """8-bit RGB or RGBA PNG -> (width, height, rows of (r, g, b) tuples)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG file")
    pos, idat, width, height, kind = 8, b"", 0, 0, 2
    while pos < len(data):
        (n,) = struct.unpack(">I", data[pos:pos + 4])
        tag, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + n]
        if tag == b"IHDR":
            width, height, depth, kind = struct.unpack(">IIBB", body[:10])
            if depth != 8 or kind not in (2, 6):
                raise ValueError("unexpected PNG format")
        elif tag == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    bpp = 3 if kind == 2 else 4
    stride = width * bpp
    rows, prev, i = [], bytearray(stride), 0
    for _ in range(height):
        kind_of_filter, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind_of_filter == 1:
                line[x] = (line[x] + a) & 255
            elif kind_of_filter == 2:
                line[x] = (line[x] + b) & 255
            elif kind_of_filter == 3:
                line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif kind_of_filter == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x:x + 3]) for x in range(0, stride, bpp)])
        prev = line
    return width, height, rows


class Picture:
    def __init__(self, path):
        self.width, self.height, self.rows = read_png(path)
        self.expected = (WIDTH, HEIGHT)

    def crop(self, x0, x1):
        """The columns x0 to x1 (pixels) as a picture of their own."""
        part = Picture.__new__(Picture)
        part.width, part.height = x1 - x0, self.height
        part.rows = [row[x0:x1] for row in self.rows]
        part.expected = (part.width, part.height)
        return part

    def fraction(self, test, top, bottom, left=0.0, right=1.0):
        """Share of the pixels in a region (fractions of the picture, from the top left) that
        pass `test`."""
        y0, y1 = int(top * self.height), max(int(top * self.height) + 1, int(bottom * self.height))
        x0, x1 = int(left * self.width), max(int(left * self.width) + 1, int(right * self.width))
        hits = total = 0
        for y in range(y0, y1):
            for x in range(x0, x1):
                total += 1
                hits += test(self.rows[y][x])
        return hits / total

    def colour_count(self):
        return len({p for row in self.rows[::4] for p in row[::4]})


def white(p):
    return min(p) > 215


def blue(p):
    return p[2] > p[0] + 40 and p[2] > 120


def sky(p):
    return p[2] > 200 and p[1] > 160 and p[0] < 200


def green(p):
    return p[1] > p[0] + 25 and p[1] > p[2] + 10


def orange(p):
    return p[0] > 200 and 110 < p[1] < 200 and p[2] < 90


def red(p):
    return p[0] > 170 and p[1] < 110 and p[2] < 110


def bright_green(p):
    return p[1] > 140 and p[0] < 110 and p[2] < 150


def cream(p):
    return min(p) > 200


def check_common(pic):
    problems = []
    if (pic.width, pic.height) != pic.expected:
        problems.append("size %dx%d, expected %dx%d" % ((pic.width, pic.height) + pic.expected))
    if pic.colour_count() < 40:
        problems.append("nearly blank (%d colours)" % pic.colour_count())
    return problems


def expect(problems, what, value, low):
    if value < low:
        problems.append("%s: %.3f < %.3f" % (what, value, low))


def check_splash(pic):
    p = check_common(pic)
    expect(p, "blue sky of the title picture", pic.fraction(blue, 0.36, 0.42), 0.6)
    expect(p, "green pitch of the title picture", pic.fraction(green, 0.75, 1.0), 0.6)
    expect(p, "white title text", pic.fraction(white, 0.2, 0.3, 0.05, 0.95), 0.08)
    return p


def check_game(pic):
    p = check_common(pic)
    expect(p, "the stage's sky", pic.fraction(sky, 0.12, 0.18), 0.6)
    expect(p, "the stage's ground", pic.fraction(green, 0.8, 1.0), 0.6)
    expect(p, "white LEVEL text", pic.fraction(white, 0.05, 0.105, 0.25, 0.75), 0.08)
    expect(p, "white retry button", pic.fraction(white, 0.05, 0.1, 0.85, 0.94), 0.5)
    return p


def check_clear(pic):
    p = check_common(pic)
    expect(p, "the panel", pic.fraction(cream, 0.45, 0.5, 0.15, 0.85), 0.8)
    expect(p, "orange title", pic.fraction(orange, 0.32, 0.39, 0.15, 0.85), 0.05)
    expect(p, "green next button", pic.fraction(bright_green, 0.56, 0.61, 0.3, 0.7), 0.5)
    expect(p, "white NEXT text", pic.fraction(white, 0.56, 0.61, 0.38, 0.62), 0.08)
    return p


def check_failed(pic):
    p = check_common(pic)
    expect(p, "the panel", pic.fraction(cream, 0.45, 0.5, 0.15, 0.85), 0.8)
    expect(p, "red title", pic.fraction(red, 0.32, 0.39, 0.15, 0.85), 0.05)
    expect(p, "orange restart button", pic.fraction(orange, 0.56, 0.61, 0.3, 0.7), 0.2)
    expect(p, "white RESTART text", pic.fraction(white, 0.56, 0.61, 0.32, 0.68), 0.08)
    if pic.fraction(orange, 0.32, 0.39, 0.15, 0.85) > 0.05:
        p.append("the clear screen's orange title shows on the failed screen")
    return p


def black(p):
    return max(p) < 8


# A landscape window and where the portrait picture lies in it: full height, the design's shape,
# centred.
LANDSCAPE = (1000, 600)
LANDSCAPE_PICTURE = (331, 669)


def in_landscape(check):
    def check_landscape(pic):
        p = []
        if (pic.width, pic.height) != LANDSCAPE:
            return ["size %dx%d, expected %dx%d" % ((pic.width, pic.height) + LANDSCAPE)]
        x0, x1 = LANDSCAPE_PICTURE
        expect(p, "black bar on the left", pic.fraction(black, 0, 1, 0, (x0 - 1) / pic.width), 0.999)
        expect(p, "black bar on the right", pic.fraction(black, 0, 1, (x1 + 1) / pic.width, 1), 0.999)
        return p + check(pic.crop(x0, x1))
    return check_landscape


def assets_for(end_screen, work):
    """A copy of the game's assets that starts on this folder's stage, without the splash. A tap
    on the stage's button shoots its ball into the target, which is a goal for "Clear" and a fail
    zone for "Failed"."""
    assets = os.path.join(work, "assets_" + end_screen)
    shutil.rmtree(assets, ignore_errors=True)
    shutil.copytree(os.path.join(REPO, "assets"), assets)
    startup_file = os.path.join(assets, "scenes", "00_startup.json")
    startup = json.load(open(startup_file))
    for obj in startup["objects"]:
        for component in obj.get("components", []):
            if component["type"] == "UIManager":
                component["isShowSplash"] = False
    json.dump(startup, open(startup_file, "w"))
    stage = json.load(open(os.path.join(HERE, "stage.json")))
    for obj in stage["objects"]:
        if obj["name"] == "Target" and end_screen == "Failed":
            obj["components"] = [c for c in obj["components"] if c["type"] != "GoalObject"]
            obj["components"].append({"type": "Lose"})
    json.dump(stage, open(os.path.join(assets, "scenes", "01_test_stage.json"), "w"))
    json.dump({"scenes": ["00_startup.json", "01_test_stage.json"]},
              open(os.path.join(assets, "scenes", "list.json"), "w"))
    return assets


# Where the test stage's TAP button sits, in screen fractions from the bottom left.
TAP_BUTTON = (0.5, 330 / 2208)
TAP_AT = 0.5


def write_taps(work, taps):
    script = os.path.join(work, "taps.jsonl")
    with open(script, "w") as f:
        for t, x, y in taps:
            f.write(json.dumps({"t": t, "ev": "down", "x": x, "y": y}) + "\n")
            f.write(json.dumps({"t": t + 0.1, "ev": "up", "x": x, "y": y}) + "\n")
    return script


def take(stadium, out, at, work, assets=None, taps=None, window=None):
    command = [stadium, "--screenshot", out, "--at", str(at), "--data-dir", os.path.join(work, "data")]
    if window:
        command += ["--window", "%dx%d" % window]
    if assets:
        command += ["--assets", assets]
    if taps:
        command += ["--input", write_taps(work, taps)]
    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + command
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    env.setdefault("LIBGL_ALWAYS_SOFTWARE", "1")
    run = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        return "stadium exited with %d: %s" % (run.returncode, run.stderr.strip()[-400:])
    if not os.path.exists(out):
        return "no picture was saved"
    return None


def play(stadium, work, assets, taps, seconds):
    """Runs the game in a real window for `seconds`, tapping at (t, x, y) in screen fractions
    through the replayed input (the same path the mouse takes), and returns the trace's events."""
    script = write_taps(work, taps)
    trace = os.path.join(work, "trace.jsonl")
    command = [stadium, "--seconds", str(seconds), "--input", script, "--trace", trace,
               "--data-dir", os.path.join(work, "data")]
    if assets:
        command += ["--assets", assets]
    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24"] + command
    env = dict(os.environ, SDL_AUDIODRIVER=os.environ.get("SDL_AUDIODRIVER", "dummy"))
    env.setdefault("LIBGL_ALWAYS_SOFTWARE", "1")
    run = subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        return None, "stadium exited with %d: %s" % (run.returncode, run.stderr.strip()[-400:])
    return [json.loads(line) for line in open(trace) if line.strip()], None


# Button centres in screen fractions from the bottom left, from the start-up scene's layout.
RETRY = (1 - 130 / 1242, 1 - 170 / 2208)
PANEL_BUTTON = (0.5, (1104 + 60 - 250) / 2208)


def check_clicks(stadium, work):
    """Retry, next and restart clicked in a real window load a stage, as the headless tests show;
    a tap beside them loads nothing."""
    problems = []
    cases = [
        ("retry", None, [(4.0,) + RETRY], 1),
        ("beside retry", None, [(4.0, 0.5, 0.5)], 0),
        ("next", "Clear", [(TAP_AT,) + TAP_BUTTON, (3.5,) + PANEL_BUTTON], 1),
        ("restart", "Failed", [(TAP_AT,) + TAP_BUTTON, (3.5,) + PANEL_BUTTON], 1),
    ]
    for name, end_screen, taps, extra_loads in cases:
        assets = assets_for(end_screen, work) if end_screen else None
        events, problem = play(stadium, work, assets, taps, taps[-1][0] + 1.0)
        if problem:
            problems.append("%s: %s" % (name, problem))
            continue
        loads = [e for e in events if e["ev"] == "scene_loaded" and e["index"] == 1]
        if len(loads) != 1 + extra_loads:
            problems.append("%s: stage loaded %d times, expected %d" % (name, len(loads), 1 + extra_loads))
    return problems


def main():
    args = sys.argv[1:]
    keep = None
    if "--keep" in args:
        i = args.index("--keep")
        keep = args[i + 1]
        del args[i:i + 2]
    stadium = os.path.abspath(args[0]) if args else os.path.join(REPO, "build", "app", "stadium")
    if not os.path.exists(stadium):
        print("screens: no stadium program at %s (build it first)" % stadium)
        return 2
    work = tempfile.mkdtemp(prefix="stadium_screens_")
    screens = [
        ("splash", 1.5, None, check_splash),
        ("game", 4.5, None, check_game),
        ("clear", 3.3, "Clear", check_clear),
        ("failed", 3.3, "Failed", check_failed),
        ("game in landscape", 4.5, None, in_landscape(check_game)),
        ("failed in landscape", 3.3, "Failed", in_landscape(check_failed)),
    ]
    passed = failed = 0
    try:
        for name, at, end_screen, check in screens:
            out = os.path.join(work, name.replace(" ", "_") + ".png")
            assets = assets_for(end_screen, work) if end_screen else None
            taps = [(TAP_AT,) + TAP_BUTTON] if end_screen else None
            window = LANDSCAPE if "landscape" in name else None
            problem = take(stadium, out, at, work, assets, taps, window)
            problems = [problem] if problem else check(Picture(out))
            if problems:
                failed += 1
                print("FAIL %s: %s" % (name, "; ".join(problems)))
            else:
                passed += 1
                print("ok   %s" % name)
            if keep:
                os.makedirs(keep, exist_ok=True)
                if os.path.exists(out):
                    shutil.copy(out, os.path.join(keep, os.path.basename(out)))
        problems = check_clicks(stadium, work)
        if problems:
            failed += 1
            print("FAIL clicks: %s" % "; ".join(problems))
        else:
            passed += 1
            print("ok   clicks")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
