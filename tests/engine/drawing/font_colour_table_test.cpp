/*
 * Checks how fonts enter the workspace's table, how their metrics are read from stroke-font files,
 * and how colour percentages are looked up. A map in memory takes the place of the files:
 * FontWorkspace passes its reader to the engine through the services, and some tests hand it to
 * loadFontMetrics directly. A test fills the map first and then asks for the font. The map and the
 * engine's status word are shared by the tests, so a test should use file names of its own and
 * leave the status blank.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/drawing/font_table.h"
#include "engine/plot/font_metrics.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {
namespace font_colour_table_test {

// Stroke-font files by name, as the file reader would give their variables.
std::map<std::string, std::vector<StrokeFontVariable>>& fontFiles() {
  // Lives for the whole run, so entries stay after the test that added them. A file meant to be
  // absent needs a name that no test adds.
  static std::map<std::string, std::vector<StrokeFontVariable>> files;
  return files;
}

bool readFakeFontFile(std::string_view name, std::vector<StrokeFontVariable>& out,
                      platform::StatusWord& status) {
  // The map is keyed by std::string, so the view is turned into a string for the lookup. On a miss
  // out is left untouched.
  const auto it = fontFiles().find(std::string(name));
  if (it == fontFiles().end()) {
    status.set("UFANEX");
    return false;
  }
  out = it->second;
  return true;
}

// The fake files' reader, as a workspace's services hand it to the fonts.
constexpr StrokeFontFiles kFakeFontFiles{&readFakeFontFile, nullptr};

struct FontWorkspace {
  // Must stand before ws: members are initialised in the order of their declaration, and
  // newWorkspace is given the finished services.
  EngineServices services = [] {
    EngineServices s;
    s.strokeFonts = kFakeFontFiles;
    return s;
  }();
  EngineContext* ws = newWorkspace(services);
  ~FontWorkspace() {
    releaseWorkspace(ws);
    freeWorkspaceRecord(&ws);
  }
  std::string text(const std::string& name) {
    std::string out;
    getStringVariableStd(&ws->variables.store, engine::engineStatus().statusCode, name, out);
    return out;
  }
  float number(const std::string& name) {
    float v = 0.0f;
    getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, name, v);
    return v;
  }
};

TEST(FontTable, FindOrAddMatchesBySourceOrFace) {
  FontWorkspace t;
  fontFiles()["HELVET.FT"] = {{"FSIZE", 30.0f}, {"EM", 20.0f}, {"W65", 12.0f}};
  FontEntry* entry = nullptr;
  // False is returned both for a refused font and for one already in the table. The entry tells
  // them apart: it is null here.
  EXPECT_FALSE(findOrAddFont(t.ws, "NONE", "Any", entry));
  EXPECT_EQ(entry, nullptr);

  ASSERT_TRUE(findOrAddFont(t.ws, "HELVET.FT", "Helvetica", entry));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->number, 41);
  EXPECT_EQ(entry->metricsState, 2);
  // Widths are indexed from code 32, so W65 lands at index 33.
  EXPECT_FLOAT_EQ(entry->metrics->widths[65 - 32], 12.0f);
  EXPECT_EQ(t.number("TYPES.F1.TCODE"), 41.0f);
  EXPECT_EQ(t.text("TYPES.F1.NAME$"), "Helvetica");
  EXPECT_EQ(t.text("TYPES.F1.WNAME$"), "HELVET.FT");
  // A stroke font matches by its source alone.
  EXPECT_FALSE(findOrAddFont(t.ws, "HELVET.FT", "Other", entry));
  EXPECT_EQ(entry->number, 41);
  // The name from the first call stays; asking for the same source as Other does not rename the
  // entry.
  EXPECT_EQ(entry->name, "Helvetica");
  // System faces match by face name too; a face not installed takes the
  // default face's metrics.
  EXPECT_TRUE(findOrAddFont(t.ws, "TTF B", "Face One", entry));
  EXPECT_EQ(entry->number, 42);
  EXPECT_EQ(entry->metricsState, 2);
  EXPECT_TRUE(findOrAddFont(t.ws, "TTF B", "Face Two", entry));
  EXPECT_EQ(entry->number, 43);
  EXPECT_FALSE(findOrAddFont(t.ws, "TTF B", "Face One", entry));
  EXPECT_EQ(entry->number, 42);
  // An empty source matches by name.
  EXPECT_FALSE(findOrAddFont(t.ws, "", "Face Two", entry));
  EXPECT_EQ(entry->number, 43);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST(FontTable, AFontThatCannotBeReadLeavesTheStatusAlone) {
  // The reader's code is dropped; a code the caller had stays.
  FontWorkspace t;
  EXPECT_EQ(loadFontMetrics("ABSENT.FT", "Absent", kFakeFontFiles), nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // The reader sets UFANEX for an absent file. If the loader gave it the engine's own status word,
  // this code would be overwritten.
  engineStatus().statusCode.set("UIDMIS");
  EXPECT_EQ(loadFontMetrics("ABSENT2.FT", "Absent", kFakeFontFiles), nullptr);
  EXPECT_EQ(engineStatus().statusCode, "UIDMIS");
  // The status word outlives the test, and other tests here expect it to be blank.
  engineStatus().statusCode.clear();
}

TEST(FontTable, FontByNameFallsBackToTwenty) {
  FontWorkspace t;
  fontFiles()["ROMAN.FT"] = {{"FSIZE", 36.0f}, {"EM", 40.0f}};
  int number = 0;
  const FontMetrics* roman = fontByName(t.ws, "ROMAN.FT", "Roman", number);
  ASSERT_NE(roman, nullptr);
  EXPECT_EQ(number, 41);
  EXPECT_EQ(roman->number, 41);
  // Null metrics go together with number 20. The second request fails although its file is present
  // and already in the table, because the name is empty.
  EXPECT_EQ(fontByName(t.ws, "MISSING.FT", "Gone", number), nullptr);
  EXPECT_EQ(number, 20);
  EXPECT_EQ(fontByName(t.ws, "ROMAN.FT", "", number), nullptr);
  EXPECT_EQ(number, 20);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST(FontTable, StrokeFontFiles) {
  FontWorkspace t;
  fontFiles()["FLAT.FT"] = {{"FSIZE", 36.0f}, {"EM", 0.0f}};
  FontEntry* entry = nullptr;
  ASSERT_TRUE(findOrAddFont(t.ws, "FLAT.FT", "Flat", entry));
  // The font is added and numbered all the same, but an EM of 0 gives no usable metrics: the state
  // is 1 instead of 2 and getFontTable returns null.
  EXPECT_EQ(entry->metricsState, 1);
  EXPECT_EQ(getFontTable(t.ws, entry->number), nullptr);

  // 250 kerning pairs: the first 200 in file order stay. Odd names are
  // ignored; a source starting with a blank is never read.
  std::vector<StrokeFontVariable> vars = {{"FSIZE", 20.0f}, {"EM", 10.0f}, {"X66", 1.5f},
                                          {"Y66", -2.0f},   {"W3A", 9.0f}, {"W300", 9.0f}};
  // The name carries both characters in one number, first * 256 + second: i = 0 gives 65 * 256 +
  // 32 = 16672 for the pair (65, 32), and i = 199 gives 66 * 256 + 131. The value equals i, so
  // finding 199 at index 199 shows that the file order was kept.
  for (int i = 0; i < 250; ++i) vars.push_back({"K" + std::to_string((65 + i / 100) * 256 + 32 + i % 100), float(i)});
  fontFiles()["KERN.FT"] = vars;
  // Stored under the name with the blank too, so the null result below cannot come from a missing
  // file.
  fontFiles()[" KERN.FT"] = vars;
  const FontMetrics* kern = loadFontMetrics("KERN.FT", "Kern", kFakeFontFiles);
  ASSERT_NE(kern, nullptr);
  EXPECT_FLOAT_EQ(kern->fontSize, 20.0f);
  EXPECT_FLOAT_EQ(kern->xValues[66 - 32], 1.5f);
  EXPECT_FLOAT_EQ(kern->yValues[66 - 32], -2.0f);
  ASSERT_EQ(kern->kernPairs.size(), 200u);
  EXPECT_EQ(kern->kernPairs[0], (std::pair<uint8_t, uint8_t>{65, 32}));
  EXPECT_EQ(kern->kernPairs[199], (std::pair<uint8_t, uint8_t>{66, 131}));
  EXPECT_EQ(kern->kernValues[199], 199);
  EXPECT_EQ(loadFontMetrics(" KERN.FT", "Kern", kFakeFontFiles), nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST(ColourTable, GroupsAndPercentages) {
  // The group name takes the code modulo 1000, so 3001 and 1 share one group.
  EXPECT_EQ(colourGroupName(3001), "C1.");
  EXPECT_EQ(colourGroupName(1), "C1.");
  EXPECT_EQ(colourGroupName(999), "C999.");
  FontWorkspace t;
  int c = 0, m = 0, y = 0, k = 0;
  colourCmyk(t.ws, 1, c, m, y, k);
  EXPECT_EQ(c, -1);
  EXPECT_EQ(k, -1);
  colourCmyk(nullptr, 1, c, m, y, k);
  EXPECT_EQ(m, -1);
  VariableWorkspace* vars = &t.ws->variables.store;
  defineVariable(vars, engine::engineStatus().statusCode, "TYPES.");
  defineVariable(vars, engine::engineStatus().statusCode, "TYPES.C1.");
  const char* members[] = {"CYAN", "MAGNTA", "YELLOW", "BLACK"};
  const float values[] = {10.0f, 20.4f, 30.6f, 0.0f};
  // Stops after YELLOW. While one of the four members is missing, the lookup gives -1 and no
  // partial colour.
  for (int i = 0; i < 3; ++i) {
    const std::string name = std::string("TYPES.C1.") + members[i];
    defineVariable(vars, engine::engineStatus().statusCode, name);
    setNumberVariable(vars, engine::engineStatus().statusCode, name, values[i]);
  }
  colourCmyk(t.ws, 1, c, m, y, k);  // BLACK missing
  EXPECT_EQ(c, -1);
  defineVariable(vars, engine::engineStatus().statusCode, "TYPES.C1.BLACK");
  setNumberVariable(vars, engine::engineStatus().statusCode, "TYPES.C1.BLACK", values[3]);
  colourCmyk(t.ws, 1, c, m, y, k);
  // Percentages are rounded to the nearest whole number: 20.4 gives 20 and 30.6 gives 31.
  EXPECT_EQ(c, 10);
  EXPECT_EQ(m, 20);
  EXPECT_EQ(y, 31);
  EXPECT_EQ(k, 0);
  // The percentages are read from the code itself, not modulo 1000.
  colourCmyk(t.ws, 1001, c, m, y, k);
  EXPECT_EQ(c, -1);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

}  // namespace font_colour_table_test
}  // namespace
}  // namespace engine
