#!/usr/bin/env bash
# Names the test programs of a ctest log (--output-log) that failed once and
# then passed: green, but worth a look.
set -euo pipefail
log=$1
failed=$(sed -nE 's/^ *[0-9]*\/?[0-9]* *Test +#[0-9]+: ([^ ]+) \.*\*\*\*.*/\1/p' "$log" | sort -u)
passed_after=()
for name in $failed; do
    if grep -qE "Test +#[0-9]+: ${name} \.+ +Passed" "$log"; then
        passed_after+=("$name")
    fi
done
if ((${#passed_after[@]})); then
    echo
    echo "Passed only on their second run (${#passed_after[@]}):"
    printf '  %s\n' "${passed_after[@]}"
else
    echo
    echo "No program needed a second run."
fi
