#!/usr/bin/env bash
# Bad input at the doors of the simulator and the client: each run must end with a message and the
# exit code it names, never a crash (a signal, an exit code above 2) or a hang (a run is given 60 s).
# Usage: bad-input.sh SIMULATOR CLIENT SOURCE_DIR
set -uo pipefail
sim="$1" client="$2" src="$3"
level="$src/levels/square-6x6.json"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# expect CODE PATTERN -- COMMAND...: the exit code and a line of standard error matching PATTERN.
expect() {
  local code="$1" pattern="$2"
  shift 3
  local err="$work/err" got=0
  timeout 60 "$@" >/dev/null 2>"$err" </dev/null || got=$?
  if [ "$got" -ne "$code" ] || ! grep -qE -- "$pattern" "$err"; then
    echo "FAIL: $* -> exit $got, wanted $code and /$pattern/:"
    head -c 600 "$err"
    echo
    failures=$((failures + 1))
  fi
}

printf 'dump\n' >"$work/dump.txt"
printf '{"VynGameManager":{"size":1e400}}' >"$work/level-1e400.json"
{ printf '{"x": "'; head -c 30000 /dev/zero | tr '\0' A; } >"$work/unterminated.json"
head -c 50000 /dev/zero | tr '\0' '[' >"$work/deep.json"

expect 2 'is a folder, not a script' -- "$sim" "$level" "$src/levels"
expect 2 'line 1: holds a control character' -- "$sim" "$level" /dev/zero
expect 2 'line 1: holds a control character|line 1: the line is longer' -- "$sim" "$level" /dev/urandom
expect 2 'cannot open the file' -- "$sim" "$level" "$work/no-such-script.txt"
expect 2 'levels: is a folder, not a file' -- "$sim" "$src/levels" "$work/dump.txt"
expect 2 'dev/zero: is larger than 1 MiB' -- "$sim" /dev/zero "$work/dump.txt"
expect 2 'dev/urandom: is larger than 1 MiB' -- "$sim" /dev/urandom "$work/dump.txt"
expect 2 'VynGameManager.size: the number 1e400 is too large' -- "$sim" "$work/level-1e400.json" "$work/dump.txt"
expect 2 'malformed JSON: .*… \(30001 bytes\)' -- "$sim" "$work/unterminated.json" "$work/dump.txt"
expect 2 'nested deeper than 64 levels' -- "$sim" "$work/deep.json" "$work/dump.txt"
expect 2 'usage: chainfall-sim' -- "$sim" --bogus "$level" "$work/dump.txt"
expect 2 'usage: chainfall-sim' -- "$sim" "$level"
expect 2 '--seed takes a whole number' -- "$sim" --seed 1e400 "$level" "$work/dump.txt"
expect 2 '--seed takes a whole number' -- "$sim" --seed -5 "$level" "$work/dump.txt"
expect 2 '--size takes WxH' -- "$sim" --size 1x1 "$level" "$work/dump.txt"
expect 2 '--size takes WxH' -- "$sim" --size 99999999999x5 "$level" "$work/dump.txt"
expect 2 '--level-at takes a level number' -- "$sim" --level-at x "$level" "$level" "$work/dump.txt"
expect 2 'level 0 is not from 1 to 1500' -- "$sim" --level-at 0 "$level" "$level" "$work/dump.txt"
expect 2 'level 99999 is not from 1 to 1500' -- "$sim" --level-at 99999 "$level" "$level" "$work/dump.txt"
expect 2 '--store-mode takes' -- "$sim" --store-mode free "$level" "$work/dump.txt"
expect 2 '--ad ' -- "$sim" --ad fillRate=1e400 "$level" "$work/dump.txt"
expect 2 '--ad takes NAME=VALUE' -- "$sim" --ad fillRate "$level" "$work/dump.txt"
expect 2 'dev/zero: is larger than 1 MiB' -- "$sim" --ads /dev/zero "$level" "$work/dump.txt"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
expect 2 'unknown argument --bogus' -- "$client" --bogus
expect 2 '--frames wants a positive count' -- "$client" --frames -1
expect 2 '--frames wants a positive count' -- "$client" --frames 99999999999999
expect 2 '--size wants WIDTHxHEIGHT' -- "$client" --size 0x0
expect 2 '--size wants WIDTHxHEIGHT' -- "$client" --size 99999x2
expect 2 '--seed wants a whole number' -- "$client" --seed -5
expect 2 '--data needs a value' -- "$client" --data
expect 2 'one level file at most' -- "$client" a.json b.json
expect 2 'levels: is a folder, not a file' -- "$client" "$src/levels" --frames 1
expect 2 'dev/zero: is larger than 1 MiB' -- "$client" /dev/zero --frames 1
expect 2 'the number 1e400 is too large' -- "$client" --level-at 7 "$work/level-1e400.json" --frames 1
expect 2 'is a folder, not a script' -- "$client" --replay "$src/levels" --frames 1
expect 2 'line 1: holds a control character' -- "$client" --replay /dev/zero --frames 1

if [ "$failures" -ne 0 ]; then
  echo "bad-input: $failures door(s) misbehaved"
  exit 1
fi
echo "bad-input: every door answered with a message"
