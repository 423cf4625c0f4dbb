"""ondavel --compare with no display: the printed numbers against those numpy found for the same
references (tests/signal/fixtures/compare/expected.txt), the exit codes at the tolerance's edge and on
bad input. Usage: compare_batch.py BINARY FIXTURES WORK"""
import os
import re
import shutil
import subprocess
import sys

from batch_run import batch_environment, work_folder
import xml.etree.ElementTree as ET
import zlib

binary, fixtures, work = sys.argv[1:4]
failures = []
work_folder(fixtures, work)
env = batch_environment()  # the numbers are read back in the C locale's form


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
for option in ("--compare REF", "--tolerance ATOL", "--rtol RTOL", "--export-graph OUT", "--graph-size WxH", "--batch"):
    if code != 0 or "\n  %s " % option not in out:
        fail("--help does not list %s" % option)

# --column is the column of each table: REF's here, FILE's and REF's when both are tables.
code, out, err = run("--compare", "table.csv", "--column", "captured", "table.csv")
if code != 0 or not out.startswith("500 samples compared: 0 beyond tolerance"):
    fail("a table column against itself: exit %d, %r %r" % (code, out, err))

# --export-graph: the graph as the window draws it, with no display, in the format the extension names
# in any case. A picture is judged by its pixels: the red signal's, the teal reference's, and the dark
# text of the legend in the plotting area's top right corner, where nothing else is dark. (Over the same
# samples the dashed reference hides much of the red line: a few red pixels are enough to show it.)
def png_pixels(name):
    """The PNG's width, height and rows of (r, g, b), 8-bit RGB or RGBA as Qt and pdftoppm write them."""
    blob = open(name, "rb").read()
    if blob[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    at, idat, width, height, kind = 8, b"", 0, 0, 0
    while at < len(blob):
        length = int.from_bytes(blob[at:at + 4], "big")
        tag, body = blob[at + 4:at + 8], blob[at + 8:at + 8 + length]
        at += 12 + length
        if tag == b"IHDR":
            width, height, depth, kind = int.from_bytes(body[:4], "big"), int.from_bytes(body[4:8], "big"), body[8], body[9]
            if depth != 8 or kind not in (2, 6):
                return None
        elif tag == b"IDAT":
            idat += body
    step = 3 if kind == 2 else 4
    raw, stride, rows, previous = zlib.decompress(idat), width * step, [], bytearray(width * step)
    for y in range(height):
        line, f = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)]), raw[y * (stride + 1)]
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b, c = previous[i], previous[i - step] if i >= step else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def looks(width, height, rows):
    """How many red and teal pixels, and dark ones in the legend's corner."""
    red = teal = legend = 0
    for y in range(height):
        for x in range(width):
            r, g, b = rows[y][x]
            red += r > 180 and g < 100 and b < 100
            teal += b > r + 40 and g > r + 20
            legend += r < 90 and g < 90 and b < 90 and 0.72 * width < x < 0.95 * width and 0.05 * height < y < 0.15 * height
    return red, teal, legend


def svg_looks(name):
    """The points of the red and the teal polylines, and whether the legend names both."""
    text = open(name, encoding="utf-8").read()
    points = {"#ff0000": 0, "#0088aa": 0}
    for element in ET.fromstring(text).iter("{http://www.w3.org/2000/svg}g"):
        stroke = element.get("stroke", "").lower()
        if stroke in points:
            for line in element.iter("{http://www.w3.org/2000/svg}polyline"):
                points[stroke] += len(line.get("points", "").split())
    return points["#ff0000"], points["#0088aa"], ">Signal<" in text and ">Reference: exact.dat<" in text


env["XDG_RUNTIME_DIR"] = os.path.join(work, "runtime")  # Qt's, private, so that it says nothing of it
os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
have_pdftoppm = shutil.which("pdftoppm") is not None
for out, args, want_code, width, height in (
        ("signal.png", [], 0, 1600, 1000),  # 800x500 logical pixels, at twice the screen's density
        ("against.PNG", ["--compare", "exact.dat"], 0, 1600, 1000),
        ("differs.png", ["--period", "125", "--compare", "exact.dat"], 1, 1600, 1000),
        ("sized.png", ["--compare", "exact.dat", "--graph-size", "600x400"], 0, 1200, 800),
        ("against.pdf", ["--compare", "exact.dat"], 0, 800, 500),
        ("signal.Pdf", ["--noise", "--seed", "7"], 0, 800, 500),
        ("against.svg", ["--compare", "exact.dat"], 0, 0, 0),
        ("signal.SVG", [], 0, 0, 0),
):
    code, printed, err = run(*args, "--export-graph", out)
    described = "ondavel %s --export-graph %s" % (" ".join(args), out)
    if code != want_code or err or not os.path.exists(os.path.join(work, out)):
        fail("%s: exit %d (not %d), stderr %r" % (described, code, want_code, err))
        continue
    if bool(printed) != ("--compare" in args):
        fail("%s: printed %r" % (described, printed))
    reference = "--compare" in args
    picture = os.path.join(work, out)
    if out.lower().endswith(".svg"):
        red, teal, named = svg_looks(picture)
        if red < 200 or (teal >= 200) != reference or named != reference:
            fail("%s: red polyline %d points, teal %d, legend %s" % (described, red, teal, named))
        continue
    if out.lower().endswith(".pdf"):
        if open(picture, "rb").read(5) != b"%PDF-":
            fail("%s is no PDF" % out)
            continue
        if not have_pdftoppm:
            continue
        # At the resolution the page was written for: one logical pixel to one dot.
        subprocess.run(["pdftoppm", "-png", "-r", "96", "-singlefile", picture, picture[:-4]], check=True)
        picture = picture[:-4] + ".png"
    pixels = png_pixels(picture)
    if not pixels or pixels[:2] != (width, height):
        fail("%s: not a %dx%d PNG: %s" % (described, width, height, pixels and pixels[:2]))
        continue
    red, teal, legend = looks(*pixels)
    if red < width // 5 or (teal > width) != reference or (legend > 20) != reference:
        fail("%s: %d red pixels, %d teal, %d dark in the legend's corner" % (described, red, teal, legend))

# The offscreen platform is the program's choice, whatever the environment names.
done = subprocess.run([binary, "--export-graph", "xcb.svg"], cwd=work, env=dict(env, QT_QPA_PLATFORM="xcb"),
                      capture_output=True, text=True, stdin=subprocess.DEVNULL, timeout=120)
if done.returncode != 0 or done.stderr or not os.path.exists(os.path.join(work, "xcb.svg")) \
        or svg_looks(os.path.join(work, "xcb.svg"))[0] < 200:
    fail("--export-graph under QT_QPA_PLATFORM=xcb with no display: exit %d, %r" % (done.returncode, done.stderr))

# Bad input: exit 255, one line on standard error, and none of the outputs written.
for args, message in (
        (["--export-graph", "graph.jpg", "--save", "never.dat"],
         "ondavel: --export-graph graph.jpg: the name must end in .png, .pdf or .svg"),
        (["--export-graph", "never.png", "--compare", "gone.dat"], "ondavel: Could not load gone.dat: No such file or directory"),
        (["--export-graph", "never.png", "--save", "never.dat", "--export", "never.txt"],
         "ondavel: --export never.txt: the name must end in .csv, .npy or .wav"),
        (["--export-graph", "never.png", "--save", "never.png"], "ondavel: never.png is named as two outputs"),
        (["--export-graph", "nowhere/never.png", "--save", "never.dat"],
         "ondavel: Could not export nowhere/never.png: No such file or directory"),
        (["--export-graph", "never.png", "--graph-size", "800"], "ondavel: --graph-size 800: WIDTHxHEIGHT, each 100 to 4000, as 800x500"),
        (["--export-graph", "never.png", "--graph-size", "99x500"],
         "ondavel: --graph-size 99x500: WIDTHxHEIGHT, each 100 to 4000, as 800x500"),
        (["--export-graph", "never.png", "--graph-size", "+800x500"],
         "ondavel: --graph-size +800x500: WIDTHxHEIGHT, each 100 to 4000, as 800x500"),
        (["--graph-size", "800x500", "--save", "never.dat"], "ondavel: --graph-size needs --export-graph"),
):
    before = sorted(os.listdir(work))
    code, out, err = run(*args)
    if code != 255 or out or err != message + "\n" or sorted(os.listdir(work)) != before:
        fail("ondavel %s: exit %d, stdout %r, stderr %r" % (" ".join(args), code, out, err))

print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
sys.exit(1 if failures else 0)
