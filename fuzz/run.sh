#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset, clang) and runs them.
#
#   fuzz/run.sh --short                    each target 30 s, one process; the test command's run
#   fuzz/run.sh --long [seconds] [options] each target longer (default 600 s)
#
# Options:
#   --workers N   processes per target (libFuzzer's fork mode; --long only, default 1)
#   --target T    only this target (may be given more than once)
#   --no-build    use the targets as built (for runs side by side)
#
# Each target fuzzes a copy of its seeds (fuzz/corpus/<target>) in the build
# tree, build/fuzz/runs/<mode>/<target>/corpus; fuzz/corpus is never written.
# A short run starts from the seeds every time; a long run keeps its corpus
# and adds the seeds to it. Any finding (a crash, a failed check, a leak, a
# timeout, running out of memory) is kept in .../artifacts/ and makes the
# script fail once every target has run.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=""
seconds=""
workers=1
targets=()
build_first=1
while (($#)); do
  case "$1" in
    --short) mode=short ;;
    --long)
      mode=long
      if [[ ${2:-} =~ ^[0-9]+$ ]]; then seconds=$2; shift; fi ;;
    --workers) workers=$2; shift ;;
    --target) targets+=("$2"); shift ;;
    --no-build) build_first=0 ;;
    -h|--help) sed -n '2,18p' "$0"; exit 0 ;;
    *) echo "fuzz/run.sh: unknown argument '$1' (--short, --long [seconds], --workers N, --target T)" >&2; exit 2 ;;
  esac
  shift
done
if [ -z "$mode" ]; then
  echo "usage: fuzz/run.sh --short | --long [seconds] [--workers N] [--target T]" >&2
  exit 2
fi
if [ "$mode" = short ]; then
  seconds=30
  workers=1
fi
seconds=${seconds:-600}
((${#targets[@]})) || targets=(fuzz_parse fuzz_format fuzz_sunspot fuzz_recalculate fuzz_session fuzz_batch)

# The longest input per target: a yearly.plt of 3500 records, 24 texts of
# up to 512 bytes, a session of many moves.
max_len() {
  case "$1" in
    fuzz_sunspot) echo 20000 ;;
    fuzz_recalculate) echo 8192 ;;
    *) echo 4096 ;;
  esac
}

root=$(pwd)
build=$root/build/fuzz
jobs=$(nproc 2>/dev/null || echo 2)
if ((build_first)); then
  echo "== fuzz: configure and build (${targets[*]})"
  cmake --preset fuzz >/dev/null
  cmake --build "$build" --target "${targets[@]}" -j "$jobs"
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

failed=()
summary=()
for target in "${targets[@]}"; do
  work=$build/runs/$mode/$target
  corpus=$work/corpus
  artifacts=$work/artifacts
  if [ "$mode" = short ]; then rm -rf "$work"; fi
  mkdir -p "$corpus" "$artifacts"
  cp -n fuzz/corpus/"$target"/* "$corpus"/ 2>/dev/null || true
  log=$work/fuzz.log

  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$(max_len "$target")"
           -artifact_prefix="$artifacts"/ -print_final_stats=1)
  [ -f fuzz/dict/"$target".dict ] && options+=(-dict="$root"/fuzz/dict/"$target".dict)
  ((workers > 1)) && options+=(-fork="$workers")

  echo "== fuzz: $target for ${seconds} s ($workers process(es)); log $log"
  status=0
  (cd "$work" && "$build/fuzz/$target" "${options[@]}" "$corpus") >"$log" 2>&1 || status=$?

  # Executions (the final count of a single process, else the last
  # progress line of fork mode), coverage and features.
  last=$(grep -E '^#[0-9]+:?[[:space:]].*cov: ' "$log" | tail -n 1 || true)
  if ((workers > 1)); then
    execs=$(sed -nE 's/^#([0-9]+).*/\1/p' <<<"$last")
  else
    execs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$log" | tail -n 1)
  fi
  # Coverage and features of the corpus reached, counted by one pass of a
  # single process (fork mode counts its own way).
  if (cd "$work" && "$build/fuzz/$target" -runs=0 -max_len="$(max_len "$target")" "$corpus") >"$work/replay.log" 2>&1; then
    last=$(grep -E '^#[0-9]+[[:space:]]+(INITED|DONE).*cov: ' "$work/replay.log" | tail -n 1 || true)
  fi
  cov=$(sed -nE 's/.*cov: ([0-9]+).*/\1/p' <<<"$last")
  ft=$(sed -nE 's/.*ft: ([0-9]+).*/\1/p' <<<"$last")
  findings=$(find "$artifacts" -type f | wc -l)
  summary+=("$(printf '%-18s executions %-10s cov %-6s ft %-6s findings %s' "$target" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$findings")")
  if ((status != 0 || findings > 0)); then
    failed+=("$target")
    echo "!! $target: exit status $status, $findings finding(s) in $artifacts"
    grep -E -A 30 'ERROR:|check failed|runtime error|SUMMARY' "$log" | head -n 60 || tail -n 40 "$log"
  fi
done

echo "== fuzz: summary ($mode)"
printf '%s\n' "${summary[@]}"
if ((${#failed[@]})); then
  echo "== fuzz: findings in ${failed[*]}; reproduce with: $build/fuzz/<target> <artifact>"
  exit 1
fi
echo "== fuzz: no findings"
