#!/usr/bin/env bash
# Builds the default parser into a BreakFast root of our own, from Debian's ipadic:
#   scripts/build-default-parser.sh ROOT TOOLS [BUILDER]
# ROOT gets bin/ (the analyzer and the nine build tools, copied from TOOLS), rules/ (the
# ChaSen-dialect rule files under the names the workbench expects), dic/ (the dictionaries),
# lib/Dictionaries.ini describing that project, and lib/ the parser, built from that project by
# BUILDER (default: sorvanta-build-parser in the build folder above TOOLS), the same stages
# as the workbench's parser build. Nothing is done when lib/ is newer than every tool and
# every input.
set -euo pipefail
root=$(realpath -m "$1")
tools=$(realpath "$2")
builder=$(realpath "${3:-$tools/../../sorvanta-build-parser}")
ipadic=/usr/share/chasen/ipadic
rc=/usr/share/chasen/ipadic.rc
programs=(cbf nkcmplc2 nkrc2pct nkpct2sm nkrp2pos nkj2tsv nktxt2bn srtbnr trcrtid nkrc2prf)

stamp=$root/lib/profile
if [ -f "$stamp" ] && [ -z "$(find "$tools" "$ipadic" "$rc" "$0" "$builder" -newer "$stamp" -print -quit 2>/dev/null)" ]; then
  exit 0
fi
echo "Building the default parser in $root"

mkdir -p "$root/bin" "$root/rules" "$root/dic" "$root/lib"
for p in "${programs[@]}"; do install -m 755 "$tools/$p" "$root/bin/$p"; done
install -m 644 "$rc" "$root/rules/chasenrc"
for f in grammar ctypes cforms connect; do install -m 644 "$ipadic/$f.cha" "$root/rules/chasen.$f"; done
install -m 644 "$ipadic"/*.dic "$root/dic/"

rules=$root/rules
rcPath=$rules/chasenrc grammarPath=$rules/chasen.grammar connectPath=$rules/chasen.connect
kankeiPath=$rules/chasen.ctypes katuyouPath=$rules/chasen.cforms
mapfile -t dictionaries < <(cd "$root/dic" && ls -1 *.dic | LC_ALL=C sort -f)

# The project the parser is built from, as the project form stores it.
{
  printf '"%s"\r\n' "作成日：$(date +%Y/%m/%d)" "[規則ﾌｧｲﾙ]" "$rules/" "$rcPath" "$grammarPath" "$connectPath" \
    "$kankeiPath" "$katuyouPath" "[辞書ﾌｧｲﾙ]"
  printf '"%s",1\r\n' "辞書ファイル"
  printf '"%s",2\r\n' "$root/dic"
  for d in "${dictionaries[@]}"; do printf '"%s",3\r\n' "$d"; done
} | iconv -f UTF-8 -t CP932 > "$root/lib/Dictionaries.ini"

# The previous parser is of no use here: the build need not keep it, nor trash it.
rm -rf "$root/Backup"
"$builder" "$root"
rm -rf "$root/Backup"
