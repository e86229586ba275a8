#!/usr/bin/env bash
# Runs every benchmark program of a build and prints one table of their
# figures (Markdown), also written to <build>/bench/results.md. What else a
# program prints on standard output is shown as it comes; its standard error
# goes to <build>/bench/logs/<program>.log.
#   bench/table.sh [build-dir]
# BENCH_REPEATS=n sets the runs per figure (at least 5).
set -euo pipefail
build="${1:-build}"
dir="$build/bench"
[ -d "$dir" ] || { echo "no benchmarks in $dir: build first" >&2; exit 2; }

# The order of the table; programs not named here follow in name order.
order=(bench_views bench_startup bench_screen bench_jobs bench_project_file bench_verification bench_station_config
       bench_firmware_encryption bench_firmware_upload)
programs=()
for name in "${order[@]}"; do
    [ -x "$dir/$name" ] && programs+=("$dir/$name")
done
for path in "$dir"/bench_*; do
    [ -x "$path" ] && [ -f "$path" ] || continue
    case " ${programs[*]} " in *" $path "*) ;; *) programs+=("$path") ;; esac
done

figures=()
scales=()
failed=0
mkdir -p "$dir/logs"
for program in "${programs[@]}"; do
    name=$(basename "$program")
    log="$dir/logs/$name.log" # notes and log lines: some programs log every datagram
    echo "== $name (notes in $log)" >&2
    if ! output=$(QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software "$program" 2>"$log"); then
        echo "$name failed:" >&2
        tail -n 20 "$log" >&2
        failed=1
    fi
    while IFS= read -r line; do
        case "$line" in
            "figure: "*) figures+=("${line#figure: }") ;;
            "scale: "*) scales+=("${line#scale: }") ;;
            *) [ -n "$line" ] && echo "$line" >&2 ;; # a program's own report
        esac
    done <<< "$output"
done

cpu=$(grep -m1 '^model name' /proc/cpuinfo | sed 's/^[^:]*: *//')
{
    if [ -n "${BENCH_REPEATS:-}" ]; then
        runs="$(( BENCH_REPEATS < 5 ? 5 : BENCH_REPEATS )) runs"
    else
        runs="5 to 15 runs (3 for the upload with real pauses)"
    fi
    flags=$(grep -m1 '^flags' /proc/cpuinfo | tr ' ' '\n' | { grep -xE 'aes|pclmulqdq|ssse3|sse4_1|avx|avx2|vaes|vpclmulqdq|avx512f' || true; } | tr '\n' ' ')
    echo "Machine: ${cpu:-unknown CPU}, $(nproc) cores; Qt $(qmake -query QT_VERSION 2>/dev/null || echo 5.15);" \
         "CPU flags that matter: ${flags:-none}. Each figure is the median of $runs with the lowest and highest" \
         "run, figure and peer interleaved."
    echo
    echo "| figure | this machine | peer or bound, same run | figure / peer | goal | verdict |"
    echo "|---|---|---|---|---|---|"
    printf '%s\n' "${figures[@]}"
    echo
    # x12.5 is Bench::kSiteStep * Bench::kLinearTolerance (bench/BenchSupport.h).
    echo "Growth with the site: each step has ten times the stations, keys, groups and members" \
         "(200, 2,000, 20,000 stations with 32 keys each); medians, and a step is called linear when even" \
         "the highest run over the lowest of the smaller site stays within x12.5 (ten times, with a quarter" \
         "for the memory system), faster than linear when even the lowest over the highest exceeds it," \
         "within the noise otherwise. Save, load and verification start every run with empty caches;" \
         "keystrokes come one every 100 ms, as a user types."
    echo
    echo "| figure | 200 stations | 2,000 | 20,000 | 200 to 2,000 | 2,000 to 20,000 | verdict |"
    echo "|---|---|---|---|---|---|---|"
    printf '%s\n' "${scales[@]}"
} | tee "$dir/results.md"
exit $failed
