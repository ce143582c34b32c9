#!/usr/bin/env python3
"""Writes the page with its scripts in it: every script the page loads is a
request that the lesson's first frame waits for.

usage: inline_scripts.py PAGE_HTML OUTPUT_HTML SCRIPT_DIR...

Every <script src="NAME"></script> in PAGE_HTML becomes
<script>the text of NAME</script>, NAME taken from the first SCRIPT_DIR that
has it. So a new page script is one file in web/ and one tag in the page.
"""
import os
import re
import sys

SCRIPT_TAG = re.compile(r'<script src="([^"/]+\.js)"></script>')


def read_script(name, dirs):
    for directory in dirs:
        path = os.path.join(directory, name)
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as script_file:
                text = script_file.read()
            if "</script" in text.lower():
                sys.exit(f"{path} holds </script, which would end it early")
            return text
    sys.exit(f"the page loads {name}, which is in none of {', '.join(dirs)}")


def inline_scripts(page, dirs):
    return SCRIPT_TAG.sub(lambda tag: f"<script>\n{read_script(tag.group(1), dirs)}</script>", page)


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip())
    page_path, output_path, *dirs = sys.argv[1:]
    with open(page_path, encoding="utf-8") as page_file:
        page = page_file.read()
    with open(output_path, "w", encoding="utf-8") as output:
        output.write(inline_scripts(page, dirs))


if __name__ == "__main__":
    main()
