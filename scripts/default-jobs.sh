#!/bin/sh
# The default number of parallel build jobs: one per core, but no more than
# one per 700 MB of available memory (a compiler job can take that much), and
# at least one.
cores=$(nproc 2>/dev/null || echo 2)
by_memory=$(awk '/^MemAvailable:/ { print int($2 / (700 * 1024)) }' /proc/meminfo 2>/dev/null)
jobs=$cores
if [ -n "$by_memory" ] && [ "$by_memory" -lt "$jobs" ]; then jobs=$by_memory; fi
if [ "$jobs" -lt 1 ]; then jobs=1; fi
echo "$jobs"
