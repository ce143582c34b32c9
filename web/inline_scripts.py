#!/usr/bin/env python3
"""Writes the page with its scripts in it: every script the page loads is a
request that the lesson's first frame waits for.

usage: inline_scripts.py PAGE_HTML OUTPUT_HTML SCRIPT...

Each <script src="NAME"></script> in PAGE_HTML whose NAME is the file name
of a SCRIPT becomes <script>the script's text</script>.
"""
import os
import sys


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip())
    page_path, output_path, *scripts = sys.argv[1:]
    with open(page_path, encoding="utf-8") as page_file:
        page = page_file.read()
    for script in scripts:
        tag = f'<script src="{os.path.basename(script)}"></script>'
        if tag not in page:
            sys.exit(f"{page_path} has no {tag}")
        with open(script, encoding="utf-8") as script_file:
            text = script_file.read()
        if "</script" in text.lower():
            sys.exit(f"{script} holds </script, which would end it early")
        page = page.replace(tag, f"<script>\n{text}</script>")
    with open(output_path, "w", encoding="utf-8") as output:
        output.write(page)


if __name__ == "__main__":
    main()
