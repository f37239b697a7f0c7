#!/usr/bin/env bash
# Installs the browser tests' npm packages (package-lock.json, exactly) when node_modules is
# missing or was installed from another lock. Called by ./test.
set -euo pipefail
cd "$(dirname "$0")"
if ! command -v npm >/dev/null 2>&1; then
    echo "note: npm is missing; the browser tests will not find puppeteer-core" >&2
    exit 0
fi
stamp=node_modules/.installed-from-lock
lock=$(sha256sum package-lock.json | cut -d' ' -f1)
[ -f "$stamp" ] && [ "$(cat "$stamp")" = "$lock" ] && exit 0
npm ci --no-audit --no-fund --loglevel=error >/dev/null
echo "$lock" >"$stamp"
