# The translations are complete and current: lupdate, run over the sources as the build's
# ondavel_translations_update target runs it, changes nothing in TS (no text added, changed or dropped
# since it was translated); TS holds no unfinished or obsolete entry; and each translation keeps its
# text's placeholders (%1, %2, ...) and, for the texts that are printf formats, its conversions.
# Usage: translations_check.py LUPDATE TS [LUPDATE OPTIONS AND SOURCES...]
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

lupdate, ts, arguments = sys.argv[1], sys.argv[2], sys.argv[3:]
failures = []

with tempfile.TemporaryDirectory() as work:
    copy = f"{work}/current.ts"
    shutil.copyfile(ts, copy)
    subprocess.run([lupdate, *arguments, "-ts", copy], check=True, stdout=subprocess.DEVNULL)
    if open(copy, "rb").read() != open(ts, "rb").read():
        failures.append(f"{ts} is not current with the sources: run  cmake --build build --target "
                        "ondavel_translations_update  and translate what it adds")
        tree = ET.parse(copy)
        for context in tree.getroot():
            for message in context.findall("message"):
                if message.find("translation").get("type") == "unfinished":
                    failures.append(f"  new: {context.find('name').text}: {message.find('source').text!r}")

PRINTF_CONTEXTS = {"Program", "DataFile"}  # formatted with snprintf by the program
printf = re.compile(r"%[-+ #0]*[0-9*]*(\.[0-9*]+)?(hh|h|ll|l|L|z|j|t)?[diouxXeEfFgGaAcspn%]")
placeholder = re.compile(r"%[1-9][0-9]?")
count = 0
for context in ET.parse(ts).getroot():
    name = context.find("name").text
    for message in context.findall("message"):
        count += 1
        source = message.find("source").text or ""
        translation = message.find("translation")
        kind = translation.get("type")
        if kind in ("unfinished", "obsolete", "vanished"):
            failures.append(f"{name}: {source!r} is {kind}")
            continue
        text = translation.text or ""
        if name in PRINTF_CONTEXTS:
            if [m.group() for m in printf.finditer(text)] != [m.group() for m in printf.finditer(source)]:
                failures.append(f"{name}: {text!r} does not keep the conversions of {source!r}")
        elif sorted(placeholder.findall(text)) != sorted(placeholder.findall(source)):
            failures.append(f"{name}: {text!r} does not keep the placeholders of {source!r}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"{ts}: {count} texts, all translated and current")
