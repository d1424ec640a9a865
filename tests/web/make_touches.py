"""Writes the touches the browser test plays by hand, one stage of each kind cleared and failed:
what the built-in player's finger did (`--autoplay` and `--autoplay=fail`, recorded with
`--record`) in a headless run of that stage alone, with the times from the stage's appearance.

  make_touches.py STADIUM [OUT_DIR]        (OUT_DIR: tests/web/touches)
  make_touches.py STADIUM --check [DIR]    each file, replayed headless, gives its result

The runs see the screen the browser test's phone gives the game (390 x 844 points at three
pixels a point, drawn at most at the design size: 1020 x 2208 pixels), as the interface's
buttons sit elsewhere on a screen of another shape. A file's first line says its stage, seed,
screen and result, `{"scene": "07_catch_drop", "seed": 1, "screen": [1020, 2208], "result":
"Clear"}` (the stage is the scene's place in assets/scenes/list.json); each
line after is an input script's pointer event, `{"t": 0.017, "ev": "down", "x": 0.5, "y": 0.5}`,
t in game seconds after the stage's scene has loaded, x and y fractions of the screen from its
bottom left. `--check` (a test, `WebTouches.GiveTheirResults`) replays each file
through `--input` and fails when a result differs, so the files follow the stages as they change.
"""
import json
import os
import subprocess
import sys
import tempfile

# A stage of each kind of touch, by its scene: a tap on time, a drag, a stop on the gauge, a cup's
# tap. Their numbers are their places in the build list, which changes as stages are added.
STAGES = {"tap": "03_golf", "drag": "07_catch_drop", "gauge": "10_bounce_shot", "cup": "16_cups"}
SEED = 1
SCREEN = (1020, 2208)
HERE = os.path.dirname(os.path.abspath(__file__))
LIST = os.path.join(HERE, "..", "..", "assets", "scenes", "list.json")


def stage_of(scene):
    with open(LIST) as f:
        return json.load(f)["scenes"].index(scene + ".json")


def run(stadium, stage, extra, work, events=()):
    """A headless run of `stage` on the phone's screen, with `events` as its input."""
    script = os.path.join(work, "input.jsonl")
    with open(script, "w") as f:
        f.write(json.dumps({"t": 0, "frame": 1, "ev": "screen", "width": SCREEN[0],
                            "height": SCREEN[1]}) + "\n")
        for e in events:
            f.write(json.dumps(e) + "\n")
    extra = extra + ["--input", script]
    trace = os.path.join(work, "trace.jsonl")
    data = os.path.join(work, "data")
    os.makedirs(data, exist_ok=True)
    subprocess.run([stadium, "--headless", "--stage", str(stage), "--stages", "1", "--seed",
                    str(SEED), "--trace", trace, "--data-dir", data] + extra,
                   check=True, capture_output=True, text=True)
    with open(trace) as f:
        lines = [json.loads(l) for l in f if l.startswith("{")]
    loaded = next(l["t"] for l in lines if l["ev"] == "scene_loaded" and l["index"] == stage)
    results = [l["result"] for l in lines if l["ev"] == "stage_result"]
    return loaded, results


def make(stadium, out):
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="stadium-touches-") as work:
        for kind, scene in STAGES.items():
            stage = stage_of(scene)
            for mode, flag, wanted in (("clear", "--autoplay", "Clear"),
                                       ("fail", "--autoplay=fail", "Failed")):
                record = os.path.join(work, "record.jsonl")
                loaded, results = run(stadium, stage, [flag, "--record", record], work)
                if results != [wanted]:
                    raise SystemExit(f"stage {stage} {flag}: {results}")
                lines = [json.dumps({"scene": scene, "seed": SEED, "screen": list(SCREEN),
                                     "result": wanted})]
                with open(record) as f:
                    for l in f:
                        e = json.loads(l)
                        if e.get("ev") in ("down", "move", "up"):
                            lines.append(json.dumps({"t": round(e["t"] - loaded, 6), "ev": e["ev"],
                                                     "x": e["x"], "y": e["y"]}))
                path = os.path.join(out, f"{kind}-{mode}.jsonl")
                with open(path, "w") as f:
                    f.write("\n".join(lines) + "\n")
                print(f"{path}: stage {stage}, {len(lines) - 1} events, {wanted}")


def check(stadium, folder):
    problems = []
    with tempfile.TemporaryDirectory(prefix="stadium-touches-") as work:
        for name in sorted(os.listdir(folder)):
            with open(os.path.join(folder, name)) as f:
                head, *events = [json.loads(l) for l in f if l.strip()]
            stage = stage_of(head["scene"])
            loaded, _ = run(stadium, stage, ["--seconds", "4"], work)
            _, results = run(stadium, stage, [], work,
                             [dict(e, t=e["t"] + loaded) for e in events])
            if results != [head["result"]]:
                problems.append(f"{name}: {results}, not {head['result']}")
            print(f"{name}: {results}")
    for p in problems:
        print("FAIL", p)
    return 1 if problems else 0


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    stadium = sys.argv[1]
    if len(sys.argv) > 2 and sys.argv[2] == "--check":
        return check(stadium, sys.argv[3] if len(sys.argv) > 3 else os.path.join(HERE, "touches"))
    make(stadium, sys.argv[2] if len(sys.argv) > 2 else os.path.join(HERE, "touches"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
