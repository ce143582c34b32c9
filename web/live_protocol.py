#!/usr/bin/env python3
"""Writes live_protocol.js, the live class's constants that the page's
scripts need, from the class server's own header (app/live/protocol.h), so
that the page and the server cannot drift apart: window.liveProtocol holds
the pupils' path, and the chunk and window a client sends in.

Each constant is read from its `inline constexpr TYPE kName = VALUE;` line,
VALUE a string literal or integer arithmetic on numbers and the constants
before it. A constant the header no longer has fails the build.
usage: live_protocol.py PROTOCOL_H OUTPUT_JS"""
import ast
import json
import operator
import re
import sys

# The header's name of each constant, and the page's.
kExported = {"kPupilPath": "pupilPath", "kClientChunk": "clientChunk", "kClientWindow": "clientWindow"}
kDefinition = re.compile(r"^inline constexpr [\w:<> ]+? (k\w+) = (.+);$", re.M)
# C++'s arithmetic on these unsigned constants: `/` divides whole numbers.
kOperators = {ast.Add: operator.add, ast.Sub: operator.sub, ast.Mult: operator.mul, ast.Div: operator.floordiv}


def value_of(node, known):
    if isinstance(node, ast.Constant) and isinstance(node.value, (int, str)):
        return node.value
    if isinstance(node, ast.Name) and node.id in known:
        return known[node.id]
    if isinstance(node, ast.BinOp) and type(node.op) in kOperators:
        return kOperators[type(node.op)](value_of(node.left, known), value_of(node.right, known))
    raise ValueError(ast.dump(node))


def main():
    header_path, output_path = sys.argv[1:]
    header = open(header_path, encoding="utf-8").read()
    known = {}
    for name, text in kDefinition.findall(header):
        # Integer suffixes (64LL) mean nothing to the page.
        text = re.sub(r"\b(\d+)(?:[uU]?[lL]{0,2}|[lL]{1,2}[uU])\b", r"\1", text)
        try:
            known[name] = value_of(ast.parse(text, mode="eval").body, known)
        except (SyntaxError, ValueError):
            continue  # not one the page could take (a namespace's constant)
    missing = [name for name in kExported if name not in known]
    if missing:
        sys.exit(f"live_protocol: {header_path} defines no {', '.join(missing)} that the page can read")
    constants = {page: known[name] for name, page in kExported.items()}
    with open(output_path, "w", encoding="utf-8") as output:
        output.write("// Written at the build by web/live_protocol.py from the class server's header.\n"
                     f"'use strict';\nwindow.liveProtocol = Object.freeze({json.dumps(constants)});\n")


main()
