#!/usr/bin/env python3
"""Fails unless every DLL an executable imports is a part of Windows.

usage: check_imports.py OBJDUMP EXE

Quirtle.exe is shipped alone, so a link that pulls in a MinGW runtime DLL (libwinpthread-1,
libstdc++-6, libgcc_s_*) or a library DLL (zlib1, libjpeg-*) gives a program that does not start.
"""

import subprocess
import sys

SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "dwmapi.dll", "gdi32.dll", "kernel32.dll",
    "msvcrt.dll", "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
    "uxtheme.dll", "version.dll", "winmm.dll",
}


def imported_dlls(objdump, exe):
    listing = subprocess.run([objdump, "-p", exe], check=True, capture_output=True, text=True)
    names = []
    for line in listing.stdout.splitlines():
        line = line.strip()
        if line.startswith("DLL Name:"):
            names.append(line[len("DLL Name:"):].strip())
    return names


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__.split("\n\n")[1] + "\n")
        return 2
    try:
        names = imported_dlls(argv[1], argv[2])
    except (OSError, subprocess.CalledProcessError) as error:
        print(f"cannot list the imports of {argv[2]}: {error}")
        return 1
    if not names:
        # A Windows program always imports at least kernel32: no list means objdump misread it.
        print(f"no imports found in {argv[2]}")
        return 1
    foreign = [n for n in names if n.lower() not in SYSTEM_DLLS]
    print("imports:", ", ".join(names))
    if foreign:
        print("not part of Windows:", ", ".join(foreign))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
