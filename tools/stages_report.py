#!/usr/bin/env python3
"""The difficulty curve as a picture: every stage of the build list, in its order, one row each,
with the windows of tap times that clear it on a time axis, as tools/tap_scan.py measures them.

    tools/stages_report.py build/app/stadium [--out docs/stages.png] [--readme README.md]

--readme writes the scan's stage table into the README, as `tools/tap_scan.py --write-readme`
does. The drag stages and the cup rows, which one tap does not clear, get their row's words
instead of bars.
"""

import argparse
import sys
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

sys.path.insert(0, str(Path(__file__).resolve().parent))
import tap_scan  # noqa: E402

SPAN = 8.0


def draw(entries, out):
    height = 0.34 * len(entries) + 1.4
    fig, ax = plt.subplots(figsize=(9, height), dpi=110)
    colours = plt.get_cmap("viridis")
    for row, entry in enumerate(entries):
        y = len(entries) - 1 - row
        widest = tap_scan.widest(entry)
        if entry["kind"] != "tap" or widest is None:
            ax.text(0.08, y, tap_scan.cell(entry), va="center", fontsize=7, color="#666666",
                    style="italic")
            continue
        widest *= tap_scan.FRAME
        # The build list runs from the widest window to the narrowest: the colour goes from
        # yellow (wide, easy) to purple (narrow, hard).
        colour = colours(min(1.0, max(0.0, (widest - 0.08) / 0.40)))
        for first, last, _ in entry["windows"]:
            ax.barh(y, max((last - first) * tap_scan.FRAME, 1 / 60),
                    left=first * tap_scan.FRAME, height=0.6, color=colour, edgecolor="#333333",
                    linewidth=0.4)
        ax.text(SPAN + 0.08, y, f"{widest:.2f} s", va="center", fontsize=8)
    ax.set_yticks(range(len(entries)))
    ax.set_yticklabels([f"{e['stage']}  {Path(e['scene']).stem}" for e in reversed(entries)],
                       fontsize=8)
    ax.set_xlim(0, SPAN)
    ax.set_ylim(-0.7, len(entries) - 0.3)
    ax.set_xlabel("tap time, seconds after the stage appears")
    ax.set_title("Windows of a clearing tap, stage by stage (right: the widest)", fontsize=10)
    ax.grid(axis="x", color="#dddddd", linewidth=0.6)
    ax.set_axisbelow(True)
    fig.tight_layout()
    fig.savefig(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("stadium", help="the stadium program")
    parser.add_argument("--out", default="docs/stages.png")
    parser.add_argument("--readme", help="the README whose stage table is written")
    parser.add_argument("--assets", help="the assets folder (default: the program's)")
    parser.add_argument("--jobs", type=int, default=4)
    args = parser.parse_args()
    scan_args = tap_scan.arguments([args.stadium, "--jobs", str(args.jobs)])
    program = tap_scan.Program(args.stadium, args.assets)
    entries = tap_scan.scan_all(program, scan_args)
    draw(entries, args.out)
    print(f"{args.out}: {len(entries)} stages")
    if args.readme:
        path = Path(args.readme)
        path.write_text(tap_scan.with_table(path.read_text(), entries))
        print(f"{args.readme}: the stage table")
    for fault in tap_scan.order_faults(entries):
        print(f"build list out of order: {fault}")


if __name__ == "__main__":
    main()
