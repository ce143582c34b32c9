#!/usr/bin/env python3
"""Checks a module's bridge to its scripts at build time: every method of the
scripts that the module's imports call is defined in one of them, and every
compiled function that the scripts call is in the exports' list. A renamed
method fails the build here, not the page when it runs.

The lesson's page: its imports (platform/browser/page_imports.js) call the
page's globals, and the scripts call lessonCore, whose functions
platform/browser/page_exports.js lists. The class report (--report): its
imports (app/page_report/report_imports.js) call the hooks on Module, and
the scripts call callReportModule with the function's name, which
app/page_report/report_exports.txt lists.
usage: check_bridge.py [--report] IMPORTS EXPORTS SCRIPT..."""
import re
import sys

# What the imports call, what the scripts call of the exports, and the
# exports' list, for each module.
kBridges = {
    "page": (r"\b(lesson(?:Page|Replay|ReplayControls|PointerMark|Pupil|Session))\.(\w+)\(",
             r"\blessonCore\.(\w+)\(", r"^  (\w+): \["),
    "report": (r"\b(Module(?:\.recording)?)\.(\w+)\(", r"\bcallReportModule\(\w+, '_(\w+)'", r"^(\w+)$"),
}
# Called on lessonCore, but made by web/module_start.js, not compiled.
kNotCompiled = {"markReady"}


def main():
    args = sys.argv[1:]
    kind = "report" if args[0] == "--report" else "page"
    if kind == "report":
        args = args[1:]
    imports_path, exports_path, *scripts = args
    called, calling, listing = kBridges[kind]
    imports = open(imports_path, encoding="utf-8").read()
    exported = set(re.findall(listing, open(exports_path, encoding="utf-8").read(), re.M))
    pages = "\n".join(open(path, encoding="utf-8").read() for path in scripts)
    missing = []
    for global_name, method in sorted(set(re.findall(called, imports))):
        # A method in an object literal, a property made a function, or one set on the object.
        if not re.search(rf"(?:^\s*|\.|[{{,]\s*){method}\s*(?:\([^)\n]*\)\s*\{{|:|=(?!=))", pages, re.M):
            missing.append(f"{global_name}.{method}, which {imports_path} calls, is defined in no script")
    for function in sorted(set(re.findall(calling, pages)) - kNotCompiled - exported):
        missing.append(f"{function} is called, but {exports_path} exports no such function")
    for line in missing:
        print(f"check_bridge: {line}")
    sys.exit(1 if missing else 0)


main()
