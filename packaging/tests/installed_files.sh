#!/usr/bin/env bash
# Installs a build under a prefix of its own, as `cmake --install --prefix`
# does, and checks what lands there: a valid desktop entry whose actions open
# the guide installed under that prefix and start the live class; the guide
# rendered with its tables and with Japanese lines run on, and every link and
# picture of it and of the worksheet installed beside them; both man pages; a
# metainfo that names no placeholder address.
# The prefix has a space in it, as a user's folder may.
# Usage: installed_files.sh BUILD_DIR WORK_DIR
set -euo pipefail
here=$(dirname "$(realpath "$0")")
build=$1
work=$(realpath -m "$2")
prefix="$work/a prefix"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(cat "$work/install.log")"

entry=$prefix/share/applications/org.equidistant.Equidistant.desktop
desktop-file-validate "$entry" || fail "$entry is not a valid desktop entry"
# Exec=xdg-open "PATH" in the section of the guide's action.
command=$(sed -n '/^\[Desktop Action guide\]/,/^\[/s/^Exec=//p' "$entry")
[[ $command == 'xdg-open "'*'"' ]] || fail "the guide's action runs '$command', not xdg-open \"PATH\""
guide=${command#xdg-open \"}
guide=${guide%\"}
[[ $guide == "$prefix/"* && -f $guide ]] || fail "the guide's action opens $guide, not a guide installed under $prefix"
# The class's action starts the live class, the program found on the PATH as the entry's own Exec is.
live=$(sed -n '/^\[Desktop Action live\]/,/^\[/s/^Exec=//p' "$entry")
[[ $live == "equidistant --live" ]] || fail "the class's action runs '$live', not equidistant --live"

# GitHub's tables came out as tables, not as lines of | and -.
grep -q '<table>' "$guide" || fail "$guide has no table"
! grep -q '|---|' "$guide" || fail "$guide holds a table left as Markdown"
# A browser shows a space where two lines of Japanese meet.
japanese='[\x{3040}-\x{30ff}\x{4e00}-\x{9fff}\x{ff01}-\x{ff5e}]'
! LC_ALL=C.UTF-8 grep -Pzq "$japanese\n$japanese" "$guide" || fail "$guide breaks lines of Japanese text"
python3 "$here/local_links.py" "$guide" "$(dirname "$guide")/docs/worksheet.html"

for page in man1/equidistant.1.gz ja/man1/equidistant.1.gz; do
  [[ -f $prefix/share/man/$page ]] || fail "no man page $page"
done
"$here/placeholder_addresses.sh" "$prefix/share/metainfo/org.equidistant.Equidistant.metainfo.xml"
echo "ok: installed under $prefix"
