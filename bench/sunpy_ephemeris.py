#!/usr/bin/python3
"""SunPy's time per instant for P, B0, L0 and the apparent radius (vectorised,
on all 2000 instants of tests/data/reference/ephemeris_sunpy.tsv at once)
against zv_bench's BM_SunEphemeris on the same instants, in one run: the two
alternate, each takes the least of its repetitions, and the ratio is printed.

    /usr/bin/python3 bench/sunpy_ephemeris.py [ZV_BENCH] [REPETITIONS]

ZV_BENCH defaults to build/release/bench/zv_bench. Needs Debian's
python3-sunpy, which only this script uses; no data is downloaded.
"""
import json
import os
import subprocess
import sys
import time
import warnings

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REFERENCE = os.path.join(ROOT, 'tests', 'data', 'reference', 'ephemeris_sunpy.tsv')


def main():
    bench = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build', 'release', 'bench', 'zv_bench')
    repetitions = int(sys.argv[2]) if len(sys.argv) > 2 else 5

    warnings.simplefilter('ignore')
    try:
        from astropy.time import Time
        from astropy.utils import iers
        from sunpy.coordinates import sun
    except ImportError as error:
        sys.exit('sunpy_ephemeris.py: %s (apt-get install python3-sunpy)' % error)
    iers.conf.auto_download = False

    with open(REFERENCE) as f:
        next(f)
        jd = [float(line.split('\t')[0]) for line in f if line.strip()]
    instants = Time(jd, format='jd', scale='utc')

    # One untimed pass, so that both sides start warm.
    sun.P(instants[:10])
    sunpy_times, zv_times = [], []
    for _ in range(repetitions):
        start = time.perf_counter()
        sun.P(instants), sun.B0(instants), sun.L0(instants), sun.angular_radius(instants)
        sunpy_times.append((time.perf_counter() - start) / len(jd) * 1e9)

        out = subprocess.run([bench, '--benchmark_filter=^BM_SunEphemeris$', '--benchmark_repetitions=3',
                              '--benchmark_enable_random_interleaving=true', '--benchmark_format=json'],
                             check=True, capture_output=True, text=True).stdout
        runs = json.loads(out)['benchmarks']
        zv_times += [r['real_time'] for r in runs if r.get('run_type') == 'iteration']

    sunpy_ns, zv_ns = min(sunpy_times), min(zv_times)
    print('instants: %d (1850-2100), repetitions: %d, least of each' % (len(jd), repetitions))
    print('SunPy, vectorised: %10.0f ns per instant' % sunpy_ns)
    print('SunEphemeris:      %10.0f ns per instant' % zv_ns)
    print('ratio SunPy / SunEphemeris: %.0f' % (sunpy_ns / zv_ns))


if __name__ == '__main__':
    main()
