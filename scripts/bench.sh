#!/usr/bin/env bash
# Builds and runs every benchmark and prints one table: each figure, the
# baseline measured in the same run, their ratio, the goal and whether it is
# met. A report, not a test: a missed goal does not fail the command.
#   scripts/bench.sh [REPETITIONS]   (default 5; the figures are medians)
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
reps=${1:-5}
build=build/all
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
cmake -S . -B "$build" -DTAVREL_WITH_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" --target engine_bench bench_catalogue bench_document_index bench_category_tree \
  bench_category_dialog bench_question_dialogs tavrel_startup_bench bench_build_memory \
  tavrel_create_memory_bench bench_batch bench_batch_memory bench_formats tavrel_desktop_startup_probe tavrel_bare_label_dialog_probe \
  tavrel_bare_two_dialogs_probe >/dev/null

source scripts/bench-setup.sh

# Medians in milliseconds of a Google Benchmark program, one "name ms" a line.
# One repetition has no aggregates: its single run is the median.
medians() {
  "$build/bench/$1" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv "${@:2}" 2>/dev/null |
    awk -F, -v reps="$reps" '$1 ~ /_median"$/ || (reps == 1 && $1 ~ /^"/ && $1 !~ /_(mean|stddev|cv)"$/) {
      name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
      t = $3; u = $5
      if (u == "ns") t /= 1e6; else if (u == "us") t /= 1e3; else if (u == "s") t *= 1e3
      printf "%s %.4f\n", name, t }'
}

for b in engine_bench bench_catalogue bench_document_index bench_category_tree bench_category_dialog \
  bench_question_dialogs; do
  medians "$b" > "$out/$b.txt"
done
"$build/bench/tavrel_startup_bench" $(( reps * 5 )) > "$out/startup.txt"

# Start-up to the main menu drawn on a real display (Xvfb with openbox),
# timed from the screen file, against a bare Qt dialog with a label and a
# button.
source scripts/desktop-session.sh
trap 'stop_desktop_session; rm -rf "$out"' EXIT
start_desktop_session "$out/desktop"
QT_QPA_PLATFORM=xcb /usr/bin/python3 bench/startup/desktop_startup_bench.py "$build/bench/tavrel_desktop_startup_probe" \
  "$build/bench/tavrel_bare_label_dialog_probe" $(( reps * 3 )) "$build/bench/tavrel_bare_two_dialogs_probe" \
  > "$out/desktop.txt"
stop_desktop_session
"$build/bench/bench_build_memory" "$reps" > "$out/memory.txt"

row() { printf '%-44s %12s %12s %8s  %-28s %s\n' "$@"; }
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "PASS" : "MISS" }'; }
ms() { awk -v n="$2" '$1 == n { print $2 }' "$out/$1.txt"; }
field() { grep "$2" "$out/$1.txt" | grep -oE '[0-9]+(\.[0-9]+)?' | sed -n "${3}p"; }

echo
row "measure" "figure" "baseline" "ratio" "goal" ""
row "-------" "------" "--------" "-----" "----" ""

# Start-up and its memory, as whole processes.
s=$(field startup "start-up to the main menu" 1); b=$(field startup "bare Qt program" 1)
r=$(awk -v a="$s" -v b="$b" 'BEGIN { printf "%.2f", a / b }')
row "start-up to the main menu (ms)" "$s" "$b" "$r" "ratio <= 1.50" "$(verdict "$r" 1.5)"
s=$(field startup "with the main menu open" 1); b=$(field startup "of the bare Qt program" 1)
r=$(awk -v a="$s" -v b="$b" 'BEGIN { printf "%.2f", a / b }')
row "tavrel peak resident size (KiB)" "$s" "$b" "$r" "ratio <= 1.20" "$(verdict "$r" 1.2)"
s=$(field desktop "on the real display" 1); b=$(field desktop "bare Qt program" 1)
r=$(awk -v a="$s" -v b="$b" 'BEGIN { printf "%.2f", a / b }')
row "start-up to the main menu drawn on X (ms)" "$s" "$b" "$r" "ratio <= 1.20" "$(verdict "$r" 1.2)"
t=$(field desktop "mapping two windows" 1); r=$(field desktop "mapping two windows" 2)
row "  bare Qt, two windows as the program (ms)" "$t" "$b" "$r" "for the record" ""

# Each question dialog against an empty QDialog.
empty=$(ms bench_question_dialogs emptyQDialog)
while read -r name t; do
  [ "$name" = emptyQDialog ] && continue
  limit=$(awk -v e="$empty" 'BEGIN { printf "%.2f", 1.2 * e + 5 }')
  r=$(awk -v a="$t" -v b="$empty" 'BEGIN { printf "%.2f", a / b }')
  row "open ${name#openQuestion/} dialog (ms)" "$t" "$empty" "$r" "<= 1.2 x base + 5 = $limit" "$(verdict "$t" "$limit")"
done < "$out/bench_question_dialogs.txt"

# The merge against the plain copy through the same file layer.
m=$(ms engine_bench mergeFileOf1MiB); c=$(ms engine_bench copyFileOf1MiB)
r=$(awk -v a="$m" -v b="$c" 'BEGIN { printf "%.2f", a / b }')
row "merge a 1 MiB template file (ms)" "$m" "$c" "$r" "ratio <= 3.00" "$(verdict "$r" 3)"
g=$(field memory "growth" 1); t=$(field memory "KiB template" 1); gr=$(field memory "growth" 2)
row "tavrel-build growth on it (KiB)" "$g" "$t" "$gr" "ratio < 3.00" "$(verdict "$gr" 2.9999)"

# The catalogue and index operations on the large files: one frame each.
for b in catalogue:bench_catalogue index:bench_document_index tree:bench_category_tree \
  dialog:bench_category_dialog; do
  while read -r name t; do
    [ "$name" = fourProcessSaves/real_time ] && continue
    row "${b%%:*} $name (ms)" "$t" "" "" "< 16 ms" "$(verdict "$t" 15.9999)"
  done < "$out/${b#*:}.txt"
done
# Four processes saving 50 documents each on one index at once.
t=$(ms bench_document_index fourProcessSaves/real_time)
r=$(awk -v t="$t" 'BEGIN { printf "%.0f", 200 * 1000 / t }')
row "index saves per second, 4 processes" "$r" "" "" "for the record" ""

# The other engine jobs, for the record.
while read -r name t; do
  case $name in mergeFileOf1MiB|copyFileOf1MiB) continue ;; esac
  row "$name (ms)" "$t" "" "" "" ""
done < "$out/engine_bench.txt"

# tavrel-build --batch on 10,000 rows of the bundled lease, against one
# tavrel-build process per row.
"$build/bench/bench_batch" "$reps" > "$out/batch.txt"
p=$(grep "^one process per row" "$out/batch.txt" | grep -oE '[0-9]+ documents/s' | grep -oE '[0-9]+')
for which in "one core" "all [0-9]* cores"; do
  d=$(grep -E "rows on $which:" "$out/batch.txt" | grep -oE '[0-9]+ documents/s' | grep -oE '[0-9]+')
  r=$(awk -v a="$d" -v b="$p" 'BEGIN { printf "%.1f", a / b }')
  if [ "$which" = "one core" ]; then
    row "batch documents/s, one core" "$d" "$p" "$r" "ratio >= 20" "$(awk -v r="$r" 'BEGIN { print (r >= 20) ? "PASS" : "MISS" }')"
  else
    row "batch documents/s, all cores" "$d" "$p" "$r" "for the record" ""
  fi
done

# Peak memory of tavrel-build --batch on 10,000 rows against 1,000,000, and
# on rows past the merge limit at several --jobs against the limit.
"$build/bench/bench_batch_memory" > "$out/batch-memory.txt"
r=$(field batch-memory "rows / 10000 rows" 3)
row "batch peak memory, 1M rows / 10k rows" "$(field batch-memory "1000000 rows (" 3)" "$(field batch-memory " 10000 rows (" 3)" \
  "$r" "ratio <= 1.50" "$(verdict "$r" 1.5)"
for jobs in 1 15 60; do
  r=$(grep -E "^  --jobs $jobs *:" "$out/batch-memory.txt" | grep -oE '[0-9.]+x' | tr -d x)
  row "batch peak / merge limit, --jobs $jobs" "$r" "" "" "for the record" ""
done
r=$(grep "each thread past the first" "$out/batch-memory.txt" | grep -oE '[0-9.]+x' | head -1 | tr -d x)
row "  a thread past the first / merge limit" "$r" "" "" "ratio <= 0.10" "$(verdict "$r" 0.1)"

# tavrel-build --batch to Word files against the same rows to .wri, and to
# PDF in one LibreOffice run against one process per document.
"$build/bench/bench_formats" "$reps" > "$out/formats.txt"
w=$(grep "rows to .wri:" "$out/formats.txt" | grep -oE '[0-9]+ documents/s' | grep -oE '[0-9]+')
x=$(grep "rows to .docx" "$out/formats.txt" | grep -oE '[0-9]+ documents/s' | grep -oE '[0-9]+')
r=$(awk -v a="$x" -v b="$w" 'BEGIN { printf "%.2f", a / b }')
row "batch to .docx, documents/s" "$x" "$w" "$r" "ratio >= 0.5" "$(awk -v r="$r" 'BEGIN { print (r >= 0.5) ? "PASS" : "MISS" }')"
x=$(grep "rows to PDF:" "$out/formats.txt" | grep -oE '[0-9.]+ documents/s' | grep -oE '[0-9.]+')
w=$(grep "one process per PDF" "$out/formats.txt" | grep -oE '[0-9.]+ documents/s' | grep -oE '[0-9.]+')
r=$(awk -v a="$x" -v b="$w" 'BEGIN { printf "%.1f", a / b }')
row "batch to PDF, documents/s" "$x" "$w" "$r" "ratio >= 5" "$(awk -v r="$r" 'BEGIN { print (r >= 5) ? "PASS" : "MISS" }')"

# Whole Creates of a 100-question script through the real dialogs: resident
# memory after the first (the program's own part of it against the goal; the
# rest is library code read in on first use), after the second, and from the
# twentieth to the hundredth.
"$build/bench/tavrel_create_memory_bench" > "$out/create.txt"
g=$(grep "growth of the first Create" "$out/create.txt" | grep -oE '[+-][0-9]+' | head -1)
row "growth of the first Create (KiB)" "$g" "" "" "for the record" ""
g=$(grep "of it the program's own" "$out/create.txt" | grep -oE '[+-][0-9]+' | head -1)
row "  of it the program's own (KiB)" "$g" "" "" "< 1024 KiB" "$(verdict "$g" 1023)"
g=$(grep "growth of the second Create" "$out/create.txt" | grep -oE '[+-][0-9]+' | head -1)
row "growth of the second Create (KiB)" "$g" "" "" "< 1024 KiB" "$(verdict "$g" 1023)"
g=$(grep "growth from Create 20 to 100" "$out/create.txt" | grep -oE '[+-][0-9]+' | head -1)
row "growth from Create 20 to 100 (KiB)" "$g" "" "" "no growth (noise 256 KiB)" "$(verdict "$g" 256)"
