#!/usr/bin/env python3
"""The path normalisation table of the foundation library's tests, checked
against Python's own normalisation: every row that names ntpath or
posixpath must give the same result there (ntpath's backslashes read as
"/"). Rows marked "rule" are kept apart on purpose and are not checked."""
import ntpath
import os
import posixpath
import sys

TABLE = os.path.join(os.path.dirname(__file__), "..", "foundation", "path_normalisation.txt")


def main():
    failures = []
    checked = 0
    with open(TABLE, encoding="utf-8") as table:
        for line in table:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            given, expected, modules = line.split("\t")
            for module in modules.split():
                if module == "rule":
                    continue
                if module == "ntpath":
                    got = ntpath.normpath(given).replace("\\", "/")
                elif module == "posixpath":
                    got = posixpath.normpath(given)
                else:
                    failures.append("%r: unknown module %s" % (given, module))
                    continue
                checked += 1
                if got != expected:
                    failures.append("%r: %s gives %r, the table %r" % (given, module, got, expected))
    for failure in failures:
        print(failure)
    if checked == 0:
        print("no rows checked")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
