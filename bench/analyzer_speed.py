#!/usr/bin/env python3
"""The analyzer against Debian's mecab (mecab-ipadic-utf8) and chasen (ipadic), side by side
on the same Japanese prose, and the parser build against mecab-dict-index.

    bench/analyzer_speed.py [--lib LIB] [--text UTF8_TEXT] [--chars N] [--builder PROGRAM] [--build-only]
                            [--juman-root ROOT --juman-rc RC]

LIB is a parser's lib folder (default build/breakfast-root/lib, which the set-up builds).
PROGRAM is sorvanta-build-parser (default build/sorvanta-build-parser), which builds a copy of
LIB's root from its project the way the workbench's build form does; --build-only times only
the parser builds.
Without --text, prose is taken from chasen's Japanese manual, read with pdftotext (package
poppler-utils), and repeated to N characters (default 1,500,000). Targets: at least twice
the characters per second of both, one thread of cbf included; start-up under 10 ms; resident
memory of one thread with the full ipadic no more than mecab's + 20 %; the
nine tools on the full ipadic faster than mecab-dict-index, and so the whole build through
sorvanta-build-parser (backup, tools, profile, installation); ten times the text in at most
eleven times the time. The builds run five times each, taking turns, and are reported side
by side: best, median and worst of the five.
With --juman-root (a JUMAN-dialect root, as scripts/build-juman-parser.sh builds it) and
--juman-rc (the jumanrc of a JUMAN 7.0 on the same rules and dictionaries), one thread of cbf
on that root is also timed side by side with `juman -r RC` on the same prose; target: ten
times juman's characters per second. juman reads the prose first, untimed, to check that it
ends every line with EOS: a text it cannot read whole (a line too long for it) is not timed.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
MANUAL = "/usr/share/doc/chasen/manual-j.pdf"
MECAB_DICT_INDEX = "/usr/lib/mecab/mecab-dict-index"
MECAB_IPADIC = "/usr/share/mecab/dic/ipadic"
BUILD_RUNS = 5


def prose(chars):
    if not shutil.which("pdftotext"):
        raise SystemExit("pdftotext is missing: it reads the prose out of chasen's manual. "
                         "Install poppler-utils, or name a UTF-8 text with --text.")
    if not os.path.exists(MANUAL):
        raise SystemExit(f"{MANUAL} is missing: install chasen, or name a UTF-8 text with --text.")
    text = subprocess.run(["pdftotext", MANUAL, "-"], capture_output=True,
                          check=True).stdout.decode("utf-8", "replace")
    lines = []
    for l in (l.strip() for l in text.splitlines()):
        if len(l) > 15 and sum(1 for c in l if ord(c) > 0x3000) > len(l) * 0.6:
            try:
                l.encode("cp932")
                lines.append(l.replace(" ", ""))
            except UnicodeEncodeError:
                pass
    out, n, i = [], 0, 0
    while n < chars:
        out.append(lines[i % len(lines)])
        n += len(out[-1])
        i += 1
    return out


def best_of(runs, command, data, cwd=None):
    return side_by_side(runs, [(command, data, cwd)])[0][0]


def side_by_side(runs, commands):
    """Each of (command, standard input, folder) run `runs` times, taking turns, so that a busy
    moment of the machine falls on each alike: the best time of each, its most resident memory
    (MB), and its time in each round."""
    times, rss = [[] for _ in commands], [0.0 for _ in commands]
    with tempfile.TemporaryDirectory() as work:
        inputs = []
        for k, (_, data, _) in enumerate(commands):
            inputs.append(os.path.join(work, str(k)))
            with open(inputs[-1], "wb") as f:
                f.write(data)
        for _ in range(runs):
            for k, (command, _, cwd) in enumerate(commands):
                with open(inputs[k], "rb") as text:
                    start = time.perf_counter()
                    child = subprocess.Popen(command, stdin=text, cwd=cwd, stdout=subprocess.DEVNULL)
                    _, status, _ = os.wait4(child.pid, 0)
                    times[k].append(time.perf_counter() - start)
                child.returncode = os.waitstatus_to_exitcode(status)
                if child.returncode != 0:
                    raise subprocess.CalledProcessError(child.returncode, command)
        # Apart from the timed runs: the peak is watched while the program runs.
        for k, (command, _, cwd) in enumerate(commands):
            rss[k] = resident_mb(command, inputs[k], cwd)
    return [(min(t), r, t) for t, r in zip(times, rss)]


def paired(ours, theirs):
    """The median of their time over ours, round by round. The machine's speed can change
    by half within seconds: runs a moment apart see it alike, the best of each need not."""
    return statistics.median(b / a for a, b in zip(ours, theirs))


def resident_mb(command, input_path, cwd):
    """The most resident memory (MB) of one run, as the program's own high-water mark
    (VmHWM) shows it, read until it ends. The rusage of a child started from this script
    would count the script's own memory too: the child's peak starts from it until exec."""
    peak = 0
    with open(input_path, "rb") as text:
        child = subprocess.Popen(command, stdin=text, cwd=cwd, stdout=subprocess.DEVNULL)
        status = f"/proc/{child.pid}/status"
        while child.poll() is None:
            try:
                with open(status) as f:
                    for line in f:
                        if line.startswith("VmHWM:"):
                            peak = max(peak, int(line.split()[1]))
            except (FileNotFoundError, ProcessLookupError, ValueError):
                pass
            time.sleep(0.001)
    if child.returncode != 0:
        raise subprocess.CalledProcessError(child.returncode, command)
    return peak / 1024


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--lib", default=os.path.join(ROOT, "build", "breakfast-root", "lib"))
    p.add_argument("--text")
    p.add_argument("--chars", type=int, default=1500000)
    p.add_argument("--builder", default=os.path.join(ROOT, "build", "sorvanta-build-parser"))
    p.add_argument("--build-only", action="store_true")
    p.add_argument("--juman-root")
    p.add_argument("--juman-rc")
    a = p.parse_args()
    if bool(a.juman_root) != bool(a.juman_rc):
        p.error("--juman-root and --juman-rc go together")
    if a.build_only:
        return time_builds(a)
    lines = [l.rstrip("\n") for l in open(a.text, encoding="utf-8")] if a.text else prose(a.chars)
    chars = sum(len(l) for l in lines)
    utf8 = "".join(l + "\n" for l in lines).encode("utf-8")
    sjis = "".join(l + "\r\n" for l in lines).encode("cp932")
    cbf = [os.path.join(a.lib, "..", "bin", "cbf"), "-y"]

    print(f"text: {chars} characters in {len(lines)} lines, {os.cpu_count()} processors, "
          f"load {os.getloadavg()[0]:.1f}")
    rows = [("cbf", cbf, sjis, a.lib), ("cbf -t 1", cbf + ["-t", "1"], sjis, a.lib),
            ("cbf -t 2", cbf + ["-t", "2"], sjis, a.lib)]
    theirs = [name for name in ("mecab", "chasen") if shutil.which(name)]
    rows += [(name, [name], utf8, None) for name in theirs]
    results = dict(zip((r[0] for r in rows), side_by_side(7, [r[1:] for r in rows])))
    ours = results["cbf"][0]
    for name, _, _, _ in rows:
        t, rss, rounds = results[name]
        against = "" if name in theirs else "".join(
            f"  {results[o][0] / t:.2f}x {o} ({paired(rounds, results[o][2]):.2f}x)" for o in theirs)
        print(f"{name:9} {t:7.3f} s  {chars / t / 1e6:5.2f} M chars/s  max resident {rss:3.0f} MB{against}")
    print("(best of 7 each; in brackets the median of the 7 rounds' ratios)")
    if a.juman_root:
        # Before ten times the text is made: a program started from here counts this process's
        # largest memory so far as its own.
        time_juman(a.juman_root, a.juman_rc, lines, chars, utf8, sjis)
    startup = best_of(20, cbf, "今日は良い天気です。\r\n".encode("cp932"), cwd=a.lib)
    print(f"cbf start-up and one line: {startup * 1000:.1f} ms")
    ten = best_of(3, cbf, sjis * 10, cwd=a.lib)
    print(f"ten times the text: {ten / ours:.2f} times as long")
    one = best_of(3, cbf + ["-t", "1"], sjis, cwd=a.lib)
    ten = best_of(3, cbf + ["-t", "1"], sjis * 10, cwd=a.lib)
    print(f"ten times the text, one thread: {ten / one:.2f} times as long")
    return time_builds(a)


def time_juman(root, rc, lines, chars, utf8, sjis):
    """One thread of cbf on the JUMAN-dialect root `root` side by side with `juman -r rc`, on
    the same prose: the prose in Shift-JIS for cbf, in UTF-8 for juman."""
    lib = os.path.join(root, "lib")
    cbf = [os.path.join(root, "bin", "cbf"), "-y", "-t", "1"]
    juman = ["juman", "-r", rc]
    if not shutil.which("juman"):
        print("JUMAN dialect not timed: juman is missing (apt-get install juman juman-dic)")
        return
    for path in (cbf[0], os.path.join(lib, "profile"), rc):
        if not os.path.exists(path):
            print(f"JUMAN dialect not timed: {path} is missing")
            return
    unread = juman_unread(juman, utf8, len(lines))
    if unread:
        print(f"JUMAN dialect not timed: {unread}; the comparison needs the same prose read whole by both")
        return
    (ours, our_rss, our_rounds), (theirs, their_rss, their_rounds) = side_by_side(
        5, [(cbf, sjis, lib), (juman, utf8, None)])
    print(f"JUMAN dialect ({root}), side by side with juman -r {rc}:")
    print(f"{'cbf -t 1':9} {ours:7.3f} s  {chars / ours / 1e6:5.2f} M chars/s  max resident {our_rss:3.0f} MB"
          f"  {theirs / ours:.2f}x juman ({paired(our_rounds, their_rounds):.2f}x)")
    print(f"{'juman':9} {theirs:7.3f} s  {chars / theirs / 1e6:5.2f} M chars/s  max resident {their_rss:3.0f} MB")


def juman_unread(juman, utf8, count):
    """Runs juman once on the prose and says what it left unread, or "" when it ended each of
    the `count` lines with EOS. juman leaves out a line it cannot take (one over its buffer)
    with a complaint on its standard error, and goes on with the next. Its output is counted
    as it comes, not kept: the memory of this process would count towards that of each
    program it starts afterwards."""
    with tempfile.TemporaryFile() as text, tempfile.TemporaryFile() as errors:
        text.write(utf8)
        text.seek(0)
        child = subprocess.Popen(juman, stdin=text, stdout=subprocess.PIPE, stderr=errors)
        ended = sum(1 for line in child.stdout if line == b"EOS\n")
        status = child.wait()
        errors.seek(0)
        said = errors.readline(200).decode("utf-8", "replace").strip()
    said = f" (it said: {said[:60]}{'...' if len(said) > 60 else ''})" if said else ""
    if status != 0:
        return f"juman stopped with status {status}{said}"
    if ended != count:
        return f"juman ended {ended} of the {count} lines with EOS{said}"
    return ""


def time_builds(a):
    build_times, whole_times, index_times = [], [], []
    have_mecab = os.path.exists(MECAB_DICT_INDEX) and os.path.isdir(MECAB_IPADIC)
    with tempfile.TemporaryDirectory() as work:
        for _ in range(BUILD_RUNS):  # taking turns, so that a busy moment falls on each alike
            build_times.append(build_parser(os.path.join(a.lib, "..", "bin"), os.path.join(work, "bin")))
            whole_times.append(build_whole(a.builder, os.path.join(a.lib, ".."), os.path.join(work, "root")))
            if have_mecab:
                out = os.path.join(work, "mecab")
                shutil.rmtree(out, ignore_errors=True)
                os.mkdir(out)
                start = time.perf_counter()
                subprocess.run([MECAB_DICT_INDEX, "-d", MECAB_IPADIC, "-o", out, "-f", "EUC-JP", "-t", "UTF-8"],
                               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                index_times.append(time.perf_counter() - start)
    print(build_report(build_times, whole_times, index_times))
    if not have_mecab:
        print(f"mecab-dict-index not timed: {MECAB_DICT_INDEX} and {MECAB_IPADIC} come with mecab-utils and mecab-ipadic")


def build_report(build_times, whole_times, index_times):
    """The build times side by side: best, median and worst of each, then the best against
    mecab-dict-index's best, with the spread of both, so that a lead within the noise shows as such."""
    rows = [("the nine tools on the full ipadic", build_times),
            ("the whole build through sorvanta-build-parser", whole_times)]
    if index_times:
        rows.append(("mecab-dict-index on the same ipadic", index_times))
    width = max(len(name) for name, _ in rows)
    lines = [f"parser builds, {len(build_times)} runs each, taking turns (seconds):",
             f"{'':{width}}   best  median  worst"]
    for name, times in rows:
        lines.append(f"{name:{width}}  {min(times):5.2f}  {statistics.median(times):6.2f}  {max(times):5.2f}")
    if index_times:
        theirs = min(index_times)
        noise = max(index_times) - theirs
        for name, times in rows[:2]:
            ours = min(times)
            verdict = "faster" if ours < theirs else "slower"
            if abs(ours - theirs) <= max(noise, max(times) - ours):
                verdict += ", within the runs' spread"
            lines.append(f"best of {len(times)}: {name} {ours:.2f} s against {theirs:.2f} s, "
                         f"{ours / theirs:.2f} times ({verdict})")
    return "\n".join(lines)


def build_whole(builder, source, root):
    """Builds a copy of the root `source` (its previous parser in lib) with sorvanta-build-parser:
    backup, the three stages, profile and installation; returns the seconds."""
    shutil.rmtree(root, ignore_errors=True)
    for sub in ("bin", "lib"):
        shutil.copytree(os.path.join(source, sub), os.path.join(root, sub))
    start = time.perf_counter()
    subprocess.run([builder, root], check=True, stdout=subprocess.DEVNULL)
    seconds = time.perf_counter() - start
    if not os.path.getsize(os.path.join(root, "lib", "sys.dic.idx")):
        raise SystemExit("sorvanta-build-parser left no index")
    return seconds


def build_parser(tools, bin_dir):
    """Runs the nine tools as a parser build does, in a fresh bin folder; returns the seconds."""
    ipadic, rc = "/usr/share/chasen/ipadic", "/usr/share/chasen/ipadic.rc"
    shutil.rmtree(bin_dir, ignore_errors=True)
    os.mkdir(bin_dir)
    for name in ("nkcmplc2", "nkrc2pct", "nkpct2sm", "nkrp2pos", "nkj2tsv", "nktxt2bn", "srtbnr", "trcrtid", "nkrc2prf"):
        shutil.copy2(os.path.join(tools, name), bin_dir)
    rules = {f: os.path.join(ipadic, f + ".cha") for f in ("grammar", "ctypes", "cforms", "connect")}
    dictionaries = sorted((f for f in os.listdir(ipadic) if f.endswith(".dic")), key=str.lower)

    def run(args, stdin=None, stdout=None, append=False):
        with open(os.path.join(bin_dir, stdin) if stdin and not os.path.isabs(stdin) else stdin or os.devnull, "rb") as i, \
                open(os.path.join(bin_dir, stdout) if stdout else os.devnull, "ab" if append else "wb") as o:
            subprocess.run(["./" + args[0]] + args[1:], cwd=bin_dir, stdin=i, stdout=o, check=True)

    start = time.perf_counter()
    run(["nkcmplc2", rules["grammar"], rules["ctypes"], rules["cforms"], rules["connect"], "ctb", "pct"])
    run(["nkrc2pct", rc, "pct"], stdout="tmppct")
    os.replace(os.path.join(bin_dir, "tmppct"), os.path.join(bin_dir, "pct"))
    run(["nkpct2sm", "pct"], stdout="sym")
    run(["nkrp2pos", rc, "pct"], stdout="pos")
    for d in dictionaries:
        run(["nkj2tsv", rules["cforms"], "pct"], stdin=os.path.join(ipadic, d), stdout="nkj2tsv.tmp")
        run(["nktxt2bn", "-k", "-w", "-0", "-S", "sym", "-y", "-p", "2"], stdin="nkj2tsv.tmp", stdout="sys.dic.bin",
            append=True)
        os.remove(os.path.join(bin_dir, "nkj2tsv.tmp"))
    run(["srtbnr", "-u", "sys.dic.bin"], stdout="sys.dic.rcd")
    run(["trcrtid", "-q", "-S", "-H", "7", "-b", "1", "-c", "2"], stdin="sys.dic.rcd", stdout="sys.dic.idx")
    run(["nkrc2prf", rc], stdout="profile")
    return time.perf_counter() - start


if __name__ == "__main__":
    sys.exit(main())
