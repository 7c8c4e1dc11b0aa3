#!/usr/bin/env python3
"""scripts/unity-batches: which sources share a batch. Each case is a small
tree of sources and headers; the planner's grouping is checked, and a batch
it forms is compiled (g++ -fsyntax-only), so that a grouping that changes
what a file means fails here rather than in the build.

The cases are those of test sources whose helpers lie in a namespace named
after the file, inside the file's anonymous namespace: two such files share
a batch even where their helpers have one name, and a using-directive inside
such a namespace reaches only the file's own code; but a file-local function
still stays apart from a header's function of one name in the namespace of
the arguments' types (argument-dependent lookup would find both), and so
does a helper of a namespace the other file's code lies in."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.normpath(os.path.join(HERE, "..", "..", "scripts", "unity-batches"))

HEADER = """#pragma once
#include "point.h"
namespace engine {
double length(Point p);
namespace detail { inline int depth() { return 1; } }
}
"""

HELPER_A = """#include "geo.h"
namespace engine {
namespace {
namespace a_test {
double twice(double v) { return 2 * v; }
struct Case { int n; };
int use() { Case c{1}; return static_cast<int>(twice(c.n)); }
}  // namespace a_test
}  // namespace
}  // namespace engine
"""

HELPER_B = """#include "geo.h"
namespace engine {
namespace {
namespace b_test {
using namespace detail;
double twice(double v) { return v + v; }
struct Case { double d; };
int use() { Case c{1}; return static_cast<int>(twice(c.d)) + depth(); }
}  // namespace b_test
}  // namespace
}  // namespace engine
"""

# A file-local length(Point) in another namespace than engine::length(Point)
# of a header the file does not reach: a call with a Point finds both.
LOCAL_LENGTH = """#include "point.h"
namespace fold {
namespace {
namespace c_test {
double length(engine::Point p) { return p.x + p.y; }
double use() { return length(engine::Point{1, 2}); }
}  // namespace c_test
}  // namespace
}  // namespace fold
"""

POINT = """#pragma once
namespace engine { struct Point { double x, y; }; }
"""

# Helpers left in the anonymous namespace itself: the other file's code,
# inside engine, would see them.
PLAIN_A = """#include "geo.h"
namespace engine {
namespace {
double twice(double v) { return 2 * v; }
}  // namespace
}  // namespace engine
"""

# A using-directive in a namespace of its own that the other file opens too.
SHARED_NS_A = """#include "geo.h"
namespace tools {
using namespace engine;
inline double first() { return length(Point{0, 0}); }
}  // namespace tools
"""

SHARED_NS_B = """#include "geo.h"
namespace tools {
inline double second() { return 1; }
}  // namespace tools
"""


class UnityBatchesTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="unity-batches-test-")

    def tearDown(self):
        shutil.rmtree(self.root)

    def tree(self, files):
        for name, text in files.items():
            with open(os.path.join(self.root, name), "w", encoding="utf-8") as fh:
                fh.write(text)
        return [os.path.join(self.root, n) for n in sorted(files) if n.endswith(".cpp")]

    def listing(self, sources):
        # The sources go in a file, as the build passes them.
        path = os.path.join(self.root, "sources.txt")
        with open(path, "w", encoding="utf-8") as fh:
            fh.write("\n".join(sources) + "\n")
        return ["--sources-from", path]

    def plan(self, sources):
        out = subprocess.run([sys.executable, SCRIPT, "plan", "--root", self.root] + self.listing(sources),
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, check=True)
        return int(out.stdout)

    def explain(self, sources):
        return subprocess.run([sys.executable, SCRIPT, "explain", "--root", self.root] + self.listing(sources),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              check=True).stdout

    def compile_batch(self, sources):
        out = os.path.join(self.root, "out")
        subprocess.run([sys.executable, SCRIPT, "write", "--root", self.root, "--out", out, "--slots", "1"]
                       + self.listing(sources), check=True)
        batch = os.path.join(out, "batch_01.cpp")
        return subprocess.run(["g++", "-std=c++20", "-fsyntax-only", "-I", self.root, batch],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def test_own_namespaces_share_a_batch_that_compiles(self):
        sources = self.tree({"geo.h": HEADER, "point.h": POINT, "a_test.cpp": HELPER_A, "b_test.cpp": HELPER_B})
        self.assertEqual(self.plan(sources), 1)
        built = self.compile_batch(sources)
        self.assertEqual(built.returncode, 0, built.stderr)

    def test_cases_kept_apart(self):
        cases = [
            ("a file-local function beside a header's of the arguments' namespace",
             {"geo.h": HEADER, "point.h": POINT, "a_test.cpp": HELPER_A, "c_test.cpp": LOCAL_LENGTH},
             "geo.h declares length"),
            ("helpers in the anonymous namespace beside a file's own namespace",
             {"geo.h": HEADER, "point.h": POINT, "a_test.cpp": PLAIN_A, "b_test.cpp": HELPER_B},
             "both declare twice"),
            ("a using-directive in a namespace both open",
             {"geo.h": HEADER, "point.h": POINT, "a.cpp": SHARED_NS_A, "b.cpp": SHARED_NS_B},
             "a using-directive in tools would reach the other"),
        ]
        for what, files, why in cases:
            with self.subTest(what):
                shutil.rmtree(self.root)
                os.makedirs(self.root)
                sources = self.tree(files)
                self.assertEqual(self.plan(sources), 2)
                self.assertIn(why, self.explain(sources))

    def test_kept_apart_for_a_reason(self):
        # The first case above as one unit: the call finds both functions.
        self.tree({"geo.h": HEADER, "point.h": POINT, "c_test.cpp": LOCAL_LENGTH,
                   "both.cpp": '#include "geo.h"\n#include "c_test.cpp"\n'})
        built = subprocess.run(["g++", "-std=c++20", "-fsyntax-only", "-I", self.root,
                                os.path.join(self.root, "both.cpp")],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.assertIn("ambiguous", built.stderr)


class AllTargetsTest(unittest.TestCase):
    """configure-all groups several targets in one run and writes their
    batches; write-all, the build's step, writes again only the batches whose
    texts changed, and asks for configuring when a target outgrows its room."""

    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="unity-batches-all-")
        self.manifest = os.path.join(self.root, "targets.txt")
        self.room = os.path.join(self.root, "room.txt")
        with open(self.room, "w") as fh:
            fh.write("room\n")
        files = {"geo.h": HEADER, "point.h": POINT, "a_test.cpp": HELPER_A, "b_test.cpp": HELPER_B,
                 "c_test.cpp": LOCAL_LENGTH}
        for name, text in files.items():
            self.put(name, text)
        # Two targets: the first with the two files that share a batch, the
        # second with one of them and the file that must stand apart.
        lines = []
        for title, names in (("one", ["a_test.cpp", "b_test.cpp"]), ("two", ["a_test.cpp", "c_test.cpp"])):
            out = os.path.join(self.root, title + "_batches")
            listing = os.path.join(self.root, title + ".txt")
            with open(listing, "w") as fh:
                fh.write("".join(os.path.join(self.root, n) + "\n" for n in names))
            lines.append("\t".join([title, out, "3000", listing]))
        with open(self.manifest, "w") as fh:
            fh.write("\n".join(lines) + "\n")

    def tearDown(self):
        shutil.rmtree(self.root)

    def put(self, name, text):
        with open(os.path.join(self.root, name), "w", encoding="utf-8") as fh:
            fh.write(text)

    def run_script(self, mode):
        extra = ["--stamp", os.path.join(self.root, "all.stamp"), "--depfile", os.path.join(self.root, "all.d"),
                 "--configure", self.room] if mode == "write-all" else []
        return subprocess.run([sys.executable, SCRIPT, mode, "--root", self.root, "--manifest", self.manifest,
                               "--cache", os.path.join(self.root, "scan")] + extra,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def batch(self, title, k):
        with open(os.path.join(self.root, title + "_batches", "batch_%02d.cpp" % k), encoding="utf-8") as fh:
            return fh.read()

    def test_targets_planned_written_and_kept(self):
        planned = self.run_script("configure-all")
        self.assertEqual(planned.returncode, 0, planned.stderr)
        # One batch and room for two more; two batches and room for two more.
        self.assertEqual(planned.stdout.splitlines(), ["one 1 3", "two 2 4"])
        self.assertIn('#include "a_test.cpp"\n#include "b_test.cpp"', self.batch("one", 1))
        self.assertIn("an empty batch of two", self.batch("two", 4))
        # The build's step, the texts unchanged: nothing rewritten.
        first = os.stat(os.path.join(self.root, "one_batches", "batch_01.cpp")).st_mtime_ns
        built = self.run_script("write-all")
        self.assertEqual(built.returncode, 0, built.stderr)
        self.assertEqual(first, os.stat(os.path.join(self.root, "one_batches", "batch_01.cpp")).st_mtime_ns)
        with open(os.path.join(self.root, "all.d")) as fh:
            self.assertIn(os.path.join(self.root, "point.h"), fh.read())
        # b_test now declares what a_test does in the anonymous namespace:
        # target one needs two batches, within its room.
        self.put("b_test.cpp", PLAIN_A.replace("a_test", "b_test"))
        built = self.run_script("write-all")
        self.assertEqual(built.returncode, 0, built.stderr)
        self.assertNotIn("b_test.cpp", self.batch("one", 1))
        self.assertIn("b_test.cpp", self.batch("one", 2))

    def test_outgrown_room_asks_for_configuring(self):
        self.assertEqual(self.run_script("configure-all").returncode, 0)
        # Five files that clash with each other: five batches, room for four.
        names = ["d%d.cpp" % k for k in range(5)]
        for n in names:
            self.put(n, "int clash() { return 1; }\n")
        with open(os.path.join(self.root, "two.txt"), "w") as fh:
            fh.write("".join(os.path.join(self.root, n) + "\n" for n in names))
        os.utime(self.room, (1, 1))
        built = self.run_script("write-all")
        self.assertEqual(built.returncode, 1)
        self.assertIn("the sources of two now make 5 batches", built.stderr)
        self.assertGreater(os.stat(self.room).st_mtime, 1)
        # Configuring makes the room.
        planned = self.run_script("configure-all")
        self.assertIn("two 5 7", planned.stdout.splitlines())


if __name__ == "__main__":
    unittest.main()
