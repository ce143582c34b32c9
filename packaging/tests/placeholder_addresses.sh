#!/usr/bin/env bash
# Fails when a file names a placeholder address: a web address or an e-mail
# address at an example domain (example.com, something.example, ...), which
# would send a reader or a software centre nowhere.
# Usage: placeholder_addresses.sh FILE
set -euo pipefail
found=$(grep -Eio '[a-z][a-z0-9+.-]*://[^<>"[:space:]]+|[[:alnum:]._%+-]+@[[:alnum:].-]+' "$1" | grep -i example) || true
[[ -z $found ]] || { echo "FAIL: $1 names placeholder addresses: $found" >&2; exit 1; }
