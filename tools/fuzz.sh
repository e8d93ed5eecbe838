#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UBSan), replays the
# committed corpus through each, then fuzzes them for one budget of time,
# shared evenly.
# Any crash, leak, sanitizer report or timeout fails the script; the input
# that caused it is left in build-fuzz/findings/.
# Usage: tools/fuzz.sh [SECONDS]   (all targets together; default 270)
set -euo pipefail
cd "$(dirname "$0")/.."
targets=(engine sheet plot differential series graph scale svg session enclose)
seconds=$(( ${1:-270} / ${#targets[@]} ))
(( seconds > 0 )) || seconds=1
build=build-fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTESSALY_BUILD_FUZZ=ON -DTESSALY_SANITIZE=ON -DTESSALY_BUILD_APP=OFF -DTESSALY_BUILD_TESTS=OFF >/dev/null
cmake --build "$build"
mkdir -p "$build/findings"
# The figure target lays out text with fontconfig, whose own leaks are not ours.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
options=(-dict=fuzz/tessaly.dict -timeout=20 -rss_limit_mb=4096 -max_len=65536
         -artifact_prefix="$build/findings/" -print_final_stats=1)
# Runs one fuzzer invocation; on any failure shows its report and stops.
run() {
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "fuzz_$target found a failure; the input is in $build/findings/" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
}

for target in "${targets[@]}"; do
  fuzzer="$build/fuzz/fuzz_$target"
  # A curve costs 401 evaluations a line (the series target, three times
  # over, twice): short inputs keep those targets fast enough to go deep.
  case $target in
    plot | series | graph | svg | enclose) length=(-max_len=512) ;;
    *) length=() ;;
  esac
  log="$build/findings/$target.log"
  echo "== $target: replaying fuzz/corpus/$target"
  run "$fuzzer" "${options[@]}" "${length[@]}" -runs=0 "fuzz/corpus/$target"
  echo "== $target: fuzzing for ${seconds}s"
  work=$(mktemp -d)
  run "$fuzzer" "${options[@]}" "${length[@]}" -max_total_time="$seconds" "$work" "fuzz/corpus/$target"
  rm -rf "$work"
done
echo "fuzzing: no findings"
