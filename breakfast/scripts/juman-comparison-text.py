#!/usr/bin/env python3
"""Writes Japanese prose for compare-with-juman.py to standard output, one sentence a line,
from what Debian and the Rust toolchain install here: the Japanese manual pages
(/usr/share/man/ja: dpkg, apt, man-db, passwd, vim, ...) and the Japanese translation of
Rust by Example (under ~/.rustup). Usage: juman-comparison-text.py [man|rust|full]...

Markup is dropped; a sentence ends at 。; only sentences with hiragana are kept, each once, and
none with a run of more than 100 ASCII characters (English glued together once the markup
and blanks are gone, which JUMAN cuts into pieces of its own). `full` is the sentences of both
that hold ASCII, converted to full-width as JUMAN's users convert their text (U+0021..U+007E
to U+FF01..U+FF5E, a blank to U+3000): technical prose of commands, file names and versions.
Without arguments: man, rust and full.
"""
import glob
import gzip
import html
import os
import re
import sys


def man_pages():
    for f in sorted(glob.glob("/usr/share/man/ja/man*/*.gz")):
        text = gzip.open(f).read().decode("utf-8", "replace")
        out = []
        for line in text.split("\n"):
            if line.startswith((".", "'")):
                if line[:3] in (".PP", ".SH", ".TP", ".IP", ".LP", ".SS") or line == ".P":
                    out.append("\n")
                elif line.startswith((".B ", ".I ")):
                    out.append(line[3:].strip('"'))
                continue
            out.append(line)
        yield from re.sub(r"\\f[BIRP]|\\f\(..|\\-|\\&|\\e|\\\(..|\\\*.", "", "".join(out)).split("\n")


def rust_by_example():
    pattern = os.path.expanduser("~/.rustup/toolchains/*/share/doc/rust/html/rust-by-example/ja/**/*.html")
    for f in sorted(glob.glob(pattern, recursive=True)):
        text = open(f, encoding="utf-8", errors="replace").read()
        for p in re.findall(r"<p>(.*?)</p>", text, re.S):
            yield html.unescape(re.sub(r"<[^>]+>", "", p)).replace("\n", "")


def sentences(paragraphs, seen):
    for p in paragraphs:
        for s in re.split(r"(?<=。)", p):
            s = s.strip()
            if len(s) > 5 and re.search(r"[\u3040-\u309f]", s) and not re.search(r"[\x21-\x7e]{101}", s.replace(" ", "")) \
                    and s not in seen:
                seen.add(s)
                yield s


def full_width(s):
    return "".join(chr(ord(c) + 0xFEE0) if "!" <= c <= "~" else "\u3000" if c == " " else c for c in s)


def main():
    sources = sys.argv[1:] or ["man", "rust", "full"]
    seen = set()
    for name in sources:
        if name == "full":
            shared = set()
            for s in list(sentences(man_pages(), shared)) + list(sentences(rust_by_example(), shared)):
                if re.search(r"[\x21-\x7e]", s):
                    print(full_width(s))
            continue
        for s in sentences(man_pages() if name == "man" else rust_by_example(), seen):
            print(s)


if __name__ == "__main__":
    main()
