"""The batch line reads each file it loads once: `ondavel FILE --save out.dat` reads (Linux's count of
the bytes a process read, /proc/PID/io) what `ondavel --save out.dat` reads and FILE's bytes, no more.
Each kind of file, short and long (past what a look at a file reads): a plain data file, one with a
UTF-8 byte order mark, UTF-16 either way round, a table, a table in UTF-16.
Usage: batch_reads.py BINARY WORK"""
import os
import shutil
import subprocess
import sys

from batch_run import batch_environment

binary, work = os.path.abspath(sys.argv[1]), sys.argv[2]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
env = batch_environment()
failures = []


def fail(text):
    failures.append(text)
    print("FAIL:", text)


def bytes_read(args):
    """The exit code and the bytes the run read, counted by the system before the process is reaped.
    No out.dat before it: the batch line reads an output it replaces, to put it back on a failure."""
    if os.path.exists(os.path.join(work, "out.dat")):
        os.remove(os.path.join(work, "out.dat"))
    child = subprocess.Popen([binary, *args], cwd=work, env=env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    os.waitid(os.P_PID, child.pid, os.WEXITED | os.WNOWAIT)  # ended, its count still there
    with open("/proc/%d/io" % child.pid) as io:
        read = next(int(line.split()[1]) for line in io if line.startswith("rchar:"))
    child.wait()
    return child.returncode, read, child.stderr.read().decode()


def lines(count, table):
    return "".join(("%d,%.4f\n" if table else "%.4f\n") % ((i, i * 0.25) if table else (i * 0.25,))
                   for i in range(count))


def utf16(text, big):
    return (b"\xfe\xff" if big else b"\xff\xfe") + text.encode("utf-16-be" if big else "utf-16-le")


KINDS = [
    ("plain", lambda n: lines(n, False).encode(), []),
    ("utf8_bom", lambda n: b"\xef\xbb\xbf" + lines(n, False).encode(), []),
    ("utf16le", lambda n: utf16(lines(n, False), False), []),
    ("utf16be", lambda n: utf16(lines(n, False), True), []),
    ("table", lambda n: ("t,v\n" + lines(n, True)).encode(), ["--column", "v"]),
    ("utf16_table", lambda n: utf16("t,v\n" + lines(n, True), False), ["--column", "v"]),
]
# 600 rows fill the buffer; 12000 are past a look's 64 KiB in every kind and past a data file's
# first 256 KiB piece in UTF-16, yet within the 1 MiB read past the last sample.
code, alone, err = bytes_read(["--save", "out.dat"])
if code != 0:
    fail("ondavel --save out.dat: exit %d, %r" % (code, err))
for name, make, options in KINDS:
    for count in (600, 12000):
        path = "%s_%d.dat" % (name, count)
        content = make(count)
        with open(os.path.join(work, path), "wb") as f:
            f.write(content)
        code, read, err = bytes_read([*options, path, "--save", "out.dat"])
        if code != 0:
            fail("%s: ondavel %s --save out.dat: exit %d, %r" % (name, path, code, err))
        elif read - alone != len(content):
            fail("%s: %d bytes, read %d beside what a run without it reads (%.2f times)"
                 % (path, len(content), read - alone, (read - alone) / len(content)))

print("%d passed, %d failed" % (0 if failures else 1, 1 if failures else 0))
sys.exit(1 if failures else 0)
