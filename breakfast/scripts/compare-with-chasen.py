#!/usr/bin/env python3
"""Runs our analyzer and Debian's chasen (with its ipadic) on the same text and prints how
far they agree: F1 over word spans, and the share of shared spans with the same part of
speech. Usage: compare-with-chasen.py LIB_FOLDER TEXT_FILE [--show N]

LIB_FOLDER is the parser's lib folder (with its profile); TEXT_FILE is UTF-8, one sentence
a line. Unknown words count as chasen's part of speech for them, 名詞-サ変接続.
"""
import sys

from agreement import compare, ours, read_text, report, theirs_of

UNKNOWN_POS = "名詞-サ変接続"


def our_part_of_speech(rest):
    return UNKNOWN_POS if rest.startswith("未定義語") else rest[1:rest.index(")")].split(":")[0]


def theirs(lines):
    def add_word(words, line):
        surface, _, pos = line.partition("\t")
        words.append((surface, {pos}))

    return theirs_of(["chasen", "-F", "%m\t%P-\n"], lines, add_word)


def main():
    lib, path = sys.argv[1], sys.argv[2]
    show = int(sys.argv[sys.argv.index("--show") + 1]) if "--show" in sys.argv else 0
    lines = read_text(path)
    # chasen leaves blanks out of its words: ours are no spans either
    g = compare(lines, ours(lib, lines, our_part_of_speech), theirs(lines), "chasen", show, skip_blanks=True)
    report(g, "same part of speech")


if __name__ == "__main__":
    main()
