#!/usr/bin/env bash
# Drives the real "zentrovel sunspots" on made-up series, and reads what it
# wrote back through the real module: zv-scripted-host types each year into
# the Year field of a copy of the module laid out beside the new yearly.plt
# and checks the sunspot field.
#
#   sunspots_test.sh ZENTROVEL SCRIPTED_HOST CASE
#
# The module and its language files lie beside ZENTROVEL, as the build
# stages them. Exit status 0: passed, 1: failed, 77: skipped.
set -euo pipefail

zentrovel=$1
host=$2
case_name=$3
module_dir=$(dirname "$zentrovel")
fixtures=$(cd "$(dirname "$0")/fixtures" && pwd)

work=$(mktemp -d "${TMPDIR:-/tmp}/zv-sunspots.XXXXXX")
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

fail() {
  echo "FAIL [$case_name]: $*" >&2
  exit 1
}

# module_copy FOLDER: the module and its language files in FOLDER, with
# the shipped yearly.plt as the old file.
module_copy() {
  mkdir -p "$1"
  cp "$module_dir/Zentrovel.so" "$module_dir"/*.lng "$module_dir/yearly.plt" "$1/"
}

# read_back FOLDER YEAR=SHOWN...: the module in FOLDER shows SHOWN in its
# sunspot field for each YEAR typed into its Year field.
read_back() {
  local folder=$1 pair
  shift
  {
    echo open
    for pair in "$@"; do
      echo "type Year \"${pair%%=*}\""
      echo "enter Year"
      echo "expect Message \"\""
      echo "expect Wolf \"${pair#*=}\""
    done
    echo esc
  } >"$work/read-back.scn"
  "$host" "$folder/Zentrovel.so" "$work/read-back.scn" >"$work/read-back.out" 2>&1 ||
    fail "the module reads back other numbers: $(cat "$work/read-back.out")"
}

# same_bytes FILE WANT: FILE holds exactly the bytes printf makes of WANT.
same_bytes() {
  printf "$2" >"$work/want"
  cmp -s "$1" "$work/want" || fail "$1 differs: want $(od -c "$work/want" | head -5), got $(od -c "$1" | head -5)"
}

# expect_text FILE PATTERN: FILE has a line matching the extended regex.
expect_text() {
  grep -Eq -- "$2" "$1" || fail "$1 lacks /$2/: $(cat "$1")"
}

# import_fails WANT_PATTERN ARG...: the import fails with status 1 and a
# message matching the pattern, leaves the old yearly.plt of $work/mod as
# it was and no new file in the folder.
import_fails() {
  local pattern=$1 status=0
  shift
  ls -A "$work/mod" >"$work/before-list"
  "$zentrovel" sunspots import "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 1 ] || fail "import $*: status $status, want 1 ($(cat "$work/err"))"
  expect_text "$work/err" "$pattern"
  cmp -s "$work/mod/yearly.plt" "$module_dir/yearly.plt" || fail "import $* changed the old yearly.plt"
  ls -A "$work/mod" | cmp -s - "$work/before-list" || fail "import $* left files: $(ls -A "$work/mod")"
  [ ! -s "$work/out" ] || fail "import $* printed a summary: $(cat "$work/out")"
}

case "$case_name" in
yearly_csv)
  # Missing means left out, the module's ties to even (82.5, 83.5), a
  # provisional last year; the old file kept, a note written.
  module_copy "$work/mod"
  "$zentrovel" sunspots import "$fixtures/yearly.csv" --module "$work/mod" >"$work/out"
  same_bytes "$work/mod/yearly.plt" '1700 8.3\r\n1701 18.3\r\n1703 82.5\r\n1704 83.5\r\n1705 154.6\r\n'
  cmp -s "$work/mod/yearly.plt.bak" "$module_dir/yearly.plt" || fail "yearly.plt.bak is not the old file"
  expect_text "$work/out" "^Read 6 records \(yearly CSV\) from .*/yearly.csv\.$"
  expect_text "$work/out" "^Wrote 5 years, 1700 to 1705, to $work/mod/yearly.plt; the old file is $work/mod/yearly.plt.bak\.$"
  expect_text "$work/out" "^Missing means, left out: 1702$"
  expect_text "$work/out" "^Provisional: 1705$"
  note="$work/mod/yearly-source.txt"
  expect_text "$note" $'^Source file: yearly.csv \(yearly CSV\)\r$'
  expect_text "$note" $'^Years: 1700 to 1705, 5 records\r$'
  expect_text "$note" $'^Provisional years: 1705\r$'
  expect_text "$note" $'^Imported: [0-9]{4}-[0-9]{2}-[0-9]{2}, by zentrovel sunspots import\r$'
  read_back "$work/mod" 1700="  8" 1701=" 18" 1702=" NO DATA" 1703=" 82" 1704=" 84" 1705="155" 1706=" NO DATA" \
    2000=" NO DATA"
  ;;
yearly_text)
  # Blank-separated columns, the marker absent or "*"; LF line ends.
  module_copy "$work/mod"
  "$zentrovel" sunspots import "$fixtures/yearly.txt" --to "$work/mod" >"$work/out"
  same_bytes "$work/mod/yearly.plt" '1700 8.3\r\n1701 18.3\r\n1703 82.5\r\n2024 154.7\r\n'
  expect_text "$work/out" "^Read 5 records \(yearly text\)"
  expect_text "$work/out" "^Provisional: 2024$"
  read_back "$work/mod" 1700="  8" 1701=" 18" 1702=" NO DATA" 1703=" 82" 2024="155" 1704=" NO DATA"
  ;;
monthly_csv)
  # 1749: twelve months, mean 82.5; 1750: eleven months; 1751: June
  # missing; 1752: twelve months, three provisional. Without --partial the
  # short years are left out, with it they are the mean of their months.
  module_copy "$work/mod"
  "$zentrovel" sunspots import "$fixtures/monthly.csv" --to "$work/mod/yearly.plt" >"$work/out"
  same_bytes "$work/mod/yearly.plt" '1749 82.5\r\n1752 65.0\r\n'
  expect_text "$work/out" "^Read 47 records \(monthly CSV\)"
  expect_text "$work/out" "^Partial years, left out \(--partial keeps them\): 1750 \(11 months\), 1751 \(11 months\)$"
  expect_text "$work/out" "^Provisional: 1752$"
  read_back "$work/mod" 1749=" 82" 1750=" NO DATA" 1751=" NO DATA" 1752=" 65"

  "$zentrovel" sunspots import "$fixtures/monthly.csv" --to "$work/mod" --partial >"$work/out"
  same_bytes "$work/mod/yearly.plt" '1749 82.5\r\n1750 56.4\r\n1751 30.1\r\n1752 65.0\r\n'
  same_bytes "$work/mod/yearly.plt.bak" '1749 82.5\r\n1752 65.0\r\n'
  expect_text "$work/out" "^Partial years, kept \(--partial\): 1750 \(11 months\), 1751 \(11 months\)$"
  expect_text "$work/mod/yearly-source.txt" \
    $'^Partial years, means of fewer than twelve months: 1750 \\(11 months\\), 1751 \\(11 months\\)\r$'
  read_back "$work/mod" 1749=" 82" 1750=" 56" 1751=" 30" 1752=" 65"
  ;;
year_value)
  # A plain "year value" text from standard input, out of order, with a
  # repeated year of the same value.
  module_copy "$work/mod"
  printf '1701 11\n\n1700 5\n1701 11.0\n1702 -1\n' |
    "$zentrovel" sunspots import - --to "$work/mod" >"$work/out"
  same_bytes "$work/mod/yearly.plt" '1700 5.0\r\n1701 11.0\r\n'
  expect_text "$work/out" "^Read 4 records \(year value text\) from standard input\.$"
  expect_text "$work/mod/yearly-source.txt" $'^Source file: standard input \\(year value text\\)\r$'
  read_back "$work/mod" 1700="  5" 1701=" 11" 1702=" NO DATA"
  ;;
default_target)
  # Without --to the yearly.plt beside the module that zentrovel loads is
  # replaced: here a copy of the program with the module beside it.
  module_copy "$work/bin"
  cp "$zentrovel" "$work/bin/"
  cp "$fixtures/yearly.csv" "$work/SN_y_tot_V2.0.csv"
  "$work/bin/zentrovel" sunspots import "$work/SN_y_tot_V2.0.csv" >"$work/out"
  cmp -s "$work/bin/yearly.plt.bak" "$module_dir/yearly.plt" || fail "yearly.plt.bak is not the old file"
  expect_text "$work/out" "to $work/bin/yearly.plt;"
  expect_text "$work/bin/yearly-source.txt" $'^Series: version 2 \\(from the file name\\)\r$'
  read_back "$work/bin" 1705="155"
  ;;
dry_run)
  # The new file on standard output, the summary on standard error, and
  # nothing written.
  module_copy "$work/mod"
  ls -A "$work/mod" >"$work/before-list"
  "$zentrovel" sunspots import "$fixtures/yearly.csv" --to "$work/mod" --dry-run >"$work/out" 2>"$work/err"
  same_bytes "$work/out" '1700 8.3\r\n1701 18.3\r\n1703 82.5\r\n1704 83.5\r\n1705 154.6\r\n'
  expect_text "$work/err" "^Would write 5 years, 1700 to 1705, to $work/mod/yearly.plt; the old file would be"
  cmp -s "$work/mod/yearly.plt" "$module_dir/yearly.plt" || fail "the dry run changed yearly.plt"
  ls -A "$work/mod" | cmp -s - "$work/before-list" || fail "the dry run wrote files: $(ls -A "$work/mod")"
  ;;
errors)
  # Each refused input names its line (or the file) and changes nothing.
  module_copy "$work/mod"
  : >"$work/empty.csv"
  printf '\r\n  \r\n' >"$work/blank.csv"
  printf '1700.5;  -1.0; -1.0; -1;1\n' >"$work/all-missing.csv"
  printf '1700.5; 8.3; -1.0; -1;1\n1701.5; 18.3; -1.0; -1;1\n1701.5; 18.4; -1.0; -1;1\n' >"$work/conflict.csv"
  printf '1749;01;1749.042; 96.7; -1.0; -1;1\n1749;01;1749.042; 96.8; -1.0; -1;1\n' >"$work/conflict-month.csv"
  printf '1700.5; 8.3; -1.0; -1;1\n1701.5; abc; -1.0; -1;1\n' >"$work/bad-mean.csv"
  printf '1700 8,3\n' >"$work/comma.txt"
  printf '1700.5; 8.3; -1.0; -1;1\n1749;01;1749.042; 96.7; -1.0; -1;1\n' >"$work/mixed.csv"
  import_fails "empty.csv: no record in the file; nothing written$" "$work/empty.csv" --to "$work/mod"
  import_fails "blank.csv: no record in the file" "$work/blank.csv" --to "$work/mod"
  import_fails "all-missing.csv: no year with a mean to write" "$work/all-missing.csv" --to "$work/mod"
  import_fails "conflict.csv:3: year 1701 given two different values: 18.4 here, 18.3 on line 2: \"1701.5; 18.4; -1.0; -1;1\"" \
    "$work/conflict.csv" --to "$work/mod"
  import_fails "conflict-month.csv:2: year 1749 month 1 given two different values" "$work/conflict-month.csv" \
    --to "$work/mod"
  import_fails "bad-mean.csv:2: the mean is not a number: \"1701.5; abc; -1.0; -1;1\"" "$work/bad-mean.csv" \
    --to "$work/mod"
  import_fails "comma.txt:1: a \",\"" "$work/comma.txt" --to "$work/mod"
  import_fails "mixed.csv:2: a monthly CSV record in a file of yearly CSV records \(line 1\)" "$work/mixed.csv" \
    --to "$work/mod"
  import_fails "cannot read $work/absent.csv" "$work/absent.csv" --to "$work/mod"
  import_fails "no folder $work/none to write" "$fixtures/yearly.csv" --to "$work/none/yearly.plt"
  ;;
unwritable)
  # A folder the user may not write in. Root may write anywhere: then the
  # import runs as nobody, in a folder that only root may write.
  module_copy "$work/mod"
  as_user=()
  if [ "$(id -u)" -eq 0 ]; then
    command -v setpriv >/dev/null || { echo "root without setpriv: no unwritable folder"; exit 77; }
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    chmod 755 "$work"
    chmod 644 "$work/mod"/*
  else
    chmod a-w "$work/mod"
  fi
  ls -A "$work/mod" >"$work/before-list"
  status=0
  "${as_user[@]}" "$zentrovel" sunspots import "$fixtures/yearly.csv" --to "$work/mod" >"$work/out" 2>"$work/err" ||
    status=$?
  [ "$status" -eq 1 ] || fail "status $status, want 1 ($(cat "$work/err"))"
  expect_text "$work/err" "cannot create a file in $work/mod: Permission denied; $work/mod/yearly.plt is as it was$"
  cmp -s "$work/mod/yearly.plt" "$module_dir/yearly.plt" || fail "the old yearly.plt changed"
  ls -A "$work/mod" | cmp -s - "$work/before-list" || fail "files were left: $(ls -A "$work/mod")"
  ;;
full_disk)
  # A write that fails midway, as on a full disk: a file-size limit of
  # 1 KiB under a series of 300 years, some 3 KiB of yearly.plt.
  module_copy "$work/mod"
  for ((year = 1700; year < 2000; ++year)); do printf '%d.5; 100.0; 1.0; 10;1\n' "$year"; done >"$work/long.csv"
  ls -A "$work/mod" >"$work/before-list"
  status=0
  (ulimit -f 1 && exec "$zentrovel" sunspots import "$work/long.csv" --to "$work/mod") >"$work/out" 2>"$work/err" ||
    status=$?
  [ "$status" -eq 1 ] || fail "status $status, want 1 ($(cat "$work/err"))"
  expect_text "$work/err" "cannot write $work/mod/\.yearly\.plt\.new-.*: File too large; $work/mod/yearly.plt is as it was$"
  cmp -s "$work/mod/yearly.plt" "$module_dir/yearly.plt" || fail "the old yearly.plt changed"
  ls -A "$work/mod" | cmp -s - "$work/before-list" || fail "files were left: $(ls -A "$work/mod")"
  ;;
usage)
  status=0
  "$zentrovel" sunspots import >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "import without a file: status $status, want 2"
  expect_text "$work/err" "import takes one file"
  status=0
  "$zentrovel" sunspots import a.csv --frobnicate 2>"$work/err" || status=$?
  [ "$status" -eq 2 ] || fail "unknown option: status $status, want 2"
  "$zentrovel" sunspots --help | grep -q "zentrovel sunspots import FILE" || fail "no usage text"
  "$zentrovel" --help | grep -q "zentrovel sunspots" || fail "the host's help does not name sunspots"
  ;;
check_shipped)
  # The module's own file, and the same bytes elsewhere: read from a
  # scratch folder that is gone afterwards.
  mkdir "$work/tmp"
  "$zentrovel" sunspots check >"$work/out"
  expect_text "$work/out" "^$module_dir/yearly.plt: the module shows 313 years, 1700 to 2012 \(the file has 313 non-blank lines\)$"
  [ "$(wc -l <"$work/out")" -eq 1 ] || fail "more than the count: $(cat "$work/out")"
  cp "$module_dir/yearly.plt" "$work/copy.plt"
  TMPDIR="$work/tmp" "$zentrovel" sunspots check "$work/copy.plt" >"$work/out"
  expect_text "$work/out" "^$work/copy.plt: the module shows 313 years, 1700 to 2012"
  [ -z "$(ls -A "$work/tmp")" ] || fail "the scratch folder was left: $(ls -A "$work/tmp")"
  ;;
check_faults)
  # Files the module stops reading, or reads but a user should hear about;
  # the module, not the check, decides what is shown.
  check_says() { # FILE STATUS PATTERN...
    local file=$1 want=$2 status=0 pattern
    shift 2
    "$zentrovel" sunspots check "$file" >"$work/out" 2>&1 || status=$?
    [ "$status" -eq "$want" ] || fail "check $file: status $status, want $want: $(cat "$work/out")"
    for pattern in "$@"; do expect_text "$work/out" "$pattern"; done
  }
  printf 'Year Value\r\n1700 8.3\r\n1701 18.3\r\n' >"$work/header.plt"
  check_says "$work/header.plt" 1 "the module shows no year" '^Line 1 is not shown: "Year Value"$' \
    "^Likely cause: a header"
  printf '1700 8.3\r\n1701 18,3\r\n1702 26.7\r\n' >"$work/comma.plt"
  check_says "$work/comma.plt" 1 "shows 1 year, 1700 to 1700" '^Line 2 is not shown: "1701 18,3"$' \
    '^Likely cause: a "," decimal separator'
  printf '1700 8.3\n1701 18.3\n1702 26.7\n' >"$work/lf.plt"
  check_says "$work/lf.plt" 0 "shows 3 years, 1700 to 1702" "^Note: lines end in LF alone"
  printf '\xEF\xBB\xBF1700 8.3\r\n1701 18.3\r\n1702 26.7\r\n' >"$work/bom.plt"
  check_says "$work/bom.plt" 0 "shows 3 years, 1700 to 1702" "^Note: the file starts with a UTF-8 byte-order mark"
  printf '1700 8.3\r\n1700.5 18.3\r\n' >"$work/fraction.plt"
  check_says "$work/fraction.plt" 1 "shows 1 year" '^Line 2 is not shown' "^Likely cause: a fractional year"
  printf '1700 8.3\r\n1701 -1\r\n1702 26.7\r\n' >"$work/negative.plt"
  check_says "$work/negative.plt" 0 "shows 2 years, 1700 to 1702" \
    "^Note: 1 line has a negative value, shown as NO DATA \(first: line 2\)$"
  check_says "$work/absent.plt" 1 "cannot read $work/absent.plt"
  ;;
check_imported)
  # What the import writes, the module shows whole.
  module_copy "$work/mod"
  "$zentrovel" sunspots import "$fixtures/monthly.csv" --module "$work/mod" --partial >/dev/null
  "$zentrovel" sunspots check --module "$work/mod" >"$work/out"
  expect_text "$work/out" "^$work/mod/yearly.plt: the module shows 4 years, 1749 to 1752 \(the file has 4 non-blank lines\)$"
  ;;
*)
  fail "unknown case"
  ;;
esac
