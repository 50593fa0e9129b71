#!/usr/bin/env bash
# Builds a JUMAN-dialect parser into a BreakFast root of our own, from Debian's juman and
# juman-dic (installed when missing) and a given JUMAN.connect (Debian ships that file empty):
#   scripts/build-juman-parser.sh ROOT JUMAN.connect [TOOLS [BUILDER]]
# ROOT gets bin/ (the analyzer and the nine build tools, copied from TOOLS, by default
# build/breakfast/bin), rules/ (JUMAN.grammar, JUMAN.kankei, JUMAN.katuyou, the given
# JUMAN.connect and jumanrc), dic/ (the dictionaries JUMAN's own jumanrc names: the basic
# dictionaries, Auto.dic and Wikipedia.dic), lib/Dictionaries.ini describing that project, and
# lib/ the parser, built from it by BUILDER (default: sorvanta-build-parser in the build folder
# above TOOLS), as scripts/build-default-parser.sh builds the ChaSen one.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 ROOT JUMAN.connect [TOOLS [BUILDER]]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/parser-root.sh"
root=$(realpath -m "$1")
connect=$(realpath "$2")
tools=$(realpath "${3:-$here/../build/breakfast/bin}")
builder=$(realpath "${4:-$tools/../../sorvanta-build-parser}")
grammar=/usr/lib/juman/dic
dics=/usr/share/juman

if [ ! -f "$grammar/JUMAN.grammar" ] || [ ! -f "$dics/dic/ContentW.dic" ] || [ ! -f /etc/jumanrc ]; then
  echo "Installing Debian's juman and juman-dic"
  if ! apt-get install -y juman juman-dic >/dev/null; then
    apt-get update >/dev/null && apt-get install -y juman juman-dic >/dev/null
  fi
fi
echo "Building a JUMAN-dialect parser in $root"

parser_root_programs "$root" "$tools"
for f in grammar kankei katuyou; do install -m 644 "$grammar/JUMAN.$f" "$root/rules/JUMAN.$f"; done
install -m 644 "$connect" "$root/rules/JUMAN.connect"
# The costs and weights of JUMAN's own resource file; its file paths are JUMAN's, not ours.
sed -n '/^(品詞コスト/,$p' /etc/jumanrc > "$root/rules/jumanrc"
rm -f "$root"/dic/*.dic
install -m 644 "$dics"/dic/*.dic "$dics/autodic/Auto.dic" "$dics/wikipediadic/Wikipedia.dic" "$root/dic/"

rules=$root/rules
parser_root_build "$root" "$builder" "$rules/jumanrc" "$rules/JUMAN.grammar" "$rules/JUMAN.connect" \
  "$rules/JUMAN.kankei" "$rules/JUMAN.katuyou"
echo "$root/lib"
