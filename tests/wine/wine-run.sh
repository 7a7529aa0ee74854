#!/usr/bin/env bash
# Runs a Windows program under wine64 in a session folder's prefix: wine-run.sh <session dir> <exe> [args]
set -euo pipefail
. "$(dirname "$0")/wine-env.sh" "$1"
shift
exec "$WINE" "$@"
