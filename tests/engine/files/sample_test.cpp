// The sample design bundled with the program is the testkit's sample carton,
// and it restores into the sections it was written with.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "restore_fixture.h"
#include "testkit/sample_designs.h"

namespace restoretest {
namespace {

std::string samplePath() {
  // The test data folder is tests/data of the source tree.
  std::string root = std::getenv("ZOREZA_TEST_DATA") ? std::getenv("ZOREZA_TEST_DATA") : "tests/data";
  root.resize(root.size() - std::min<size_t>(root.size(), std::string("tests/data").size()));
  return root + "samples/carton.xrq";
}

// ZOREZA_WRITE_SAMPLES=1 writes the sample again after the writer changed.
TEST(Sample, BundledSampleIsTheWrittenCarton) {
  const std::vector<std::uint8_t> written = testkit::writeSampleCarton();
  if (std::getenv("ZOREZA_WRITE_SAMPLES")) {
    ASSERT_TRUE(testkit::writeFileBytes(samplePath(), written));
  }
  std::ifstream in(samplePath(), std::ios::binary);
  ASSERT_TRUE(in) << samplePath();
  const std::vector<std::uint8_t> bundled{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(bundled == written) << "samples/carton.xrq differs from the sample writer";
}

TEST_F(RestoreTest, SampleCartonRestoresItsSections) {
  ASSERT_EQ(restore(testkit::writeSampleCarton()), "");
  const auto lines = tree();
  ASSERT_EQ(lines.size(), 19u);
  EXPECT_EQ(lines[0], "0 S CARTON 0");
  EXPECT_EQ(lines[1], "1 T 100 Tuck-end carton 60 x 40 x 120");
  EXPECT_EQ(lines[2], "1 S CUT 200");
  EXPECT_EQ(lines[12], "2 A 1000 60,120 c80,120 r20");
  EXPECT_EQ(lines[13], "1 S CREASE 300");
  EXPECT_EQ(lines[16], "2 S PANEL 300");
  EXPECT_EQ(lines[18], "3 T 200 Front");
}

}  // namespace
}  // namespace restoretest
