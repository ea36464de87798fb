#!/usr/bin/env bash
# Runs the real `zentrovel convert`, with the real module beside it, on
# arguments, files and pipes, and reads its output back with Python's json
# and csv readers.
#
#   batch_test.sh ZENTROVEL PYTHON CASE
#
# Exit status 0: passed, 1: failed.
set -euo pipefail

zentrovel=$1
python=$2
case_name=$3
export TZ=UTC LC_ALL=C.UTF-8

work=$(mktemp -d "${TMPDIR:-/tmp}/zv-batch.XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL [$case_name]: $*" >&2
  for f in out err; do
    [ -f "$work/$f" ] && { echo "---- $f ----" >&2; head -c 2000 "$work/$f" >&2; echo >&2; }
  done
  exit 1
}

# convert ARGS...: runs the subcommand, standard input from $work/in when
# it exists; sets $status, output in $work/out and $work/err.
convert() {
  local input=/dev/null
  [ -f "$work/in" ] && input=$work/in
  set +e
  "$zentrovel" convert "$@" <"$input" >"$work/out" 2>"$work/err"
  status=$?
  set -e
}

expect_status() { [ "$status" -eq "$1" ] || fail "want status $1, got $status"; }
expect_no_stderr() { [ ! -s "$work/err" ] || fail "want nothing on stderr"; }
expect_stderr() { grep -qxF -- "$1" "$work/err" || fail "stderr lacks the line '$1'"; }

# row N: line N of the TSV output (1 is the header).
row() { sed -n "${1}p" "$work/out"; }

# The worked example's converted columns, after the input column.
example=$'2000-01-01\t12:00\tSat\t2000-01-01\t12:00\tSat\t1999-12-19\t2451545.0000\t1957.9959\t1\t2000.00137\t120'
header=$'input\tutc_date\tutc_time\tutc_weekday\tlocal_date\tlocal_time\tlocal_weekday\tjulian_date\tjd\tcarrington_rotation\tcm_longitude\tyear\tsunspot_number'

case $case_name in
kinds)
  # Every input kind on the worked example, in every form a date takes.
  while IFS='|' read -r kind value; do
    convert --from "$kind" -- "$value"
    expect_status 0
    expect_no_stderr
    [ "$(row 1)" = "$header" ] || fail "header: $(row 1)"
    [ "$(row 2)" = "$value"$'\t'"$example" ] || fail "--from $kind '$value': got '$(row 2)'"
  done <<'CASES'
jd|2451545
jd|2451545.0
jd|2451545.00000
utc|2000-01-01T12:00
utc|2000-01-01T12:00Z
utc|2000-01-01 12:00
utc|01.01.2000 12:00
utc|01.01. 2000 12:00
local|2000-01-01T12:00
local|01.01. 2000 12:00
julian|1999-12-19 12:00
julian|19.12.1999 12:00
julian|1999-12-19T12:00Z
carrot|1957.9959
carrot|1957.99590059
CASES
  # Three hours east: local input is moved to UTC, UTC input shown locally,
  # across midnight.
  TZ='<+03>-3' convert --from local 2000-01-01T15:00
  [ "$(row 2 | cut -f2-7)" = $'2000-01-01\t12:00\tSat\t2000-01-01\t15:00\tSat' ] || fail "local east: $(row 2)"
  TZ='<+03>-3' convert --from utc 2000-01-01T23:30
  [ "$(row 2 | cut -f2-7)" = $'2000-01-01\t23:30\tSat\t2000-01-02\t02:30\tSun' ] || fail "utc east: $(row 2)"
  # The year field's own rounding: 2000.00137 is 12:02 UTC, not 12:00.
  convert --from year 2000.00137
  expect_status 0
  [ "$(row 2)" = $'2000.00137\t2000-01-01\t12:02\tSat\t2000-01-01\t12:02\tSat\t1999-12-19\t2451545.0014\t1957.9960\t1\t2000.00137\t120' ] \
    || fail "year: $(row 2)"
  # Dates without a time are midnight; years of one sign or five digits.
  convert --from utc 2000-01-01 -0044-03-15 +12000-01-01 15.03.-0044
  expect_status 0
  [ "$(cut -f1-4,8 "$work/out" | tail -n +2)" = $'2000-01-01\t2000-01-01\t00:00\tSat\t1999-12-19
-0044-03-15\t-0044-03-15\t00:00\tThu\t-0044-03-17
+12000-01-01\t+12000-01-01\t00:00\tSat\t+11999-10-05
15.03.-0044\t-0044-03-15\t00:00\tThu\t-0044-03-17' ] || fail "dates: $(cat "$work/out")"
  ;;

stdin)
  # The same values from the arguments, from standard input and from --input
  # give the same output; blank and comment lines are skipped.
  convert 2451545 2451545.5 0
  expect_status 0
  cp "$work/out" "$work/want"
  printf '# JD list\n2451545\n\n   \n2451545.5\r\n  0  \n' >"$work/in"
  convert
  expect_status 0
  cmp -s "$work/out" "$work/want" || fail "standard input differs from arguments"
  cp "$work/in" "$work/list"
  rm "$work/in"
  convert --input "$work/list"
  expect_status 0
  cmp -s "$work/out" "$work/want" || fail "--input differs from arguments"
  # Lines across the reader's 64 KiB blocks, and rows across the output's:
  # every value comes back whole, in order.
  awk 'BEGIN { for (i = 0; i < 30000; i++) printf "%s%.*f\n", (i % 7 ? "" : "  "), i % 5, 2451545 + i / 8 }' \
    >"$work/in"
  convert
  expect_status 0
  tail -n +2 "$work/out" | cut -f1 >"$work/inputs"
  sed 's/^ *//' "$work/in" | cmp -s - "$work/inputs" || fail "values lost or changed across blocks"
  [ "$(tail -n 1 "$work/out" | cut -f9)" = "2455294.8750" ] || fail "last row: $(tail -n 1 "$work/out")"
  # A last line without a line end is read too.
  printf '2451545\n2451545.5\n0' >"$work/in"
  convert --input -
  cmp -s "$work/out" "$work/want" || fail "a last line without LF"
  ;;

formats)
  # json and csv carry the tsv's values, read back by real parsers.
  printf '2451545\n0\n2451545.5\n' >"$work/in"
  for format in tsv csv json; do
    convert --format "$format"
    expect_status 0
    cp "$work/out" "$work/$format"
  done
  "$python" - "$work" <<'PY' || fail "formats disagree"
import csv, json, sys
work = sys.argv[1]
with open(f"{work}/tsv", newline="") as f:
    tsv = [line.rstrip("\n").split("\t") for line in f]
with open(f"{work}/csv", newline="") as f:
    rows = list(csv.reader(f))
assert rows == tsv, (rows, tsv)
names = tsv[0]
numbers = {"jd", "carrington_rotation", "cm_longitude", "year", "sunspot_number"}
with open(f"{work}/json") as f:
    objects = [json.loads(line) for line in f]
assert len(objects) == len(tsv) - 1
for obj, values in zip(objects, tsv[1:]):
    assert list(obj) == names, list(obj)
    for name, text in zip(names, values):
        got = obj[name]
        if text == "":
            assert got is None, (name, got)
        elif name in numbers:
            assert isinstance(got, (int, float)) and float(text) == got, (name, got, text)
        else:
            assert got == text, (name, got, text)
first = objects[0]
assert first["jd"] == 2451545 and first["carrington_rotation"] == 1957.9959 and first["cm_longitude"] == 1
assert first["utc_date"] == "2000-01-01" and first["utc_time"] == "12:00" and first["sunspot_number"] == 120
assert objects[1]["sunspot_number"] is None  # no record for that year
PY
  # text: the seven lines of the dialog's Copy, a blank line between instants.
  convert --format text 2451545 2451545
  expect_status 0
  block='DateUTC   : 01.01. 2000 12:00 (Sat)
DateLoc   : 01.01. 2000 12:00 (Sat)
DateJul   : 19.12. 1999
JD        :  2451545.0000
CarRot    :  1957.9959 CMLong:   1
Year      :  2000.00137
WolfNumber: 120'
  [ "$(cat "$work/out")" = "$block"$'\n\n'"$block" ] || fail "text blocks"
  [ "$(tail -c 1 "$work/out" | od -An -c | tr -d ' ')" = '\n' ] || fail "text ends without LF"
  ! grep -q $'\r' "$work/out" || fail "text has CR"
  ;;

quoting)
  # Odd inputs in error rows still give well-formed CSV and JSON.
  printf '%s\n' '1,5' 'say "hi"' $'caf\xc3\xa9' $'\xff\xfe' 'x\y' >"$work/in"
  for format in csv json; do
    convert --format "$format" --keep-going=row
    expect_status 1
    cp "$work/out" "$work/$format"
  done
  "$python" - "$work" <<'PY' || fail "quoting"
import csv, json, sys
work = sys.argv[1]
with open(f"{work}/csv", newline="", encoding="latin-1") as f:
    rows = list(csv.reader(f))
assert rows[0][-1] == "error" and len(rows) == 6, rows
assert [r[0] for r in rows[1:3]] == ["1,5", 'say "hi"'], rows
assert all(r[-1] == "Wrong JD format !" for r in rows[1:]), rows
with open(f"{work}/json", encoding="utf-8") as f:
    objects = [json.loads(line) for line in f]
assert [o["input"] for o in objects] == ["1,5", 'say "hi"', "café", "\xff\xfe", "x\\y"], objects
assert all(o["error"] == "Wrong JD format !" and o["jd"] is None for o in objects)
PY
  ;;

bad_line)
  # A bad line among good ones: its message on stderr, the others
  # converted, status 1; with --keep-going=row a row with the error.
  printf '2451545\nnot a number\n2451545.5\n31.04.2000\n' >"$work/in"
  convert
  expect_status 1
  expect_stderr 'line 2: Wrong JD format !'
  expect_stderr 'line 4: Wrong JD format !'
  [ "$(wc -l <"$work/out")" -eq 3 ] || fail "want a header and two rows"
  [ "$(cut -f1 "$work/out" | tail -n +2 | tr '\n' ' ')" = '2451545 2451545.5 ' ] || fail "rows"
  convert --keep-going=row
  expect_status 1
  [ "$(row 1)" = "$header"$'\terror' ] || fail "header with error"
  [ "$(row 3)" = $'not a number\t\t\t\t\t\t\t\t\t\t\t\t\tWrong JD format !' ] || fail "error row: $(row 3)"
  [ "$(row 2)" = $'2451545\t'"$example"$'\t' ] || fail "good row: $(row 2)"
  [ "$(row 4 | cut -f1,14-)" = $'2451545.5\t' ] || fail "a good row after a bad one: $(row 4)"
  # The module's messages for what it refuses, the host's own for what does
  # not fit its fields.
  rm "$work/in"
  convert --from utc 31.04.2000 29.02.1900 2000-13-01 2000-01-01T12:00:30 1.1.2000 123456-01-01 2000-01-01T12:00+02:00
  expect_status 1
  expect_stderr 'argument 1: Wrong date/time !'
  expect_stderr 'argument 2: This year is not leap !'
  expect_stderr 'argument 3: Wrong date/time !'
  expect_stderr 'argument 4: seconds do not fit the dialog'"'"'s minute field: "2000-01-01T12:00:30"'
  grep -q '^argument 5: not a date: "1.1.2000"' "$work/err" || fail "argument 5"
  grep -q "^argument 6: the year does not fit" "$work/err" || fail "argument 6"
  grep -q "^argument 7: time-zone offsets are not read" "$work/err" || fail "argument 7"
  [ "$(wc -l <"$work/out")" -eq 1 ] || fail "want only the header"
  convert --from local 2000-01-01T12:00Z
  expect_status 1
  grep -q "^argument 1: a local time cannot end in Z" "$work/err" || fail "local Z"
  convert --from year 40000 --from year
  expect_status 1
  expect_stderr 'argument 1: Year out of range [-9999,32767]'
  ;;

empty)
  # No input: the header alone (tsv, csv), nothing (json, text); status 0.
  : >"$work/in"
  for format in tsv csv; do
    convert --format "$format"
    expect_status 0
    expect_no_stderr
    [ "$(wc -l <"$work/out")" -eq 1 ] || fail "$format: want the header alone"
  done
  printf '\n# nothing\n\n' >"$work/in"
  for format in json text; do
    convert --format "$format"
    expect_status 0
    [ ! -s "$work/out" ] || fail "$format: want no output"
  done
  ;;

long_line)
  # A 100 000-character line and bytes no field holds are refused by the
  # host, the lines around them converted; nothing is cut or overflows.
  {
    echo 2451545
    head -c 100000 /dev/zero | tr '\0' '7'; echo
    printf '2451545\0999\n'
    printf '%0511d\n' 2451545
    printf '%0512d\n' 2451545
    printf '%5000s2451545%5000s\r\n' '' ''
    printf '2451545%5000s9\n' ''
    echo 2451545.5
  } >"$work/in"
  convert --keep-going=row
  expect_status 1
  expect_stderr 'line 2: the value is 100000 bytes long; a field holds at most 511'
  expect_stderr 'line 3: the value holds the control byte 0x00: "2451545\x00999"'
  expect_stderr 'line 5: the value is 512 bytes long; a field holds at most 511'
  # Blanks beyond what the reader keeps around a value are no part of it;
  # blanks inside it are.
  expect_stderr 'line 7: the value is 5008 bytes long; a field holds at most 511'
  [ "$(wc -l <"$work/err")" -eq 4 ] || fail "want four messages"
  [ "$(cut -f9 "$work/out" | tr '\n' ' ')" = 'jd 2451545.0000   2451545.0000  2451545.0000  2451545.5000 ' ] || fail "rows: $(cut -f9 "$work/out")"
  ;;

closed_pipe)
  # The reader goes away: the program ends quietly with status 0.
  set +e
  seq 2400000 2600000 | "$zentrovel" convert 2>"$work/err" | head -1 >"$work/out"
  statuses=("${PIPESTATUS[@]}")
  set -e
  [ "${statuses[1]}" -eq 0 ] || fail "want status 0, got ${statuses[1]}"
  expect_no_stderr
  [ "$(cat "$work/out")" = "$header" ] || fail "head -1"
  ;;

comma)
  # A locale with "," for decimals: the dialog reads and shows ",", the
  # host reads "." as well and writes "." in all but text. The locale is
  # made here from the locales package's definitions.
  command -v localedef >/dev/null && [ -e /usr/share/i18n/locales/de_DE ] || { echo "SKIP: no de_DE"; exit 77; }
  localedef -i de_DE -f UTF-8 "$work/de_DE.UTF-8" >/dev/null 2>&1 || true
  [ -e "$work/de_DE.UTF-8/LC_NUMERIC" ] || { echo "SKIP: localedef failed"; exit 77; }
  # glibc keeps the LOCPATH it has read for the process's life.
  echo "leak:__argz_add_sep" >"$work/lsan.supp"
  in_german() { env LOCPATH="$work" LC_ALL=de_DE.UTF-8 LSAN_OPTIONS="suppressions=$work/lsan.supp" "$@"; }
  in_german "$zentrovel" convert 2451545.5 2451545,5 >"$work/out" 2>"$work/err" || fail "status $?"
  [ "$(cut -f9,10 "$work/out" | tail -n +2 | sort -u)" = $'2451545.5000\t1958.0142' ] || fail "tsv: $(cat "$work/out")"
  in_german "$zentrovel" convert --format text 2451545.5 >"$work/out" 2>"$work/err" || fail "status $?"
  grep -qxF 'JD        :  2451545,5000' "$work/out" || fail "text keeps the dialog's separator"
  ;;

progress)
  # Standard error on a terminal (script's pseudo-terminal), the input a
  # pipe that pauses for a second, so that the line is due however fast the
  # lines convert: a progress line, cleared at the end. Not on a file's
  # stderr.
  command -v script >/dev/null || { echo "SKIP: no script(1)"; exit 77; }
  seq 2000000 2200000 >"$work/in"
  script -qec "{ head -n 100000 '$work/in'; sleep 1; tail -n +100001 '$work/in'; } | '$zentrovel' convert >/dev/null" \
    "$work/typescript" >/dev/null </dev/null
  grep -qa 'zentrovel convert: [0-9]* lines, [0-9]* lines/s' "$work/typescript" || fail "no progress line"
  "$python" - "$work/typescript" <<'PY' || fail "not cleared at the end"
import re, sys
text = open(sys.argv[1], "rb").read()
last = [m.end() for m in re.finditer(rb"lines/s\x1b\[K", text)][-1]
assert b"\r\x1b[K" in text[last:], text[last:]
PY
  convert --input "$work/in"
  expect_status 0
  expect_no_stderr
  ;;

usage)
  # Usage errors give status 2 and a message; --help names the examples.
  for args in "--from moon" "--format xml" "--bogus" "--input" "--keep-going=all" "--input x 2451545"; do
    # shellcheck disable=SC2086
    convert $args
    expect_status 2
    grep -q '^zentrovel convert: .*(see zentrovel convert --help)$' "$work/err" || fail "$args: message"
  done
  convert --input "$work/no-such-file"
  expect_status 2
  grep -q "^zentrovel convert: cannot open" "$work/err" || fail "missing file"
  # A full disk or an unreadable input is no usage error but ends the program the same way.
  if [ -w /dev/full ]; then
    set +e
    "$zentrovel" convert 2451545 >/dev/full 2>"$work/err"
    status=$?
    set -e
    expect_status 2
    expect_stderr 'zentrovel convert: cannot write the output: No space left on device'
  fi
  convert --input /
  expect_status 2
  expect_stderr 'zentrovel convert: cannot read the input: Is a directory'
  convert --module "$work" 2451545
  expect_status 2
  grep -q "^zentrovel convert: module not found" "$work/err" || fail "missing module"
  convert --help
  expect_status 0
  grep -q -- '--from utc' "$work/out" || fail "--help lacks examples"
  set +e
  "$zentrovel" --help >"$work/out" 2>&1
  set -e
  grep -q 'zentrovel convert' "$work/out" || fail "zentrovel --help does not name convert"
  ;;

*)
  fail "unknown case"
  ;;
esac
echo "PASS [$case_name]"
