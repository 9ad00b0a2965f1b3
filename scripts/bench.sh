#!/usr/bin/env bash
# The benchmarks: dependencies, an optimised build without the tests, the JSON run (warm,
# and the first parse in fresh processes) and then the network run (nginx on loopback against libcurl, gzip inflate against zlib), then
# the logging run (our file appender against spdlog's file sink), then the data-access run
# (a million-row in-memory dataset: open, scroll, page steps early and late, Locate), then
# the block transfers (BitBlt and AlphaBlend through a window's clip against cairo), then
# the grid frame a user sees (the axis grid on a 1280 x 1024 form against Qt's QTableView:
# full paints, Page Down, Down and the first show at 100 to 1 000 000 rows), then bars added
# to the axis grid, whose time per bar stays flat from 100 to 10 000 bars, then the data
# grid: its title filter list, a row and a page scrolled, and one posted edit, each beside its
# peer, at every size the same cost; its text search without a hit and its fitting of every
# column's width, which walk every record by design, beside a plain loop (and the search
# beside SQLite), at a flat time per record; and a character typed into its incremental
# search and a click on a data cell, at record 10 and 900 000 the same cost; and its paint of
# a page and its page scroll, at the top and at record 900 000 of 1 000 and 1 000 000
# records the same cost, beside Qt and beside the same cells drawn straight on the canvas;
# and over a million records grouped in two levels and shown as a tree, its paint, Page Down
# and Down at the top and at record 900 000 the same cost, beside Qt; then the XML Spreadsheet
# writer beside libxml2's text writer, a million rows of 10 cells; the search panel's hit
# count in its thread beside the count without one, over a million rows, and a keystroke
# during a count at 1 000 and 1 000 000 rows the same cost; and the grid's copy of ten rows
# in six clipboard formats, at record 10 and 900 000 of a million the same cost; and the
# filter drop-down form's search over a million values beside a plain scan, and its page
# scroll at the top and at row 900 000 the same cost; and the
# lookup grid's drop-down box over a million-record list, its Page Down, Down and repaint at
# record 10 and 900 000 the same cost (the repaint beside Qt), its opening and a typed search
# character each beside the list's own Locate; the data grid standing up over the grouping
# table at 20 000 to 1 000 000 records and its grouping switched on, at a flat time per
# record, beside SQLite's GROUP BY; and its page paint with a dataset filter on beside the
# same paint without, at 10 000 and 1 000 000 records.
# Extra arguments go to every benchmark (e.g. --benchmark_filter=parse). One table of every
# pair (ours, the peer, the ratio) ends the run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh

build=${BUILD_DIR:-build/bench}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVD_BENCH=ON -DVD_TESTS=OFF
programs=(json_bench net_bench logging_bench db_bench grid_bench gfx_blit_bench axis_frame_bench axis_bars_bench
  memtable_bench title_filter_bench dbgrid_scroll_bench dbgrid_data_changed_bench
  dbgrid_text_search_bench dbgrid_col_fit_bench dbgrid_input_bench dbgrid_paint_bench filter_list_bench
  filter_row_bench search_filter_bench layout_bench group_tree_bench zip_bench
  xml_writer_bench export_bench hit_count_bench clipboard_bench filter_drop_down_bench
  lookup_grid_bench group_show_bench filtered_paint_bench)
cmake --build "$build" -j "$jobs" --target "${programs[@]}"

# Each program appends its pairs to one file; the table of all of them closes the run.
# BENCH_CPU pins the runs to that core (e.g. BENCH_CPU=7), which steadies them on a busy
# machine; compare ratios of one run, never rates of different runs.
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT
export BENCH_SUMMARY=$summary
pin=()
if [[ -n ${BENCH_CPU:-} ]]; then pin=(taskset -c "$BENCH_CPU"); fi
status=0
for program in "${programs[@]}"; do
  "${pin[@]}" "$build/bench/$program" --benchmark_min_time=0.5 "$@" || status=1
done

echo
echo "Summary (ratio = ours / peer; above 1 ours is faster, or leaner for memory)"
printf '%-56s %12s %12s %8s\n' pair ours peer ratio
cat "$summary"
exit $status
