#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (address and undefined-behaviour sanitizers)
# and runs each for a number of inputs, starting from its seeds: the sound decoders, the web
# server's answers, the automation script (words, references, set and type), the store rows and
# files, the install key, the sticker list, the configuration, text and UTF-8, the stored plate
# and profile texts, the command line and URL joining.
#   bash tools/fuzz.sh [RUNS [BUILD_DIR [TARGET...]]]   RUNS defaults to 1000000, BUILD_DIR to build-fuzz
# The targets that write and open files for every input (store file, install key) run a tenth
# of RUNS: they manage a few hundred inputs a second where the others manage thousands.
# Exits 77 (a skip for CTest) when clang with libFuzzer is missing; non-zero when a target
# crashes or a sanitizer reports (the input is kept in BUILD_DIR/crashes/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-1000000}
build=${2:-$root/build-fuzz}
shift $(( $# > 2 ? 2 : $# ))
wanted=("$@")

if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
  echo "fuzz: clang is not installed; skipped"; exit 77
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' > "$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
  echo "fuzz: this clang has no libFuzzer; skipped"; exit 77
fi

launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" >/dev/null
cmake --build "$build" -j "${KB_JOBS:-6}" >/dev/null

# seeds: the committed ones of each target, plus the sound test data for the decoders
seed() {
  local target=$1 dir=$build/corpus/$1
  mkdir -p "$dir"
  [ -d "$root/fuzz/seeds/$target" ] && cp -n "$root/fuzz/seeds/$target"/* "$dir"/ 2>/dev/null || true
  [ -d "$root/fuzz/online/corpus/${target#fuzz_}" ] && cp -n "$root/fuzz/online/corpus/${target#fuzz_}"/* "$dir"/ 2>/dev/null || true
  case $target in
    fuzz_mp3) cp -n "$root"/tests/audio/data/*.mp3 "$dir"/ 2>/dev/null || true ;;
  esac
  echo "$dir"
}

targets=()
declare -A exe_of
while IFS= read -r exe; do
  name=$(basename "$exe")
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " =~ " $name " ]]; then continue; fi
  targets+=("$name")
  exe_of[$name]=$exe
done < <(find "$build" -maxdepth 2 -type f -executable -name 'fuzz_*' | sort)
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets built in $build"; exit 1; }

mkdir -p "$build/crashes"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=0
for t in "${targets[@]}"; do
  corpus=$(seed "$t")
  log="$build/$t.log"
  start=$(date +%s)
  max_len=16384 n=$runs
  case $t in fuzz_script) max_len=4096 ;; esac  # script lines are short; long inputs only slow it down
  case $t in fuzz_store_file|fuzz_install_key) n=$(( runs / 10 > 0 ? runs / 10 : 1 )) ;; esac
  if "${exe_of[$t]}" -runs="$n" -max_len=$max_len -rss_limit_mb=2048 -timeout=10 \
       -artifact_prefix="$build/crashes/$t-" "$corpus" >"$log" 2>&1; then
    done_runs=$(grep -o 'Done [0-9]* runs' "$log" | tail -1 | grep -o '[0-9]*' || echo "?")
    echo "fuzz: $t: $done_runs runs in $(( $(date +%s) - start )) s, no crash or sanitizer report"
  else
    echo "fuzz: $t FAILED (see $log and $build/crashes/)"
    tail -30 "$log"
    failed=1
  fi
done
exit $failed
