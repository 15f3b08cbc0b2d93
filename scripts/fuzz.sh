#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for a bounded time on its
# seed corpus with a dictionary written from the code: the content loader (read, built and
# validated, nothing played) and the same with a few frames played on the files of content/,
# the script parser on fuzz/corpus. TT_FUZZ_SECONDS sets the time per target (default 40: the
# three take the two minutes two targets of 60 s took). Each prints what its seeds cover
# (INITED), what the run reached (DONE) and its executions a second. A crash is copied to
# fuzz/regressions/<target>/, where the regression test replays it in every build: commit it
# with the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${TT_FUZZ_SECONDS:-40}"
jobs="${TT_JOBS:-$(nproc)}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"

run_dir=build/fuzz/run
rm -rf "$run_dir"
mkdir -p "$run_dir"

# Content seeds: one per content file, its index (in name order) as the first byte.
mkdir -p "$run_dir/content-seeds"
python3 - "$run_dir/content-seeds" <<'PY'
import pathlib, sys
out = pathlib.Path(sys.argv[1])
files = sorted(p.relative_to("content").as_posix() for p in pathlib.Path("content").rglob("*.json"))
for index, name in enumerate(files):
    (out / f"{index:03d}").write_bytes(bytes([index]) + pathlib.Path("content", name).read_bytes())
PY
cp -r "$run_dir/content-seeds" "$run_dir/content_play-seeds"
mkdir -p "$run_dir/script-seeds"
cp fuzz/corpus/script/* "$run_dir/script-seeds/"

# The dictionaries: component types and their fields, the content's keys and names; a script's
# keys, event types, operations and widget names.
./build/fuzz/fuzz/fuzz_dictionary content "$run_dir/content.dict" "$run_dir/script.dict"
cp "$run_dir/content.dict" "$run_dir/content_play.dict"

status=0
for target in content content_play script; do
  mkdir -p "$run_dir/$target-found" "$run_dir/$target-artifacts"
  echo "fuzz: $target for ${seconds}s"
  if ! ./build/fuzz/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=3072 \
      -dict="$run_dir/$target.dict" -print_final_stats=1 -artifact_prefix="$run_dir/$target-artifacts/" \
      "$run_dir/$target-found" "$run_dir/$target-seeds" fuzz/regressions/"$target" \
      >"$run_dir/$target.log" 2>&1; then
    tail -n 60 "$run_dir/$target.log"
    for found in "$run_dir/$target-artifacts"/*; do
      [ -e "$found" ] || continue
      cp "$found" fuzz/regressions/"$target"/
      echo "fuzz: $target found $(basename "$found"); kept in fuzz/regressions/$target/"
    done
    status=1
  else
    grep -E "INITED|DONE|^stat::number_of_executed_units|^stat::average_exec_per_sec|^Done" \
      "$run_dir/$target.log" | sed "s/^/fuzz: $target: /" || true
  fi
done
exit "$status"
