#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the quick test suite with CTest.
#   --sanitize      build with address and undefined-behaviour sanitizers (own build folder)
#   --slow          run only the long measurement runs (label slow: twenty races a route, ten
#                   minutes of traffic, the parking demo with the whole roster, the soak)
#   --all           run the quick suite and the slow runs
#   -L REGEX        run only the tests whose label matches (e.g. -L 'engine|store')
#   -LE REGEX       leave out the tests whose label matches, instead of the slow ones
#   other arguments go to ctest
# KB_JOBS=N limits the build and test jobs (default: every processor).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sanitize=OFF
which=quick
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) sanitize=ON ;;
    --slow) which=slow ;;
    --all) which=all ;;
    *) ctest_args+=("$1") ;;
  esac
  shift
done
# a -LE of the caller's own replaces the quick suite's (it should then name slow itself)
case "$which" in
  quick) [[ " ${ctest_args[*]-} " == *" -LE "* ]] || ctest_args+=(-LE slow) ;;
  slow) ctest_args+=(-L slow) ;;
esac
bash "$root/tools/install-deps.sh"
if [ "$sanitize" = ON ]; then build="$root/build-sanitize"; else build="$root/build"; fi
jobs=${KB_JOBS:-$(nproc 2>/dev/null || echo 2)}
# The shared build folder has everything, configured as tools/run.sh configures it (so neither
# leaves the other's benchmarks stale); the sanitizer build leaves out only the benchmarks.
extra=(-DKB_BUILD_BENCH=ON)
[ "$sanitize" = ON ] && extra=(-DKB_BUILD_BENCH=OFF)
# A compiler cache, where the machine has one, makes rebuilds of other checkouts cheap.
command -v ccache >/dev/null 2>&1 && extra+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKB_SANITIZE=$sanitize "${extra[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
cd "$build"
# The leak checker ignores what the system's own libraries keep for the life of the process
# (the desktop bus, the GL driver); our own leaks still fail.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --output-on-failure -j "$jobs" --timeout 600 "${ctest_args[@]}"
