#!/usr/bin/env python3
"""Plays every stage with one tap at a time and prints the windows of tap times that clear it.

For each stage, the program is run headless once without input, then once for every tap time
from 0 to SPAN seconds after the stage loads, STEP apart: one short tap (down, and up a frame
later) at a place on the screen (by default the middle of the tap button, which is also a touch
anywhere for the stages without one). The edges of each window of clearing taps are then found
to the frame. A stage plays as intended when every window is between 0.08 s and 0.50 s wide and
every tap outside them fails; --check makes the exit status say so.

    tools/tap_scan.py build/app/stadium [--stage N ...] [--step 0.05] [--span 8] [--check]
"""

import argparse
import concurrent.futures
import json
import subprocess
import sys
import tempfile
from pathlib import Path

FRAME = 1.0 / 60
MIN_WIDTH = 0.08
MAX_WIDTH = 0.50



# What a scene holds that makes it a drag stage or a row of cups.
NOT_TAP_MARKS = ("MoveGarbageCan", "catch/Bin", "CollidableCupGenerator_0")


def not_tap_stages(args):
    """The build-list indices of the stages that one tap cannot clear by design."""
    listing = args.listing or subprocess.run(
        [args.stadium, "--list-stages"] + args.extra, capture_output=True, text=True,
        check=True).stdout
    assets = Path(args.assets) if args.assets else Path(__file__).resolve().parent.parent / "assets"
    out = set()
    for line in listing.splitlines():
        parts = line.split()
        if len(parts) < 2 or "(start-up)" in line:
            continue
        try:
            text = (assets / "scenes" / parts[1]).read_text()
        except OSError:
            continue
        if any(mark in text for mark in NOT_TAP_MARKS):
            out.add(int(parts[0]))
    return out

def run(stadium, stage, tap_frame, x, y, extra):
    """The stage's result ("Clear", "Failed" or None) and the game time it loaded at."""
    # A stage nobody plays may never end: the run stops at a time limit all the same.
    cmd = [stadium, "--headless", "--stage", str(stage), "--stages", "1", "--seconds", "40",
           "--trace", "-"] + extra
    with tempfile.NamedTemporaryFile("w", suffix=".jsonl", delete=False) as script:
        if tap_frame is not None:
            for ev, frame in (("down", tap_frame), ("up", tap_frame + 1)):
                script.write(json.dumps({"t": frame * FRAME, "ev": ev, "x": x, "y": y}) + "\n")
        path = script.name
    try:
        if tap_frame is not None:
            cmd += ["--input", path]
        out = subprocess.run(cmd, capture_output=True, text=True, check=False).stdout
    finally:
        Path(path).unlink()
    loaded = result = None
    for line in out.splitlines():
        event = json.loads(line)
        if event["ev"] == "scene_loaded" and event["index"] == stage and loaded is None:
            loaded = event["frame"]
        elif event["ev"] == "stage_result" and event["stage"] == stage:
            result = event["result"]
    return result, loaded


class Stage:
    def __init__(self, args, index):
        self.args = args
        self.index = index
        self.cache = {}
        self.baseline, self.load_frame = run(args.stadium, index, None, args.x, args.y, args.extra)
        if self.load_frame is None:
            raise SystemExit(f"stage {index} did not load")

    def result(self, frame_after_load):
        """The result of a tap `frame_after_load` frames after the stage loaded."""
        if frame_after_load not in self.cache:
            self.cache[frame_after_load] = run(self.args.stadium, self.index,
                                               self.load_frame + frame_after_load, self.args.x,
                                               self.args.y, self.args.extra)[0]
        return self.cache[frame_after_load]

    def prefetch(self, frames, pool):
        todo = [f for f in frames if f not in self.cache]
        for f, r in zip(todo, pool.map(self.result, todo)):
            self.cache[f] = r

    def edge(self, fail_frame, clear_frame):
        """The clearing frame nearest the failing one, between the two."""
        while abs(clear_frame - fail_frame) > 1:
            mid = (clear_frame + fail_frame) // 2
            if self.result(mid) == "Clear":
                clear_frame = mid
            else:
                fail_frame = mid
        return clear_frame


def scan(args, index, pool):
    stage = Stage(args, index)
    step = max(1, round(args.step / FRAME))
    samples = list(range(0, round(args.span / FRAME) + 1, step))
    stage.prefetch(samples, pool)
    windows = []
    i = 0
    while i < len(samples):
        if stage.result(samples[i]) != "Clear":
            i += 1
            continue
        j = i
        while j + 1 < len(samples) and stage.result(samples[j + 1]) == "Clear":
            j += 1
        first = stage.edge(samples[i - 1], samples[i]) if i > 0 else samples[i]
        last = stage.edge(samples[j + 1], samples[j]) if j + 1 < len(samples) else samples[j]
        windows.append((first, last))
        i = j + 1
    others = sorted({stage.result(f) for f in samples if stage.result(f) != "Clear"} - {"Failed"},
                    key=str)
    return stage, windows, others


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("stadium", help="the stadium program")
    parser.add_argument("--stage", type=int, action="append", help="a stage (default: all)")
    parser.add_argument("--step", type=float, default=0.05, help="seconds between tap times")
    parser.add_argument("--span", type=float, default=8.0, help="seconds after the load scanned")
    parser.add_argument("--x", type=float, default=0.5, help="tap place, fraction of the width")
    parser.add_argument("--y", type=float, default=0.15, help="from the bottom, of the height")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--check", action="store_true", help="exit 1 unless every stage plays "
                        f"as intended (windows {MIN_WIDTH:.2f}-{MAX_WIDTH:.2f} s, all else fails)")
    parser.add_argument("--json", action="store_true", help="one JSON object per stage")
    parser.add_argument("--assets", help="the assets folder to play (default: the program's)")
    args = parser.parse_args()
    args.extra = ["--assets", args.assets] if args.assets else []
    args.listing = None
    stages = args.stage
    if not stages:
        listing = subprocess.run([args.stadium, "--list-stages"] + args.extra,
                                 capture_output=True, text=True, check=True).stdout
        stages = [int(line.split()[0]) for line in listing.splitlines()
                  if line.strip() and "(start-up)" not in line]
        args.listing = listing
    ok = True
    untapped = not_tap_stages(args)
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for index in stages:
            stage, windows, others = scan(args, index, pool)
            widths = [(last - first) * FRAME for first, last in windows]
            good = (bool(windows) and all(MIN_WIDTH - 1e-6 <= w <= MAX_WIDTH + 1e-6
                                          for w in widths) and not others)
            if not windows and not others and index in untapped:
                # A drag stage or a row of cups is not cleared by one tap: the catcher and cup
                # tests and tools/cup_tap_scan.py judge those.
                good = True
            ok = ok and good
            if args.json:
                print(json.dumps({"stage": index, "untouched": stage.baseline,
                                  "windows": [[round(a * FRAME, 3), round(b * FRAME, 3)]
                                              for a, b in windows],
                                  "other_results": [str(o) for o in others], "ok": good}))
                continue
            text = ", ".join(f"{a * FRAME:.2f}-{b * FRAME:.2f} s ({w:.2f} s)"
                             for (a, b), w in zip(windows, widths)) or "none"
            print(f"stage {index}: untouched {stage.baseline}; clears for taps at {text}"
                  + (f"; some taps end with {others}" if others else "")
                  + ("" if good else "  <-- not as intended"))
    return 0 if ok or not args.check else 1


if __name__ == "__main__":
    sys.exit(main())
