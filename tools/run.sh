#!/usr/bin/env bash
# Installs what is missing, builds the game and runs it. Extra arguments go to the game
# (for example --headless --script FILE).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
build="$root/build"
# configured as tools/test.sh configures it: the benchmarks stay in the shared build folder
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKB_SANITIZE=OFF -DKB_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target khiaban
exec "$build/app/khiaban" "$@"
