#!/usr/bin/env bash
# Builds the platform, FormBind and window tests with ThreadSanitizer into build-tsan/ and
# runs them under it, with the throw-away servers of scripts/test.sh. Fails when a test fails
# or ThreadSanitizer reports anything: a race, a lock-order inversion, a misused mutex. The
# libraries the program uses were built without it; what they do inside themselves is left
# out (scripts/tsan.supp), what they do with our data is not. The reports are kept in
# build-tsan/tsan-reports/, emptied on every run: a folder of their own, apart from the
# build's folders (build-tsan/reports/ holds the reports library).
#
# Each test suite runs in a process of its own: a test that starts another program (Qt starts
# it with vfork semantics, which ThreadSanitizer does not follow) leaves ThreadSanitizer's
# books in disorder for the rest of its process, and it then reports races that are none.
set -euo pipefail
cd "$(dirname "$0")/.."
tests=(platform_tests formbind_tests windows_tests)

if [ "${1:-}" = "--each-suite" ]; then
  status=0
  for test in "${tests[@]}"; do
    for suite in $("build-tsan/bin/$test" --gtest_list_tests | grep -v '^ ' | sed 's/ .*//'); do
      echo "== $test $suite"
      "build-tsan/bin/$test" --gtest_filter="$suite*" --gtest_brief=1 || status=1
    done
  done
  exit $status
fi

scripts/deps.sh
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_SANITIZER=thread >/dev/null
cmake --build build-tsan --target "${tests[@]}"
reports="$PWD/build-tsan/tsan-reports"
rm -rf "$reports"
mkdir -p "$reports"
# A test that starts a program forks; the child only starts that program.
export TSAN_OPTIONS="suppressions=$PWD/scripts/tsan.supp second_deadlock_stack=1 die_after_fork=0 log_path=$reports/report"
status=0
scripts/with-test-servers.sh "$0" --each-suite || status=$?
if compgen -G "$reports/report.*" >/dev/null; then
  echo "ThreadSanitizer reported, see $reports:" >&2
  cat "$reports"/report.* >&2
  status=1
fi
exit $status
