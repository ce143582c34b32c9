#!/usr/bin/env bash
# The page tests in one engine, on a page that tests/web/prepare.sh built,
# against the native headless player of BUILD_NATIVE_DIR. Chromium runs every
# *_test.js here, each in a browser of its own, then the page's waits on the
# module that checks itself; WebKit (in an Xvfb of its own) and Firefox run
# the suites written for every engine. The screen sizes are tried with both
# kinds of scrollbar.
# Usage: tests/web/suites.sh chromium|webkit|firefox BUILD_NATIVE_DIR BUILD_WEB_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
engine=${1:?usage: suites.sh ENGINE BUILD_NATIVE_DIR BUILD_WEB_DIR}
native=$(cd "$2" && pwd)/app/equidistant
web=$(cd "$3" && pwd)
export EQUIDISTANT_ENGINE=$engine

case $engine in
  chromium)
    for suite in "$here"/*_test.js; do
      [[ $suite == */fits_screen_test.js ]] || node "$suite" "$native" "$web/web"
    done
    node "$here/waits_check.js" "$native" "$web/web-checked"
    ;;
  webkit)
    dir=$(cd "$2" && pwd)/tests/web_page_webkit_e2e
    source "$here/../x11/session.sh"
    # As tall as the tallest screen tried, with MiniBrowser's toolbar.
    start_xvfb 1920x1200x24
    node "$here/engines_lesson_test.js" "$native" "$web/web"
    ;;
  firefox) node "$here/engines_lesson_test.js" "$native" "$web/web" ;;
  *) echo "suites.sh: no engine $engine" >&2; exit 2 ;;
esac
for scrollbars in classic overlay; do
  EQUIDISTANT_SCROLLBARS=$scrollbars node "$here/fits_screen_test.js" "$native" "$web/web"
done
