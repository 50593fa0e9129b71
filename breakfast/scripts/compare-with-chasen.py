#!/usr/bin/env python3
"""Runs our analyzer and Debian's chasen (with its ipadic) on the same text and prints how
far they agree: F1 over word spans, and the share of shared spans with the same part of
speech. Usage: compare-with-chasen.py LIB_FOLDER TEXT_FILE [--show N]

LIB_FOLDER is the parser's lib folder (with its profile); TEXT_FILE is UTF-8, one sentence
a line. Unknown words count as chasen's part of speech for them, 名詞-サ変接続.
"""
import os
import subprocess
import sys

UNKNOWN_POS = "名詞-サ変接続"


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
            if line.startswith("  "):
                surface, rest = " ", line[2:]
            else:
                surface, _, rest = line.partition(" ")
            pos = UNKNOWN_POS if rest.startswith("未定義語") else rest[1:rest.index(")")].split(":")[0]
            words.append((surface, pos))
    if words is not None:
        sentences.append(words)
    return sentences


def theirs(lines):
    text = "".join(l + "\n" for l in lines).encode("utf-8")
    out = subprocess.run(["chasen", "-F", "%m\t%P-\n"], input=text, capture_output=True, check=True).stdout
    sentences, words = [], []
    for line in out.decode("utf-8").split("\n"):
        if line == "EOS":
            sentences.append(words)
            words = []
        elif line:
            surface, _, pos = line.partition("\t")
            words.append((surface, pos))
    return sentences


def spans(words):
    at, out = 0, {}
    for surface, pos in words:
        if surface.strip() == "":
            at += len(surface)
            continue
        out[(at, at + len(surface))] = pos
        at += len(surface)
    return out


def main():
    lib, path = sys.argv[1], sys.argv[2]
    show = int(sys.argv[sys.argv.index("--show") + 1]) if "--show" in sys.argv else 0
    lines = [l.rstrip("\n") for l in open(path, encoding="utf-8") if l.strip()]
    lines = [l.replace(" ", "").replace("\t", "") for l in lines]  # blanks are not analysed by either

    def shift_jis(l):
        try:
            l.encode("cp932")
            return True
        except UnicodeEncodeError:
            return False

    lines = [l for l in lines if shift_jis(l)]  # the analyzer reads Shift-JIS only
    a, b = ours(lib, lines), theirs(lines)
    if len(a) != len(b):
        sys.exit(f"sentence counts differ: ours {len(a)}, chasen {len(b)}")
    ours_n = theirs_n = shared = same_pos = identical = 0
    shown = 0
    for line, x, y in zip(lines, a, b):
        sx, sy = spans(x), spans(y)
        ours_n += len(sx)
        theirs_n += len(sy)
        common = set(sx) & set(sy)
        shared += len(common)
        same_pos += sum(1 for s in common if sx[s] == sy[s])
        if sx == sy:
            identical += 1
        elif shown < show:
            shown += 1
            print("--", line)
            print("   ours:  ", " ".join(f"{w}/{p}" for w, p in x))
            print("   chasen:", " ".join(f"{w}/{p}" for w, p in y))
    precision = shared / ours_n if ours_n else 1.0
    recall = shared / theirs_n if theirs_n else 1.0
    f1 = 2 * precision * recall / (precision + recall) if precision + recall else 0.0
    print(f"sentences {len(lines)}, identical {identical} ({identical / len(lines):.3f})")
    print(f"span F1 {f1:.4f} (precision {precision:.4f}, recall {recall:.4f})")
    print(f"same part of speech on shared spans {same_pos / shared if shared else 1.0:.4f}")


if __name__ == "__main__":
    main()
