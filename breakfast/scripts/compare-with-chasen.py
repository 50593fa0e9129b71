#!/usr/bin/env python3
"""Runs our analyzer and Debian's chasen (with its ipadic) on the same text and prints how
far they agree: F1 over word spans, and the share of shared spans with the same part of
speech. Usage: compare-with-chasen.py LIB_FOLDER TEXT_FILE [--rc CHASENRC] [--show N]

LIB_FOLDER is the parser's lib folder (with its profile); TEXT_FILE is UTF-8, one sentence
a line. Unknown words count as chasen's part of speech for them, 名詞-サ変接続. With --rc,
chasen reads that resource file (`chasen -i w -r CHASENRC`: the naist-jdic reference that
build-naist-reference.sh makes) in place of the system's.
"""
import sys

from agreement import compare, ours, read_text, report, theirs_of

UNKNOWN_POS = "名詞-サ変接続"


def our_part_of_speech(rest):
    return UNKNOWN_POS if rest.startswith("未定義語") else rest[1:rest.index(")")].split(":")[0]


def theirs(lines, rc=None):
    def add_word(words, line):
        surface, _, pos = line.partition("\t")
        words.append((surface, {pos}))

    options = ["-i", "w", "-r", rc] if rc else []
    return theirs_of(["chasen", *options, "-F", "%m\t%P-\n"], lines, add_word)


def main():
    lib, path = sys.argv[1], sys.argv[2]
    show = int(sys.argv[sys.argv.index("--show") + 1]) if "--show" in sys.argv else 0
    rc = sys.argv[sys.argv.index("--rc") + 1] if "--rc" in sys.argv else None
    lines = read_text(path)
    # chasen leaves blanks out of its words: ours are no spans either
    g = compare(lines, ours(lib, lines, our_part_of_speech), theirs(lines, rc), "chasen", show, skip_blanks=True)
    report(g, "same part of speech")


if __name__ == "__main__":
    main()
