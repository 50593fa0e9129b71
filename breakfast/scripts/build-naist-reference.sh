#!/bin/bash
# Builds a chasen that reads Debian's naist-jdic, so that our parser built from naist-jdic's
# files as shipped can be compared with it. Debian's chasen is built for UTF-8 and cannot read
# the EUC-JP files: the four rule files, the dictionary and the resource file are converted to
# UTF-8 (as EUC-JP-MS, the reading our tools give them) and compiled with chasen-dictutils.
# usage: build-naist-reference.sh OUTDIR      then: chasen -i w -r OUTDIR/chasenrc < text.utf8
# Needs: apt-get install chasen chasen-dictutils naist-jdic.   Takes about 6 s.
set -euo pipefail
OUT=$(mkdir -p "$1" && cd "$1" && pwd)
N=/usr/share/chasen/dic/naist-jdic
T=/usr/lib/x86_64-linux-gnu/chasen
[ -x "$T/makemat" ] || T=$(dirname "$(dpkg -L chasen-dictutils | grep '/makemat$' | head -1)")
for f in grammar.cha ctypes.cha cforms.cha connect.cha naist-jdic.dic; do
  iconv -f EUC-JP-MS -t UTF-8 "$N/$f" > "$OUT/$f"
done
iconv -f EUC-JP-MS -t UTF-8 /usr/share/chasen/chasenrc | sed "s|^(GRAMMAR .*|(GRAMMAR $OUT)|" > "$OUT/chasenrc"
(cd "$OUT" && "$T/makemat" -i w >/dev/null 2>&1 && "$T/makeda" -i w chadic naist-jdic.dic >/dev/null 2>&1)
echo "$OUT/chasenrc"
