#!/usr/bin/env bash
# Runs each libFuzzer target for a bounded time: scripts/fuzz.sh BUILD_DIR SECONDS [TARGET...]
# The committed seeds under tests/fuzz/corpus/<target> are read, never written: what the fuzzer
# finds goes to BUILD_DIR/corpus/<target>, and an input that crashes to BUILD_DIR/crashes/.
set -euo pipefail

build=$1
seconds=$2
shift 2
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(scene_loader record input_script picture json)
fi
here=$(cd "$(dirname "$0")/.." && pwd)

status=0
for target in "${targets[@]}"; do
  work="$build/corpus/$target"
  mkdir -p "$work" "$build/crashes"
  echo "fuzz_$target: ${seconds} s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$target-" "$work" "$here/tests/fuzz/corpus/$target" \
    >"$build/fuzz_$target.log" 2>&1; then
    echo "fuzz_$target found a fault; see $build/fuzz_$target.log and $build/crashes/" >&2
    tail -n 40 "$build/fuzz_$target.log" >&2
    status=1
  else
    grep -E '^stat::number_of_executed_units' "$build/fuzz_$target.log" || true
  fi
done
exit $status
