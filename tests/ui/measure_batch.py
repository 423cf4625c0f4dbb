"""ondavel --measure and --export-spectrum with no display: the printed numbers and the spectrum's file
against those numpy found for the same signals (tests/signal/fixtures/measure), their form in any
language, all-or-none with the other outputs, and FFTW loaded only for a spectrum.
Where FFTW cannot be loaded (WITHOUT_FFTW: folders that each shadow it, in turn): no spectrum, said;
every measurement but a period only the spectrum finds.
Usage: measure_batch.py BINARY FIXTURES WORK [WITHOUT_FFTW]"""
import math
import os
import re
import subprocess
import sys

from batch_run import batch_environment, work_folder

binary, fixtures, work = sys.argv[1:4]
failures = []
work_folder(fixtures, work)
env = batch_environment()  # the numbers are read back in the C locale's form


def run(*args, extra=None):
    done = subprocess.run([binary, *args], cwd=work, env=dict(env, **(extra or {})), capture_output=True, encoding="utf-8",
                          stdin=subprocess.DEVNULL, timeout=120)
    return done.returncode, done.stdout, done.stderr


def fail(text):
    failures.append(text)
    print("FAIL:", text)


NAMES = ["mean", "rms", "min", "min_sample", "max", "max_sample", "peak_to_peak", "period", "frequency"]
# A value as C's "%.17g" writes it in the C locale (or "none"): what a script reads back exactly.
VALUE = re.compile(r"^(none|-?inf|nan|-?\d(\.\d+)?(e[-+]\d\d+)?|-?\d+(\.\d+)?|-?0\.0*\d+)$")


def measured(out, what):
    """The "name value" lines as a dict, each checked for its form and 17 significant digits."""
    values = {}
    for line in out.splitlines():
        name, _, value = line.partition(" ")
        if not VALUE.match(value):
            fail("%s: the line %r is not 'name value'" % (what, line))
            continue
        if value not in ("none", "nan", "inf", "-inf") and not name.endswith("_sample") \
                and "%.17g" % float(value) != value:
            fail("%s: %r is not in 17 significant digits" % (what, line))
        values[name] = None if value == "none" else float(value)
    return values


def check(values, prefix, row, what, snr):
    scale = max(1.0, abs(row["A"]))
    for name, key in (("mean", "mean"), ("rms", "rms"), ("min", "min"), ("max", "max"),
                      ("peak_to_peak", "peak_to_peak")):
        got = values.get(prefix + name)
        if got is None or abs(got - row[key]) > 1e-13 * scale:
            fail("%s: %s%s %r, numpy %.17g" % (what, prefix, name, got, row[key]))
    period, frequency = values.get(prefix + "period", "missing"), values.get(prefix + "frequency", "missing")
    if row["period"] == 0:
        if period is not None or frequency is not None:
            fail("%s: %speriod %r, frequency %r, not none" % (what, prefix, period, frequency))
    elif period in (None, "missing") or abs(period / row["period"] - 1) > 1e-3 \
            or abs(frequency * row["period"] - 1) > 1e-3:
        fail("%s: %speriod %r, frequency %r; numpy's period %g" % (what, prefix, period, frequency, row["period"]))
    if snr and abs(values.get(prefix + "snr_db", math.inf) - row["snr_db"]) > 1e-9:
        fail("%s: %ssnr_db %r, numpy %.17g" % (what, prefix, values.get(prefix + "snr_db"), row["snr_db"]))
    if not snr and prefix + "snr_db" in values:
        fail("%s: %ssnr_db with no clean signal" % (what, prefix))


rows = []
for line in open(os.path.join(fixtures, "expected.txt")):
    if line.startswith("#"):
        continue
    f = line.split()
    rows.append(dict(name=f[0], T=f[1], A=float(f[2]), amplitude=f[2], seed=int(f[3]), file=f[4], mean=float(f[5]),
                     rms=float(f[6]), min=float(f[7]), max=float(f[9]), peak_to_peak=float(f[11]),
                     period=float(f[12]), snr_db=float(f[13])))

# Each of numpy's cases: the generator's sine made by the options, the noisy one with its seed, the file.
for row in rows:
    if row["file"] == "-":
        args = ["--period", row["T"], "--amplitude", row["amplitude"]]
    elif row["seed"] >= 0:
        args = ["--period", row["T"], "--amplitude", row["amplitude"], "--noise", "--seed", str(row["seed"])]
    else:
        args = [row["file"]]
    code, out, err = run("--measure", *args)
    if code != 0 or err:
        fail("%s: ondavel --measure %s: exit %d, stderr %r" % (row["name"], " ".join(args), code, err))
        continue
    values = measured(out, row["name"])
    want = NAMES + (["snr_db"] if row["seed"] >= 0 else [])
    if list(values) != want:
        fail("%s: lines %s, not %s" % (row["name"], list(values), want))
    check(values, "", row, row["name"], row["seed"] >= 0)

noisy = next(r for r in rows if r["name"] == "noisy")
clipped = next(r for r in rows if r["name"] == "clipped")
noisy_args = ["--period", noisy["T"], "--noise", "--seed", str(noisy["seed"])]

# In German too: the same lines, '.' and all.
code, out, err = run("--measure", *noisy_args, extra=dict(LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8"))
code_c, out_c, err_c = run("--measure", *noisy_args)
if code != 0 or out != out_c:
    fail("--measure under de_DE.UTF-8: exit %d, %r, not the C locale's %r" % (code, out, out_c))

# With --compare: the reference's and the difference's lines too. The noisy file against the same
# noise made again: the difference is rounding only, flat, with no period.
code, out, err = run("--measure", "--compare", "noisy.dat", *noisy_args)
values = measured(out, "--compare")
if code != 0 or err:
    fail("--measure --compare: exit %d, stderr %r" % (code, err))
check(values, "", noisy, "--compare, the signal", True)
check(values, "reference_", noisy, "--compare, the reference", False)
flat = dict(noisy, mean=0.0, rms=0.0, min=0.0, max=0.0, peak_to_peak=0.0, period=0)
check(values, "difference_", flat, "--compare, the difference", False)
if list(values)[len(NAMES) + 1:] != ["reference_" + n for n in NAMES] + ["difference_" + n for n in NAMES]:
    fail("--measure --compare: lines %s" % list(values))
# A file's signal with --noise: no clean signal to hold it against, so no snr_db.
code, out, err = run("--measure", "--noise", "clipped.dat")
if code != 0 or "snr_db" in out:
    fail("--measure --noise FILE: exit %d, %r" % (code, out))


def spectrum_file(name):
    levels = []
    with open(os.path.join(work, name)) as f:
        header = f.readline()
        for line in f:
            frequency, level = line.rstrip("\n").split(",")
            levels.append((float(frequency), float(level)))
    return header, levels


def check_spectrum(name, fixture, what):
    header, levels = spectrum_file(name)
    if header != "frequency,magnitude_db\n":
        fail("%s: header %r" % (what, header))
    want = [tuple(map(float, l.split()[1:3])) for l in open(os.path.join(fixtures, fixture)) if l[0] != "#"]
    if len(levels) != len(want):
        fail("%s: %d bins, numpy %d" % (what, len(levels), len(want)))
        return
    top = max(w[1] for w in want)
    for k, ((frequency, level), (want_frequency, want_level)) in enumerate(zip(levels, want)):
        if frequency != want_frequency or (want_level > top - 200
                                           and abs(level - want_level) > 1e-9 * max(1, top - want_level)):
            fail("%s: bin %d: %r %r, numpy %r %r" % (what, k, frequency, level, want_frequency, want_level))
            return


# The spectrum's file, composed with the signal's options, FILE and --save; written in any language
# with '.', as every other file.
code, out, err = run("--period", "125", "--export-spectrum", "sine.csv", "--save", "sine.dat",
                     extra=dict(LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8"))
if code != 0 or out or err or not os.path.exists(os.path.join(work, "sine.dat")):
    fail("--export-spectrum with --save: exit %d, %r %r" % (code, out, err))
else:
    check_spectrum("sine.csv", "spectrum_sine_125_1.txt", "the period-125 sine's spectrum")
code, out, err = run("noisy.dat", "--export-spectrum", "noisy.csv", "--measure")
if code != 0 or err:
    fail("FILE --export-spectrum --measure: exit %d, %r" % (code, err))
else:
    check_spectrum("noisy.csv", "spectrum_noisy.txt", "the noisy file's spectrum")
    check(measured(out, "with the spectrum"), "", noisy, "--measure beside --export-spectrum", False)

# All or none: an output that cannot be written leaves the spectrum unwritten, and the other way round.
os.mkdir(os.path.join(work, "folder"))
for args, kept in ((["--export-spectrum", "never.csv", "--save", "missing/x.dat"], "never.csv"),
                   (["--export-spectrum", "folder", "--save", "never.dat"], "never.dat")):
    code, out, err = run(*args)
    if code != 255 or not err.startswith("ondavel: Could not ") or os.path.exists(os.path.join(work, kept)):
        fail("ondavel %s: exit %d, stderr %r, %s %s" % (" ".join(args), code, err, kept,
                                                         "written" if os.path.exists(os.path.join(work, kept))
                                                         else "not written"))

# FFTW is opened for a spectrum only: not for a save, nor for measuring a period the crossings tell.
for args, loads in ((["--save", "plain.dat"], False), (["--measure"], False),
                    (["--export-spectrum", "loads.csv"], True)):
    code, out, err = run(*args, extra=dict(LD_DEBUG="files"))
    if code != 0 or ("libfftw3" in err) != loads:
        fail("ondavel %s: exit %d, FFTW %s" % (" ".join(args), code, "loaded" if "libfftw3" in err else "not loaded"))

# Without FFTW: --export-spectrum fails saying why, and the outputs beside it are not written;
# --measure gives numpy's numbers, and numpy's period or none (one the crossings cannot tell).
for kind in (os.listdir(sys.argv[4]) if len(sys.argv) > 4 else []):
    hidden = dict(LD_LIBRARY_PATH=os.path.join(sys.argv[4], kind))
    code, out, err = run("--export-spectrum", "hidden.csv", "--save", "hidden.dat", extra=hidden)
    if code != 255 or err != "ondavel: Could not export hidden.csv: FFTW, which computes the spectrum, is not " \
                              "installed\n" or os.path.exists(os.path.join(work, "hidden.csv")) \
            or os.path.exists(os.path.join(work, "hidden.dat")):
        fail("%s FFTW: --export-spectrum --save: exit %d, %r, %s" % (kind, code, err, sorted(os.listdir(work))))
    periods = {}
    for row in rows:
        args = ["--period", row["T"], "--amplitude", row["amplitude"]] if row["file"] == "-" else [row["file"]]
        code, out, err = run("--measure", *args, extra=hidden)
        values = measured(out, "%s FFTW, %s" % (kind, row["name"]))
        periods[row["name"]] = values.get("period")
        if code != 0 or err:
            fail("%s FFTW: --measure %s: exit %d, %r" % (kind, " ".join(args), code, err))
        check(values, "", row if values.get("period") is not None else dict(row, period=0),
              "%s FFTW, %s" % (kind, row["name"]), False)
    told = [name for name in ("sine_3_1", "sine_7.5_1000", "sine_125_1", "sine_250_1000", "clipped")
            if periods.get(name) is None]
    if told:
        fail("%s FFTW: no period for %s, which the crossings tell" % (kind, ", ".join(told)))

code, out, err = run("--help")
for option in ("--measure", "--export-spectrum OUT"):
    if code != 0 or not re.search(r"\n  %s[ \n]" % re.escape(option), out):
        fail("--help does not list %s" % option)

# And in German.
code, out, err = run("--help", extra=dict(LANGUAGE="de", LC_ALL="de_DE.UTF-8", LANG="de_DE.UTF-8"))
for text in ("\n  --measure           die Messwerte ausgeben, je eine Zeile „Name Wert“",
             "\n  --export-spectrum ZIEL\n", "das Betragsspektrum (Hann-Fenster) in die CSV-Datei ZIEL schreiben"):
    if code != 0 or text not in out:
        fail("--help in German lacks %r" % text)

print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
sys.exit(1 if failures else 0)
