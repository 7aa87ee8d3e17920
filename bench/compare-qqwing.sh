#!/usr/bin/env bash
# Our command-line tool beside qqwing, Debian's Sudoku generator and solver,
# on the same work, as the cpu time of whole processes: generating 100
# puzzles, and solving the hard puzzle corpus. Runs alternate between the two
# tools, so a busy machine weighs on both alike; run it on an idle one for
# figures to quote. The start-up of each tool alone is shown first: ours
# starts generate and solve without Qt.
#
# Usage: bench/compare-qqwing.sh [path/to/malvor-sudoku-cli] [runs]
# The tool defaults to build/tools/malvor-sudoku-cli, runs to 11.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build/tools/malvor-sudoku-cli}
runs=${2:-11}
corpus=$root/tests/data/hard-puzzles.txt

if [ ! -x "$cli" ]; then
    echo "compare-qqwing: no tool at $cli (build the malvor-sudoku-cli target first)" >&2
    exit 2
fi
if ! command -v qqwing > /dev/null; then
    echo "compare-qqwing: installing qqwing" >&2
    if [ "$(id -u)" = 0 ]; then
        DEBIAN_FRONTEND=noninteractive apt-get install -y qqwing > /dev/null
    else
        sudo DEBIAN_FRONTEND=noninteractive apt-get install -y qqwing > /dev/null
    fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# qqwing reads every digit it meets: it gets the puzzle lines alone.
grep -v '^#' "$corpus" | grep -v '^[[:space:]]*$' > "$work/puzzles.txt"

# Both tools solve the corpus alike: an independent check of our solutions.
"$cli" solve "$corpus" > "$work/ours.txt"
qqwing --solve --one-line < "$work/puzzles.txt" > "$work/qqwing.txt"
if ! cmp -s "$work/ours.txt" "$work/qqwing.txt"; then
    echo "compare-qqwing: the two tools solve the corpus differently" >&2
    diff "$work/ours.txt" "$work/qqwing.txt" | head >&2
    exit 1
fi

python3 - "$runs" "$work" "$cli" "$corpus" << 'EOF'
import os, statistics, subprocess, sys

runs, work, cli, corpus = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]

def perf_works():
    try:
        probe = subprocess.run(["perf", "stat", "-x,", "-e", "task-clock", "true"],
                               capture_output=True, text=True)
    except OSError:
        return False
    return probe.returncode == 0 and "task-clock" in probe.stderr

# perf counts a process's cpu to the nanosecond; without it the kernel's
# figures for a child may come in whole scheduler ticks, so means are shown.
precise = perf_works()

def cpu_ms(argv, stdin_path=None):
    """User plus system cpu of one whole process, in milliseconds."""
    with open(stdin_path or os.devnull, "rb") as stdin:
        if precise:
            done = subprocess.run(["perf", "stat", "-x,", "-e", "task-clock", "--"] + argv,
                                  stdin=stdin, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE, text=True)
            if done.returncode != 0:
                sys.exit(f"compare-qqwing: {' '.join(argv)} failed")
            for line in done.stderr.splitlines():
                fields = line.split(",")
                if len(fields) > 2 and fields[2].startswith("task-clock"):
                    return float(fields[0])
            sys.exit("compare-qqwing: perf gave no task-clock")
        child = subprocess.Popen(argv, stdin=stdin, stdout=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit(f"compare-qqwing: {' '.join(argv)} failed")
    return (usage.ru_utime + usage.ru_stime) * 1000

empty = os.path.join(work, "empty.txt")
open(empty, "w").close()
puzzles = os.path.join(work, "puzzles.txt")
tasks = [
    ("start-up alone (no puzzle)",
     lambda run: cpu_ms([cli, "solve", empty]),
     lambda run: cpu_ms(["qqwing", "--solve"], empty)),
    ("generate 100 (ours level 3)",
     lambda run: cpu_ms([cli, "generate", "--level", "3", "--count", "100", "--seed", str(run)]),
     lambda run: cpu_ms(["qqwing", "--generate", "100", "--one-line"])),
    ("solve the hard corpus",
     lambda run: cpu_ms([cli, "solve", corpus]),
     lambda run: cpu_ms(["qqwing", "--solve", "--one-line"], puzzles)),
]
summary = statistics.median if precise else statistics.mean
print(f"cpu time of whole processes, {summary.__name__} of {runs} runs"
      + ("" if precise else " (no perf: the kernel's tick-based figures)"))
print(f"{'':32} {'ours':>9} {'qqwing':>9} {'ratio':>7}")
for name, ours, peer in tasks:
    mine, theirs = [], []
    for run in range(1, runs + 1):
        mine.append(ours(run))
        theirs.append(peer(run))
    a, b = summary(mine), summary(theirs)
    print(f"{name:32} {a:7.1f}ms {b:7.1f}ms {a / b:7.2f}")
EOF
