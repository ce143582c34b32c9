#!/usr/bin/env python3
"""Writes the page with its scripts and its style sheet in it: every script
and style sheet the page loads is a request that the lesson's first frame
waits for.

usage: inline_scripts.py [--embed-wasm WASM] PAGE_HTML OUTPUT_HTML SCRIPT_DIR...

Every <script src="NAME"></script> in PAGE_HTML becomes
<script>the text of NAME</script>, NAME taken from the first SCRIPT_DIR that
has it. So a new page script is one file in web/ and one tag in the page.
Every <link rel="stylesheet" href="NAME"> becomes <style>the text</style>.

With --embed-wasm, the page is a single file that works opened straight from
the disk: WASM goes into it as base64 (web/module_start.js decodes it), and
the link to the page's manifest, another file, is left out.
"""
import base64
import os
import re
import sys

SCRIPT_TAG = re.compile(r'<script src="([^"/]+\.js)"></script>')
STYLE_LINK = re.compile(r'<link rel="stylesheet" href="([^"/]+\.css)">')
MANIFEST_LINK = re.compile(r'<link rel="manifest" [^>]*>\n?')


def read_file(name, dirs, element):
    for directory in dirs:
        path = os.path.join(directory, name)
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as source:
                text = source.read()
            if f"</{element}" in text.lower():
                sys.exit(f"{path} holds </{element}, which would end it early")
            return text
    sys.exit(f"the page loads {name}, which is in none of {', '.join(dirs)}")


def inline_scripts(page, dirs):
    page = STYLE_LINK.sub(lambda tag: f"<style>\n{read_file(tag.group(1), dirs, 'style')}</style>", page)
    return SCRIPT_TAG.sub(lambda tag: f"<script>\n{read_file(tag.group(1), dirs, 'script')}</script>", page)


def embed_wasm(page, wasm_path):
    with open(wasm_path, "rb") as wasm_file:
        encoded = base64.b64encode(wasm_file.read()).decode("ascii")
    first_script = SCRIPT_TAG.search(page)
    if not first_script:
        sys.exit("the page loads no script to put the module before")
    element = f'<script id="equidistant-wasm" type="application/wasm-base64">{encoded}</script>\n'
    page = page[:first_script.start()] + element + page[first_script.start():]
    return MANIFEST_LINK.sub("", page)


def main():
    args = sys.argv[1:]
    wasm = None
    if args[:1] == ["--embed-wasm"] and len(args) > 1:
        wasm = args[1]
        args = args[2:]
    if len(args) < 3:
        sys.exit(__doc__.strip())
    page_path, output_path, *dirs = args
    with open(page_path, encoding="utf-8") as page_file:
        page = page_file.read()
    if wasm:
        page = embed_wasm(page, wasm)
    with open(output_path, "w", encoding="utf-8") as output:
        output.write(inline_scripts(page, dirs))


if __name__ == "__main__":
    main()
