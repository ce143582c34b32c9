#!/usr/bin/env python3
"""Checks the page's bridge at build time: every method of the page's scripts
that the compiled lesson's imports call (platform/browser/page_imports.js) is
defined in one of them, and every compiled function that they call on
lessonCore is in the exports' table (platform/browser/page_exports.js). A
renamed method fails the build here, not the page when it runs.
usage: check_bridge.py PAGE_IMPORTS PAGE_EXPORTS SCRIPT..."""
import re
import sys

kGlobals = r"lesson(?:Page|Replay|ReplayControls|PointerMark|Pupil|Session)"


def main():
    imports_path, exports_path, *scripts = sys.argv[1:]
    imports = open(imports_path, encoding="utf-8").read()
    exported = set(re.findall(r"^  (\w+): \[", open(exports_path, encoding="utf-8").read(), re.M))
    pages = "\n".join(open(path, encoding="utf-8").read() for path in scripts)
    missing = []
    for global_name, method in sorted(set(re.findall(rf"\b({kGlobals})\.(\w+)\(", imports))):
        # A method in an object literal, a property made a function, or one set on the object.
        if not re.search(rf"(?:^\s*|\.){method}\s*(?:\([^)\n]*\)\s*\{{|:|=(?!=))", pages, re.M):
            missing.append(f"{global_name}.{method}, which {imports_path} calls, is defined in no page script")
    for function in sorted(set(re.findall(r"\blessonCore\.(\w+)\(", pages)) - {"markReady"} - exported):
        missing.append(f"lessonCore.{function} is called, but {exports_path} exports no such function")
    for line in missing:
        print(f"check_bridge: {line}")
    sys.exit(1 if missing else 0)


main()
