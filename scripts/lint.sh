#!/usr/bin/env bash
# make lint: every C++ file of the tree as clang-format writes it, then clang-tidy's checks
# (.clang-tidy) over the engine, the game and the program. Any finding fails.
# Usage: scripts/lint.sh BUILD_DIR [JOBS]
set -euo pipefail
build=${1:?build directory with compile_commands.json}
jobs=${2:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^tools/.*/third_party/')
echo "lint: clang-format on ${#files[@]} files"
clang-format --dry-run --Werror "${files[@]}"

echo "lint: clang-tidy over engine/, src/ and app/"
# run-clang-tidy fails on any finding (every check is an error) and on a file it cannot parse.
if ! run-clang-tidy -p "$build" -j "$jobs" -quiet "$root/(engine|src|app)/.*\.cpp$" > "$build/lint.log" 2>&1; then
  grep -E "(warning|error): " "$build/lint.log" | sort -u || true
  echo "lint: clang-tidy failed (the whole output is in $build/lint.log)"
  exit 1
fi
echo "lint: clean"
