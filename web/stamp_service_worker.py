#!/usr/bin/env python3
"""Writes the page's service worker with the files it caches and the
build's version: the first 16 hex digits of a SHA-256 over the names and
contents of those files, so that any change to the page is a new version.
A file is named by its path from the worker's folder (the teacher's guide
keeps its pictures in docs/screenshots/ there).

usage: stamp_service_worker.py TEMPLATE OUTPUT FILE...

The page itself (index.html) is cached as its folder ("./"), the address a
visit opens; the worker answers a request for index.html from it.
"""
import hashlib
import json
import os
import sys


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip())
    template_path, output_path, *files = sys.argv[1:]
    digest = hashlib.sha256()
    names = []
    for path in files:
        name = os.path.relpath(path, os.path.dirname(os.path.abspath(output_path))).replace(os.sep, "/")
        names.append(name)
        with open(path, "rb") as page_file:
            body = page_file.read()
        digest.update(f"{name}\0{len(body)}\0".encode())
        digest.update(body)
    with open(template_path, encoding="utf-8") as template_file:
        worker = template_file.read()
    for placeholder in ("@VERSION@", "@FILES@"):
        if placeholder not in worker:
            sys.exit(f"{template_path} has no {placeholder}")
    worker = worker.replace("@VERSION@", digest.hexdigest()[:16])
    # The page is kept once, as its folder: the worker answers index.html from it.
    files_kept = ["./" if name == "index.html" else name for name in names]
    worker = worker.replace("@FILES@", ", ".join(json.dumps(name) for name in files_kept))
    with open(output_path, "w", encoding="utf-8") as output:
        output.write(worker)


if __name__ == "__main__":
    main()
