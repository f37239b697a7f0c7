#!/usr/bin/env bash
# The web edition's figures, run by hand after a build:
#
#     bench/web-figures.sh [BUILD_DIR]
#
# On the site in BUILD_DIR/site (BUILD_DIR default build/), served on 127.0.0.1 as the browser
# tests serve it, and headless Chromium (Debian's, or ZQ49_CHROMIUM) through the browser tests'
# puppeteer-core (tests/web/node_modules; ./test installs it), it reports:
#   - the download size of the reader's files and the page's, plain and gzip -9, and the text
#     edition's apart;
#   - navigation start to the first frame the reader presents and to its first look for input
#     (the start-up screen whole), the first of five loads and the median, each on a fresh
#     profile;
#   - the page's main-thread CPU (the browser's TaskDuration and ScriptDuration) in the idle
#     menu over ZQ49_WEB_IDLE_SECONDS (default 20), with music (the main road's start) and
#     without (the touch road's), with the frames presented and the program's looks for input
#     (zq49.idle) per second, and the sound worklet's frames played and dropped meanwhile.
# Other work on the machine shows in the times: note the load printed first and last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
site=$build/site

if [ ! -f "$site/zq49.wasm" ]; then
    echo "error: no web site in $site; build the zq_web_site target first" >&2
    exit 1
fi
if [ ! -d "$root/tests/web/node_modules/puppeteer-core" ]; then
    echo "error: tests/web/node_modules has no puppeteer-core; run tests/web/install-modules.sh" >&2
    exit 1
fi
exec node "$root/bench/web-figures.mjs" "$site"
