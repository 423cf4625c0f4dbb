"""ondavel --compare with no display: the printed numbers against those numpy found for the same
references (tests/signal/fixtures/compare/expected.txt), the exit codes at the tolerance's edge and on
bad input. Usage: compare_batch.py BINARY FIXTURES WORK"""
import os
import re
import shutil
import subprocess
import sys

binary, fixtures, work = sys.argv[1:4]
failures = []
shutil.rmtree(work, ignore_errors=True)
shutil.copytree(fixtures, work)
env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
# The numbers are read back in the C locale's form.
env.update(LC_ALL="C", LANG="C", LANGUAGE="")


def run(*args):
    done = subprocess.run([binary, *args], cwd=work, env=env, capture_output=True, text=True,
                          stdin=subprocess.DEVNULL, timeout=120)
    return done.returncode, done.stdout, done.stderr


def fail(text):
    failures.append(text)
    print("FAIL:", text)


LINE = re.compile(r"^(\d+) samples compared(?: \(samples (\d+) to (\d+) not compared\))?: (\d+) beyond tolerance "
                  r"\(([-+.\deE]+)%\), largest absolute difference ([-+.\deEinfa]+)(?: at sample (\d+))?, "
                  r"largest relative difference ([-+.\deEinfa]+), RMS ([-+.\deEinfa]+)\n$")


def close(got, want):
    return abs(got - want) <= 1e-12 + 1e-6 * abs(want)


# Each of numpy's cases: the program's own sine (period 250, amplitude 1, as the fixtures' signal) or the
# signal file given as FILE, against the reference.
for line in open(os.path.join(fixtures, "expected.txt")):
    if line.startswith("#"):
        continue
    f = line.split()
    name, signal, reference, column = f[0], f[1], f[2], int(f[3])
    compared, not_compared, mismatched = int(f[6]), int(f[7]), int(f[8])
    largest_abs, abs_sample, largest_rel, rel_sample, rms = float(f[9]), int(f[10]), float(f[11]), int(f[12]), float(f[13])
    args = ["--compare", reference] + (["--column", str(column)] if column else [])
    if signal != "signal.dat":
        args.append(signal)
    code, out, err = run(*args)
    want_code = 0 if mismatched == 0 else 1
    if code != want_code or err:
        fail("%s: ondavel %s: exit %d (not %d), stderr %r" % (name, " ".join(args), code, want_code, err))
        continue
    m = LINE.match(out)
    if not m:
        fail("%s: the line %r is not as expected" % (name, out))
        continue
    if int(m[1]) != compared or int(m[4]) != mismatched:
        fail("%s: %s compared, %s beyond; numpy: %d, %d" % (name, m[1], m[4], compared, mismatched))
    if not_compared and (m[2], m[3]) != (str(compared), str(compared + not_compared - 1)):
        fail("%s: not compared %s to %s" % (name, m[2], m[3]))
    share = 100.0 * mismatched / compared  # written to 4 digits
    if abs(float(m[5]) - share) > 1e-3 * share:
        fail("%s: share %s%%" % (name, m[5]))
    for what, got, want in (("largest absolute", m[6], largest_abs), ("largest relative", m[8], largest_rel),
                            ("RMS", m[9], rms)):
        if not close(float(got), want):
            fail("%s: %s difference %s, numpy %.17g" % (name, what, got, want))
    # Where the sine differs only in its last bit from numpy's, the sample is any.
    if largest_abs > 1e-12 and m[7] != str(abs_sample):
        fail("%s: largest absolute difference at sample %s, numpy %d" % (name, m[7], abs_sample))

# The tolerance's edge, in numbers exact in binary: |1.75 - 1| = 0.25 + 0.5 * |1| is within.
with open(os.path.join(work, "one.dat"), "w") as f:
    f.write("1\n")
with open(os.path.join(work, "at.dat"), "w") as f:
    f.write("1.75\n")
with open(os.path.join(work, "beyond.dat"), "w") as f:
    f.write("1.7500000000000002\n")
for signal, tolerance, rtol, want in (("at.dat", "0.25", "0.5", 0), ("beyond.dat", "0.25", "0.5", 1),
                                      ("at.dat", "0.25", "0.4999", 1), ("at.dat", "0.75", "0", 0)):
    code, out, err = run(signal, "--compare", "one.dat", "--tolerance", tolerance, "--rtol", rtol)
    if code != want or not out.startswith("1 samples compared (samples 1 to 499 not compared): %d beyond" % want):
        fail("%s against one.dat, atol %s, rtol %s: exit %d, %r" % (signal, tolerance, rtol, code, out))

# Composed with the signal's options: another period differs; --save writes and the comparison follows.
code, out, err = run("--period", "125", "--compare", "exact.dat")
if code != 1 or not out.startswith("500 samples compared: "):
    fail("--period 125 against the period-250 sine: exit %d, %r" % (code, out))
code, out, err = run("--save", "saved.dat", "--compare", "exact.dat")
if code != 0 or not os.path.exists(os.path.join(work, "saved.dat")):
    fail("--save with --compare: exit %d, %r %r" % (code, out, err))
# The saved file, rounded to 6 digits, matches the signal it came from with the default tolerance.
code, out, err = run("--compare", "saved.dat")
if code != 0 or not out.startswith("500 samples compared: 0 beyond tolerance"):
    fail("the saved file against its own signal: exit %d, %r" % (code, out))

# Bad input: exit 255, one line on standard error, nothing on standard output or written.
for args, message in (
        (["--compare", "gone.dat"], "ondavel: Could not load gone.dat: No such file or directory"),
        (["--compare", "table.csv"], "ondavel: table.csv has 2 columns (1 time, 2 captured): choose one with --column"),
        (["--compare", "table.csv", "--column", "volts"],
         "ondavel: --column volts: no such column; table.csv has 2 columns (1 time, 2 captured)"),
        (["--compare", "exact.dat", "--column", "2"],
         "ondavel: --column needs a FILE or a --compare REF that is a table"),
        (["--compare", "exact.dat", "--tolerance", "-1"], "ondavel: --tolerance -1: a tolerance is a number from 0 on"),
        (["--compare", "exact.dat", "--rtol", "x"], "ondavel: --rtol x: a tolerance is a number from 0 on"),
        (["--compare", "exact.dat", "--tolerance", "inf"], "ondavel: --tolerance inf: a tolerance is a number from 0 on"),
        (["--compare", "gone.dat", "--save", "never.dat"], "ondavel: Could not load gone.dat: No such file or directory"),
        (["--tolerance", "1", "--save", "never.dat"], "ondavel: --tolerance needs --compare"),
):
    code, out, err = run(*args)
    if code != 255 or out or err != message + "\n":
        fail("ondavel %s: exit %d, stdout %r, stderr %r" % (" ".join(args), code, out, err))
if os.path.exists(os.path.join(work, "never.dat")):
    fail("a refused comparison wrote never.dat")

code, out, err = run("--help")
for option in ("--compare REF", "--tolerance ATOL", "--rtol RTOL"):
    if code != 0 or "\n  %s " % option not in out:
        fail("--help does not list %s" % option)

# --column is the column of each table: REF's here, FILE's and REF's when both are tables.
code, out, err = run("--compare", "table.csv", "--column", "captured", "table.csv")
if code != 0 or not out.startswith("500 samples compared: 0 beyond tolerance"):
    fail("a table column against itself: exit %d, %r %r" % (code, out, err))

print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
sys.exit(1 if failures else 0)
