#!/usr/bin/env python3
"""Runs our analyzer with a JUMAN-dialect parser and JUMAN 7.0 on the same text and prints how
far they agree: F1 over word spans, and the share of shared spans with the same part of speech
and subcategory. Usage: compare-with-juman.py LIB_FOLDER JUMANRC TEXT_FILE [--show N]

LIB_FOLDER is the parser's lib folder (with its profile), built on the same rules and
dictionaries as JUMAN's JUMANRC (scripts/build-juman-parser.sh); TEXT_FILE is UTF-8, one
sentence a line. A reading JUMAN lists as an alternative of equal cost (its `@` lines: the
same span) counts as the same part of speech. An unknown word's part of speech is compared
with its subcategory: JUMAN's 未定義語 カタカナ is ours (未定義語-カタカナ).
"""
import sys

from agreement import compare, ours, read_text, report, theirs_of


def our_part_of_speech(rest):
    # "未定義語 (漢字)": characters no unknown-word part of speech is for
    if rest.startswith("未定義語"):
        return "未定義語-" + rest[rest.index("(") + 1:rest.index(")")]
    return rest[1:rest.index(")")].split(":")[0]


def theirs(jumanrc, lines):
    def add_word(words, line):
        # "@ " starts an alternative; a morpheme "@" itself has its word class fifth.
        fields = line.split(" ")
        alternative = fields[0] == "@" and len(fields) > 5 and fields[5].isdigit()
        if alternative:
            fields = fields[1:]
        pos = fields[3] + ("" if fields[5] == "*" else "-" + fields[5])
        if alternative and words:
            words[-1][1].add(pos)
        else:
            words.append((fields[0], {pos}))

    return theirs_of(["juman", "-r", jumanrc], lines, add_word)


def main():
    lib, jumanrc, path = sys.argv[1], sys.argv[2], sys.argv[3]
    show = int(sys.argv[sys.argv.index("--show") + 1]) if "--show" in sys.argv else 0
    lines = read_text(path)
    g = compare(lines, ours(lib, lines, our_part_of_speech), theirs(jumanrc, lines), "JUMAN", show)
    report(g, "same part of speech and subcategory", morphemes_of="JUMAN")


if __name__ == "__main__":
    main()
