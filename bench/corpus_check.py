#!/usr/bin/env python3
"""The corpus window's lemma list against a count of this script's own, on a real parser's output.

    python3 bench/corpus_check.py [--build BUILD] [--root ROOT] [--solutions N] TEXT...

Each TEXT (Shift-JIS or UTF-8) is analysed by cbf with -abN; this script takes the output
apart by itself (a cost line opens a block; with N solutions, the blocks after a sentence's
first with the same surfaces, up to N in all, are its other solutions; a word line is
"surface (pos:type:form) reading base pronunciation", or "surface 未定義語 (class)"; blank
words are none) and counts base form and part of speech. bench_corpus --list writes the
workbench's list of the same text; the two must agree row for row.
"""
import argparse, collections, os, subprocess, sys, tempfile

def blocks_of(lines):
    blocks = []
    for line in lines:
        if line.startswith("accumulated cost ="):
            blocks.append([])
        elif line:
            if not blocks:
                blocks.append([])
            blocks[-1].append(line)
    return blocks

def surface(line):
    blank = line.find(" ", 1)
    return line if blank < 0 else line[:blank]

def count(output, solutions):
    counts = collections.Counter()
    blocks = blocks_of(output.split("\r\n"))
    i = 0
    while i < len(blocks):
        best = blocks[i]
        j = i + 1
        text = "".join(surface(l) for l in best)
        while solutions > 1 and j < len(blocks) and j - i < solutions and "".join(surface(l) for l in blocks[j]) == text:
            j += 1
        for line in best:
            fields = line.split(" ")
            if line.startswith("  ") or line.startswith("\u3000 ") or len(fields) < 2:
                continue
            if fields[1] == "未定義語":
                counts[(fields[0], "未定義語-" + fields[2].strip("()"))] += 1
                continue
            pos = fields[1].strip("()").split(":")[0]
            base = fields[3] if len(fields) > 3 and fields[3] not in ("", "*") else fields[0]
            counts[(base, pos)] += 1
        i = j
    return counts

def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser()
    p.add_argument("--build", default=os.path.join(here, "..", "build"))
    p.add_argument("--root")
    p.add_argument("--solutions", type=int, default=3)
    p.add_argument("texts", nargs="+")
    a = p.parse_args()
    root = a.root or os.path.join(a.build, "breakfast-root")
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for text in a.texts:
            raw = open(text, "rb").read()
            try:
                raw.decode("utf-8")
                sjis = os.path.join(work, "input.txt")
                open(sjis, "wb").write(raw.decode("utf-8").encode("cp932"))
            except UnicodeDecodeError:
                sjis = os.path.abspath(text)
            out = os.path.join(work, "out.txt")
            args = [os.path.join(root, "bin", "cbf"), "-j", "-y"] + (["-ab%d" % a.solutions] if a.solutions > 1 else [])
            subprocess.run(args + ["-o", out, sjis], cwd=os.path.join(root, "lib"), check=True)
            mine = count(open(out, "rb").read().decode("cp932"), a.solutions)
            listed = os.path.join(work, "list.txt")
            subprocess.run([os.path.join(a.build, "bench", "bench_corpus"), "--root", root, "--list", sjis, listed,
                            "--solutions", str(a.solutions)], check=True)
            theirs = {}
            for row in open(listed, encoding="utf-8-sig", newline="").read().split("\r\n")[1:]:
                if row:
                    f = row.split("\t")
                    theirs[(f[1], f[2])] = int(f[3])
            same = dict(mine) == theirs
            print("%s: %d morphemes, %d lemmas, %s" % (text, sum(mine.values()), len(mine), "the same" if same else "DIFFERENT"))
            if not same:
                failed = 1
                differ = [k for k in sorted(set(mine) | set(theirs)) if mine.get(k) != theirs.get(k)]
                for k in differ[:20]:
                    print("  %s: script %s, workbench %s" % ("/".join(k), mine.get(k), theirs.get(k)))
                if len(differ) > 20:
                    print("  and %d more" % (len(differ) - 20))
    return failed

if __name__ == "__main__":
    sys.exit(main())
