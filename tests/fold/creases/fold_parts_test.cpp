// What the sorting into fold parts reads first: tolerances, the part count
// and part slots (with counts and section numbers that are not sound), crease
// identities and the saved folds and fold kinds they stand for.
#include "fold/creases/fold_parts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"

namespace fold {
namespace {
namespace fold_parts_test {

// Writes settings as engine variables into a workspace and checks what the fold functions read
// back from them: part counts and slots, crease identities, saved folds, crease kinds and
// tolerances. gtest builds a new fixture for each test, so variables never pass from one test to
// the next. Within a test they stay set, so a later step sees earlier values unless it overwrites
// them or replaces the workspace.
class FoldParts : public ::testing::Test {
 protected:
  engine::VariableStore* store() { return &workspace->variables.store; }
  void define(const std::string& name) {
    // Each dotted prefix is defined before the full name: FOLDA.D2.I1$ defines FOLDA., then
    // FOLDA.D2., then itself. A dot at the very end is skipped here because the last call defines
    // that name.
    for (size_t dot = name.find('.'); dot != std::string::npos && dot + 1 < name.size(); dot = name.find('.', dot + 1))
      engine::defineVariable(store(), engine::engineStatus().statusCode, name.substr(0, dot + 1));
    engine::defineVariable(store(), engine::engineStatus().statusCode, name);
  }
  void setNumber(const std::string& name, float value) {
    define(name);
    engine::setNumberVariable(store(), engine::engineStatus().statusCode, name, value);
  }
  void setText(const std::string& name, const std::string& value) {
    define(name);
    engine::setStringVariable(store(), engine::engineStatus().statusCode, name, value);
  }
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
  engine::EngineContext* ws() { return workspace.get(); }
};

TEST_F(FoldParts, PartCountIsBoundedAndLeavesTheWorkspaceAlone) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The variable is rounded to the nearest whole number (3.4 gives 3, 3.6 gives 4), then capped by
  // the canvas count and by 251. NaN and negative values on either side give 0.
  const struct {
    int32_t canvas;
    bool defined;
    float nparts;
    int32_t count;
  } cases[] = {{5, false, 0, 0},   {5, true, 3.4f, 3}, {5, true, 3.6f, 4}, {5, true, 9, 5},
               {400, true, 1e9f, 251}, {5, true, nan, 0}, {5, true, -2, 0}, {-3, true, 4, 0}};
  for (const auto& c : cases) {
    workspace = engine::makeWorkspace(engine::engineServices());
    ws()->partCount = c.canvas;
    if (c.defined) setNumber("STDR.NPARTS", c.nparts);
    EXPECT_EQ(foldPartCount(ws()), c.count) << c.canvas << " " << c.nparts;
    // The result is only returned: with 3.4 the count is 3 while partCount stays 5.
    EXPECT_EQ(ws()->partCount, c.canvas);
  }
}

TEST_F(FoldParts, PartSectionsBeyondTheCountGoToSlotZero) {
  // Slot 0 takes a P followed only by digits whose number is outside 1 to the count, even one too
  // long for an integer. Names of another form give -1.
  const struct {
    const char* name;
    int32_t slot;
  } cases[] = {{"P3", 3},  {"P5", 5}, {"P6", 0}, {"P0", 0},     {"P300", 0}, {"P99999999999999999999", 0},
               {"P", -1},  {"PX", -1}, {"P-1", -1}, {"O3", -1}, {"P3A", -1}};
  for (const auto& c : cases) EXPECT_EQ(partSlotOfSection(c.name, 5), c.slot) << c.name;
  EXPECT_EQ(partSlotOfSection("P251", 400), 251);
  EXPECT_EQ(partSlotOfSection("P252", 400), 0);
}

TEST_F(FoldParts, CreaseIdentities) {
  // The leading colon is dropped and the number is written in hundredths with two decimals, so
  // 1250 becomes 12.50.
  EXPECT_EQ(creaseIdentity(":P1:O1:C", 300), "(P1:O1:C,3.00)");
  EXPECT_EQ(creaseIdentity("P2", 1250), "(P2,12.50)");
  EXPECT_EQ(creaseIdentity("", 5), "(,0.05)");
}

TEST_F(FoldParts, SavedIdentitiesAndTheirMatches) {
  setNumber("FOLDA.NFOLDS", 2);
  setText("FOLDA.I1$", "(P1,1.00)");
  setText("FOLDA.I2$", "(P1,2.00)#1");
  setNumber("FOLDA.D2.NFOLDS", 1);
  setText("FOLDA.D2.I1$", "(P1,2.00)");
  // An absurd count is dropped whole, not clamped, which leaves 2 + 1 = 3 records.
  setNumber("FOLDA.D3.NFOLDS", 1e9f);  // read as no folds
  const std::vector<CreaseIdentityRecord> saved = collectSavedFoldIdentities(ws());
  ASSERT_EQ(saved.size(), 3u);
  const struct {
    // (P1,2.00) is found in design 2 although design 1 comes first with a '#' entry, since an
    // exact text wins. An unmatched identity keeps its text with design and index 0.
    const char* identity;
    int16_t design, index;
  } cases[] = {{"(P1,1.00)", 1, 1}, {"(P1,2.00)", 2, 1}, {"(P1,3.00)", 0, 0}};
  for (const auto& c : cases) {
    const CreaseIdentityRecord r = matchCreaseIdentity(saved, c.identity);
    EXPECT_EQ(r.text, c.identity);
    EXPECT_EQ(r.design, c.design) << c.identity;
    EXPECT_EQ(r.foldIndex, c.index) << c.identity;
  }
  // Without the exact entry of design 2 the '#' entry of design 1 stands for it.
  setText("FOLDA.D2.I1$", "(P9,9.00)");
  // Collected again, because the earlier list was read before the text changed.
  const CreaseIdentityRecord r = matchCreaseIdentity(collectSavedFoldIdentities(ws()), "(P1,2.00)");
  EXPECT_EQ(r.design, 1);
  EXPECT_EQ(r.foldIndex, 2);
}

TEST_F(FoldParts, FoldKindsInTheirOrder) {
  setNumber("FOLDA.NBREAK", 1);
  setText("FOLDA.BREAK.I1$", "(P1,1.00)");
  setNumber("FOLDA.NTEARF", 2);
  setText("FOLDA.TEARF.I1$", "(P1,1.00)");
  setText("FOLDA.TEARF.I2$", "(P1,2.00)");
  // A NaN count must list nothing, so (P1,3.00) still ends as None.
  setNumber("FOLDA.NKNOCK", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(creaseKindOf(ws(), "(P1,1.00)", false), CreaseKind::Break);  // the first kind wins
  EXPECT_EQ(creaseKindOf(ws(), "(P1,2.00)", false), CreaseKind::TearFold);
  // The same TEARF entry gives Tear instead of TearFold when the flag is true.
  EXPECT_EQ(creaseKindOf(ws(), "(P1,2.00)", true), CreaseKind::Tear);
  EXPECT_EQ(creaseKindOf(ws(), "(P1,3.00)", false), CreaseKind::None);
}

TEST_F(FoldParts, Tolerances) {
  const FoldToleranceSettings fallback = foldToleranceFallback(ws());
  EXPECT_FLOAT_EQ(fallback.gapTolerance, 1.5875f);
  EXPECT_FLOAT_EQ(fallback.creaseExtension, 1.5875f);
  FoldToleranceSettings defaults;
  defaults.gapTolerance = defaults.secondTolerance = 2.0f;
  defaults.creaseExtension = 3.0f;
  setNumber("FOLDA.FIXGAP", 0.0f);  // zero: the default
  setNumber("FOLDA.EXTCR", 50.0f);
  // An extension of 50 is cut to the upper limit of 20.
  FoldToleranceSettings s = foldToleranceSettings(ws(), defaults);
  EXPECT_FLOAT_EQ(s.gapTolerance, 2.0f);
  EXPECT_FLOAT_EQ(s.creaseExtension, 20.0f);
  EXPECT_FLOAT_EQ(s.half, 0.5f);
  setNumber("FOLDA.FIXGAP", 0.001f);
  setNumber("FOLDA.EXTCR", 0.25f);
  // The gap 0.001 is raised to the lower limit 0.005, and secondTolerance follows it instead of
  // keeping its default of 2. The extension 0.25 is within its limits and passes unchanged.
  s = foldToleranceSettings(ws(), defaults);
  EXPECT_FLOAT_EQ(s.gapTolerance, 0.005f);
  EXPECT_FLOAT_EQ(s.secondTolerance, 0.005f);
  EXPECT_FLOAT_EQ(s.creaseExtension, 0.25f);
  setNumber("FOLDA.FIXGAP", 30.0f);
  EXPECT_FLOAT_EQ(foldToleranceSettings(ws(), defaults).gapTolerance, 10.0f);
  EXPECT_FLOAT_EQ(foldToleranceFallback(ws()).gapTolerance, 30.0f);  // no clamp without a record
}

}  // namespace fold_parts_test
}  // namespace
}  // namespace fold
