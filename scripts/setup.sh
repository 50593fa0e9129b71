#!/usr/bin/env bash
# Installs what is missing, builds, and then starts the workbench or runs the tests.
#   scripts/setup.sh start          build and start the workbench
#   scripts/setup.sh test           build and run every test
#   scripts/setup.sh test-sanitize  build the tests with AddressSanitizer and
#                                   UndefinedBehaviorSanitizer in build-sanitize/ and run them
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(g++ cmake ninja-build qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-svg-dev qt6-translations-l10n libbenchmark-dev fonts-ipafont-gothic adwaita-icon-theme darts ipadic-common libxxhash-dev)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

build() { # folder, extra cmake options...
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" --parallel "$(nproc)"
  # The default analyzer the shipped settings point at.
  bash scripts/build-default-parser.sh "$dir/breakfast-root" "$dir/breakfast/bin"
}

# One run of the analyzer over a text of our own, forty times over, counted by the build
# that TRAIN makes.
training_run() { # folder
  local cbf text
  cbf=$(realpath "$1/breakfast/bin/cbf")
  text=$(realpath "$1/breakfast")/training.sjis
  iconv -f UTF-8 -t CP932 breakfast/training/prose.txt | sed 's/$/\r/' >"$text" || return 1
  (cd "$1/breakfast-root/lib" && for _ in $(seq 40); do cat "$text"; done | "$cbf" -y -t 1 >/dev/null)
}

# The analyzer built by the counts of a run of its own (breakfast/CMakeLists.txt says how),
# about a tenth faster. The counts are made again only when the analyzer's code or the text
# have changed since; a training run that fails leaves the analyzer untrained, and says so.
trained_build() { # folder, extra cmake options...
  local dir=$1
  shift
  local counts=$dir/breakfast/CMakeFiles/cbfcore.dir/cbf/Analyzer.cpp.gcda
  if [ ! -f "$counts" ] || [ -n "$(find breakfast scripts/setup.sh -newer "$counts" -print -quit)" ]; then
    echo "Training the analyzer"
    build "$dir" -DBREAKFAST_TRAINING=TRAIN "$@"
    find "$dir/breakfast" -name '*.gcda' -delete
    if ! training_run "$dir"; then
      echo "The analyzer's training run failed: the analyzer is built untrained." >&2
      find "$dir/breakfast" -name '*.gcda' -delete
      build "$dir" -DBREAKFAST_TRAINING=OFF "$@"
      return
    fi
  fi
  build "$dir" -DBREAKFAST_TRAINING=USE "$@"
}

mode=${1:-start}
install_missing
case "$mode" in
  start)
    trained_build build
    exec build/sorvanta
    ;;
  test)
    trained_build build
    QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure --parallel "$(nproc)"
    ;;
  test-sanitize)
    build build-sanitize -DSORVANTA_SANITIZE=ON -DSORVANTA_BENCH=OFF -DBREAKFAST_TRAINING=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    QT_QPA_PLATFORM=offscreen ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)"
    ;;
  *)
    echo "usage: $0 start|test|test-sanitize" >&2
    exit 2
    ;;
esac
