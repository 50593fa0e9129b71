# Functions the parser-root scripts share (sourced, not run): the analyzer's programs copied
# into a BreakFast root, and the project its parser is built from, written and built.

# parser_root_programs ROOT TOOLS: ROOT's bin/, rules/, dic/ and lib/, and in bin/ the analyzer
# and the nine build tools from TOOLS.
parser_root_programs() {
  local root=$1 tools=$2 p
  mkdir -p "$root/bin" "$root/rules" "$root/dic" "$root/lib"
  for p in cbf nkcmplc2 nkrc2pct nkpct2sm nkrp2pos nkj2tsv nktxt2bn srtbnr trcrtid nkrc2prf; do
    install -m 755 "$tools/$p" "$root/bin/$p"
  done
}

# parser_root_build ROOT BUILDER RC GRAMMAR CONNECT KANKEI KATUYOU: lib/Dictionaries.ini, the
# project of the rule files given (under ROOT/rules) and every dictionary in ROOT/dic, as the
# project form stores it; then lib/ the parser, built from that project by BUILDER.
parser_root_build() {
  local root=$1 builder=$2 rules=$1/rules d
  shift 2
  local dictionaries
  mapfile -t dictionaries < <(cd "$root/dic" && ls -1 *.dic | LC_ALL=C sort -f)
  {
    printf '"%s"\r\n' "作成日：$(date +%Y/%m/%d)" "[規則ﾌｧｲﾙ]" "$rules/" "$@" "[辞書ﾌｧｲﾙ]"
    printf '"%s",1\r\n' "辞書ファイル"
    printf '"%s",2\r\n' "$root/dic"
    for d in "${dictionaries[@]}"; do printf '"%s",3\r\n' "$d"; done
  } | iconv -f UTF-8 -t CP932 > "$root/lib/Dictionaries.ini"

  # The previous parser is of no use here: the build need not keep it, nor trash it.
  rm -rf "$root/Backup"
  "$builder" "$root"
  rm -rf "$root/Backup"
}
