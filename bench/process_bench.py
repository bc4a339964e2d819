#!/usr/bin/env python3
"""Whole-process A/B timing of two vortexa-render builds.

    bench/process_bench.py [--pairs N] [--only NAME,...] BASELINE NEW

Renders each view of the table below to a BMP file with both programs, in
turns (A B, then B A, ...), N pairs a row (default 9), and prints per row the
median wall time of each, the ratio NEW / BASELINE (median over the pairs,
[lowest-highest]), the median system time and the pages each touched (minor
faults, from the kernel's accounting of the finished child). The two
pictures are compared byte for byte once per row.

The machine should be quiet: a shared machine's noise shows in the spread.
Never run by the tests.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

# name, limit, (x from, x to, y from, y to), side
VIEWS = [
    ("start", 30, ("-2.5", "2.3", "-2.4", "2.4"), 16),
    ("start", 30, ("-2.5", "2.3", "-2.4", "2.4"), 1024),
    ("start", 30, ("-2.5", "2.3", "-2.4", "2.4"), 3072),
    ("boundary", 500, ("-0.8", "-0.7", "0.05", "0.15"), 1024),
    ("boundary", 500, ("-0.8", "-0.7", "0.05", "0.15"), 3072),
    ("seahorse", 500, ("-0.7451", "-0.7421", "0.1303", "0.1333"), 1024),
    ("seahorse", 500, ("-0.7451", "-0.7421", "0.1303", "0.1333"), 3072),
]


def parameter_file(limit, plane, side):
    """The explorer's parameter file of a Mandelbrot view (Newton's fields
    as at start-up), at `side` x `side` pixels."""
    x_from, x_to, y_from, y_to = plane
    lines = [str(limit), "0", "-0.76", "TRUE", "FALSE", "FALSE", x_from, x_to, y_from, y_to,
             "192", "192", "140.159999999916", str(side), str(side)]
    return "".join(line + "\r\n" for line in lines)


def run_once(program, view, out):
    """Wall seconds, system seconds and minor faults of one render."""
    start = time.perf_counter()
    child = subprocess.Popen([program, view, out], stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    if child.returncode != 0:
        sys.exit(f"{program} {view} {out}: exit {child.returncode}")
    return wall, usage.ru_stime, usage.ru_minflt


def spread(values):
    return f"{statistics.median(values):.2f} [{min(values):.2f}-{max(values):.2f}]"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--pairs", type=int, default=9)
    parser.add_argument("--only", default="", help="comma-separated names (start,...)")
    parser.add_argument("baseline")
    parser.add_argument("new")
    args = parser.parse_args()
    only = set(filter(None, args.only.split(",")))

    print(f"A = {args.baseline}\nB = {args.new}\n{args.pairs} pairs in turns; "
          "ms and pages are medians; B/A: median [lowest-highest] of the pairs' ratios\n")
    header = (f"{'view':<10}{'side':>6}{'M':>5}{'A ms':>9}{'B ms':>9}  {'B/A':<19}"
              f"{'A sys':>7}{'B sys':>7}{'A pages':>9}{'B pages':>9}  same")
    print(header)
    print("-" * len(header))
    with tempfile.TemporaryDirectory() as folder:
        for name, limit, plane, side in VIEWS:
            if only and name not in only:
                continue
            view = os.path.join(folder, f"{name}{side}.vtx")
            with open(view, "w", newline="") as f:
                f.write(parameter_file(limit, plane, side))
            outs = [os.path.join(folder, "a.bmp"), os.path.join(folder, "b.bmp")]
            programs = [args.baseline, args.new]
            for i in (0, 1):  # a first run of each warms the page cache
                run_once(programs[i], view, outs[i])
            runs = [[], []]
            for pair in range(args.pairs):
                order = (0, 1) if pair % 2 == 0 else (1, 0)
                for i in order:
                    runs[i].append(run_once(programs[i], view, outs[i]))
            with open(outs[0], "rb") as a, open(outs[1], "rb") as b:
                same = a.read() == b.read()
            wall = [[r[0] * 1000 for r in runs[i]] for i in (0, 1)]
            ratios = [b / a for a, b in zip(wall[0], wall[1])]
            print(f"{name:<10}{side:>6}{limit:>5}"
                  f"{statistics.median(wall[0]):>9.1f}{statistics.median(wall[1]):>9.1f}  "
                  f"{spread(ratios):<19}"
                  f"{statistics.median(r[1] * 1000 for r in runs[0]):>7.0f}"
                  f"{statistics.median(r[1] * 1000 for r in runs[1]):>7.0f}"
                  f"{statistics.median(r[2] for r in runs[0]):>9.0f}"
                  f"{statistics.median(r[2] for r in runs[1]):>9.0f}  {'yes' if same else 'NO'}",
                  flush=True)


if __name__ == "__main__":
    main()
