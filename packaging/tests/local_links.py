#!/usr/bin/env python3
"""Checks that every link and picture of the given HTML pages that leads to a
file beside them (no address of another site, no mere #fragment) names a
file that is there.

usage: local_links.py PAGE.html...
"""
import html.parser
import os
import sys
import urllib.parse


class Links(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.targets = []

    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("href", "src") and value:
                self.targets.append(value)


def missing_targets(page):
    links = Links()
    with open(page, encoding="utf-8") as page_file:
        links.feed(page_file.read())
    for target in links.targets:
        address = urllib.parse.urlsplit(target)
        if address.scheme or address.netloc or not address.path:
            continue
        path = os.path.join(os.path.dirname(page), urllib.parse.unquote(address.path))
        if not os.path.isfile(path):
            yield target


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    missing = [f"{page}: {target}" for page in sys.argv[1:] for target in missing_targets(page)]
    if missing:
        sys.exit("FAIL: links to files that are not there:\n" + "\n".join(missing))


if __name__ == "__main__":
    main()
