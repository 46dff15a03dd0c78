#!/usr/bin/env bash
# Builds and runs every test: the normal build, then the AddressSanitizer +
# UndefinedBehaviorSanitizer build, then the tests that start the program's
# own threads under ThreadSanitizer, and checks that a plain Release build
# compiles. Prints one line per build and per test suite; the whole output
# goes to build/test-<preset>.log, and the output of failing tests is shown.
# JOBS sets the build and test parallelism (default: the number of CPUs).
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh || exit 1
jobs=${JOBS:-$(nproc)}
mkdir -p build
status=0

# Reads ctest's output: one line per suite with its counts, by suite name.
suite_counts() {
    awk -v preset="$1" '
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
            name = $0; sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", name); sub(/ .*/, "", name)
            suite = name; sub(/\.[^.]*$/, "", suite)
            seen[suite] = 1
            if ($0 ~ / Passed /) passed[suite]++
            else if ($0 ~ /\*\*\*Skipped /) skipped[suite]++
            else failed[suite]++
        }
        END {
            for (s in seen) {
                printf "  %-7s %-58s %4d passed", preset, s, passed[s]
                if (skipped[s]) printf ", %d skipped", skipped[s]
                if (failed[s]) printf ", %d FAILED", failed[s]
                printf "\n"
            }
        }' | sort -k2,2
}

# Reads ctest's output: what each failed test printed, as ctest showed it.
failed_output() {
    awk '
        /^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
            showing = ($0 !~ / Passed /)
            if (showing) { name = $0; sub(/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: /, "", name); sub(/ .*/, "", name)
                           print "---- " name }
            next
        }
        /^(The following tests FAILED|[0-9]+% tests passed|Total Test time)/ { showing = 0 }
        showing { print }'
}

# The tests whose runs start threads: the HTTP worker (web requests, the
# menu's version check), the URL opener's reaper, and the executable's runs,
# in a window with the sound card's callback and the GL driver's threads.
tsan_tests='WebRequest|VersionCheck|OpenUrl|Executable|UntouchedLevel|NoDisplayTest|WholeGameTest|WindowTest|WindowClockTest|ScreenshotTest'

# ThreadSanitizer needs the address layout it was built for; on kernels that
# randomise more bits of it than it knows, its programs stop at start. Then
# the run goes without address randomisation, which setarch gives the run
# and every process it starts.
tsan_runner() {
    local probe=build/tsan/gloamwick
    "$probe" --version >/dev/null 2>&1 && return 0
    if setarch "$(uname -m)" -R "$probe" --version >/dev/null 2>&1; then
        echo "setarch $(uname -m) -R"
        return 0
    fi
    echo "  tsan: the instrumented game does not start here, even without address randomisation:" >&2
    "$probe" --version 2>&1 | head -3 | sed 's/^/    /' >&2
}

for preset in default asan tsan; do
    log=build/test-$preset.log
    : >"$log"
    if ! { cmake --preset "$preset" && cmake --build --preset "$preset" -j"$jobs"; } >>"$log" 2>&1; then
        echo "build $preset: FAILED (full log: $log)"
        grep -E -A5 "error|Error" "$log" | head -80
        exit 1
    fi
    echo "build $preset: ok"
    chosen=()
    runner=()
    if [ "$preset" = tsan ]; then
        chosen=(-R "$tsan_tests")
        read -r -a runner <<<"$(tsan_runner)"
    fi
    "${runner[@]}" ctest --preset "$preset" -j"$jobs" "${chosen[@]}" >>"$log" 2>&1
    code=$?
    suite_counts "$preset" <"$log"
    if [ "$code" -ne 0 ]; then
        echo "Output of the failed tests ($preset):"
        failed_output <"$log" | head -400
    fi
    result=$(grep -E "^[0-9]+% tests passed" "$log" | tail -1)
    echo "tests $preset: ${result:-no result line, see $log}"
    [ "$code" -eq 0 ] || status=1
done

# A packager's build: plain Release, no presets, no -Werror, no tests.
log=build/test-release.log
if { cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DGLOAMWICK_BUILD_TESTS=OFF \
        -DGLOAMWICK_BUILD_BENCH=OFF && cmake --build build/release -j"$jobs"; } >"$log" 2>&1; then
    echo "build release: ok ($(grep -c 'warning:' "$log") warnings)"
else
    echo "build release: FAILED (full log: $log)"
    grep -E -A5 "error|Error" "$log" | head -80
    status=1
fi

[ "$status" -eq 0 ] && echo "all tests passed" || echo "SOME TESTS FAILED (logs: build/test-*.log)"
exit "$status"
