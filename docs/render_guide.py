#!/usr/bin/env python3
"""Writes the teacher's guide as one HTML page: the Markdown turned into HTML
by cmark-gfm (GitHub's tables), inside a page with its style sheet in it, so
that it reads the same opened from the disk, the package or the web page.

usage: render_guide.py CMARK_GFM STYLESHEET GUIDE_MD OUTPUT_HTML

The page's title is the guide's first heading. The links stay as they are:
the page goes where the guide's pictures and files sit at the same relative
places as in the source tree. A line of Japanese that goes on in the next
line of the Markdown goes on in the page without a space, which a browser
would show where the lines met.
"""
import html
import re
import subprocess
import sys
import unicodedata

FIRST_HEADING = re.compile(r"<h1>(.*?)</h1>", re.S)
TAG = re.compile(r"<[^>]+>")
PREFORMATTED = re.compile(r"(<pre[ >].*?</pre>)", re.S)
# A line break inside a paragraph, with the inline markup around it: the
# characters it parts are the last one before the tags and the first after.
INLINE_TAGS = r"(?:</?(?:strong|em|code|a|del)\b[^>]*>)*"
LINE_BREAK = re.compile(rf"(?<=(.))({INLINE_TAGS})\n({INLINE_TAGS})(?=(.))")


def wide(character):
    return unicodedata.east_asian_width(character) in ("W", "F", "A")


def join_japanese_lines(text):
    def join(match):
        before, after = match.group(1), match.group(4)
        joined = wide(before) and wide(after)
        return match.group(2) + ("" if joined else "\n") + match.group(3)

    # Lines in a code block are lines.
    parts = PREFORMATTED.split(text)
    return "".join(part if part.startswith("<pre") else LINE_BREAK.sub(join, part) for part in parts)


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip())
    cmark, stylesheet_path, guide_path, output_path = sys.argv[1:]
    body = subprocess.run(
        [cmark, "--validate-utf8", "--extension", "table", "--extension", "autolink", guide_path],
        check=True, capture_output=True, text=True, encoding="utf-8").stdout
    body = join_japanese_lines(body)
    heading = FIRST_HEADING.search(body)
    if not heading:
        sys.exit(f"{guide_path} has no first-level heading to name the page")
    # The heading's text, without the tags of its inline markup.
    title = html.unescape(TAG.sub("", heading.group(1)))
    with open(stylesheet_path, encoding="utf-8") as stylesheet_file:
        stylesheet = stylesheet_file.read()
    page = (
        "<!DOCTYPE html>\n"
        '<html lang="ja">\n<head>\n<meta charset="utf-8">\n'
        '<meta name="viewport" content="width=device-width, initial-scale=1">\n'
        # An icon of its own, so that the browser asks for no /favicon.ico,
        # which is nowhere beside the guide.
        f"<title>{html.escape(title)}</title>\n<link rel=\"icon\" href=\"data:,\">\n"
        f"<style>\n{stylesheet}</style>\n</head>\n"
        f"<body>\n<main>\n{body}</main>\n</body>\n</html>\n")
    with open(output_path, "w", encoding="utf-8") as output:
        output.write(page)


if __name__ == "__main__":
    main()
