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
mkfifo "$work/fifo"

expect 2 'is a folder, not a script' -- "$sim" "$level" "$src/levels"
expect 2 'dev/zero: is a device, not a script' -- "$sim" "$level" /dev/zero
expect 2 'fifo: is a named pipe \(FIFO\), not a script' -- "$sim" "$level" "$work/fifo"
printf '\x85\x00dump\n' >"$work/binary.txt"
expect 2 'line 1: holds a control character' -- "$sim" "$level" "$work/binary.txt"
expect 2 'cannot open the file' -- "$sim" "$level" "$work/no-such-script.txt"
expect 2 'levels: is a folder, not a file' -- "$sim" "$src/levels" "$work/dump.txt"
expect 2 'dev/zero: is a device, not a file' -- "$sim" /dev/zero "$work/dump.txt"
expect 2 'fifo: is a named pipe \(FIFO\), not a file' -- "$sim" "$work/fifo" "$work/dump.txt"
expect 2 'VynGameManager.size: the number 1e400 is too large' -- "$sim" "$work/level-1e400.json" "$work/dump.txt"
expect 2 'malformed JSON: .*… \(30001 bytes\)' -- "$sim" "$work/unterminated.json" "$work/dump.txt"
expect 2 'nested deeper than 64 levels' -- "$sim" "$work/deep.json" "$work/dump.txt"
expect 2 'usage: chainfall-sim' -- "$sim" --bogus "$level" "$work/dump.txt"
expect 2 'usage: chainfall-sim' -- "$sim" "$level"
expect 2 '--seed takes a whole number' -- "$sim" --seed 1e400 "$level" "$work/dump.txt"
expect 2 '--seed takes a whole number' -- "$sim" --seed -5 "$level" "$work/dump.txt"
expect 2 '--size takes WxH' -- "$sim" --size 1x1 "$level" "$work/dump.txt"
expect 2 '--size takes WxH' -- "$sim" --size 99999999999x5 "$level" "$work/dump.txt"
expect 2 '--size takes WxH' -- "$sim" --size 4294967312x16 "$level" "$work/dump.txt"
expect 2 '--size takes WxH' -- "$sim" --size 540x960junk "$level" "$work/dump.txt"
printf 'wait 0x10\n' >"$work/wait-hex.txt"
expect 2 'line 1: wait takes one number of seconds' -- "$sim" "$level" "$work/wait-hex.txt"
printf 'shot /dev/full\n' >"$work/shot-full.txt"
expect 2 'cannot write /dev/full: .*No space left on device' -- "$sim" "$level" "$work/shot-full.txt"
expect 2 '--level-at takes a level number' -- "$sim" --level-at x "$level" "$level" "$work/dump.txt"
expect 2 'level 0 is not from 1 to 1500' -- "$sim" --level-at 0 "$level" "$level" "$work/dump.txt"
expect 2 'level 99999 is not from 1 to 1500' -- "$sim" --level-at 99999 "$level" "$level" "$work/dump.txt"
expect 2 '--store-mode takes' -- "$sim" --store-mode free "$level" "$work/dump.txt"
expect 2 '--ad ' -- "$sim" --ad fillRate=1e400 "$level" "$work/dump.txt"
expect 2 '--ad takes NAME=VALUE' -- "$sim" --ad fillRate "$level" "$work/dump.txt"
expect 2 'dev/zero: is a device, not a file' -- "$sim" --ads /dev/zero "$level" "$work/dump.txt"
expect 2 '--ads .*no-such-ads.json: cannot open the file' -- "$sim" --ads "$work/no-such-ads.json" "$level" "$work/dump.txt"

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
expect 2 'dev/zero: is a device, not a file' -- "$client" /dev/zero --frames 1
expect 2 'fifo: is a named pipe \(FIFO\), not a file' -- "$client" "$work/fifo" --frames 1
expect 2 'the number 1e400 is too large' -- "$client" --level-at 7 "$work/level-1e400.json" --frames 1
expect 2 'is a folder, not a script' -- "$client" --replay "$src/levels" --frames 1
expect 2 'dev/zero: is a device, not a script' -- "$client" --replay /dev/zero --frames 1
# A named pipe as the store or the notification schedule is set aside at once, never waited on.
mkdir -p "$work/pipe-store" "$work/pipe-notes"
mkfifo "$work/pipe-store/settings.json" "$work/pipe-notes/notifications.json"
expect 0 'settings: .*settings.json is damaged \(is a named pipe \(FIFO\), not a file\)' -- "$client" --data "$work/pipe-store" --frames 30
expect 0 'notifications: .*notifications.json is damaged \(is a named pipe' -- "$client" --data "$work/pipe-notes" --frames 30
expect 1 'shot: cannot write /dev/full: .*No space left on device' -- "$client" --data "$work/data" --frames 5 --shot /dev/full
expect 1 'recording: cannot write /dev/full' -- "$client" --data "$work/data" --frames 5 --record /dev/full
expect 2 'no display: DISPLAY and WAYLAND_DISPLAY are not set' -- env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$client" --frames 5

if [ "$failures" -ne 0 ]; then
  echo "bad-input: $failures door(s) misbehaved"
  exit 1
fi
echo "bad-input: every door answered with a message"
