#!/usr/bin/env python3
"""Writes the seed corpora under fuzz/corpus/<target>/: the examples of the
field formats and readers, typed texts of the converter's worked examples,
and the shipped data/yearly.plt. Run it after changing an input layout of a
target; the files it writes are the ones kept in the repository."""

import math
import pathlib
import re
import shutil
import struct

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent
CORPUS = HERE / "corpus"

# The dialog's item indices by name ("DateUTC": 2, ...), and their count, as
# the item map that the module and the hosts share declares them.
ITEM_MAP = (ROOT / "src" / "plugin" / "ConverterItemMap.h").read_text()
ITEM = {name: int(index) for name, index in re.findall(r"\bItem(\w+) = (\d+),", ITEM_MAP)}
ITEM_COUNT = int(re.search(r"\bConverterItemCount = (\d+),", ITEM_MAP).group(1))
# The project's version, as the dialog's title shows it.
VERSION = re.search(r"project\(Zentrovel VERSION ([0-9.]+)", (ROOT / "CMakeLists.txt").read_text()).group(1)


def write(target, seeds):
    folder = CORPUS / target
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    for number, (name, data) in enumerate(seeds):
        (folder / f"{number:02d}-{name}").write_bytes(data)


# ---- fuzz_parse: texts typed into a number field -------------------------

PARSE = [
    ("int", b"12"), ("int-blank", b" 12"), ("int-plus", b"+12"), ("int-zero", b"012"),
    ("int-year", b"-0044"), ("hex-dollar", b"$1F"), ("hex-0x", b"0x1f"), ("hex-x", b"x1F"),
    ("hex-all", b"$FFFFFFFF"), ("int-min", b"-2147483648"), ("int-max", b"2147483647"),
    ("int-trailing", b"12 "), ("int-inner", b"1 2"), ("int-point", b"1.0"), ("hex-sign", b"-$10"),
    ("int-over", b"2147483648"), ("empty", b""), ("blanks", b"   "), ("sign", b"-"), ("dollar", b"$"),
    ("zero-x", b"0x"), ("hex-over", b"0x100000000"),
    ("jd", b"2451545.5"), ("real-blanks", b"  -12.5  "), ("exp", b"1e3"), ("exp-plus", b"1E+3"),
    ("exp-empty", b"1e"), ("exp-sign", b"1E+"), ("point-five", b".5"), ("point", b"."),
    ("exp-600", b"1e600"), ("comma", b"1,5"), ("thousands", b"1 000"), ("exp-5000", b"1e5000"),
    ("exp-4999", b"1e4999"), ("exp-neg-4999", b"1e-4999"), ("exp-499", b"1e499"), ("hex-real", b"0x10"),
    ("tab", b"\t1"), ("jd-comma", b"2451545,5"), ("jd-shown", b" 2451545.0000"),
    ("rotation", b" 1957.9959"), ("year-shown", b" 2000.00137"), ("rotation-neg", b"-0.0000002"),
    ("jd-low", b"-1931365.5"), ("jd-high", b"13689325.5"), ("half", b"2451544.53125"),
    ("long-digits", b"1" + b"0" * 300 + b".5e-290"), ("near-1e18", b"999999999999999999.5"),
]


# ---- fuzz_format: a double, an integer, flags, a record, a format -------

def record(year, month, day, hour=0, minute=0, second=0, ms=0, dow=0):
    return struct.pack("<8H", year & 0xFFFF, month, dow, day, hour, minute, second, ms)


def format_seed(real, integer, comma=False, rec=record(2000, 1, 5), text=b""):
    return struct.pack("<d", real) + struct.pack("<i", integer) + bytes([1 if comma else 0]) + rec + text


FORMAT = [
    ("jd", format_seed(2451545.0, 2000)),
    ("half-up", format_seed(2451544.53125, -44, rec=record(-44, 3, 15))),
    ("half-comma", format_seed(2451544.53125, 0, comma=True, rec=record(0, 2, 29))),
    ("small", format_seed(0.015625, 5, rec=record(12345, 1, 1))),
    ("small-neg", format_seed(-0.015625, 12345, rec=record(-10000, 1, 1))),
    ("neg-zero-4", format_seed(-0.00001, 7, rec=record(32767, 12, 31, 23, 59, 59, 999))),
    ("rotation", format_seed(1975.25, 83, rec=record(-32768, 1, 1))),
    ("nines", format_seed(9.99999, 359, rec=record(2001, 2, 29))),
    ("year", format_seed(2000.5, 1234, rec=record(2000, 13, 1))),
    ("year-neg", format_seed(-44.25, -1, rec=record(2000, 4, 31))),
    ("neg-zero-5", format_seed(-0.000004, 0, rec=record(2000, 1, 1, 24))),
    ("e18", format_seed(1e18, 2**31 - 1, rec=record(2000, 1, 1, 0, 60))),
    ("below-e18", format_seed(999999999999999872.0, -2**31)),
    ("nan", format_seed(math.nan, 0)),
    ("inf", format_seed(math.inf, 0)),
    ("minus-inf", format_seed(-math.inf, 0)),
    ("subnormal", format_seed(5e-324, 0)),
    ("minus-zero", format_seed(-0.0, 0)),
    ("max", format_seed(1.7976931348623157e308, 0)),
    ("date-format", format_seed(0.5, 5, text=b"%2.2d.%2.2d.%5.4d")),
    ("text-percent", format_seed(1957.9959005919, 16, text=b"100% %")),
    ("text-width", format_seed(1.5, 16, text=b"%999999d|%.30f|%5.f|%.d")),
    ("text-many", format_seed(-2.5, -3, text=b"%d%f%d%f%d%f%d%f")),
]


# ---- fuzz_sunspot: "yearly.plt" bytes ------------------------------------

SUNSPOT = [
    ("shipped", (ROOT / "data" / "yearly.plt").read_bytes()),
    ("header", b"Year Value\r\n1700 5\r\n"),
    ("repeated-year", b"1700 5\r\n1701 11\r\n1700 6\r\n"),
    ("value-next-line", b"1750\r\n1751 47.7\r\n1752 10\r\n"),
    ("last-without-value", b"1749 3\r\n1750"),
    ("negative", b"1700 -1\r\n1701 2.0E1\r\n"),
    ("halves", b"1700 82.5\r\n1701 83.5\r\n1702 83.4\r\n"),
    ("bad-value", b"1700 5.0\r\n1701 x\r\n1702 7\r\n"),
    ("lf-only", b"1700 5\n1701 11\n1702 16\n"),
    ("cr-only", b"1700 5\r1701 11\r1702 16\r"),
    ("ctrl-z", b"1700 5\r\n1701 11\r\n\x1a1702 16\r\n"),
    ("year-minus-one", b"1700 5\r\n-1 9\r\n1701 11\r\n"),
    ("tabs", b"1700\t5\r\n\t1701\t\t11\t\r\n"),
    ("comma", b"1700 5,5\r\n"),
    ("hex", b"$6A4 5\r\n0x6A5 6\r\nx6a6 7\r\n"),
    ("long-year", b"1" * 40 + b" 5\r\n1700 1\r\n"),
    ("long-value", b"1700 " + b"1" * 70 + b" 3\r\n1701 2\r\n"),
    ("exponents", b"1700 1e3\r\n1701 .\r\n1702 -.5\r\n1703 1e400\r\n1704 +.e5\r\n1705 -\r\n"),
    ("columns", b"1700 5.0 extra columns\r\n1701 11.0 0.5 ok\r\n"),
    ("blank-lines", b"\r\n\r\n   \r\n1700 5\r\n\r\n1701 6\r\n"),
    ("utf8-mark-first", b"\xef\xbb\xbf1700 5\r\n1701 11\r\n"),
    ("utf8-mark-later", b"1700 5\r\n\xef\xbb\xbf1701 11\r\n1702 16\r\n"),
    ("3500-records", b"".join(b"%d %d\r\n" % (i % 10, i % 7) for i in range(3500))),
]


# ---- fuzz_recalculate: index, flags, unterminated bits, texts -----------

ORDER = ["DateUTC", "TimeUTC", "DateLoc", "TimeLoc", "DateJul", "JD", "CarRot", "Year",
         "Message", "DowUTC", "DowLoc", "CMLong", "Wolf"]
LABELS = [b"Zentrovel, v." + VERSION.encode(), b"&DateUTC   :", b"Date&Loc   :", b"DateJ&ul   :", b"&JD        :",
          b"Car&Rot    :", b"CMLong:", b"&Year      :", b"WolfNumber:", b"&Now", b"&Copy"]
SHOWN = {"DateUTC": b"01.01. 2000", "TimeUTC": b"12:00", "DateLoc": b"01.01. 2000", "TimeLoc": b"15:00",
         "DateJul": b"19.12. 1999", "JD": b" 2451545.0000", "CarRot": b" 1957.9959", "Year": b" 2000.00137",
         "Message": b"", "DowUTC": b"(Sat)", "DowLoc": b"(Sat)", "CMLong": b"359", "Wolf": b"174"}


def recalc_seed(index, offset=0, comma=False, unterminated=0, filler=0, now=None, **texts):
    selector = bytes([0xF0]) + struct.pack("<i", index) if index < -1 or index > 25 else bytes([index + 1])
    flags = offset | (8 if comma else 0) | (16 if now is not None else 0) | (filler << 5)
    data = selector + bytes([flags, unterminated]) + (now if now is not None else b"")
    fields = [texts.get(name, SHOWN[name]) for name in ORDER]
    return data + b"\0".join(fields + LABELS)


RECALCULATE = [
    ("utc", recalc_seed(ITEM["DateUTC"])),
    ("utc-offset", recalc_seed(ITEM["TimeUTC"], offset=1)),
    ("local", recalc_seed(ITEM["DateLoc"], offset=1)),
    ("local-ms-offset", recalc_seed(ITEM["TimeLoc"], offset=7)),
    ("jd", recalc_seed(ITEM["JD"], JD=b"2451545")),
    ("jd-comma", recalc_seed(ITEM["JD"], comma=True, JD=b"2451545,5")),
    ("jd-letters", recalc_seed(ITEM["JD"], JD=b"abc")),
    ("jd-low", recalc_seed(ITEM["JD"], JD=b"-1931365.5")),
    ("jd-low-ok", recalc_seed(ITEM["JD"], JD=b"-1931365.0")),
    ("jd-high", recalc_seed(ITEM["JD"], JD=b"13689325.5")),
    ("jd-huge", recalc_seed(ITEM["JD"], JD=b"1e600")),
    ("jd-local-beyond", recalc_seed(ITEM["JD"], offset=3, JD=b"13689325.3")),
    ("jd-unterminated", recalc_seed(ITEM["JD"], unterminated=1 << 5, JD=b"2451545.5")),
    ("julian-leap", recalc_seed(ITEM["DateJul"], DateJul=b"29.02. 1900")),
    ("julian-not-leap", recalc_seed(ITEM["DateJul"], DateJul=b"29.02. 2001")),
    ("julian-last", recalc_seed(ITEM["DateJul"], DateJul=b"01.05.32767")),
    ("julian-beyond", recalc_seed(ITEM["DateJul"], DateJul=b"02.05.32767")),
    ("julian-first", recalc_seed(ITEM["DateJul"], DateJul=b"01.01.-9999")),
    ("julian-century", recalc_seed(ITEM["DateJul"], DateJul=b"29.02. 0100")),
    ("utc-not-leap", recalc_seed(ITEM["DateUTC"], DateUTC=b"29.02. 1900")),
    ("utc-april-31", recalc_seed(ITEM["DateUTC"], DateUTC=b"31.04. 2000")),
    ("utc-day-blank", recalc_seed(ITEM["DateUTC"], DateUTC=b" 5.01. 2000")),
    ("utc-day-trailing", recalc_seed(ITEM["DateUTC"], DateUTC=b"5 .01. 2000")),
    ("utc-hour-trailing", recalc_seed(ITEM["TimeUTC"], TimeUTC=b"5 :00")),
    ("utc-year-40000", recalc_seed(ITEM["DateUTC"], DateUTC=b"01.01.40000")),
    ("utc-nines", recalc_seed(ITEM["DateUTC"], unterminated=1, filler=2, DateUTC=b"9")),
    ("utc-march-1900", recalc_seed(ITEM["DateUTC"], DateUTC=b"13.03. 1900")),
    ("rotation", recalc_seed(ITEM["CarRot"], CarRot=b"1957.9959005919")),
    ("rotation-neg", recalc_seed(ITEM["CarRot"], CarRot=b"-0.0000002")),
    ("rotation-zero-jd", recalc_seed(ITEM["CarRot"], CarRot=b"-87923.7413921")),
    ("year", recalc_seed(ITEM["Year"], Year=b"2000.5")),
    ("year-32768", recalc_seed(ITEM["Year"], Year=b"32768")),
    ("year-minus-10000", recalc_seed(ITEM["Year"], Year=b"-10000")),
    ("year-blanks", recalc_seed(ITEM["Year"], unterminated=1 << 7, filler=0, Year=b"1999.25")),
    ("now", recalc_seed(ITEM["Now"], offset=1, now=b"15.03. 202410:20")),
    ("now-bad", recalc_seed(ITEM["Now"], now=b"xx.03. 202410:20")),
    ("copy", recalc_seed(ITEM["Copy"])),
    ("no-input", recalc_seed(1, Message=b"Wrong JD format !")),
    ("index-24", recalc_seed(ITEM_COUNT)),
    ("index-minus-1", recalc_seed(-1)),
    ("index-huge", recalc_seed(0x7FFFFFFF)),
]


# ---- fuzz_session: flags, clocks, moves ----------------------------------

FIELD = {"DateUTC": 0, "TimeUTC": 1, "DateLoc": 2, "TimeLoc": 3, "DateJul": 4, "JD": 5, "CarRot": 6, "Year": 7}


def move(close, *typed):
    data = bytes([close + 2]) if 0 <= close + 2 < 0xF0 else bytes([0xF0]) + struct.pack("<i", close)
    data += bytes([len(typed)])
    for field, text in typed:
        data += bytes([FIELD[field], len(text)]) + text
    return data


def session_seed(flags, *moves, clocks=None, openings=1):
    data = bytes([flags | (4 if clocks else 0)]) + (clocks or b"")
    return data + struct.pack("<i", 0) + bytes([openings - 1]) + b"".join(moves)


SESSION = [
    ("open-close", session_seed(2)),
    ("jd", session_seed(2, move(ITEM["JD"], ("JD", b"2451545")))),
    ("jd-letters", session_seed(0, move(ITEM["JD"], ("JD", b"abc")), move(ITEM["JD"], ("JD", b"2451545")))),
    ("utc", session_seed(2, move(ITEM["DateUTC"], ("DateUTC", b"01.01. 2000"), ("TimeUTC", b"12:00")))),
    ("julian", session_seed(0, move(ITEM["DateJul"], ("DateJul", b"29.02. 1900")))),
    ("now-copy", session_seed(2, move(ITEM["Now"]), move(ITEM["Copy"]), move(-1))),
    ("comma", session_seed(1, move(ITEM["CarRot"], ("CarRot", b"1957,9959")), move(ITEM["Year"], ("Year", b"2000,5")))),
    ("reopen", session_seed(0, move(ITEM["DateLoc"], ("DateLoc", b"31.12. 1999"), ("TimeLoc", b"23:59")), move(-1),
                            move(ITEM["TimeLoc"]), openings=2)),
    ("odd-indices", session_seed(0, move(ITEM_COUNT), move(-2), move(0), move(1), move(ITEM_COUNT - 1), move(0x7FFFFFFF))),
    ("long-text", session_seed(0, bytes([ITEM["JD"] + 2, 1, FIELD["JD"], 255, ord("9")]))),
    ("no-functions", session_seed(8, move(ITEM["Copy"]))),
    ("clocks", session_seed(2, move(ITEM["Now"]), clocks=record(2024, 3, 15, 10, 20, 30, 400) +
                            record(2024, 3, 15, 13, 20, 30, 400))),
    ("clocks-far", session_seed(0, move(ITEM["Now"]), clocks=record(1, 1, 1) + record(32767, 12, 31, 23, 59))),
    ("clocks-bad", session_seed(0, move(ITEM["DateLoc"]), clocks=record(2024, 13, 40) + record(0, 0, 0))),
]


# Input lines of zentrovel convert: every kind's forms, the refused ones, odd bytes.
BATCH = [
    ("jd", b"2451545\n2451545.5\n-0.5\n1e600\n"),
    ("dates", b"2000-01-01T12:00Z\n01.01. 2000 12:00\n01.01.2000\n2000-01-01 12:00\n"),
    ("years", b"  -0044-03-15  \r\n+12000-01-01\n15.03.-0044\n# comment\n\n"),
    ("refused", b"2000-01-01 12:00:30\n2000-01-01T12:00+02:00\n-10000-01-01\n1.1.2000\n"),
    ("odd", b'say "hi",1\t2\n\xc3\xa9\xff\x01\\\n'),
    ("long", b" " * 5000 + b"2451545" + b" " * 5000 + b"\r\n" + b"7" * 5000),
]


if __name__ == "__main__":
    write("fuzz_parse", PARSE)
    write("fuzz_format", FORMAT)
    write("fuzz_sunspot", SUNSPOT)
    write("fuzz_recalculate", RECALCULATE)
    write("fuzz_session", SESSION)
    write("fuzz_batch", BATCH)
