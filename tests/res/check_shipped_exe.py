#!/usr/bin/env python3
"""Fails unless an executable is built the way Quirtle.exe ships.

usage: check_shipped_exe.py OBJDUMP EXE LINK_MAP

- no debug sections and no COFF symbol table (the link map beside the exe keeps the addresses);
- large-address-aware, so a 32-bit copy on 64-bit Windows may use up to 4 GB;
- the vectorised PNG Sub filter is compiled with SSE2 (found through the link map, since the exe
  itself has no symbols).
"""

import re
import struct
import subprocess
import sys

SSE2_FUNCTION = "quirtle::TakeRgb8RowSub"
# Packed-integer SSE2 instructions the vectorised loop cannot do without.
SSE2_INSTRUCTION = re.compile(r"\b(psubb|movdqu|pand|por|psrldq|pslldq)\b.*%xmm")
IMAGE_FILE_LARGE_ADDRESS_AWARE = 0x20


def objdump(objdump_path, *args):
    return subprocess.run([objdump_path, *args], check=True, capture_output=True,
                          text=True).stdout


def coff_header(exe):
    """(PointerToSymbolTable, NumberOfSymbols, Characteristics) of a PE file's COFF header."""
    with open(exe, "rb") as f:
        data = f.read(4096)
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise OSError("not a PE file")
    symbols_at, symbol_count = struct.unpack_from("<II", data, pe + 12)
    characteristics = struct.unpack_from("<H", data, pe + 22)[0]
    return symbols_at, symbol_count, characteristics


def debug_sections(headers):
    return re.findall(r"^\s*\d+\s+(\.z?debug\S*)", headers, re.MULTILINE)


def function_range(link_map, name):
    """Start of the function the link map names and the next address the map gives after it."""
    addresses = sorted({int(a, 16) for a in re.findall(r"^\s+0x([0-9a-f]+)\s", link_map,
                                                      re.MULTILINE)})
    match = re.search(rf"^\s+0x([0-9a-f]+)\s+{re.escape(name)}\(", link_map, re.MULTILINE)
    if not match:
        return None
    start = int(match.group(1), 16)
    following = [a for a in addresses if a > start]
    return start, (following[0] if following else start + 1024)


def problems(objdump_path, exe, map_path):
    found = []
    sections = debug_sections(objdump(objdump_path, "-h", exe))
    if sections:
        found.append("debug sections: " + ", ".join(sections))

    symbols_at, symbol_count, characteristics = coff_header(exe)
    if symbols_at or symbol_count:
        found.append(f"COFF symbol table present ({symbol_count} symbols)")
    if not characteristics & IMAGE_FILE_LARGE_ADDRESS_AWARE:
        found.append(f"not large-address-aware (Characteristics {characteristics:#06x})")

    with open(map_path, encoding="utf-8", errors="replace") as f:
        span = function_range(f.read(), SSE2_FUNCTION)
    if span is None:
        found.append(f"{SSE2_FUNCTION} not in the link map")
    else:
        listing = objdump(objdump_path, "-d", f"--start-address={span[0]:#x}",
                          f"--stop-address={span[1]:#x}", exe)
        if not SSE2_INSTRUCTION.search(listing):
            found.append(f"no SSE2 code in {SSE2_FUNCTION} at {span[0]:#x}")
    return found


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__.split("\n\n")[1] + "\n")
        return 2
    try:
        found = problems(*argv[1:])
    except (OSError, subprocess.CalledProcessError) as error:
        print(f"cannot read {argv[2]}: {error}")
        return 1
    for problem in found:
        print(problem)
    if not found:
        print(f"{argv[2]}: stripped, large-address-aware, SSE2 filter present")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
