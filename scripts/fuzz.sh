#!/bin/sh
# Runs every built fuzzer (build-fuzz/fuzz/*_fuzz) for SECONDS on a copy of
# its seed corpus (FOLDER/fuzz/corpus/NAME; the assembler's also takes the
# examples and the golden test sources, the source views the examples), one
# after another or, with --parallel, all at once. Prints each fuzzer's last status line and run
# count; a crash keeps its inputs and makes the status 1.
#   sh scripts/fuzz.sh SECONDS [--parallel]
set -u
seconds=${1:?seconds}
parallel=${2:-}
top=$(pwd)
status=0

start() {  # name work -> runs the fuzzer in work, log in work/log
    (cd "$2" && "$top/build-fuzz/fuzz/$1" -max_total_time="$seconds" -max_len=4096 \
        -artifact_prefix="$2/" "$2/corpus" > log 2>&1)
}

finish() {  # name work rc
    echo "== $1 ($seconds s)"
    if [ "$3" -eq 0 ]; then
        grep -E '^#[0-9]+' "$2/log" | tail -n 1
        grep -E '^Done [0-9]+ runs' "$2/log"
        rm -rf "$2"
    else
        tail -n 40 "$2/log"
        echo "$1 FAILED; inputs kept in $2"
        status=1
    fi
}

names= works= pids=
for f in build-fuzz/fuzz/*_fuzz; do
    name=$(basename "$f")
    work=$(mktemp -d)
    mkdir "$work/corpus"
    seeds=$(ls -d */fuzz/corpus/"$name" */*/fuzz/corpus/"$name" 2>/dev/null | head -n 1)
    [ -z "$seeds" ] || cp -r "$seeds"/. "$work/corpus/"
    [ "$name" != assemble_fuzz ] || cp examples/*.asm asm/tests/golden/*.asm "$work/corpus/"
    [ "$name" != source_view_fuzz ] || cp examples/*.asm "$work/corpus/"
    if [ "$parallel" = --parallel ]; then
        start "$name" "$work" &
        names="$names $name" works="$works $work" pids="$pids $!"
    else
        start "$name" "$work"
        finish "$name" "$work" $?
        [ $status -eq 0 ] || exit 1
    fi
done
set -- $works
for name in $names; do
    work=$1; shift
    pid=$(echo $pids | cut -d' ' -f1); pids=$(echo $pids | cut -d' ' -s -f2-)
    wait "$pid"
    finish "$name" "$work" $?
done
exit $status
