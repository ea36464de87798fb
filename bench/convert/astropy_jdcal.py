#!/usr/bin/env python3
"""The peers' way of converting a list of Julian Days, for the batch benchmark:
reads one JD a line on standard input and writes, tab-separated, the UTC date
and time (astropy), the Julian-calendar date (jdcal) and the decimal year
(astropy) of each. A subset of what `zentrovel convert` writes, done as a
script author would: vectorised astropy, jdcal per value."""
import sys
import warnings

import erfa
import jdcal
import numpy
from astropy.time import Time

# UTC before 1960 and after the last known leap second is "dubious" to ERFA;
# the conversion is the same, only the warnings would cost time.
warnings.simplefilter("ignore", erfa.ErfaWarning)

MJD0 = 2400000.5


def main():
    jds = numpy.array([float(line) for line in sys.stdin if line.strip() and not line.startswith("#")])
    times = Time(jds, format="jd", scale="utc")
    iso = times.iso          # "2000-01-01 12:00:00.000"
    years = times.decimalyear
    out = sys.stdout
    write = out.write
    for jd, utc, year in zip(jds.tolist(), iso, years.tolist()):
        y, m, d, _ = jdcal.jd2jcal(MJD0, jd - MJD0)
        write(f"{utc[:10]}\t{utc[11:16]}\t{y:04d}-{m:02d}-{d:02d}\t{year:.5f}\n")
    out.flush()


if __name__ == "__main__":
    main()
