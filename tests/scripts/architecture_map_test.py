#!/usr/bin/env python3
"""docs/ARCHITECTURE.md stays a map of the checked folder order.

Its top-folder table has one row per top folder of scripts/check-includes
that holds code (then the test harnesses), and the table of each folder
order (FOLDER_ORDERS) one row per folder, numbered in that order; it stays
under 400 lines, no line over 400 characters, and every file or folder it
names in backquotes exists. Each rule is shown failing on a small map."""
import importlib.machinery
import importlib.util
import os
import re
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MAP = os.path.join(ROOT, "docs", "ARCHITECTURE.md")
MAX_LINES = 400
MAX_LINE_LENGTH = 400
TOP_HEADING = "## The top folders"


def load_checker():
    path = os.path.join(ROOT, "scripts", "check-includes")
    loader = importlib.machinery.SourceFileLoader("check_includes", path)
    module = importlib.util.module_from_spec(importlib.util.spec_from_loader("check_includes", loader))
    loader.exec_module(module)
    return module


check_includes = load_checker()
ROW = re.compile(r"^\|\s*(\d+)\s*\|\s*`([^`]+)`\s*\|")


def table_rows(lines, heading):
    """(number, folder) of the table's rows under the heading; None without the heading."""
    try:
        start = lines.index(heading)
    except ValueError:
        return None
    rows = []
    for line in lines[start + 1:]:
        if line.startswith("## "):
            break
        match = ROW.match(line)
        if match:
            rows.append((int(match.group(1)), match.group(2)))
    return rows


def order_heading(top):
    return f"## The folders of `{top}/`"


def map_problems(text, top_folders, folder_orders, exists):
    """What is wrong with the map text: every problem as one line."""
    problems = []
    lines = text.split("\n")
    if len(lines) >= MAX_LINES:
        problems.append(f"{len(lines)} lines, the map keeps under {MAX_LINES}")
    for number, line in enumerate(lines, 1):
        if len(line) > MAX_LINE_LENGTH:
            problems.append(f"line {number}: {len(line)} characters, at most {MAX_LINE_LENGTH}")
    tables = [(TOP_HEADING, top_folders)] + [(order_heading(top), order) for top, order in folder_orders.items()]
    for heading, folders in tables:
        rows = table_rows(lines, heading)
        if rows is None:
            problems.append(f"no section {heading!r}")
            continue
        want = [(i, name) for i, name in enumerate(folders, 1)]
        if rows != want:
            problems.append(f"{heading}: rows {rows} differ from the checked order {want}")
    for name in sorted(set(re.findall(r"`([^`\s]+/[^`\s]*)`", text))):
        if any(c in name for c in "*<>$") or name.startswith("-"):
            continue
        if not exists(name.rstrip("/")):
            problems.append(f"`{name}` names no file or folder of the tree")
    return problems


def tree_exists(name):
    path = os.path.join(ROOT, name)
    return any(os.path.exists(path + suffix) for suffix in ("", ".h", ".cpp"))


def checked_top_folders():
    checker = check_includes.Checker(ROOT)
    present = set(checker.project_folders())
    return [top for top in check_includes.TOP_ORDER if top in present] + \
        [harness for harness in check_includes.HARNESSES if harness in present]


class ArchitectureMap(unittest.TestCase):
    def test_the_map_rows_are_the_checked_folders_and_its_form_holds(self):
        with open(MAP, encoding="utf-8") as f:
            text = f.read()
        self.assertEqual(map_problems(text, checked_top_folders(), check_includes.FOLDER_ORDERS, tree_exists), [])

    def test_each_rule_fails_on_a_small_map(self):
        good = "\n".join([
            "# Map", TOP_HEADING, "| # | folder | holds |", "|---|---|---|",
            "| 1 | `pal` | the platform layer, `pal/gl` |", "| 2 | `engine` | the core |",
            order_heading("engine"), "| 1 | `base` | values |", "| 2 | `kernel` | the kernel |"])
        tops, orders = ["pal", "engine"], {"engine": ["base", "kernel"]}
        exists = lambda name: name in ("pal/gl", "engine")  # noqa: E731
        self.assertEqual(map_problems(good, tops, orders, exists), [])
        broken = {
            "a folder without a row": good.replace("| 2 | `kernel` | the kernel |", ""),
            "a row of no checked folder": good + "\n| 3 | `widgets` | none |",
            "rows out of order": good.replace("`base`", "`x`").replace("`kernel`", "`base`").replace("`x`", "`kernel`"),
            "a section missing": good.replace(order_heading("engine"), "## Engine"),
            "a long line": good + "\n" + "x" * (MAX_LINE_LENGTH + 1),
            "too many lines": good + "\n" * MAX_LINES,
            "a path that is not there": good.replace("`pal/gl`", "`pal/glx`"),
        }
        for what, text in broken.items():
            with self.subTest(what):
                self.assertTrue(map_problems(text, tops, orders, exists), what)


if __name__ == "__main__":
    unittest.main()
