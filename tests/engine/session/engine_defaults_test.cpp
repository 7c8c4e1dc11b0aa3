// The defaults made with the global block and the engine's version number.
#include "engine/session/engine_defaults.h"

#include <gtest/gtest.h>

namespace {
namespace engine_defaults_test {

using namespace engine;

TEST(EngineDefaults, StartValues) {
  const EngineDefaults d;
  EXPECT_FLOAT_EQ(d.tolerance, 0.254f);
  EXPECT_EQ(d.jpegQuality, 80);
  EXPECT_EQ(d.inchFormat.letter, 'F');
  EXPECT_EQ(d.inchFormat.decimals, 3);
  EXPECT_EQ(d.metricFormat.letter, 'D');
  EXPECT_EQ(d.metricFormat.decimals, 2);
  EXPECT_EQ(d.fontFace, "Helvetica");
  EXPECT_EQ(d.strokeFontFile, "HELVET.FT");
  EXPECT_EQ(d.defaultLineType14, 1);
}

TEST(EngineDefaults, TheCurrentFontIsCutToItsCapacities) {
  const EngineDefaults saved = engineDefaults();
  setDefaultFont(std::string(60, 'F'), "A_VERY_LONG_STROKE_FONT.FT");
  EXPECT_EQ(engineDefaults().fontFace.size(), 51u);
  EXPECT_EQ(engineDefaults().strokeFontFile, "A_VERY_LONG_STROKE_F");
  engineDefaults() = saved;
}

TEST(EngineDefaults, VersionNumberFromTheVersionText) {
  struct Row {
    const char* text;
    int16_t expected;
  };
  const Row rows[] = {
      {"26.07", 2607}, {"27", 2700}, {"26.07.3", 2607}, {"", 184}, {"beta", 184}, {"400.0", 184}, {"1.2.3.4", 102},
  };
  for (const Row& row : rows) EXPECT_EQ(programVersionFromText(row.text), row.expected) << row.text;
}

}  // namespace engine_defaults_test
}  // namespace
