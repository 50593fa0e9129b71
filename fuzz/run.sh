#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/ and runs each on its seeds for an equal share of the time given:
#   fuzz/run.sh [SECONDS] [TARGET...]     (default: 60 seconds in all, every target)
# A finding stops the run with the input that caused it saved under build-fuzz/findings/.
# The corpus grows in build-fuzz/corpus/, never in the seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
total=${1:-60}
shift || true

if ! command -v clang++ >/dev/null; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends clang >/dev/null
fi

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORVANTA_FUZZ=ON \
  -DSORVANTA_TESTS=OFF -DSORVANTA_BENCH=OFF >/dev/null
mapfile -t all < <(cd fuzz && ls -1 fuzz_*.cpp | sed 's/\.cpp$//')
targets=("${@:-${all[@]}}")
# The analysis target analyses with the default parser the set-up builds.
if [[ " ${targets[*]} " == *" fuzz_analysis "* ]] && [ -z "${SORVANTA_FUZZ_PARSER:-}" ] &&
   [ ! -f build/breakfast-root/lib/profile ]; then
  echo "fuzz: fuzz_analysis needs the default parser in build/breakfast-root: run 'bash scripts/setup.sh test' first" >&2
  exit 2
fi
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]}"

share=$(( total / ${#targets[@]} ))
[ "$share" -ge 1 ] || share=1
mkdir -p build-fuzz/findings
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$t
  mkdir -p "$corpus"
  seeds=fuzz/seeds/$t
  [ -d "$seeds" ] || seeds=""
  echo "== $t: $share s"
  build-fuzz/"$t" -max_total_time="$share" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/findings/"$t"- "$corpus" $seeds 2>&1 |
    grep -E '^(==|INFO: seed|stat::number_of_executed_units|stat::peak_rss|SUMMARY|ERROR|.*ERROR)' || true
  if ls build-fuzz/findings/"$t"-* >/dev/null 2>&1; then
    echo "fuzz: $t found an input that fails: $(ls build-fuzz/findings/"$t"-*)" >&2
    exit 1
  fi
done
