#!/usr/bin/env python3
"""The score against a gold standard checked on real prose by a short count of its own.

Prose from chasen's Japanese manual (as analyzer_speed.py takes it) is analysed by Debian's
chasen, whose output is taken as the gold, and by our analyzer with the default parser; the
workbench scores the one against the other (bench_gold --score) and this script counts the
same figures by itself: each word's span in the text, a word right when the gold has the same
span (and the same first level, or the same whole part of speech with type and form), and
readings and base forms compared on the words with both ends right.

    python3 bench/gold_check.py [BUILD] [CHARACTERS]
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from analyzer_speed import prose  # noqa: E402


def words_of_chasen(text):
    words = []
    for line in text.splitlines():
        if not line or line == "EOS":
            continue
        f = line.split("\t")
        pos = f[3]
        if pos == "未知語":
            words.append((f[0], "未定義語", "", ""))
            continue
        if len(f) > 4 and f[4]:
            pos += ":" + f[4] + ":" + (f[5] if len(f) > 5 and f[5] else "*")
        words.append((f[0], pos, field(f[1]), field(f[2])))
    return words


def field(value):
    """An empty field: none in ChaSen's output, "*" in ours."""
    return "" if value == "*" else value


def words_of_ours(text):
    words = []
    for line in text.splitlines():
        if not line or line.startswith("accumulated cost ="):
            continue
        surface, _, rest = line.partition(" ")
        if rest.startswith("未定義語"):
            words.append((surface, "未定義語", "", ""))
            continue
        close = rest.index(") ")
        pos = rest[1:close]
        fields = rest[close + 2:].split(" ")
        words.append((surface, pos, field(fields[0]), field(fields[1])))
    return words


def spans(words):
    at, out = 0, {}
    for w in words:
        out[(at, at + len(w[0]))] = w
        at += len(w[0])
    return out


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    chars = int(sys.argv[2]) if len(sys.argv) > 2 else 200000
    root = os.path.join(build, "breakfast-root")
    lines = prose(chars)
    with tempfile.TemporaryDirectory() as work:
        text = os.path.join(work, "prose.txt")
        with open(text, "wb") as f:
            f.write("".join(l + "\r\n" for l in lines).encode("cp932"))
        gold = subprocess.run(["chasen", "-i", "w"], input="".join(l + "\n" for l in lines).encode("utf-8"),
                              capture_output=True, check=True).stdout.decode("utf-8")
        chasen = os.path.join(work, "chasen.txt")
        with open(chasen, "wb") as f:
            f.write(gold.replace("\n", "\r\n").encode("cp932"))
        # Compared as the workbench reads it: through Shift-JIS, where − is －.
        gold = gold.encode("cp932").decode("cp932")
        ours = os.path.join(work, "ours.txt")
        subprocess.run([os.path.join(root, "bin", "cbf"), "-j", "-y", "-o", ours, text], cwd=os.path.join(root, "lib"),
                       check=True)
        with open(ours, "rb") as f:
            parsed = f.read().decode("cp932")
        workbench = subprocess.run([os.path.join(build, "bench", "bench_gold"), "--score", text, chasen, ours],
                                   capture_output=True, check=True, text=True).stdout.split()

    g, p = spans(words_of_chasen(gold)), spans(words_of_ours(parsed))
    both = [s for s in p if s in g]
    first = lambda pos: pos.replace(":", "-").split("-")[0]
    counts = {
        "gold": len(g), "parser": len(p), "boundaries": len(both),
        "first-level": sum(first(g[s][1]) == first(p[s][1]) for s in both),
        "whole": sum(g[s][1] == p[s][1] for s in both),
        "reading": sum(g[s][2] == p[s][2] for s in both),
        "base": sum(g[s][3] == p[s][3] for s in both),
    }
    mine = " ".join(f"{k} {v}" for k, v in counts.items())
    theirs = " ".join(workbench)
    print("this script:  " + mine)
    print("the workbench: " + theirs)
    b = counts["boundaries"]
    print(f"boundaries P {b / counts['parser']:.4f} R {b / counts['gold']:.4f} "
          f"F1 {2 * b / (counts['gold'] + counts['parser']):.4f}; "
          f"whole part of speech F1 {2 * counts['whole'] / (counts['gold'] + counts['parser']):.4f}")
    if mine != theirs:
        print("they differ", file=sys.stderr)
        return 1
    print("they agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
