"""Runs one scenario file as `python3 -m unittest -v` does, and says what did not run.

Each skipped test gets a line `[  SKIPPED ] <test id>: <reason>` (GoogleTest's form, which
scripts/check-skips.py reads), and a run that passed with a skip ends with 77, which CTest reports
as skipped, never as passed. A file in which no test ran (none defined, or every one skipped)
fails: it proved nothing."""
import sys
import unittest
from pathlib import Path

SKIPPED = 77  # the tests' SKIP_RETURN_CODE


def main(script):
    sys.path.insert(0, str(Path(script).resolve().parent))
    module = Path(script).stem
    suite = unittest.defaultTestLoader.loadTestsFromName(module)
    result = unittest.TextTestRunner(verbosity=2, stream=sys.stderr).run(suite)
    for test, reason in result.skipped:
        print(f"[  SKIPPED ] {test.id()}: {reason}", flush=True)
    ran = result.testsRun - len(result.skipped)
    if ran == 0:
        print(f"{script}: no test ran", flush=True)
        return 1
    if not result.wasSuccessful():
        return 1
    return SKIPPED if result.skipped else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
