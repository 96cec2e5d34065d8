#!/usr/bin/env bash
# Zarvel's one entry point: installs what is missing, builds, and runs the app, the tests or the benchmarks.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(pwd)
JOBS=$(nproc 2>/dev/null || echo 4)

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  rapidjson-dev libcgicc-dev libcurl4-openssl-dev libcpp-httplib-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev libpng-dev libjpeg62-turbo-dev libcairo2-dev
  fonts-urw-base35 fonts-dejavu-core fonts-dejavu-extra
)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  local dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

# Starts the sample game server on a free port with a pipe on its stdin, runs the app against it
# (sign-in with the sample account, catalogue load) and stops the server, also on failure.
run_against_sample_server() {
  local server_bin=build/run/tools/sampleserver/zarvel_sampleserver
  local log=build/run/sampleserver.log
  export ZARVEL_SAMPLE_PASSWORD=${ZARVEL_SAMPLE_PASSWORD:-sample-pass}
  coproc SAMPLE { exec "$server_bin" --port 0 2>"$log"; }
  local server_pid=$SAMPLE_PID server_in=${SAMPLE[1]} server_out=${SAMPLE[0]}
  stop_server() {
    # Closing its stdin is the server's signal to stop.
    [ -n "${server_in:-}" ] && eval "exec ${server_in}>&-" 2>/dev/null || true
    server_in=""
    wait "$server_pid" 2>/dev/null || true
  }
  trap stop_server EXIT
  local line="" port=""
  if IFS= read -r -t 10 line <&"$server_out"; then
    port=${line##*:}
  fi
  if [[ ! "$line" =~ ^listening\ on\ 127\.0\.0\.1:[0-9]+$ ]]; then
    echo "zarvel.sh: the sample server did not start (see $log)" >&2
    stop_server
    trap - EXIT
    return 1
  fi
  echo "sample server on 127.0.0.1:$port"
  local rc=0
  ZARVEL_API_BASE="http://127.0.0.1:$port/api/v1/" ZARVEL_SITE_ROOT="http://127.0.0.1:$port/" \
    ZARVEL_PASSWORD="$ZARVEL_SAMPLE_PASSWORD" ./build/run/zarvel --sign-in --user sample "$@" || rc=$?
  stop_server
  trap - EXIT
  return $rc
}

cmd=${1:-}
case "$cmd" in
  test)
    install_missing
    configure_and_build build/test -DCMAKE_BUILD_TYPE=Debug -DZARVEL_SANITIZE=ON -DZARVEL_TESTS=ON
    cd build/test
    # A build that found no tests is a failure, not a pass.
    ctest -j "$JOBS" --output-on-failure --timeout 300 --no-tests=error
    ;;
  run)
    install_missing
    configure_and_build build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZARVEL_TESTS=OFF
    shift
    # A picture of each screen the run reaches.
    rm -rf build/run/screens
    mkdir -p build/run/screens
    run_against_sample_server --screens build/run/screens "$@"
    ;;
  bench)
    install_missing
    configure_and_build build/bench -DCMAKE_BUILD_TYPE=Release -DZARVEL_TESTS=OFF -DZARVEL_BENCH=ON
    ./build/bench/bench/zarvel_bench
    ;;
  *)
    echo "usage: $0 test | run | bench" >&2
    exit 2
    ;;
esac
