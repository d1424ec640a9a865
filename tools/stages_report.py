#!/usr/bin/env python3
"""The difficulty curve as a picture: every stage of the build list, in its order, one row each,
with the windows of tap times that clear it on a time axis (from tools/tap_scan.py).

    tools/stages_report.py build/app/stadium [--out docs/stages.png] [--readme README.md]
                           [--scan SCAN.jsonl]

--readme writes each stage's windows into the third column of the README's stage table (the
first three windows, "then on" when there are more, and the widest); rows of stages that no
single tap clears keep what they say.

Stages that a tap does not clear (the catcher's drags, the cup rows, whose every hop wants its
own tap) are named on their row instead. --scan reads a scan already made with
`tools/tap_scan.py --json` rather than running one (a few minutes for every stage).
"""

import argparse
import json
import subprocess
import sys
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

HERE = Path(__file__).resolve().parent
SPAN = 8.0


def stage_names(stadium, extra):
    listing = subprocess.run([stadium, "--list-stages"] + extra, capture_output=True, text=True,
                             check=True).stdout
    names = {}
    for line in listing.splitlines():
        parts = line.split()
        if len(parts) >= 2 and "(start-up)" not in line:
            names[int(parts[0])] = Path(parts[1]).stem
    return names


def scan(stadium, extra, jobs):
    out = subprocess.run([sys.executable, str(HERE / "tap_scan.py"), stadium, "--json",
                          "--jobs", str(jobs)] + extra, capture_output=True, text=True,
                         check=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.strip()]


def kind_of(name):
    """Why a stage has no window of single taps, from its scene's name."""
    if "catch" in name:
        return "a drag, not a tap"
    if "cup" in name:
        return "a tap for every hop (tools/cup_tap_scan.py)"
    return "no tap clears it"


def draw(rows, names, out):
    height = 0.34 * len(rows) + 1.4
    fig, ax = plt.subplots(figsize=(9, height), dpi=110)
    colours = plt.get_cmap("viridis")
    for row, entry in enumerate(rows):
        y = len(rows) - 1 - row
        windows = entry["windows"]
        if not windows:
            ax.text(0.08, y, kind_of(names.get(entry["stage"], "")), va="center", fontsize=8,
                    color="#666666", style="italic")
            continue
        widest = max(b - a for a, b in windows)
        # The build list runs from the widest window to the narrowest: the colour goes from
        # yellow (wide, easy) to purple (narrow, hard).
        colour = colours(min(1.0, max(0.0, (widest - 0.08) / 0.40)))
        for first, last in windows:
            ax.barh(y, max(last - first, 1 / 60), left=first, height=0.6, color=colour,
                    edgecolor="#333333", linewidth=0.4)
        ax.text(SPAN + 0.08, y, f"{widest:.2f} s", va="center", fontsize=8)
    ax.set_yticks(range(len(rows)))
    ax.set_yticklabels([f"{e['stage']}  {names.get(e['stage'], '')}" for e in reversed(rows)],
                       fontsize=8)
    ax.set_xlim(0, SPAN)
    ax.set_ylim(-0.7, len(rows) - 0.3)
    ax.set_xlabel("tap time, seconds after the stage appears")
    ax.set_title("Windows of a clearing tap, stage by stage (right: the widest)", fontsize=10)
    ax.grid(axis="x", color="#dddddd", linewidth=0.6)
    ax.set_axisbelow(True)
    fig.tight_layout()
    fig.savefig(out)


def cell(windows):
    """The README's words for a stage's windows: "0.68-0.97, 2.68-2.97, then on (widest 0.28 s)"."""
    shown = ", ".join(f"{a:.2f}-{b:.2f}" for a, b in windows[:3])
    more = ", then on" if len(windows) > 3 else ""
    return f"{shown}{more} (widest {max(b - a for a, b in windows):.2f} s)"


def write_readme(path, rows):
    """Puts each scanned stage's windows in its row of the stage table."""
    by_stage = {e["stage"]: e for e in rows}
    lines = Path(path).read_text().split("\n")
    in_table = False
    for i, line in enumerate(lines):
        if line.startswith("| stage |"):
            in_table = True
            continue
        if in_table and not line.startswith("|"):
            break
        parts = line.split(" | ")
        if not in_table or len(parts) != 3 or not parts[0][2:].strip().isdigit():
            continue
        entry = by_stage.get(int(parts[0][2:]))
        if entry and entry["windows"]:
            lines[i] = " | ".join(parts[:2] + [cell(entry["windows"]) + " |"])
    Path(path).write_text("\n".join(lines))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("stadium", help="the stadium program")
    parser.add_argument("--out", default="docs/stages.png")
    parser.add_argument("--readme", help="the README whose stage table gets the windows")
    parser.add_argument("--scan", help="a tap_scan.py --json output to draw instead of scanning")
    parser.add_argument("--assets", help="the assets folder (default: the program's)")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    extra = ["--assets", args.assets] if args.assets else []
    names = stage_names(args.stadium, extra)
    if args.scan:
        rows = [json.loads(line) for line in Path(args.scan).read_text().splitlines()
                if line.strip()]
    else:
        rows = scan(args.stadium, extra, args.jobs)
    rows.sort(key=lambda e: e["stage"])
    draw(rows, names, args.out)
    print(f"{args.out}: {len(rows)} stages")
    if args.readme:
        write_readme(args.readme, rows)
        print(f"{args.readme}: the stage table's windows")


if __name__ == "__main__":
    main()
