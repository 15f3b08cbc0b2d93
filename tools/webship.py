#!/usr/bin/env python3
"""Puts together the site the browser build ships: the page, its script, WebAssembly and first
data package from the build folder, the later content package (tools/webcontent.py's later
files, packed here as content-later.data, its table of files written into the page), the
manifest and icons from web/, and a service worker that keeps every one of them (web/sw.js with the file list and a version that changes with any file). Each file
that compresses is also written pre-compressed, as NAME.gz (gzip -9) and NAME.br (Brotli 11),
for a server to send with its Content-Encoding.

    webship.py BUILD_DIR SITE_DIR

SITE_DIR is emptied first: it holds the shipped files and nothing else, so it can be copied
to any static host as it is.
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

import webcontent

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
WEB = os.path.join(ROOT, "web")
CONTENT = os.path.join(ROOT, "content")
LATER = "content-later.data"
BUILT = ["index.html", "index.js", "index.wasm", "index.data"]
STATIC = ["manifest.webmanifest", "icons/icon-192.png", "icons/icon-512.png", "icons/apple-touch-icon.png"]
# Already compressed: another pass only costs time.
STORED = (".png",)


def fail(message):
    print(f"webship: {message}", file=sys.stderr)
    sys.exit(1)


def pack_later(target):
    """Writes the later content package; its table: [[packed path, start, end], ...]."""
    _, later = webcontent.split(CONTENT)
    table = []
    with open(target, "wb") as out:
        for source, packed in later:
            with open(source, "rb") as f:
                data = f.read()
            start = out.tell()
            out.write(data)
            table.append([packed, start, start + len(data)])
    return table


def main():
    if len(sys.argv) != 3:
        fail("usage: webship.py BUILD_DIR SITE_DIR")
    build, site = sys.argv[1], sys.argv[2]
    if shutil.which("brotli") is None:
        fail("the brotli command is missing: run scripts/setup-web.sh (Debian's brotli package)")
    sources = [(name, os.path.join(build, name)) for name in BUILT] + [(name, os.path.join(WEB, name)) for name in STATIC]
    for name, path in sources:
        if not os.path.isfile(path):
            fail(f"{path}: missing (is the build complete?)")
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(site)
    table = pack_later(os.path.join(site, LATER))
    sources.append((LATER, os.path.join(site, LATER)))
    digest = hashlib.sha256()
    for name, path in sources:
        target = os.path.join(site, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if path != target:
            shutil.copyfile(path, target)
        with open(path, "rb") as f:
            digest.update(name.encode() + b"\0" + hashlib.sha256(f.read()).digest())
    # The loading bar's measure: the plain size of the data (a compressed download reports its
    # compressed size as the total).
    page = os.path.join(site, "index.html")
    with open(page, encoding="utf-8") as f:
        text = f.read()
    size = os.path.getsize(os.path.join(build, "index.data"))
    text, count = re.subn(r'data-size="\d*"', f'data-size="{size}"', text, count=1)
    if count != 1:
        fail(f"{page}: no data-size=\"\" for the data's size")
    later = json.dumps({"name": LATER, "files": table}, separators=(",", ":"))
    text, count = re.subn(r'(<script id="later-content" type="application/json">)[^<]*(</script>)',
                          lambda m: m.group(1) + later + m.group(2), text, count=1)
    if count != 1:
        fail(f"{page}: no <script id=\"later-content\"> for the later package's table")
    with open(page, "w", encoding="utf-8") as f:
        f.write(text)
    files = [name for name, _ in sources]
    with open(os.path.join(WEB, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    header = (f"const buildVersion = {json.dumps(digest.hexdigest()[:16])};\n"
              f"const buildFiles = {json.dumps(files + ['sw.js'])};\n")
    with open(os.path.join(site, "sw.js"), "w", encoding="utf-8") as f:
        f.write(header + worker)
    for name in files + ["sw.js"]:
        if name.endswith(STORED):
            continue
        path = os.path.join(site, name)
        with open(path, "rb") as f:
            data = f.read()
        with open(path + ".gz", "wb") as f:
            f.write(gzip.compress(data, 9, mtime=0))
        subprocess.run(["brotli", "-q", "11", "-f", "-o", path + ".br", path], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
