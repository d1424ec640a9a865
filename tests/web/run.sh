#!/usr/bin/env bash
# The browser test: installs its driver (puppeteer-core, at the version package.json pins) into
# CACHE_DIR once, then runs browser_test.js against the built page's folder.
#
#   tests/web/run.sh CACHE_DIR SITE_DIR [--driver-only]
set -euo pipefail
cache=${1:?usage: run.sh CACHE_DIR SITE_DIR}
site=${2:?usage: run.sh CACHE_DIR SITE_DIR}
here=$(cd "$(dirname "$0")" && pwd)
driver=$cache/node
wanted=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["dependencies"]["puppeteer-core"])' "$here/package.json")
installed=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["version"])' \
  "$driver/node_modules/puppeteer-core/package.json" 2>/dev/null || true)
if [ "$installed" != "$wanted" ]; then
  mkdir -p "$driver"
  cp "$here/package.json" "$driver/package.json"
  (cd "$driver" && npm install --no-audit --no-fund --no-package-lock --silent)
fi
[ "${3:-}" = "--driver-only" ] && exit 0
NODE_PATH=$driver/node_modules node "$here/browser_test.js" "$site"
