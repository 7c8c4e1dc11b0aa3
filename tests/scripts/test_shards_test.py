#!/usr/bin/env python3
"""scripts/test-shards: the CTest entries of a GoogleTest program, a shard of
its tests each, and the sum of the shards' results.

The entries are checked on a stand-in program that prints a listing as
GoogleTest does; the sum on results written as GoogleTest's JSON output is:
a failed test, a skipped one and a test whose shard never reported are
named, and the last two fail the run."""
import json
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.normpath(os.path.join(HERE, "..", "..", "scripts", "test-shards"))

# What --gtest_list_tests prints: suites, their tests indented, the values of
# parameterised tests after "#", and a line the program printed itself.
LISTING = """Running main() from gtest_main.cc
Lists.
  AddsOne
  RemovesOne
Params/Offsets.
  Grows/0  # GetParam() = 1
  Grows/1  # GetParam() = 2
Reads.
  AnEmptyFile
"""
TESTS = ["Lists.AddsOne", "Lists.RemovesOne", "Params/Offsets.Grows/0", "Params/Offsets.Grows/1",
         "Reads.AnEmptyFile"]


def run(*args):
    return subprocess.run([sys.executable, SCRIPT] + list(args), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, text=True)


def gtest_json(results):
    """GoogleTest's JSON output for [(suite, name, outcome)], outcome one of
    passed, failed, skipped."""
    suites = {}
    for suite, name, outcome in results:
        test = {"name": name, "status": "RUN", "result": "SKIPPED" if outcome == "skipped" else "COMPLETED"}
        if outcome == "failed":
            test["failures"] = [{"failure": "x_test.cpp:12\nExpected equality", "type": ""}]
        suites.setdefault(suite, []).append(test)
    return {"testsuites": [{"name": s, "testsuite": t} for s, t in suites.items()]}


class Entries(unittest.TestCase):
    def test_the_entries_run_every_listed_test_once_in_shards_of_at_most_the_given_size(self):
        with tempfile.TemporaryDirectory() as tmp:
            program = os.path.join(tmp, "prog")
            with open(program, "w") as fh:
                fh.write("#!%s\nimport sys\nassert sys.argv[1:] == ['--gtest_list_tests']\n"
                         "sys.stdout.write(%r)\n" % (sys.executable, LISTING))
            os.chmod(program, 0o755)
            entries = os.path.join(tmp, "prog_shards.cmake")
            results = os.path.join(tmp, "gtest")
            r = run("entries", "--program", program, "--name", "prog", "--workdir", tmp, "--entries", entries,
                    "--results", results, "--per-entry", "2", "--cost-per-test", "0.5", "--env", "DATA=/d")
            self.assertEqual(r.returncode, 0, r.stderr)
            with open(os.path.join(results, "prog.tests")) as fh:
                self.assertEqual(fh.read(), "# shards 3\n" + "".join(t + "\n" for t in TESTS))
            with open(entries) as fh:
                text = fh.read()
            names = re.findall(r"add_test\(\[=\[(.*?)\]=\]", text)
            self.assertEqual(names, ["prog:1/3", "prog:2/3", "prog:3/3"])
            envs = re.findall(r"ENVIRONMENT \[=\[(.*?)\]=\] COST (\S+) LABELS gtest", text)
            self.assertEqual(len(envs), 3)
            for k, (env, cost) in enumerate(envs):
                self.assertEqual(env.split(";"), ["DATA=/d", "GTEST_TOTAL_SHARDS=3", "GTEST_SHARD_INDEX=%d" % k,
                                                  "GTEST_OUTPUT=json:%s/prog.%dof3.json" % (results, k + 1)])
                # GoogleTest gives shard k every third test from the k-th:
                # 2, 2 and 1 of the five.
                self.assertEqual(float(cost), [1.0, 1.0, 0.5][k])

    def test_a_program_that_cannot_list_its_tests_fails_the_build_step(self):
        with tempfile.TemporaryDirectory() as tmp:
            program = os.path.join(tmp, "prog")
            with open(program, "w") as fh:
                fh.write("#!/bin/sh\necho 'error while loading shared libraries' >&2\nexit 127\n")
            os.chmod(program, 0o755)
            r = run("entries", "--program", program, "--name", "prog", "--workdir", tmp,
                    "--entries", os.path.join(tmp, "e.cmake"), "--results", tmp, "--per-entry", "100")
            self.assertEqual(r.returncode, 1)
            self.assertIn("test-shards: prog could not list its tests (exit 127)", r.stderr)
            self.assertFalse(os.path.exists(os.path.join(tmp, "e.cmake")))


class Summary(unittest.TestCase):
    def summarize(self, shards, written):
        """The summary of program prog's TESTS in `shards` shards, where
        written maps a shard's number to its results."""
        with tempfile.TemporaryDirectory() as tmp:
            with open(os.path.join(tmp, "prog.tests"), "w") as fh:
                fh.write("# shards %d\n" % shards + "".join(t + "\n" for t in TESTS))
            for k, results in written.items():
                with open(os.path.join(tmp, "prog.%dof%d.json" % (k, shards)), "w") as fh:
                    json.dump(gtest_json(results), fh)
            return run("summary", "--results", tmp)

    def test_every_test_reported_and_passed(self):
        r = self.summarize(2, {1: [("Lists", "AddsOne", "passed"), ("Params/Offsets", "Grows/0", "passed"),
                                   ("Reads", "AnEmptyFile", "passed")],
                               2: [("Lists", "RemovesOne", "passed"), ("Params/Offsets", "Grows/1", "passed")]})
        self.assertEqual(r.returncode, 0, r.stdout)
        self.assertEqual(r.stdout, "gtest: 5 passed, 0 failed, 0 skipped\n")

    def test_failed_skipped_and_unreported_tests_are_named_and_fail_the_run(self):
        # Shard 2 crashed before it wrote its results.
        r = self.summarize(2, {1: [("Lists", "AddsOne", "failed"), ("Params/Offsets", "Grows/0", "skipped"),
                                   ("Reads", "AnEmptyFile", "passed")]})
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.stdout,
                         "gtest: 1 skipped:\n    Params/Offsets.Grows/0  (prog)\n"
                         "gtest: 1 failed:\n    Lists.AddsOne  (prog)\n"
                         "gtest: 2 did not report:\n    Lists.RemovesOne  (prog)\n    Params/Offsets.Grows/1  (prog)\n"
                         "gtest: 1 passed, 3 failed, 1 skipped\n"
                         "gtest: 2 listed tests did not report: their shard crashed, ended early "
                         "or did not run (see the CTest output above)\n")

    def test_a_skipped_test_alone_does_not_fail_the_run(self):
        r = self.summarize(1, {1: [("Lists", "AddsOne", "passed"), ("Lists", "RemovesOne", "skipped"),
                                   ("Params/Offsets", "Grows/0", "passed"), ("Params/Offsets", "Grows/1", "passed"),
                                   ("Reads", "AnEmptyFile", "passed")]})
        self.assertEqual(r.returncode, 0, r.stdout)
        self.assertTrue(r.stdout.endswith("gtest: 4 passed, 0 failed, 1 skipped\n"), r.stdout)


if __name__ == "__main__":
    unittest.main()
