#!/usr/bin/env python3
"""The share of a headless run's instructions that goes to loading its stages.

Runs `stadium --headless --autoplay --stages 6` under callgrind twice: once counting every
instruction, once counting only those inside the engine's scene load (`Engine::DoPendingLoad`:
the old scene's teardown, the scene file read and parsed, its templates, controllers and clips
loaded, its objects built). Instruction counts are the same from run to run, so one run of each
is the measure; with --baseline the same is measured for another build's program beside it.

    bench/stage_loading.py [BUILD_DIR] [--baseline OTHER_STADIUM]

The last line reads "stage loading: P % of a headless run".
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

LOAD = "engine::Engine::DoPendingLoad()"


def instructions(stadium, work, only=None):
    """Instructions of one run, all of them or only those inside the function `only`."""
    out = os.path.join(work, "callgrind.out")
    data = tempfile.mkdtemp(dir=work)
    command = ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out]
    if only:
        command.append("--toggle-collect=" + only)
    command += [stadium, "--headless", "--autoplay", "--stages", "6", "--data-dir", data]
    run = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        sys.exit(f"{stadium} failed under callgrind:\n{run.stderr[-2000:]}")
    with open(out) as f:
        for line in f:
            found = re.match(r"(?:summary|totals): (\d+)", line)
            if found:
                return int(found.group(1))
    sys.exit(f"no instruction count in {out}")


def measure(stadium, work):
    whole = instructions(stadium, work)
    load = instructions(stadium, work, LOAD)
    return whole, load


def report(label, whole, load):
    print(f"{label}: {load / 1e6:.1f} M of {whole / 1e6:.1f} M instructions "
          f"({100 * load / whole:.1f} %)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--baseline", help="another build's stadium, measured beside this one")
    args = parser.parse_args()
    if not shutil.which("valgrind"):
        sys.exit("needs valgrind (Debian's valgrind package)")
    stadium = os.path.join(args.build, "app", "stadium")
    with tempfile.TemporaryDirectory(prefix="stage-loading-") as work:
        if args.baseline:
            report("baseline", *measure(args.baseline, work))
        whole, load = measure(stadium, work)
        report("this build", whole, load)
    print(f"stage loading: {100 * load / whole:.1f} % of a headless run")


if __name__ == "__main__":
    main()
