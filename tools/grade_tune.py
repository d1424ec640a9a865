#!/usr/bin/env python3
"""Tunes every stage's ShotGrader thresholds from the taps that clear it.

For each tap stage, every clearing tap of its first three windows (as tools/tap_scan.py finds
them) is played again and the distance the stage's grader measured is read from the trace
(shot_grade's "distance"); for each drag stage, the finger's last drag is shifted point by point
across its reach. The thresholds are then put between the distances so that a third of the
clearing taps (or drags) is PERFECT, the nearest to the middle of the target, a third GREAT and
the third at the window's edges GOOD.

    tools/grade_tune.py build/app/stadium [--stage N ...] [--write]

--write puts the thresholds into the stage files (the ShotGrader's perfectDistance and
greatDistance). The cup rows grade by their DistanceEvaluater_0 and are left alone.
"""

import argparse
import concurrent.futures
import json
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import tap_scan  # noqa: E402

# How many windows of a tap stage are played again, and the drag scan's step (points).
WINDOWS = 3
DRAG_STEP = 2


def graded_distance(trace):
    """The distance of the clear's grade, or None when the run did not clear on a grade."""
    grades = [e for e in trace if e["ev"] == "shot_grade" and "distance" in e]
    if not grades or grades[-1]["grade"] not in tap_scan.PASSING:
        return None
    return grades[-1]["distance"]


def tap_distances(program, stage, args):
    found = tap_scan.scan_taps(program, stage, args)
    load = tap_scan.loaded_frame(program.play(stage), stage)
    frames = [f for first, last, _ in found["windows"][:WINDOWS] for f in range(first, last + 1)]
    out = []
    for f in frames:
        trace = program.play(stage, tap_scan.tap(load + f, args.x, args.y))
        out.append(graded_distance(trace))
    return out


def drag_distances(program, stage):
    trace, recorded = program.play(stage, record=True)
    reach = tap_scan.scan_drag(program, stage)["reach"]
    if not reach:
        return []
    events = [{k: e[k] for k in ("t", "ev", "x", "y")} for e in recorded
              if e["ev"] in ("down", "move", "up")]
    last_down = max(i for i, e in enumerate(events) if e["ev"] == "down")
    pressed = events[last_down]["t"]
    out = []
    for points in range(-reach[0], reach[1] + 1, DRAG_STEP):
        shift = points / tap_scan.SCREEN_POINTS
        moved = [dict(e, x=e["x"] + shift)
                 if i > last_down and e["t"] > pressed + tap_scan.FRAME / 2 else e
                 for i, e in enumerate(events)]
        out.append(graded_distance(program.play(stage, moved)))
    return out


def thresholds(distances):
    """(perfect, great): a third of the distances below the first, two thirds below the second."""
    ds = sorted(d for d in distances if d is not None)
    if len(ds) < 3:
        return None
    third = len(ds) // 3

    def between(i):
        return round((ds[i - 1] + ds[i]) / 2, 4)

    return between(max(1, third)), between(max(2, len(ds) - third))


def write(scene_path, perfect, great):
    text = scene_path.read_text()
    lines = text.split("\n")
    for i, line in enumerate(lines):
        if '"ShotGrader"' in line:
            line = re.sub(r'"perfectDistance": [-0-9.e]+', f'"perfectDistance": {perfect}', line)
            line = re.sub(r'"greatDistance": [-0-9.e]+', f'"greatDistance": {great}', line)
            lines[i] = line
    scene_path.write_text("\n".join(lines))


def main():
    args = tap_scan.arguments(sys.argv[1:2] + [a for a in sys.argv[2:] if a != "--write"])
    write_files = "--write" in sys.argv
    program = tap_scan.Program(args.stadium, args.assets)
    stages = [s for s in program.stages() if not args.stage or s[0] in args.stage]

    def tune(stage_scene):
        stage, scene = stage_scene
        kind = program.kind(scene)
        if kind == "cups":
            return stage, scene, kind, []
        if kind == "drag":
            return stage, scene, kind, drag_distances(program, stage)
        return stage, scene, kind, tap_distances(program, stage, args)

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for stage, scene, kind, distances in pool.map(tune, stages):
            if kind == "cups":
                continue
            found = thresholds(distances)
            ungraded = sum(d is None for d in distances)
            shown = " ".join("-" if d is None else f"{d:.3f}" for d in distances)
            print(f"stage {stage} {scene}: {len(distances)} clearing {kind}s"
                  + (f" ({ungraded} without a passing grade)" if ungraded else "")
                  + (f"; perfect < {found[0]}, great < {found[1]}" if found else "")
                  + f"\n  {shown}")
            if found and write_files:
                write(program.assets / "scenes" / scene, *found)


if __name__ == "__main__":
    main()
