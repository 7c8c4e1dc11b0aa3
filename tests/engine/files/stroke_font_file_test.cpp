// Stroke fonts read from their workspace files on disk: the top-level number
// variables in file order, and the metrics the font cache builds from them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/files/stroke_font_file.h"
#include "engine/plot/font_metrics.h"
#include "testkit/design_writer.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace stroke_font_file_test {

using testkit::groupVariable;
using testkit::numberVariable;
using testkit::textVariable;

// Gives each test a folder for the font files it writes. The engine's status word outlives a test,
// so SetUp blanks it before the next one checks it.
class StrokeFontFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = testkit::testScratchFolder("zoreza-stroke-font-");
    engineStatus().statusCode.clear();
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
  }
  // The output stream closes as the function returns, so a reader given the path finds all the
  // bytes on disk.
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path path = folder / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }
  std::string writeFont(const std::string& name, std::vector<testkit::StoredVariable> variables) {
    testkit::DesignWriter d("FONT");
    d.items().moveTo(0, 0).lineTo(1, 0);
    return write(name, testkit::writeDesignWorkspace(d, {testkit::variablesSection(variables)}));
  }
  std::filesystem::path folder;
};

TEST_F(StrokeFontFileTest, TopLevelNumbersComeInFileOrder) {
  // Six top-level entries, four of them numbers. To reach the second number the reader has to pass
  // a text of 300 characters and a whole group, whose W65 of 99 must not replace the 12.5 that
  // follows.
  const std::string path =
      writeFont("SANS.FT", {numberVariable("FSIZE", 30.0f), textVariable("NAME$", std::string(300, 'n')),
                            groupVariable("G.", {numberVariable("W65", 99.0f), textVariable("T$", "x")}),
                            numberVariable("W65", 12.5f), numberVariable("K16726", -7.0f), numberVariable("EM", 20.0f)});
  std::vector<StrokeFontVariable> vars;
  ASSERT_TRUE(readStrokeFontFile(path, vars, engineStatus().statusCode)) << engineStatus().statusCode.str();
  ASSERT_EQ(vars.size(), 4u);
  EXPECT_EQ(vars[0].name, "FSIZE");
  EXPECT_EQ(vars[0].value, 30.0f);
  EXPECT_EQ(vars[1].name, "W65");  // the group's W65 is not the font's
  EXPECT_EQ(vars[1].value, 12.5f);
  EXPECT_EQ(vars[2].name, "K16726");
  EXPECT_EQ(vars[3].name, "EM");
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(StrokeFontFileTest, FontCacheReadsMetricsFromDisk) {
  // "A" (65) then "V" (86): K = 65 * 256 + 86.
  const std::string path = writeFont("KERNED.FT", {numberVariable("FSIZE", 30.0f), numberVariable("EM", 20.0f),
                                                   numberVariable("W65", 15.0f), numberVariable("K16726", -10.0f)});
  const FontMetrics* m = loadFontMetrics(path, "Kerned", strokeFontFiles());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->fontSize, 30.0f);
  EXPECT_EQ(m->em, 20.0f);
  // The widths begin at the space character, code 32, so "A" (65) has index 33.
  EXPECT_EQ(m->widths['A' - 32], 15.0f);
  ASSERT_EQ(m->kernPairs.size(), 1u);
  EXPECT_EQ(m->kernPairs[0], std::make_pair(uint8_t('A'), uint8_t('V')));
  // kernValues runs parallel to kernPairs: entry 0 is the kern of pair 0, read from K16726.
  EXPECT_EQ(m->kernValues[0], -10);
  // The same pointer comes back for the same path and name, so callers share one cached record and
  // must not free it.
  EXPECT_EQ(loadFontMetrics(path, "Kerned", strokeFontFiles()), m);  // read once
}

TEST_F(StrokeFontFileTest, MissingAndCorruptFilesAreRefused) {
  // The list starts with an entry so that the empty check below proves a refused read clears what
  // the caller passed in.
  std::vector<StrokeFontVariable> vars{{"X", 1.0f}};
  EXPECT_FALSE(readStrokeFontFile((folder / "NONE.FT").string(), vars, engineStatus().statusCode));
  EXPECT_FALSE(engineStatus().statusCode.isBlank());
  EXPECT_TRUE(vars.empty());
  // The checks below expect the engine's word to be blank, so the missing file's code has to go
  // first.
  engineStatus().statusCode.clear();

  // The code goes to the caller's word; the file layer's is left blank.
  const std::string junk = write("JUNK.FT", std::vector<std::uint8_t>(3000, 0x5A));
  platform::StatusWord status;
  EXPECT_FALSE(readStrokeFontFile(junk, vars, status));
  EXPECT_FALSE(status.isBlank());
  EXPECT_TRUE(engineStatus().statusCode.isBlank());

  // Through the cache: no metrics and a blank status afterwards.
  EXPECT_EQ(loadFontMetrics(junk, "Junk", strokeFontFiles()), nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

}  // namespace stroke_font_file_test
}  // namespace
}  // namespace engine
