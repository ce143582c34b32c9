#!/usr/bin/env python3
"""Writes the Japanese messages of a .po file as the rows of a C++ table,
{"English", "Japanese"}, one a line, for the page, which has no gettext
catalogs: messages/japanese_table.h includes them and looks the messages up
as the code is compiled. usage: make_table.py JA_PO OUTPUT_INC"""
import sys


def po_string(line):
    """The text of a "..." on a .po line, its C escapes undone."""
    body = line[line.index('"') + 1:line.rindex('"')]
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
    out, i = [], 0
    while i < len(body):
        if body[i] == "\\" and i + 1 < len(body):
            out.append(escapes.get(body[i + 1], body[i + 1]))
            i += 2
        else:
            out.append(body[i])
            i += 1
    return "".join(out)


def entries(path):
    english, japanese, current = None, None, None
    with open(path, encoding="utf-8") as po:
        for line in po:
            line = line.strip()
            if line.startswith("msgid "):
                if english and japanese:
                    yield english, japanese
                english, japanese, current = po_string(line), "", "id"
            elif line.startswith("msgstr "):
                japanese, current = po_string(line), "str"
            elif line.startswith('"'):
                if current == "id":
                    english += po_string(line)
                elif current == "str":
                    japanese += po_string(line)
    if english and japanese:
        yield english, japanese


def c_string(text):
    out = []
    for byte in text.encode("utf-8"):
        out.append(f"\\{byte:03o}" if byte < 0x20 or byte in (0x22, 0x5c) or byte >= 0x80 else chr(byte))
    return '"' + "".join(out) + '"'


def main():
    po_path, out_path = sys.argv[1:3]
    with open(out_path, "w", encoding="utf-8") as out:
        for english, japanese in entries(po_path):
            out.write(f"{{{c_string(english)}, {c_string(japanese)}}},\n")


main()
