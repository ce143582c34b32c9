#!/usr/bin/env python3
"""Writes the page with its scripts and its style sheet in it: every script
and style sheet the page loads is a request that the lesson's first frame
waits for.

usage: inline_scripts.py [--embed-wasm WASM] PAGE_HTML OUTPUT_HTML SCRIPT_DIR...

Every <script src="NAME"></script> in PAGE_HTML becomes
<script>the text of NAME</script>, NAME taken from the first SCRIPT_DIR that
has it. So a new page script is one file in web/ and one tag in the page.
Every <link rel="stylesheet" href="NAME"> becomes <style>the text</style>.
The scripts go in minified (web/minify_scripts.js, Debian's terser): bytes
that the first frame would wait for. A tag marked data-all-called-at-start
(a script whose functions nearly all run before the first frame) gets the
comment that has V8 compile them with the script, at once, instead of
each at its first call. The tags marked data-after-first-frame
are left out of the page, and their scripts, one after the other, go into
later_scripts.js beside OUTPUT_HTML, which web/after_first_frame.js runs
after the lesson's first frame.

With --embed-wasm, the page is a single file that works opened straight from
the disk: WASM goes into it as base64 (web/module_start.js decodes it), the
link to the page's manifest, another file, is left out, and the later
scripts come in a script element of the page that the browser does not run,
instead of later_scripts.js.
"""
import base64
import json
import os
import re
import subprocess
import sys

SCRIPT_TAG = re.compile(r'<script src="([^"/]+\.js)"( data-all-called-at-start)?></script>')
# V8's explicit compile hint; other engines read it as a comment.
ALL_CALLED_HINT = "//# allFunctionsCalledOnLoad\n"
LATER_TAG = re.compile(r'<script src="([^"/]+\.js)" data-after-first-frame></script>\n?')
LATER_FILE = "later_scripts.js"
MINIFY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "minify_scripts.js")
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


def minified_scripts(names, dirs):
    """The text of each script named, minified, by its name."""
    texts = {name: read_file(name, dirs, "script") for name in names}
    # Debian's node modules, terser among them, are found only through NODE_PATH.
    env = dict(os.environ, NODE_PATH="/usr/share/nodejs")
    done = subprocess.run(["node", MINIFY], input=json.dumps(texts), capture_output=True, text=True, env=env)
    if done.returncode:
        sys.exit(done.stderr.strip())
    return json.loads(done.stdout)


def inline_scripts(page, dirs, scripts):
    page = STYLE_LINK.sub(lambda tag: f"<style>\n{read_file(tag.group(1), dirs, 'style')}</style>", page)
    def inline(tag):
        hint = ALL_CALLED_HINT if tag.group(2) else ""
        return f"<script>\n{hint}{scripts[tag.group(1)]}\n</script>"
    return SCRIPT_TAG.sub(inline, page)


def take_later_scripts(page, scripts):
    """The page without its later scripts' tags, and their text."""
    names = LATER_TAG.findall(page)
    text = "".join(f"{scripts[name]}\n" for name in names)
    return LATER_TAG.sub("", page), text


def embed_later_scripts(page, text):
    element = f'<script id="later-scripts" type="text/plain">\n{text}</script>\n'
    return page.replace("</body>", f"{element}</body>", 1)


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
    names = [tag.group(1) for tag in SCRIPT_TAG.finditer(page)] + LATER_TAG.findall(page)
    scripts = minified_scripts(sorted(set(names)), dirs)
    page, later = take_later_scripts(page, scripts)
    if wasm:
        page = embed_later_scripts(embed_wasm(page, wasm), later)
    else:
        later_path = os.path.join(os.path.dirname(output_path), LATER_FILE)
        with open(later_path, "w", encoding="utf-8") as later_file:
            later_file.write(later)
    with open(output_path, "w", encoding="utf-8") as output:
        output.write(inline_scripts(page, dirs, scripts))


if __name__ == "__main__":
    main()
