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
here=$(cd "$(dirname "$0")" && pwd)
source "$here/parser-root.sh"
root=$(realpath -m "$1")
tools=$(realpath "$2")
builder=$(realpath "${3:-$tools/../../sorvanta-build-parser}")
ipadic=/usr/share/chasen/ipadic
rc=/usr/share/chasen/ipadic.rc

stamp=$root/lib/profile
if [ -f "$stamp" ] && [ -z "$(find "$tools" "$ipadic" "$rc" "$0" "$here/parser-root.sh" "$builder" -newer "$stamp" -print -quit 2>/dev/null)" ]; then
  exit 0
fi
echo "Building the default parser in $root"

parser_root_programs "$root" "$tools"
install -m 644 "$rc" "$root/rules/chasenrc"
for f in grammar ctypes cforms connect; do install -m 644 "$ipadic/$f.cha" "$root/rules/chasen.$f"; done
install -m 644 "$ipadic"/*.dic "$root/dic/"

rules=$root/rules
parser_root_build "$root" "$builder" "$rules/chasenrc" "$rules/chasen.grammar" "$rules/chasen.connect" \
  "$rules/chasen.ctypes" "$rules/chasen.cforms"
