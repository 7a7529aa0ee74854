#!/usr/bin/env python3
"""check-skips.py <build dir>...: names every case the trees' last CTest runs skipped.

Reads each tree's Testing/Temporary/LastTest.log for the lines "[  SKIPPED ] <case>" that
GoogleTest and tests/e2e/run_scenarios.py write. With CI=true, a skipped case that
tests/allowed_skips.txt does not allow for that tree fails the check (exit 1): a test that
cannot run in CI must say why in the repository, or run."""
import os
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SKIPPED = re.compile(r"^\[  SKIPPED \] ([A-Za-z_][\w.]*)")


def allowed():
    cases = {}
    for line in (ROOT / "tests" / "allowed_skips.txt").read_text().splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        trees, case, reason = line.split(None, 2)
        for tree in trees.split(","):
            cases[(tree, case)] = reason.strip()
    return cases


def skipped_cases(tree_dir):
    log = tree_dir / "Testing" / "Temporary" / "LastTest.log"
    if not log.is_file():
        return set()
    text = log.read_text(encoding="utf-8", errors="replace")
    return {match.group(1) for match in map(SKIPPED.match, text.splitlines()) if match}


def main(trees):
    ci = os.environ.get("CI") == "true"
    allowed_cases = allowed()
    unexplained = []
    for tree_dir in map(Path, trees):
        tree = tree_dir.name
        for case in sorted(skipped_cases(tree_dir)):
            reason = allowed_cases.get((tree, case))
            print(f"{tree}: skipped {case}" + (f" (allowed: {reason})" if reason else ""))
            if reason is None:
                unexplained.append(f"{tree}: {case}")
    if ci and unexplained:
        print("skips that tests/allowed_skips.txt does not explain, in a CI run:\n  " +
              "\n  ".join(unexplained), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
