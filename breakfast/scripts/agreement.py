"""How far our analyzer and another one agree on the same text, for compare-with-chasen.py and
compare-with-juman.py: the text both read, our analyzer's words, and the figures over word
spans and parts of speech.

A sentence is a list of (surface, parts of speech) pairs, the parts of speech a set: a word
another analyzer lists with alternatives of equal cost holds all of them, and two words on the
same span have the same part of speech when their sets meet.
"""
import os
import subprocess
from dataclasses import dataclass


def read_text(path):
    """The sentences of a UTF-8 file, one a line, without blanks (neither analyzer sees them)
    and without the lines that do not fit Shift-JIS (the only text our analyzer reads)."""
    lines = [l.rstrip("\n") for l in open(path, encoding="utf-8") if l.strip()]
    lines = [l.replace(" ", "").replace("\t", "") for l in lines]

    def shift_jis(l):
        try:
            l.encode("cp932")
            return True
        except UnicodeEncodeError:
            return False

    return [l for l in lines if l and shift_jis(l)]


def ours(lib, lines, part_of_speech):
    """Our analyzer's sentences, running the cbf beside the parser's lib folder LIB.
    part_of_speech(rest) names the part of speech of a word from what follows its surface."""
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
            words.append((surface, {part_of_speech(rest)}))
    if words is not None:
        sentences.append(words)
    return sentences


def theirs_of(command, lines, add_word):
    """The other analyzer's sentences: COMMAND run on the lines in UTF-8, a sentence ending at
    each line "EOS"; add_word(words, line) takes each other line of output into the words of
    its sentence."""
    text = "".join(l + "\n" for l in lines).encode("utf-8")
    out = subprocess.run(command, input=text, capture_output=True, check=True).stdout
    sentences, words = [], []
    for line in out.decode("utf-8").split("\n"):
        if line == "EOS":
            sentences.append(words)
            words = []
        elif line:
            add_word(words, line)
    return sentences


def spans(words, skip_blanks):
    """The words by their (start, end) in the sentence; with skip_blanks, a blank word takes
    its place in the sentence but is no span."""
    at, out = 0, {}
    for surface, pos in words:
        if not (skip_blanks and surface.strip() == ""):
            out[(at, at + len(surface))] = pos
        at += len(surface)
    return out


@dataclass
class Agreement:
    sentences: int = 0
    identical: int = 0
    ours: int = 0
    theirs: int = 0
    shared: int = 0
    same_pos: int = 0

    @property
    def precision(self):
        return self.shared / self.ours if self.ours else 1.0

    @property
    def recall(self):
        return self.shared / self.theirs if self.theirs else 1.0

    @property
    def f1(self):
        p, r = self.precision, self.recall
        return 2 * p * r / (p + r) if p + r else 0.0

    @property
    def same_pos_share(self):
        return self.same_pos / self.shared if self.shared else 1.0


def compare(lines, a, b, name, show=0, skip_blanks=False):
    """The agreement of our sentences A with another analyzer's B on LINES, printing the
    first SHOW sentences where they differ, the other analyzer labelled NAME."""
    if len(a) != len(b):
        raise SystemExit(f"sentence counts differ: ours {len(a)}, {name} {len(b)}")
    g = Agreement(sentences=len(lines))
    width = max(len("ours:"), len(name) + 1)
    shown = 0
    for line, x, y in zip(lines, a, b):
        sx, sy = spans(x, skip_blanks), spans(y, skip_blanks)
        g.ours += len(sx)
        g.theirs += len(sy)
        common = set(sx) & set(sy)
        g.shared += len(common)
        same = sum(1 for s in common if sx[s] & sy[s])
        g.same_pos += same
        if sx.keys() == sy.keys() and same == len(common):
            g.identical += 1
        elif shown < show:
            shown += 1
            print("--", line)
            for label, words in (("ours:", x), (name + ":", y)):
                print("  ", label.ljust(width), " ".join(f"{w}/{'|'.join(sorted(p))}" for w, p in words))
    return g


def report(g, pos_label, morphemes_of=None):
    """Prints the figures; with morphemes_of, the other analyzer's name, the morpheme counts too."""
    print(f"sentences {g.sentences}, identical {g.identical} ({g.identical / g.sentences:.3f})")
    if morphemes_of:
        print(f"morphemes ours {g.ours}, {morphemes_of} {g.theirs}")
    print(f"span F1 {g.f1:.4f} (precision {g.precision:.4f}, recall {g.recall:.4f})")
    print(f"{pos_label} on shared spans {g.same_pos_share:.4f}")
