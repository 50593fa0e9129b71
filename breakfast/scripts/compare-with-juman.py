#!/usr/bin/env python3
"""Runs our analyzer with a JUMAN-dialect parser and JUMAN 7.0 on the same text and prints how
far they agree: F1 over word spans, and the share of shared spans with the same part of speech
and subcategory. Usage: compare-with-juman.py LIB_FOLDER JUMANRC TEXT_FILE [--show N]

LIB_FOLDER is the parser's lib folder (with its profile), built on the same rules and
dictionaries as JUMAN's JUMANRC (scripts/build-juman-parser.sh); TEXT_FILE is UTF-8, one
sentence a line. A reading JUMAN lists as an alternative of equal cost (its `@` lines: the
same span) counts as the same part of speech.
"""
import os
import subprocess
import sys


def ours(lib, lines):
    cbf = os.path.join(os.path.dirname(os.path.abspath(lib)), "bin", "cbf")
    text = "".join(l + "\r\n" for l in lines).encode("cp932")
    out = subprocess.run([cbf, "-y"], cwd=lib, input=text, capture_output=True, check=True).stdout
    sentences, words = [], None
    for line in out.decode("cp932").split("\r\n"):
        if line.startswith("accumulated cost = "):
            if words is not None:
                sentences.append(words)
            words = []
        elif line:
            surface, _, rest = line.partition(" ")
            if rest.startswith("未定義語"):
                pos = "未定義語-" + rest[rest.index("(") + 1:rest.index(")")]
            else:
                pos = rest[1:rest.index(")")].split(":")[0]
            words.append((surface, {pos}))
    if words is not None:
        sentences.append(words)
    return sentences


def theirs(jumanrc, lines):
    text = "".join(l + "\n" for l in lines).encode("utf-8")
    out = subprocess.run(["juman", "-r", jumanrc], input=text, capture_output=True, check=True).stdout
    sentences, words = [], []
    for line in out.decode("utf-8").split("\n"):
        if line == "EOS":
            sentences.append(words)
            words = []
        elif line:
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
    return sentences


def spans(words):
    at, out = 0, {}
    for surface, pos in words:
        out[(at, at + len(surface))] = pos
        at += len(surface)
    return out


def main():
    lib, jumanrc, path = sys.argv[1], sys.argv[2], sys.argv[3]
    show = int(sys.argv[sys.argv.index("--show") + 1]) if "--show" in sys.argv else 0
    lines = [l.rstrip("\n") for l in open(path, encoding="utf-8") if l.strip()]
    lines = [l.replace(" ", "").replace("\t", "") for l in lines]  # blanks are left out of the comparison

    def shift_jis(l):
        try:
            l.encode("cp932")
            return True
        except UnicodeEncodeError:
            return False

    lines = [l for l in lines if l and shift_jis(l)]  # the analyzer reads Shift-JIS only
    a, b = ours(lib, lines), theirs(jumanrc, lines)
    if len(a) != len(b):
        sys.exit(f"sentence counts differ: ours {len(a)}, JUMAN {len(b)}")
    ours_n = theirs_n = shared = same_pos = identical = 0
    shown = 0
    for line, x, y in zip(lines, a, b):
        sx, sy = spans(x), spans(y)
        ours_n += len(sx)
        theirs_n += len(sy)
        common = set(sx) & set(sy)
        shared += len(common)
        same = sum(1 for s in common if sx[s] & sy[s])
        same_pos += same
        if sx.keys() == sy.keys() and same == len(common):
            identical += 1
        elif shown < show:
            shown += 1
            print("--", line)
            print("   ours: ", " ".join(f"{w}/{'|'.join(sorted(p))}" for w, p in x))
            print("   JUMAN:", " ".join(f"{w}/{'|'.join(sorted(p))}" for w, p in y))
    precision = shared / ours_n if ours_n else 1.0
    recall = shared / theirs_n if theirs_n else 1.0
    f1 = 2 * precision * recall / (precision + recall) if precision + recall else 0.0
    print(f"sentences {len(lines)}, identical {identical} ({identical / len(lines):.3f})")
    print(f"morphemes ours {ours_n}, JUMAN {theirs_n}")
    print(f"span F1 {f1:.4f} (precision {precision:.4f}, recall {recall:.4f})")
    print(f"same part of speech and subcategory on shared spans {same_pos / shared if shared else 1.0:.4f}")


if __name__ == "__main__":
    main()
