#!/usr/bin/env bash
# Builds a parser from Debian's naist-jdic, the second ChaSen dictionary, into a BreakFast root
# of our own, its files as shipped (EUC-JP), the way scripts/build-default-parser.sh builds the
# ipadic one:
#   scripts/build-naist-parser.sh ROOT [TOOLS [BUILDER]]
# ROOT gets bin/ (the analyzer and the nine build tools, copied from TOOLS, by default
# build/breakfast/bin), rules/ (naist-jdic's grammar.cha, ctypes.cha, cforms.cha and
# connect.cha under the names the workbench expects, and its resource file, which Debian puts
# outside the dictionary's folder, as chasenrc), dic/ (naist-jdic.dic), lib/Dictionaries.ini
# describing that project, and lib/ the parser, built from it by BUILDER (default:
# sorvanta-build-parser in the build folder above TOOLS).
# Installing naist-jdic makes its resource file the system's default chasenrc: when this
# script installs it, it puts ipadic's back (where Debian's ipadic has registered it), as the
# project's comparisons with chasen expect.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 ROOT [TOOLS [BUILDER]]" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
source "$here/parser-root.sh"
root=$(realpath -m "$1")
tools=$(realpath "${2:-$here/../build/breakfast/bin}")
builder=$(realpath "${3:-$tools/../../sorvanta-build-parser}")
naist=/usr/share/chasen/dic/naist-jdic
rc=/usr/share/chasen/chasenrc

if [ ! -f "$naist/naist-jdic.dic" ] || [ ! -f "$rc" ]; then
  echo "Installing Debian's naist-jdic"
  if ! DEBIAN_FRONTEND=noninteractive apt-get install -y naist-jdic >/dev/null; then
    apt-get update >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y naist-jdic >/dev/null
  fi
  if [ -f /usr/share/chasen/ipadic.rc ] && update-alternatives --list chasenrc 2>/dev/null | grep -qx /usr/share/chasen/ipadic.rc; then
    update-alternatives --set chasenrc /usr/share/chasen/ipadic.rc >/dev/null
  fi
fi
echo "Building a naist-jdic parser in $root"

parser_root_programs "$root" "$tools"
install -m 644 "$rc" "$root/rules/chasenrc"
for f in grammar ctypes cforms connect; do install -m 644 "$naist/$f.cha" "$root/rules/chasen.$f"; done
rm -f "$root"/dic/*.dic
install -m 644 "$naist/naist-jdic.dic" "$root/dic/"

rules=$root/rules
parser_root_build "$root" "$builder" "$rules/chasenrc" "$rules/chasen.grammar" "$rules/chasen.connect" \
  "$rules/chasen.ctypes" "$rules/chasen.cforms"
echo "$root/lib"
