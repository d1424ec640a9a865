#!/usr/bin/env python3
"""Measures how lenient every stage of the build list is and prints the README's stage table.

A tap stage is played headless once for every tap time from 0 to SPAN seconds after it loads,
STEP apart: one short tap (down, and up a frame later) in the play area. The edges of each window
of clearing taps are then found to the frame. A STEP of at most 0.1 s (six frames) hits every
window of the 0.08 s a stage may have, so the edges it finds are exact.

Every tap inside a window is then played as well, so that a few failing frames between two
clearing samples split it.

A cup stage is played as the built-in player plays it, recorded; then for each hop, with the taps
before it as recorded, its own tap is moved earlier and later, frame by frame, until the ball no
longer reaches the next cup with a grade above MISS: the hop's window. The row gives the tightest
hop.

A drag stage is played as the built-in player drags the bin, recorded; then the finger's last drag
is moved left and right, point by point on the 414-point screen, until the ball no longer lands in
the bin: the drag's reach.

    tools/tap_scan.py build/app/stadium [--stage N ...] [--check] [--readme README.md]
                      [--write-readme README.md] [--json]

--check makes the exit status say whether every tap stage plays as intended (every window between
0.08 s and 0.50 s wide, every tap outside them failing) and whether the build list runs from the
widest window to the narrowest (a cup stage by its tightest hop; the drag stages, which have no
window of time, may stand anywhere). With --readme it also fails when the README's stage table is
not the one the scan prints. --write-readme puts the scan's table into the README.
"""

import argparse
import concurrent.futures
import json
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

FRAME = 1.0 / 60
MIN_WIDTH = 0.08
MAX_WIDTH = 0.50
# The screen a drag is measured on, in points, as the README gives it.
SCREEN_POINTS = 414
# How far the cup scan moves a hop's tap (frames) and the drag scan the finger (points) at most.
CUP_EARLY, CUP_LATE = 30, 24
DRAG_REACH = 160
PASSING = ("PERFECT", "GREAT", "GOOD")
# A clear narrower than a window this close (seconds) to a window is a lucky one.
STRAY_GAP = 0.1

TABLE_HEAD = ("| stage | scene | what you do | how lenient: the taps that clear (seconds after the "
              "stage appears) |\n|---|---|---|---|")


def kind_of(scene_text):
    """"drag", "cups" or "tap", from what the scene holds."""
    if "MoveGarbageCan" in scene_text or "catch/Bin" in scene_text:
        return "drag"
    if "CollidableCupGenerator_0" in scene_text:
        return "cups"
    return "tap"


class Program:
    """The stadium program, run headless with a record of its own for every run."""

    def __init__(self, stadium, assets=None):
        self.stadium = stadium
        self.extra = ["--assets", assets] if assets else []
        self.assets = Path(assets) if assets else Path(__file__).resolve().parent.parent / "assets"

    def stages(self):
        """[(index, scene file)] of the build list, the start-up scene left out."""
        listing = subprocess.run([self.stadium, "--list-stages"] + self.extra,
                                 capture_output=True, text=True, check=True).stdout
        out = []
        for line in listing.splitlines():
            parts = line.split()
            if len(parts) >= 2 and "(start-up)" not in line:
                out.append((int(parts[0]), parts[1]))
        return out

    def kind(self, scene):
        try:
            return kind_of((self.assets / "scenes" / scene).read_text())
        except OSError:
            return "tap"

    def play(self, stage, events=(), record=None, seconds=40):
        """The trace of one run of `stage` with the input `events` ({"t", "ev", "x", "y"})."""
        # A run of its own record: the scan neither reads nor changes the player's.
        data = tempfile.mkdtemp(prefix="tap_scan.")
        cmd = [self.stadium, "--headless", "--stage", str(stage), "--stages", "1", "--seconds",
               str(seconds), "--trace", "-", "--data-dir", data] + self.extra
        try:
            if events:
                script = Path(data) / "input.jsonl"
                script.write_text("".join(json.dumps(e) + "\n" for e in events))
                cmd += ["--input", str(script)]
            if record:
                cmd += ["--autoplay", "--record", str(Path(data) / "run.jsonl")]
            out = subprocess.run(cmd, capture_output=True, text=True, check=False).stdout
            recorded = (Path(data) / "run.jsonl").read_text() if record else ""
        finally:
            shutil.rmtree(data, ignore_errors=True)
        trace = [json.loads(line) for line in out.splitlines() if line.strip()]
        if record:
            return trace, [json.loads(line) for line in recorded.splitlines() if line.strip()]
        return trace


def loaded_frame(trace, stage):
    return next((e["frame"] for e in trace
                 if e["ev"] == "scene_loaded" and e["index"] == stage), None)


def result_of(trace, stage):
    return next((e["result"] for e in trace
                 if e["ev"] == "stage_result" and e["stage"] == stage), None)


def tap(frame, x=0.5, y=0.15):
    return [{"t": frame * FRAME, "ev": "down", "x": x, "y": y},
            {"t": (frame + 1) * FRAME, "ev": "up", "x": x, "y": y}]


def edge(clears, inside, outside):
    """The last offset from `inside` (clears) towards `outside` (does not) that still clears,
    found by halving: the offsets between are taken to clear up to one edge."""
    while abs(outside - inside) > 1:
        mid = (inside + outside) // 2
        if clears(mid):
            inside = mid
        else:
            outside = mid
    return inside


def reach(clears, direction, limit):
    """How far from 0 (which clears) every offset clears, one step at a time, up to `limit`."""
    at = 0
    while abs(at) < limit and clears(at + direction):
        at += direction
    return at


def scan_taps(program, stage, args):
    """Windows of clearing tap frames after the load: [(first, last, open at the end)]."""
    base = program.play(stage)
    load = loaded_frame(base, stage)
    if load is None:
        raise SystemExit(f"stage {stage} did not load")
    cache = {}

    def result(frame):
        if frame not in cache:
            cache[frame] = result_of(program.play(stage, tap(load + frame, args.x, args.y)), stage)
        return cache[frame]

    step = max(1, round(args.step / FRAME))
    last = round(args.span / FRAME)
    samples = list(range(0, last + 1, step))
    windows = []
    i = 0
    while i < len(samples):
        if result(samples[i]) != "Clear":
            i += 1
            continue
        j = i
        while j + 1 < len(samples) and result(samples[j + 1]) == "Clear":
            j += 1
        clears = lambda f: result(f) == "Clear"  # noqa: E731
        first = edge(clears, samples[i], samples[i - 1]) if i > 0 else samples[i]
        end = edge(clears, samples[j], samples[j + 1]) if j + 1 < len(samples) else samples[j]
        # Every tap inside is played too: a few failing frames between two clearing samples
        # split the window.
        start = first
        for f in range(first, end + 1):
            if not clears(f):
                if f > start:
                    windows.append((start, f - 1, False))
                start = f + 1
        if start <= end:
            windows.append((start, end, j + 1 == len(samples)))
        i = j + 1
    # A clear of a frame or two just beside a window (the fruit in off the rim) is luck, not a
    # window: it is told apart, and the window's edge is where the clears hold.
    strays = [w for w in windows if is_stray(w, windows)]
    windows = [w for w in windows if w not in strays]
    others = sorted({r for r in cache.values() if r != "Clear"} - {"Failed"}, key=str)
    return {"untouched": result_of(base, stage), "windows": windows, "others": others,
            "strays": [(a, b) for a, b, _ in strays]}


def is_stray(window, windows):
    a, b, open_end = window
    if open_end or (b - a) * FRAME >= MIN_WIDTH - 1e-6:
        return False
    return any((c - b) * FRAME <= STRAY_GAP + 1e-6 or (a - d) * FRAME <= STRAY_GAP + 1e-6
               for c, d, _ in windows if (c, d) != (a, b) and (d - c) * FRAME >= MIN_WIDTH - 1e-6
               and (c > b or d < a))


def cup_throws(trace):
    """Each cup's throw error, in order: the cup level logs it once or twice in its frame."""
    throws = []
    for e in trace:
        if e["ev"] != "log" or e["level"] != "info":
            continue
        try:
            value = float(e["text"])
        except ValueError:
            continue
        if throws and throws[-1] == (e["frame"], value):
            continue
        throws.append((e["frame"], value))
    return [value for _, value in throws]


def scan_cups(program, stage):
    """Each hop's window of tap frames around the built-in player's tap: [(early, late)]."""
    trace, recorded = program.play(stage, record=True)
    downs = [e["frame"] for e in recorded if e["ev"] == "down"]
    if result_of(trace, stage) != "Clear" or not downs:
        return {"untouched": None, "hops": []}
    # The error the level gives a throw nobody tapped: the first cup's, left alone.
    untapped = next(iter(cup_throws(program.play(stage))), None)
    hops = []
    for k, at in enumerate(downs):
        before = [e for d in downs[:k] for e in tap(d, 0.5, 0.5)]

        def made(shift, k=k, at=at, before=before):
            run = program.play(stage, before + tap(at + shift, 0.5, 0.5))
            grades = [e["grade"] for e in run if e["ev"] == "shot_grade"]
            if len(grades) <= k or grades[k] not in PASSING:
                return False
            if k + 1 == len(downs):
                return result_of(run, stage) == "Clear"
            # The hop is made when its throw, tapped and graded above MISS, reached the next cup:
            # that cup threw it on (untapped). A wide tap's throw may still drop into the next
            # cup, but no player would call that a hop.
            throws = cup_throws(run)
            return len(throws) > k + 1 and throws[k] != untapped

        hops.append((reach(made, -1, CUP_EARLY), reach(made, 1, CUP_LATE)))
    return {"untouched": None, "hops": hops}


def scan_drag(program, stage):
    """How far (points on the 414-point screen) the finger's last drag may end from the built-in
    player's, to the left and to the right, and the ball still land in the bin."""
    trace, recorded = program.play(stage, record=True)
    if result_of(trace, stage) != "Clear":
        return {"untouched": None, "reach": None}
    events = [{k: e[k] for k in ("t", "ev", "x", "y")} for e in recorded
              if e["ev"] in ("down", "move", "up")]
    last_down = max(i for i, e in enumerate(events) if e["ev"] == "down")
    # The bin takes the press's place at the physics step after it: the jump comes a frame
    # later, or the press would already be at the moved place.
    pressed = events[last_down]["t"]

    def clears(points):
        shift = points / SCREEN_POINTS
        moved = [dict(e, x=e["x"] + shift) if i > last_down and e["t"] > pressed + FRAME / 2
                 else e for i, e in enumerate(events)]
        return result_of(program.play(stage, moved), stage) == "Clear"

    return {"untouched": None,
            "reach": (-reach(clears, -1, DRAG_REACH), reach(clears, 1, DRAG_REACH))}


def scan(program, stage, scene, args):
    kind = program.kind(scene)
    if kind == "cups":
        found = scan_cups(program, stage)
    elif kind == "drag":
        found = scan_drag(program, stage)
    else:
        found = scan_taps(program, stage, args)
    return dict(found, stage=stage, scene=scene, kind=kind)


def widest(entry):
    """The stage's widest window in frames: a tap stage's widest closed window, a cup row's
    tightest hop; None for a drag or a stage nothing clears."""
    if entry["kind"] == "cups":
        return min((late - early for early, late in entry["hops"]), default=None)
    if entry["kind"] == "tap":
        closed = [b - a for a, b, open_end in entry["windows"] if not open_end]
        return max(closed or [b - a for a, b, _ in entry["windows"]], default=None)
    return None


def cell(entry):
    """The README's words for how lenient a stage is."""
    if entry["kind"] == "cups":
        if not entry["hops"]:
            return "no run of taps clears it"
        k, (early, late) = min(enumerate(entry["hops"]), key=lambda h: h[1][1] - h[1][0])
        return (f"a tap for every hop; the tightest, hop {k + 1} of {len(entry['hops'])}, from "
                f"{-early * FRAME:.2f} s before the rings meet to {late * FRAME:.2f} s after "
                f"(widest {(late - early) * FRAME:.2f} s)")
    if entry["kind"] == "drag":
        if not entry["reach"]:
            return "no drag clears it"
        left, right = entry["reach"]
        return (f"a drag; the bin catches with the finger up to {left} points left or {right} "
                f"right of the spot")
    windows = entry["windows"]
    if not windows:
        return "no tap clears it"
    shown = ", ".join(f"{a * FRAME:.2f}-{b * FRAME:.2f}" for a, b, _ in windows[:3])
    more = ", then on" if len(windows) > 3 else ""
    return f"{shown}{more} (widest {widest(entry) * FRAME:.2f} s)"


def table_span(lines):
    """The first and the one-past-last line index of the README's stage table."""
    start = next(i for i, line in enumerate(lines) if line.startswith("| stage |"))
    end = start
    while end < len(lines) and lines[end].startswith("|"):
        end += 1
    return start, end


def readme_doings(text):
    """What the README says the player does, by scene."""
    lines = text.split("\n")
    start, end = table_span(lines)
    doings = {}
    for line in lines[start + 2:end]:
        cells = [c.strip() for c in line.strip().strip("|").split(" | ")]
        if len(cells) == 4:
            doings[cells[1].strip("`")] = cells[2]
    return doings


def table(entries, readme_text):
    doings = readme_doings(readme_text)
    rows = [TABLE_HEAD]
    for e in entries:
        scene = Path(e["scene"]).stem
        rows.append(f"| {e['stage']} | `{scene}` | {doings.get(scene, '?')} | {cell(e)} |")
    return "\n".join(rows)


def with_table(readme_text, entries):
    lines = readme_text.split("\n")
    start, end = table_span(lines)
    return "\n".join(lines[:start] + table(entries, readme_text).split("\n") + lines[end:])


def as_intended(entry):
    """Why a tap stage does not play as intended, or None."""
    if entry["kind"] != "tap":
        return None
    if not entry["windows"]:
        return "no tap clears it"
    if entry["others"]:
        return f"some taps end with {entry['others']}"
    for a, b, open_end in entry["windows"]:
        width = (b - a) * FRAME
        if width < MIN_WIDTH - 1e-6 and not open_end or width > MAX_WIDTH + 1e-6:
            return f"a window {width:.2f} s wide"
    return None


def order_faults(entries):
    """Stages that are wider than one before them (drag stages left out)."""
    faults = []
    previous = None
    for e in entries:
        w = widest(e)
        if w is None:
            continue
        if previous and w > widest(previous):
            faults.append(f"stage {e['stage']} ({widest(e) * FRAME:.2f} s) is wider than stage "
                          f"{previous['stage']} ({widest(previous) * FRAME:.2f} s) before it")
        previous = e
    return faults


def to_json(entry):
    out = dict(entry)
    if "windows" in out:
        out["windows"] = [[round(a * FRAME, 3), round(b * FRAME, 3)] for a, b, _ in out["windows"]]
    if "strays" in out:
        out["strays"] = [[round(a * FRAME, 3), round(b * FRAME, 3)] for a, b in out["strays"]]
    if "hops" in out:
        out["hops"] = [[round(a * FRAME, 3), round(b * FRAME, 3)] for a, b in out["hops"]]
    out["widest"] = None if widest(entry) is None else round(widest(entry) * FRAME, 3)
    out["ok"] = as_intended(entry) is None
    return out


def scan_all(program, args, stages=None):
    """Every stage asked for (default: the whole build list), scanned `args.jobs` at a time."""
    listed = program.stages()
    if stages:
        listed = [s for s in listed if s[0] in stages]
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        return list(pool.map(lambda s: scan(program, s[0], s[1], args), listed))


def arguments(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("stadium", help="the stadium program")
    parser.add_argument("--stage", type=int, action="append", help="a stage (default: all)")
    parser.add_argument("--step", type=float, default=0.1, help="seconds between tap times")
    parser.add_argument("--span", type=float, default=8.0, help="seconds after the load scanned")
    parser.add_argument("--x", type=float, default=0.5, help="tap place, fraction of the width")
    parser.add_argument("--y", type=float, default=0.15, help="from the bottom, of the height")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--check", action="store_true", help="exit 1 unless every stage plays "
                        "as intended and the build list runs from the widest to the narrowest")
    parser.add_argument("--readme", help="with --check: the README whose table must be the scan's")
    parser.add_argument("--write-readme", help="put the scan's table into this README")
    parser.add_argument("--json", action="store_true", help="one JSON object per stage")
    parser.add_argument("--assets", help="the assets folder to play (default: the program's)")
    return parser.parse_args(argv)


def main():
    args = arguments()
    if args.step > 0.1 + 1e-9:
        raise SystemExit("--step: at most 0.1 s, or a 0.08 s window may fall between two taps")
    program = Program(args.stadium, args.assets)
    entries = scan_all(program, args, args.stage)
    ok = True
    for e in entries:
        fault = as_intended(e)
        ok = ok and fault is None
        if args.json:
            print(json.dumps(to_json(e)))
        else:
            strays = ", ".join(f"{a * FRAME:.3f}-{b * FRAME:.3f}" for a, b in e.get("strays", []))
            print(f"stage {e['stage']} ({e['kind']}): {cell(e)}"
                  + (f"; a lucky clear beside a window at {strays} s" if strays else "")
                  + (f"  <-- not as intended: {fault}" if fault else ""))
    if not args.stage:
        for fault in order_faults(entries):
            print(f"build list out of order: {fault}")
            ok = False
    if args.readme and not args.stage:
        text = Path(args.readme).read_text()
        if with_table(text, entries) != text:
            print(f"{args.readme}: the stage table is not the scan's; the scan prints:")
            print(table(entries, text))
            ok = False
    if args.write_readme and not args.stage:
        path = Path(args.write_readme)
        path.write_text(with_table(path.read_text(), entries))
        print(f"{path}: the stage table written")
    return 0 if ok or not args.check else 1


if __name__ == "__main__":
    sys.exit(main())
