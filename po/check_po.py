#!/usr/bin/env python3
"""Lists the messages of the program's sources (xgettext, keyword _) that
po/ja.po has no Japanese form for; exits 1 if there is any.
usage: check_po.py SOURCE_ROOT JA_PO"""
import pathlib
import subprocess
import sys
import tempfile

# Where the program's own sources are (the tests, benchmarks and build tools
# speak to developers, in English).
kProgramFolders = ("messages", "runtime", "lesson", "session", "recording", "platform", "app")


def msgids(pot_text):
    ids, current, inside = [], None, False
    for line in pot_text.splitlines():
        if line.startswith("msgid "):
            current, inside = line[6:].strip()[1:-1], True
        elif line.startswith('"') and inside:
            current += line.strip()[1:-1]
        else:
            if inside and current:
                ids.append(current)
            inside = False
    return ids


def translated(po_text):
    done, current, state, value = set(), None, None, ""
    for line in po_text.splitlines() + [""]:
        if line.startswith("msgid "):
            current, state = line[6:].strip()[1:-1], "id"
        elif line.startswith("msgstr "):
            value, state = line[7:].strip()[1:-1], "str"
        elif line.startswith('"'):
            if state == "id":
                current += line.strip()[1:-1]
            elif state == "str":
                value += line.strip()[1:-1]
        else:
            if state == "str" and current and value:
                done.add(current)
            state = None
    return done


def main():
    root, po_path = sys.argv[1:3]
    sources = sorted(str(path) for folder in kProgramFolders for path in pathlib.Path(root, folder).rglob("*")
                     if path.suffix in (".cpp", ".h"))
    with tempfile.NamedTemporaryFile(suffix=".pot") as pot:
        subprocess.run(["xgettext", "--keyword=_", "--from-code=UTF-8", "--language=C++", "-o", pot.name, *sources],
                       check=True)
        wanted = msgids(open(pot.name, encoding="utf-8").read())
    have = translated(open(po_path, encoding="utf-8").read())
    missing = [m for m in wanted if m not in have]
    for m in missing:
        print(f"no Japanese for: {m}")
    sys.exit(1 if missing else 0)


main()
