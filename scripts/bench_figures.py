#!/usr/bin/env python3
"""Runs the benchmarks behind the speed goals and prints each figure beside its goal.

usage: bench_figures.py BIN_DIR
Each figure comes from one Google Benchmark run (JSON output); the machine's load before and after the runs
is printed with them, since figures taken on a busy machine only compare with figures taken in the same
sitting. A benchmark program that is not built leaves its figures "not measured" and the others go on.
"""
import json
import os
import subprocess
import sys
import time

# (what, benchmark program, filter, benchmark name, field, unit, goal); the name may be a function of the
# filter's results that works the figure out of several benchmarks; a goal of None shows the figure alone.
FIGURES = [
    ("1,000 rows, whole tagwell-dev print", "print_road_bench", "PrintRoadToolProcess",
     "PrintRoadToolProcess/1000/iterations:3/real_time", "real_time", "ms", 250),
    ("1 row, whole tagwell-dev print", "print_road_bench", "PrintRoadToolProcess",
     "PrintRoadToolProcess/1/iterations:3/real_time", "real_time", "ms", 100),
    ("CPU a row of tagwell-dev print, (t1000 - t1) / 999", "print_road_bench", "PrintRoadToolProcess",
     lambda r: (r["PrintRoadToolProcess/1000/iterations:3/real_time"]["cpu_s"]
                - r["PrintRoadToolProcess/1/iterations:3/real_time"]["cpu_s"]) / 999 * 1e3, None, "ms", 0.6),
    ("CPU a row of tagwell-dev print between 1,000 and 10,000 rows", "print_road_bench", "PrintRoadToolProcess",
     lambda r: (r["PrintRoadToolProcess/10000/iterations:1/real_time"]["cpu_s"]
                - r["PrintRoadToolProcess/1000/iterations:3/real_time"]["cpu_s"]) / 9000 * 1e3, None, "ms", 0.47),
    ("10,000 rows, whole tagwell-dev print", "print_road_bench", "PrintRoadToolProcess",
     "PrintRoadToolProcess/10000/iterations:1/real_time", "real_time", "ms", 1000),
    ("10,000 rows, peak memory of tagwell-dev print", "print_road_bench", "PrintRoadToolProcess",
     "PrintRoadToolProcess/10000/iterations:1/real_time", "peak_MB", "MB", 100),
    ("UI thread's CPU a row of a 1,000-row job, in process", "print_road_bench", "PrintRoadInProcess",
     "PrintRoadInProcess/1000/iterations:3/real_time", "ui_thread_us_per_row", "us", None),
    ("UI thread's events (turns of its event loop) a row of a 1,000-row job, in process", "print_road_bench",
     "PrintRoadInProcess", "PrintRoadInProcess/1000/iterations:3/real_time", "ui_events_per_row", "", None),
    ("1,000 rows as page images, tagwell-dev print --system-printer", "print_road_bench",
     "SystemPrinterRoadToolProcess", "SystemPrinterRoadToolProcess/1000/iterations:1/real_time", "real_time", "ms",
     800),
    ("2,000-element label, open in the editor to the first paint", "editor_open_bench", "OpenLargeLabel",
     "OpenLargeLabel/elements:2000/iterations:3/manual_time", "real_time", "ms", 800),
    ("2,000-element label, resident memory after the open", "editor_open_bench", "OpenLargeLabel",
     "OpenLargeLabel/elements:2000/iterations:3/manual_time", "resident_MB", "MB", 200),
    ("road label whose first element holds 50,000 unknown members, open in the editor to the first paint",
     "editor_open_bench", "OpenLabelWithUnknownMembers",
     "OpenLabelWithUnknownMembers/members:50000/iterations:3/manual_time", "real_time", "ms", 500),
    ("template file of 100,000 unknown members, open (CPU)", "unknown_members_bench",
     "OpenTemplateFileWithUnknownMembers", "OpenTemplateFileWithUnknownMembers/members:100000/process_time",
     "cpu_time", "ms", 1000),
    ("label document whose first element holds 100,000 unknown members, read and written again (CPU)",
     "unknown_members_bench", "RoundTripDocumentWithUnknownMembers",
     "RoundTripDocumentWithUnknownMembers/members:100000/process_time", "cpu_time", "ms", 1000),
    ("label document whose first element holds 50,000 unknown members, render at 8 px/mm (CPU)",
     "unknown_members_bench", "RenderDocumentWithUnknownMembers",
     "RenderDocumentWithUnknownMembers/members:50000/process_time", "cpu_time", "ms", 500),
    ("200-page 4 x 6 in PDF through tagwell-dev pdf-labels, a page", "pdf_label_bench",
     "BM_PdfLabelsToolOn200PagesOf4x6Inch", "BM_PdfLabelsToolOn200PagesOf4x6Inch/iterations:1/real_time",
     "ms_per_page", "ms", 50),
    ("local list page of 20 from 10,000, the database's share of the UI thread", "template_local_list_bench",
     "BM_pageRowsAndTotal", "BM_pageRowsAndTotal/customized:0", "cpu_time", "ms", 3),
    ("local list page of 20 from 10,000, first show on the UI thread", "template_local_list_bench",
     "BM_firstShow", "BM_firstShow/iterations:8/manual_time", "first_show_ms", "ms", 50),
    ("canvas repaint, 500 nodes", "canvas_view_bench", "repaintNodes",
     "repaintNodes/nodes:500/notified:0", "real_time", "ms", 8.3),
    ("canvas repaint, 2,000 nodes", "canvas_view_bench", "repaintNodes",
     "repaintNodes/nodes:2000/notified:0", "real_time", "ms", 16),
    ("canvas repaint, 500 nodes after a scene notification", "canvas_view_bench", "repaintNodes",
     "repaintNodes/nodes:500/notified:1", "real_time", "ms", 8.3),
    ("canvas repaint, 2,000 nodes after a scene notification", "canvas_view_bench", "repaintNodes",
     "repaintNodes/nodes:2000/notified:1", "real_time", "ms", 16),
]

UNIT_IN_MS = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}


def load_average():
    with open("/proc/loadavg") as load:
        return " ".join(load.read().split()[:3])


def run(bin_dir, program, pattern, cache):
    key = (program, pattern)
    if key not in cache and not os.access(os.path.join(bin_dir, program), os.X_OK):
        sys.stderr.write(f"{program} is not built in {bin_dir}\n")
        cache[key] = {}
    if key not in cache:
        out = subprocess.run([os.path.join(bin_dir, program), f"--benchmark_filter={pattern}",
                              "--benchmark_format=json"], capture_output=True, text=True,
                             env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        try:
            cache[key] = {b["name"]: b for b in json.loads(out.stdout)["benchmarks"]}
        except (ValueError, KeyError):
            sys.stderr.write(out.stderr)
            cache[key] = {}
    return cache[key]


def main(bin_dir):
    cache = {}
    rows = []
    started = time.monotonic()
    load_before = load_average()
    for what, program, pattern, name, field, unit, goal in FIGURES:
        results = run(bin_dir, program, pattern, cache)
        try:
            if callable(name):
                value = name(results)
            else:
                result = results[name]
                if "error_message" in result:
                    raise KeyError(name)
                value = result[field]
                if field in ("real_time", "cpu_time"):
                    value *= UNIT_IN_MS[result["time_unit"]]
        except (KeyError, TypeError):
            rows.append((what, "not measured", "" if goal is None else f"< {goal} {unit}", "?"))
            continue
        if goal is None:
            # A figure shown beside the others, with no goal of its own.
            rows.append((what, f"{value:.1f} {unit}", "", ""))
            continue
        rows.append((what, f"{value:.1f} {unit}", f"< {goal} {unit}", "met" if value < goal else "MISSED"))
    print(f"load average (1, 5, 15 min) {load_before} before and {load_average()} after, on {os.cpu_count()} cores;"
          f" {time.monotonic() - started:.0f} s of runs")
    width = max(len(row[0]) for row in rows)
    for what, value, goal, verdict in rows:
        print(f"{what:<{width}}  {value:>14}  {goal:>10}  {verdict}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
