#!/usr/bin/env bash
# Runs a Windows program under Wine in a session folder's prefix: wine-run.sh <session dir> <exe> [args]
set -euo pipefail
. "$(dirname "$0")/wine-env.sh" "$1"
shift

# The machine field of a PE file's COFF header (332 = i386), empty for anything else.
pe_machine() {
  local header
  header=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ') || return 0
  [ -n "$header" ] || return 0
  od -An -tu2 -j$((header + 4)) -N2 "$1" 2>/dev/null | tr -d ' '
}

# A 32-bit program starts in the 32-bit loader, in the same prefix. Handed to wine64 it would be
# relaunched through start.exe, which stands between the caller and the program's own process
# and cannot start a program from a path longer than MAX_PATH.
loader=$WINE
if [ -x /usr/lib/wine/wine ] && [ -f "$1" ] && [ "$(pe_machine "$1")" = 332 ]; then
  loader=/usr/lib/wine/wine
fi
exec "$loader" "$@"
