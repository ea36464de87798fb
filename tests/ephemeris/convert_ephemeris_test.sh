#!/usr/bin/env bash
# `zentrovel convert --ephemeris` through the real program and module: the
# four values in every format, read back with Python's csv and json (text:
# its lines).
#
#   convert_ephemeris_test.sh ZENTROVEL PYTHON FORMAT
#
# Exit status 0: passed, 1: failed.
set -euo pipefail

zentrovel=$1
python=$2
format=$3
export TZ=UTC LC_ALL=C.UTF-8

work=$(mktemp -d "${TMPDIR:-/tmp}/zv-ephemeris.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The instants, and what SunPy gives for them, rounded as written:
#   2451545       J2000.0; L0 near 0 from above
#   2460082.3913  L0 = 359.99997: rounds to 360, written 0.0000
#   2460082.3914  8.6 s later, L0 = 359.9986
#   2460000.5     B0 near its southern extreme
#   2460286.9489  B0 = -0.000001: written 0.0000, not -0.0000
#   2460315.2703  P = -0.00001: the same
#   2000000.5     the year 763, before the ephemeris's years: empty
#   bad           not a Julian Day: a row with only the error
cat >"$work/in" <<'LINES'
2451545
2460082.3913
2460082.3914
2460000.5
2460286.9489
2460315.2703
2000000.5
bad
LINES

set +e
"$zentrovel" convert --ephemeris --keep-going=row --format "$format" <"$work/in" >"$work/out" 2>"$work/err"
status=$?
set -e
if [ "$status" -ne 1 ]; then
  echo "FAIL [$format]: want status 1 (one bad line), got $status" >&2
  cat "$work/err" >&2
  exit 1
fi

if [ "$format" = text ]; then
  # The seven lines of Copy, then four lines of the ephemeris, a blank line
  # between instants; the failed line gives an error line only.
  want=$(printf '%s\n' 'P         : 2.1374' 'B0        : -3.0138' 'L0        : 1.4332' 'Radius    : 975.50')
  got=$(sed -n 8,11p "$work/out")
  [ "$got" = "$want" ] || { echo "FAIL [text]: lines 8-11: $got" >&2; exit 1; }
  grep -qx 'L0        : 0.0000' "$work/out" || { echo "FAIL [text]: no L0 of 0.0000" >&2; exit 1; }
  grep -qx 'L0        :' "$work/out" || { echo "FAIL [text]: no empty L0 for the year 763" >&2; exit 1; }
  [ "$(grep -c '^Radius    :' "$work/out")" -eq 7 ] || { echo "FAIL [text]: want 7 radius lines" >&2; exit 1; }
  ! grep -q -- '-0\.0000' "$work/out" || { echo "FAIL [text]: a -0.0000" >&2; exit 1; }
  exit 0
fi

"$python" - "$format" "$work/out" <<'PY'
import csv, json, sys

fmt, path = sys.argv[1], sys.argv[2]
want = [
    ('2451545', ('2.1374', '-3.0138', '1.4332', '975.50')),
    ('2460082.3913', ('-20.2291', '-2.3963', '0.0000', '948.50')),
    ('2460082.3914', ('-20.2291', '-2.3963', '359.9986', '948.50')),
    ('2460000.5', ('-20.3628', '-7.1425', '0.7470', '969.20')),
    ('2460286.9489', ('13.2115', '0.0000', '177.6684', '973.72')),
    ('2460315.2703', ('0.0000', '-3.4901', '164.5840', '975.50')),
    ('2000000.5', (None, None, None, None)),
    ('bad', (None, None, None, None)),
]
names = ['p_angle', 'b0', 'l0', 'solar_radius']
failures = []

with open(path, newline='') as f:
    if fmt == 'json':
        lines = f.read().splitlines()
        rows = [json.loads(line) for line in lines]
        if any('-0.0000' in line for line in lines):
            failures.append('a -0.0000 in the JSON')
    else:
        reader = csv.reader(f, delimiter='\t' if fmt == 'tsv' else ',')
        header = next(reader)
        tail = ['sunspot_number'] + names + ['error']
        if header[-len(tail):] != tail:
            failures.append('header ends %r, want %r' % (header[-len(tail):], tail))
        rows = [dict(zip(header, row)) for row in reader]

if len(rows) != len(want):
    failures.append('want %d rows, got %d' % (len(want), len(rows)))
for row, (instant, values) in zip(rows, want):
    if row['input'] != instant:
        failures.append('want input %s, got %s' % (instant, row['input']))
        continue
    for name, value in zip(names, values):
        got = row[name]
        if fmt == 'json':
            ok = got is None if value is None else (type(got) is float and got == float(value))
        else:
            ok = got == (value or '')
        if not ok:
            failures.append('%s %s: want %r, got %r' % (instant, name, value, got))
    if instant == 'bad' and not row['error']:
        failures.append('bad: no error')
    if instant != 'bad' and row['error'] not in ('', None):
        failures.append('%s: error %r' % (instant, row['error']))

if failures:
    print('FAIL [%s]:\n  %s' % (fmt, '\n  '.join(failures)), file=sys.stderr)
    sys.exit(1)
PY
