#!/usr/bin/env python3
"""Scans the tap time of a cup stage's first hop: one headless run per tap time, each tap a press
at the middle of the screen and its release a frame later, reading the distance error the level
logs for the tap and the stage's result. Prints, for each grade, the window of tap times (seconds
from the moment the closing ring meets the cup's ring, that is the ball reaching the cup) in which
taps earn it, and the window of taps that come after the first cup has thrown the ball into the
water, which the level does not take.

    tools/cup_tap_scan.py build/app/stadium 16
"""
import json
import os
import subprocess
import sys
import tempfile

GRADES = ["MISS", "GOOD", "GREAT!", "PERFECT!"]


def run(binary, stage, tap_at):
    with tempfile.NamedTemporaryFile("w", suffix=".jsonl", delete=False) as f:
        if tap_at is not None:
            f.write(json.dumps({"t": tap_at, "ev": "down", "x": 0.5, "y": 0.45}) + "\n")
            f.write(json.dumps({"t": tap_at + 1 / 60, "ev": "up", "x": 0.5, "y": 0.45}) + "\n")
        script = f.name
    out = subprocess.run([binary, "--headless", "--stage", str(stage), "--stages", "1", "--seconds", "12",
                          "--input", script, "--trace", "-"], capture_output=True, text=True).stdout
    os.unlink(script)
    return [json.loads(line) for line in out.splitlines() if line.strip()]


def main():
    binary, stage = sys.argv[1], int(sys.argv[2])
    thresholds = [10, 0.6, 0.3, 0.12]
    # The stage's load and the first circle: it starts in the stage's first physics step and
    # lasts the ball's fall, sqrt(2 h / g) for the 1.4 units the ball starts above the cup.
    base = run(binary, stage, None)
    loaded = next(e["t"] for e in base if e["ev"] == "scene_loaded" and e["index"] == stage)
    meet = loaded + (2 * 1.4 / 9.81) ** 0.5
    rows = []
    t = loaded + 0.02
    while t < meet + 0.3:
        trace = run(binary, stage, round(t, 3))
        errors = [float(e["text"]) for e in trace
                  if e["ev"] == "log" and e["level"] == "info" and e["text"].replace(".", "", 1).isdigit()]
        # The level sounds the tap sound for a tap it takes; a tap after the first cup has
        # thrown the ball is not taken, and the cup's own throw drops the ball in the water.
        taken = any(e["ev"] == "sound" and e["index"] == 1 for e in trace)
        if not taken:
            errors = []
        level = None
        if errors:
            d = errors[0]
            level = 0
            for i in range(len(thresholds) - 1):
                if thresholds[i] > d >= thresholds[i + 1]:
                    level = i
            if d < thresholds[-1]:
                level = len(thresholds) - 1
        # A made hop lands in the second cup, which, untapped, throws the ball off with the
        # level's infinite error.
        result = "hop made" if 10.0 in errors[1:] else ("missed" if errors else "not taken")
        rows.append((round(t - meet, 3), errors[0] if errors else None, level, result))
        t += 1 / 60
    for r in rows:
        print("tap %+.3f s  error %s  grade %s  %s" % (r[0], "-" if r[1] is None else "%.3f" % r[1],
                                                       "-" if r[2] is None else GRADES[r[2]], r[3]))
    for level, name in enumerate(GRADES):
        # Contiguous runs of scanned tap times that earn this grade.
        runs, current = [], []
        for r in rows:
            if r[2] == level:
                current.append(r)
            elif current:
                runs.append(current)
                current = []
        if current:
            runs.append(current)
        for run_ in runs:
            made = sum(1 for r in run_ if r[3] == "hop made")
            print("%s: taps from %+.3f s to %+.3f s (%d of %d make the hop)" %
                  (name, run_[0][0], run_[-1][0], made, len(run_)))
    late = [r for r in rows if r[3] == "not taken"]
    if late:
        print("not taken, the ball dropped in the water: taps from %+.3f s to %+.3f s" %
              (late[0][0], late[-1][0]))


if __name__ == "__main__":
    main()
