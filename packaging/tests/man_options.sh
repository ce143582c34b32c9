#!/usr/bin/env bash
# Every option that `equidistant --help` lists is described in each man page
# (the English one and its translations).
# Usage: man_options.sh EQUIDISTANT MAN_PAGE...
set -euo pipefail
options=$("$1" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[[ -n $options ]] || { echo "FAIL: $1 --help lists no options" >&2; exit 1; }
status=0
for page in "${@:2}"; do
  missing=()
  for option in $options; do
    # In roff the dashes are written \-.
    grep -q -- "${option//-/\\\\-}" "$page" || missing+=("$option")
  done
  [[ ${#missing[@]} -eq 0 ]] || { echo "FAIL: $page does not describe ${missing[*]}" >&2; status=1; }
done
exit $status
