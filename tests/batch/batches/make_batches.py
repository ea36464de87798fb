#!/usr/bin/env python3
"""Writes the batches that the native build and the Windows build under wine
both convert: a few hundred values of every input kind, good and bad, from
a fixed seed. Run it again only to change the batches, then update
expected.sha256 (batch_same.cmake prints the new sums)."""
import random

rng = random.Random(20240101)

def jd_values():
    fixed = ["2451545", "0", "-0.5", "2451544.53125", "-1931365.5", "-1931365.0", "13689325.4999",
             "13689325.5", "-10247206.5", "2.451545e6", "1e", ".", "+2451545", "2451545.", " 2460000.25 ",
             "abc", "1,5", "1e5000", "0x10", "2451545 1"]
    values = fixed + [f"{rng.uniform(-1931365, 13689325):.{rng.randint(0, 6)}f}" for _ in range(280)]
    return values

def date_text(year, month, day, form):
    if form == "iso":
        sign = "-" if year < 0 else "+" if year > 9999 else ""
        return f"{sign}{abs(year):04d}-{month:02d}-{day:02d}"
    blank = " " if form == "dialog-blank" and year >= 0 and year <= 9999 else ""
    return f"{day:02d}.{month:02d}.{blank}{year:04d}" if year >= 0 else f"{day:02d}.{month:02d}.-{-year:04d}"

def date_values(zone_mark):
    fixed = ["2000-01-01T12:00", "01.01.2000 12:00", "01.01. 2000 12:00", "29.02.1900", "29.02.2000 00:00",
             "31.04.2000", "00.01.2000", "01.13.2000", "2000-01-01 24:00", "2000-01-01 23:60",
             "2000-01-01T12:00:30", "1.1.2000", "32768-01-01", "32767-12-31 23:59", "-9999-01-01",
             "-10000-01-01", "+12000-06-15T06:30", "2000-02-30", "15.10.1582 00:00", "04.10.1582"]
    if zone_mark:
        fixed += ["2000-01-01T12:00Z", "2000-01-01 12:00Z", "2000-01-01Z"]
    values = list(fixed)
    forms = ["iso", "dialog", "dialog-blank"]
    for _ in range(280):
        year = rng.choice([rng.randint(-9999, 32767), rng.randint(1600, 2100), rng.randint(1600, 2100)])
        month = rng.randint(1, 12)
        day = rng.randint(1, 28 if rng.random() < 0.9 else 31)
        text = date_text(year, month, day, rng.choice(forms))
        if rng.random() < 0.7:
            separator = "T" if text[2] != "." and rng.random() < 0.5 else " "
            text += f"{separator}{rng.randint(0, 23):02d}:{rng.randint(0, 59):02d}"
            if zone_mark and text[2] != "." and rng.random() < 0.3:
                text += "Z"
        values.append(text)
    return values

def rotation_values():
    fixed = ["1957.9959", "0", "-0.0000002", "-87923.7413921", "1e", "x", "-100000", "500000", "2271.5"]
    return fixed + [f"{rng.uniform(-80000, 400000):.{rng.randint(0, 7)}f}" for _ in range(290)]

def year_values():
    fixed = ["2000", "2000.00137", "-10000", "-9999.5", "32767.99", "32768", "-32769", "1e4", "year", "1900.5"]
    return fixed + [f"{rng.uniform(-9999, 32767):.{rng.randint(0, 6)}f}" for _ in range(290)]

batches = {
    "jd": jd_values(),
    "utc": date_values(True),
    "local": date_values(False),
    "julian": date_values(True),
    "carrot": rotation_values(),
    "year": year_values(),
}
for kind, values in batches.items():
    with open(f"{kind}.txt", "w", newline="\n") as f:
        f.write(f"# {kind}: {len(values)} values\n")
        f.writelines(value + "\n" for value in values)
