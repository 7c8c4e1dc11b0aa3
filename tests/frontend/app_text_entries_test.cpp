// The application's texts and number settings handed to the engine: the
// localised words, the line-type names, the picture of slot 0, the
// twentieths and sixteenth settings, the default number formats, and the
// workspace's names of its user line types.
#include "frontend/app_text_entries.h"

#include <gtest/gtest.h>

#include "engine/session/builtin_names.h"
#include "frontend/app_entries.h"
#include "engine/images/raster_image.h"
#include "engine/session/display_settings.h"
#include "engine/session/engine_defaults.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace app_text_entries_test {

// Puts the shared built-in tables back when a test leaves its scope. Being a destructor, it also
// runs when a failed ASSERT returns early, so texts set in one test don't leak into the next.
struct BuiltinTablesReset {
  ~BuiltinTablesReset() { initBuiltinNames(); }
};

// Index 84 is one past the last word: it reads as null even after a text was set there. The write
// to -1 must leave its neighbour, word 0, as "mm".
TEST(AppTextEntries, WordsTakeNonEmptyTextsInTheirRange) {
  BuiltinTablesReset reset;
  engineSetWordText(26, "Rubber");
  EXPECT_STREQ(getBuiltinName(26), "Rubber");
  engineSetWordText(26, "");  // an empty text keeps the word
  EXPECT_STREQ(getBuiltinName(26), "Rubber");
  engineSetWordText(84, "beyond");
  engineSetWordText(-1, "before");
  EXPECT_EQ(getBuiltinName(84), nullptr);
  EXPECT_STREQ(getBuiltinName(0), "mm");
}

// Unlike a word, a line-type name is cleared by an empty text and then reads as null. 272 is the
// highest code that takes a name; 300 has a built-in name, which the ignored call must leave
// alone.
TEST(AppTextEntries, LineTypeNamesAreSetAndClearedInTheirRange) {
  BuiltinTablesReset reset;
  engineSetLineTypeName(1, "Knife");
  EXPECT_STREQ(getLineTypeBuiltinName(1), "Knife");
  engineSetLineTypeName(272, "Last");
  EXPECT_STREQ(getLineTypeBuiltinName(272), "Last");
  engineSetLineTypeName(1, "");
  EXPECT_EQ(getLineTypeBuiltinName(1), nullptr);
  engineSetLineTypeName(273, "Ignored");
  engineSetLineTypeName(300, "Ignored");
  EXPECT_STREQ(getLineTypeBuiltinName(300), "Outside offset");
}

// Each source pixel is packed as 0x00RRGGBB and stored as three bytes in the order red, green,
// blue. Pixel 1 therefore starts at byte 3, and 0x00102030 gives 0x10, 0x20, 0x30 in bytes 3 to 5.
TEST(AppTextEntries, ThePictureOfSlotZeroIsCopiedAsRgb) {
  BuiltinTablesReset reset;
  std::vector<uint32_t> pixels(9 * 10, 0x00FFFFFFu);
  pixels[1] = 0x00102030u;
  EXPECT_FALSE(engineSetBitmap(1, 9, 10, pixels));       // only slot 0
  EXPECT_FALSE(engineSetBitmap(0, 9, 9, pixels));        // the pixels do not match the size
  EXPECT_FALSE(engineSetBitmap(0, 0, 10, {}));
  ASSERT_TRUE(engineSetBitmap(0, 9, 10, pixels));
  const ImagePixels* picture = getBuiltinBitmap(0);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 9);
  EXPECT_EQ(picture->height, 10);
  EXPECT_EQ(picture->bitsPerPixel, 24);
  EXPECT_EQ(picture->pixels[3], 0x10);
  EXPECT_EQ(picture->pixels[4], 0x20);
  EXPECT_EQ(picture->pixels[5], 0x30);
}

// These settings are shared by the whole process and BuiltinTablesReset doesn't cover them, so the
// test saves and restores them itself. It uses only EXPECT checks, which don't return early, so a
// failed check still reaches the restoring lines.
TEST(AppTextEntries, NumberSettingsReachTheEngine) {
  const EngineDisplaySettings savedDisplay = engineDisplaySettings();
  const EngineDefaults savedDefaults = engineDefaults();
  engineSetTwentieths(1);
  engineSetSixteenthChar('\'');
  EXPECT_EQ(engineDisplaySettings().twentiethsMode, 1);
  EXPECT_EQ(engineDisplaySettings().fractionSeparator, '\'');
  // A factor within 0.005 of 1 is the metric format, any other the inch one.
  engineSetNumberFormat(1.004f, 5, 'D');
  // 25 is far from 1 and sets the inch format, while the 1.004 above differs by only 0.004 and
  // sets the metric one.
  engineSetNumberFormat(25.0f, 6, 'f');
  EXPECT_EQ(engineDefaults().metricFormat.decimals, 5);
  EXPECT_EQ(engineDefaults().inchFormat.decimals, 6);
  EXPECT_EQ(engineDefaults().inchFormat.letter, 'f');
  engineDisplaySettings() = savedDisplay;
  engineDefaults() = savedDefaults;
}

// The lookup compares TCODE and not the entry's position: code 41 is found in TP2 and code 42 in
// TP1.
TEST(AppTextEntries, UserLineTypesAreNamedByTheirCode) {
  testing::LayerWorkspace ws;
  std::string name = "stale";
  // With no types defined the call fails, yet it still empties the name, so a caller never keeps
  // the stale text.
  EXPECT_FALSE(engineGetUserLineTypeName(&ws.workspace, nullptr, 41, name));
  EXPECT_EQ(name, "");
  ws.setNumber("TYPES.NTYPE", 2);
  ws.setNumber("TYPES.TP1.TCODE", 42);
  ws.setText("TYPES.TP1.NAME$", "Double knife");
  ws.setNumber("TYPES.TP2.TCODE", 41);
  ws.setText("TYPES.TP2.NAME$", "Wave");
  EXPECT_TRUE(engineGetUserLineTypeName(&ws.workspace, nullptr, 41, name));
  EXPECT_EQ(name, "Wave");
  EXPECT_TRUE(engineGetUserLineTypeName(&ws.workspace, nullptr, 42, name));
  EXPECT_EQ(name, "Double knife");
  EXPECT_FALSE(engineGetUserLineTypeName(&ws.workspace, nullptr, 43, name));
  EXPECT_FALSE(engineGetUserLineTypeName(&ws.workspace, nullptr, 39, name));
  EXPECT_FALSE(engineGetUserLineTypeName(nullptr, nullptr, 41, name));
}

}  // namespace app_text_entries_test
}  // namespace
}  // namespace engine
