#!/usr/bin/env python3
"""The data grid beside Qt's QTableView, every user action at every table size, in one run.

Runs the data grid's benchmarks (built in a Release tree with VD_BENCH=ON) pinned to one
core, each case repeated (five times by default), at the table sizes given, and prints one
table: per action and size, ours and Qt in microseconds, by the wall clock and by the
thread's CPU time (medians of the repetitions), Qt / ours (above 1 ours is faster), and
how the cost grows with the data: the largest size against the smallest, as the median of
the repetitions' own ratios (1 when the cost follows what is visible only).

This machine's cores change speed for minutes at a time, by up to two times, with what
else the host runs. So ours and Qt's repetitions are interleaved in a random order (each
pair sees the same conditions), and --processes runs each program and size that many
times, in turns, and pools their repetitions; the table then also gives the range of the
processes' own medians.

    bench/grid_table.py BUILD/bench [--core 5] [--sizes 100,10000,1000000] [--repetitions 5]
                        [--min-time 0.2] [--programs paint,keys,data_changed,group] [--processes 1]

The actions: a whole-frame paint with the texts shaped before (warm) and with the text
engine's shapes dropped before each paint (cold), a page scroll over records whose texts
are all distinct, Down inside the page (over repeating and over varied texts), a posted edit, Down in a grid grouped in two
levels, and the first show of a new form with the grid. Qt's Down is measured at each size in the
same process as ours, its repetitions interleaved with ours.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

# (label, program, our case, Qt's case); {n} is the size, grouped Down runs once per size.
ACTIONS = [
    ("full paint, warm", "dbgrid_paint_bench", "dbgrid_paint/paint/rows{n}/at0/ours", "dbgrid_paint/paint/rows{n}/at0/qt"),
    ("full paint, cold text", "dbgrid_paint_bench", "dbgrid_paint/paint_cold/rows{n}/at0/ours",
     "dbgrid_paint/paint_cold/rows{n}/at0/qt"),
    ("page scroll, distinct texts", "dbgrid_paint_bench", "dbgrid_paint/page_distinct/rows{n}/at0/ours",
     "dbgrid_paint/page_distinct/rows{n}/at0/qt"),
    ("Down inside the page", "dbgrid_keys_bench", "dbgrid_keys/down/rows{n}/at10/ours",
     "dbgrid_keys/down/rows{n}/at10/qt"),
    ("Down, varied texts", "dbgrid_keys_bench", "dbgrid_keys/down_varied/rows{n}/at10/ours",
     "dbgrid_keys/down_varied/rows{n}/at10/qt"),
    ("posted edit", "dbgrid_data_changed_bench", "dbgrid_data_changed/rows{n}/at10/ours",
     "dbgrid_data_changed/rows{n}/at10/qt"),
    ("grouped Down", "group_tree_bench", "group_tree/down/at0/ours", "group_tree/down/at0/qt"),
    ("first show", "dbgrid_paint_bench", "dbgrid_paint/first_show/rows{n}/ours",
     "dbgrid_paint/first_show/rows{n}/qt"),
]

# Only the cases the table reads, so a run stays short.
FILTERS = {
    "dbgrid_paint_bench": "dbgrid_paint/(paint|paint_cold|page_distinct)/rows[0-9]+/at0/(ours|qt)|first_show",
    "dbgrid_keys_bench": "dbgrid_keys/down(_varied)?/rows[0-9]+/at10/",
    "dbgrid_data_changed_bench": "/at10/(ours|qt)",
    "group_tree_bench": "group_tree/down/at0/",
}


def run(binary, sizes, core, repetitions, out, min_time):
    env = dict(os.environ, BENCH_GRID_SIZES=",".join(str(s) for s in sizes))
    command = ["taskset", "-c", str(core), binary, "--benchmark_filter=" + FILTERS[os.path.basename(binary)],
               "--benchmark_repetitions=" + str(repetitions), "--benchmark_out=" + out,
               "--benchmark_out_format=json", "--benchmark_min_time=%g" % min_time,
               "--benchmark_enable_random_interleaving=true"]
    print("running", " ".join(command), "with BENCH_GRID_SIZES=" + env["BENCH_GRID_SIZES"], file=sys.stderr,
          flush=True)
    start = time.monotonic()
    done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        sys.exit(binary + " failed:\n" + done.stderr[-2000:])
    print("  %.0f s" % (time.monotonic() - start), file=sys.stderr, flush=True)
    with open(out) as f:
        return json.load(f)["benchmarks"]


def case_of(name):
    # Google Benchmark appends the options it was given to the case's name.
    return "/".join(p for p in name.split("/") if p != "real_time" and not p.startswith("min_time:"))


def collect(runs):
    """Per case: the repetitions' (wall, cpu) microseconds per iteration."""
    cases = {}
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    for r in runs:
        if r.get("run_type") != "iteration" or r.get("error_occurred"):
            continue
        k = scale[r.get("time_unit", "ns")]
        cases.setdefault(case_of(r["run_name"]), []).append((r["real_time"] * k, r["cpu_time"] * k))
    return cases


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("bench_dir", help="the folder holding the built benchmarks (BUILD/bench)")
    parser.add_argument("--core", type=int, default=5)
    parser.add_argument("--sizes", default="100,10000,1000000")
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--min-time", type=float, default=0.2, help="seconds each case runs per repetition")
    parser.add_argument("--programs", default="paint,keys,data_changed,group",
                        help="which of the benchmarks to run, by the middle of their names")
    parser.add_argument("--processes", type=int, default=1, help="processes per program and size, their runs pooled")
    parser.add_argument("--json", help="also write the figures here")
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split(",")]

    # Each size in a process of its own: a process that has filled and freed a large table
    # runs every later case slower, ours and Qt's alike (the heap it leaves), which would read
    # as a cost growing with the data. Qt's side of every action runs in the same process.
    cases = {}
    # Per case, each process's median thread CPU.
    process_medians = {}

    def add(name, repetitions):
        cases.setdefault(name, []).extend(repetitions)
        process_medians.setdefault(name, []).append(statistics.median(r[1] for r in repetitions))

    with tempfile.TemporaryDirectory() as tmp:
        wanted = args.programs.split(",")
        for _ in range(args.processes):
            for n in sizes:
                for program in ["dbgrid_paint_bench", "dbgrid_keys_bench", "dbgrid_data_changed_bench"]:
                    if program[len("dbgrid_"):-len("_bench")] in wanted:
                        for name, repetitions in collect(run(os.path.join(args.bench_dir, program), [n], args.core,
                                                             args.repetitions, os.path.join(tmp, "%s%d.json" % (program, n)),
                                                             args.min_time)).items():
                            add(name, repetitions)
                if "group" in wanted:
                    for name, repetitions in collect(run(os.path.join(args.bench_dir, "group_tree_bench"), [n], args.core,
                                                         args.repetitions, os.path.join(tmp, "group%d.json" % n),
                                                         args.min_time)).items():
                        add(name.replace("group_tree/", "group_tree/rows%d/" % n), repetitions)

    def name_of(template, n):
        name = template.format(n=n)
        return name.replace("group_tree/", "group_tree/rows%d/" % n) if name.startswith("group_tree/") else name

    def reps(template, n):
        return cases.get(name_of(template, n), [])

    def spread(template, n):
        values = process_medians.get(name_of(template, n), [])
        return "%.0f-%.0f" % (min(values), max(values)) if values else "-"

    def med(values, i):
        return statistics.median(v[i] for v in values) if values else float("nan")

    head = "%-28s %10s | %9s %9s %7s | %9s %9s %7s" % ("action", "records", "ours", "Qt", "Qt/ours", "ours cpu",
                                                      "Qt cpu", "Qt/ours")
    several = args.processes > 1
    if several:
        head += " | %13s %13s" % ("ours/process", "Qt/process")
    print("\n" + head + "   (us, medians of %d)" % (args.repetitions * args.processes))
    print("-" * len(head))
    figures = []
    for label, _, ours_case, qt_case in ACTIONS:
        for n in sizes:
            ours, qt = reps(ours_case, n), reps(qt_case, n)
            if not ours:
                continue
            row = {"action": label, "records": n, "ours": med(ours, 0), "qt": med(qt, 0), "ours_cpu": med(ours, 1),
                   "qt_cpu": med(qt, 1)}
            figures.append(row)
            line = "%-28s %10d | %9.1f %9.1f %7.2f | %9.1f %9.1f %7.2f" % (
                label, n, row["ours"], row["qt"], row["qt"] / row["ours"], row["ours_cpu"], row["qt_cpu"],
                row["qt_cpu"] / row["ours_cpu"])
            if several:
                line += " | %13s %13s" % (spread(ours_case, n), spread(qt_case, n))
            print(line)
        small, large = reps(ours_case, sizes[0]), reps(ours_case, sizes[-1])
        if len(sizes) > 1 and small and large:
            growth = [l[1] / s[1] for s, l in zip(small, large)]
            print("%-28s %10s | growth %d / %d in thread CPU: median %.3f (%s)" %
                  ("", "", sizes[-1], sizes[0], statistics.median(growth), " ".join("%.2f" % g for g in growth)))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(figures, f, indent=1)


if __name__ == "__main__":
    main()
