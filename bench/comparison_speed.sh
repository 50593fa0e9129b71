#!/usr/bin/env bash
# The comparison's benchmark: a root with the default parser in Backup and the same parser
# with one word more (形態素解析, which the default splits) in lib, then bench_comparison on it.
#   bash bench/comparison_speed.sh [BUILD] [RUNS]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${2:-5}
root=$(mktemp -d)/root
trap 'rm -rf "$(dirname "$root")"' EXIT
bash "$(dirname "$0")/../scripts/build-default-parser.sh" "$root" "$build/breakfast/bin" "$build/sorvanta-build-parser" >/dev/null
printf '(品詞 (名詞 一般)) ((見出し語 (形態素解析 1000)) (読み ケイタイソカイセキ) (発音 ケイタイソカイセキ) )\n' >> "$root/dic/Noun.dic"
"$build/sorvanta-build-parser" "$root" >/dev/null
"$build/bench/bench_comparison" "$root" "$runs"
