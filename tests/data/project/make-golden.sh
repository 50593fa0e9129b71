#!/bin/bash
# Writes the golden project file the tests compare with, independently of the code under test.
set -euo pipefail
cd "$(dirname "$0")"
{
  printf '"%s"\r\n' "作成日：2026/12/21" "[規則ﾌｧｲﾙ]" "/opt/bf/rules/" "/opt/bf/rules/chasenrc" \
    "/opt/bf/rules/chasen.grammar" "/opt/bf/rules/chasen.connect" "/opt/bf/rules/chasen.ctypes" \
    "/opt/bf/rules/chasen.cforms" "[辞書ﾌｧｲﾙ]"
  printf '"%s",%s\r\n' "基本,追加.dif" 1 "/home/言語/dic/x" 2 "名詞.dic" 4 \
    "辞書ファイル" 1 "/home/言語/dic/a" 2 "名詞.dic" 3 "動詞.dic" 3 "/home/言語/dic/b" 2 "ｶﾀｶﾅ～.dic" 3
} | iconv -f UTF-8 -t CP932 > Dictionaries.golden
