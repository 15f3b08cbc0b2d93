#!/usr/bin/env python3
"""Serves the browser build's site folder (tools/webship.py writes it) and nothing else: only
its regular files, never a folder listing, a dot file or a path outside it. Where the browser
accepts it, a file's pre-compressed twin (NAME.br, else NAME.gz) is sent with its
Content-Encoding. Every answer must be revalidated (an ETag), so a new build is seen at once.

    serve.py SITE_DIR [--host ADDR] [--port N]   (--port 0 picks a free port)

Prints "serving SITE_DIR on http://ADDR:PORT/" once it listens.
"""
import argparse
import hashlib
import http.server
import os
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
}
# Preferred first.
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


def accepted_encodings(header):
    """The content codings `Accept-Encoding` allows (q above 0), lower case."""
    allowed = set()
    for part in (header or "").split(","):
        fields = [f.strip() for f in part.split(";")]
        if not fields[0]:
            continue
        q = 1.0
        for field in fields[1:]:
            if field.startswith("q="):
                try:
                    q = float(field[2:])
                except ValueError:
                    q = 0.0
        if q > 0:
            allowed.add(fields[0].lower())
    return allowed


class SiteHandler(http.server.BaseHTTPRequestHandler):
    server_version = "tosstide"
    sys_version = ""
    site = ""

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def find(self):
        """The shipped file the request names, or None."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if path == "/":
            path = "/index.html"
        parts = path.split("/")[1:]
        if not parts or any(p == "" or p.startswith(".") or "\\" in p or "\0" in p for p in parts):
            return None
        name = os.path.join(self.site, *parts)
        real = os.path.realpath(name)
        if not real.startswith(self.site + os.sep) or not os.path.isfile(real) or os.path.islink(name):
            return None
        return real

    def answer(self, with_body):
        file = self.find()
        if file is None:
            self.send_plain(404, "not found\n", with_body)
            return
        kind = TYPES.get(os.path.splitext(file)[1], "application/octet-stream")
        body_file, encoding = file, None
        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            if coding in accepted and os.path.isfile(file + suffix):
                body_file, encoding = file + suffix, coding
                break
        stat = os.stat(body_file)
        tag = '"%s"' % hashlib.sha1(f"{body_file}:{stat.st_size}:{stat.st_mtime_ns}".encode()).hexdigest()[:20]
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_common(tag)
            self.end_headers()
            return
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(stat.st_size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_common(tag)
        self.end_headers()
        if with_body:
            with open(body_file, "rb") as f:
                while chunk := f.read(1 << 16):
                    self.wfile.write(chunk)

    def send_common(self, tag):
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("X-Content-Type-Options", "nosniff")

    def send_plain(self, code, text, with_body):
        data = text.encode()
        self.send_response(code)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        if with_body:
            self.wfile.write(data)

    def log_message(self, format, *args):
        sys.stderr.write("serve: %s %s\n" % (self.address_string(), format % args))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("site")
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        print(f"serve: {args.site} has no index.html (build it with bash scripts/web.sh --build-only)", file=sys.stderr)
        return 2
    if not 0 <= args.port <= 65535:
        print(f"serve: --port needs a number from 0 to 65535, not {args.port}", file=sys.stderr)
        return 2
    SiteHandler.site = os.path.realpath(args.site)
    server = http.server.ThreadingHTTPServer((args.host, args.port), SiteHandler)
    server.daemon_threads = True
    host, port = server.server_address[:2]
    print(f"serving {args.site} on http://{host}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
