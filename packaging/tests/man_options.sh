#!/usr/bin/env bash
# Every option that `equidistant --help` lists is described in the man page.
# Usage: man_options.sh EQUIDISTANT MAN_PAGE
set -euo pipefail
missing=()
for option in $("$1" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  # In roff the dashes are written \-.
  grep -q -- "${option//-/\\\\-}" "$2" || missing+=("$option")
done
[[ ${#missing[@]} -eq 0 ]] || { echo "FAIL: $2 does not describe ${missing[*]}" >&2; exit 1; }
