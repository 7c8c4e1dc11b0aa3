#!/usr/bin/env python3
"""Hand frees of item lists in fold/ and render/ only go down.

An item list held by engine::ItemListPtr is freed when its holder goes, also
while a fold fault unwinds; one freed by hand (freeItemList, freeItem) leaks
when a throw passes between making and freeing it. The count of hand frees in
each folder's sources may not rise above its limit. When work brings a count
down, lower the limit to it so that it stays down. Calls are counted in code,
not in comments."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# Highest count of hand frees each folder may hold.
LIMITS = {
    "fold": 414,
    "render": 15,
}

CALL = re.compile(r"\bfree(?:ItemList|Item)\s*\(")
SOURCE_SUFFIXES = (".cpp", ".h")


TOKENS = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'|//[^\n]*|/\*.*?\*/', re.S)


def strip_comments(text):
    """The text with comments and the contents of string and character literals blanked."""
    return TOKENS.sub(lambda m: "\n" * m.group(0).count("\n") if m.group(0)[0] == "/" else '""', text)


def count_in_text(text):
    return len(CALL.findall(strip_comments(text)))


def count_hand_frees(folder):
    """Hand frees of item lists in the folder's sources, and the count per file."""
    per_file = {}
    for dirpath, dirnames, filenames in os.walk(folder):
        dirnames.sort()
        for name in sorted(filenames):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(dirpath, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                found = count_in_text(f.read())
            if found:
                per_file[os.path.relpath(path, ROOT)] = found
    return sum(per_file.values()), per_file


class CounterTest(unittest.TestCase):
    def test_counts_calls_in_code_only(self):
        cases = [
            ("engine::freeItemList(&items);", 1),
            ("freeItem(&a); freeItemList (&b);", 2),
            ("// freeItemList(&items);", 0),
            ("/* freeItem(&a);\n freeItemList(&b); */ x();", 0),
            ('log("freeItemList(") ;', 0),
            ("freeItemTree(&t); freeItemListEntry(&e); myfreeItem(&x);", 0),
            ("a = 1; // freeItem(&a)\nfreeItem(&b);", 1),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(count_in_text(text), expected)


class RatchetTest(unittest.TestCase):
    def test_hand_frees_stay_at_or_below_their_limits(self):
        for folder, limit in LIMITS.items():
            with self.subTest(folder=folder):
                total, per_file = count_hand_frees(os.path.join(ROOT, folder))
                if total > limit:
                    worst = sorted(per_file.items(), key=lambda kv: -kv[1])[:10]
                    listing = "\n".join(f"  {n:4d} {path}" for path, n in worst)
                    self.fail(f"{folder}/ frees item lists by hand {total} times, above its limit {limit}: "
                              f"hold new lists in engine::ItemListPtr.\nMost in:\n{listing}")
                if total < limit:
                    print(f"{folder}/: {total} hand frees, below the limit {limit}: lower LIMITS to {total}",
                          file=sys.stderr)


if __name__ == "__main__":
    unittest.main()
