// The settings record of the selected 3D dimensions: read with the flags of
// the shared values, applied field by field, and the redraw of the selected
// designs after the page is confirmed.
#include "frontend/dimension_settings_entries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fold/model/scene_lists.h"
#include "fold/scene/design_selection.h"
#include "fold/model/scene3d.h"
#include "tests/fold/scene_fixture.h"

namespace engine {
namespace {
namespace dimension_settings_entries_test {

class DimensionSettings : public fold::testing::SceneFixture {
 protected:
  fold::Dimension3D* add(int16_t number, int16_t arrowSize, const char* text) {
    fold::Dimension3D* d = fold::newDimension3D();
    d->number = number;
    d->textSize = 2.5f;
    d->formatLetter = 'D';
    d->decimals = 2;
    d->styleWords = {arrowSize, 3, 4};
    d->textWidth = 7.0f;  // laid out before
    fold::setDimensionText(d, text);
    d->next = scene().dimensions;
    scene().dimensions = d;
    return d;
  }
};

// Two selected dimensions with different arrow sizes and texts: those
// flags clear, the shared values flagged; a third, unselected, counts not.
TEST_F(DimensionSettings, ReadingFlagsTheValuesEverySelectedDimensionShares) {
  DimFormatRecord record;
  EXPECT_FALSE(engineRead3DDimSettings(ws(), &record));
  for (uint8_t flag : record.changed) EXPECT_EQ(flag, 0);
  add(1, 2, "10");
  add(2, 5, "20");
  add(3, 2, "10");
  scene().dimensionSelection = {1, 2};
  ASSERT_TRUE(engineRead3DDimSettings(ws(), &record));
  // Font number 0 is not in this workspace's font table: no shared font.
  const uint8_t shared[kDimFieldCount] = {0, 1, 1, 1, 1, 0, 1, 1, 1, 0};
  for (int field = 0; field < kDimFieldCount; ++field)
    EXPECT_EQ(record.changed[field], shared[field]) << field;
  EXPECT_EQ(record.textSize, 2.5f);
  EXPECT_EQ(record.numberFormat, 'D');
  EXPECT_EQ(record.decimals, 2);
  EXPECT_EQ(record.arrowWidth, 3);
  EXPECT_EQ(record.thickness, 4);
  scene().dimensionSelection = {1, 3};
  ASSERT_TRUE(engineRead3DDimSettings(ws(), &record));
  EXPECT_EQ(record.changed[kDimFieldArrowSize], 1);
  EXPECT_EQ(record.arrowSize, 2);
  EXPECT_STREQ(record.text, "10");
}

// Only the flagged field changes, on every selected dimension, and each
// changed dimension is laid out again; the unselected one keeps its own.
TEST_F(DimensionSettings, ApplyingSetsTheFlaggedFieldOnEverySelectedDimension) {
  fold::Dimension3D* a = add(1, 2, "10");
  fold::Dimension3D* b = add(2, 5, "20");
  fold::Dimension3D* c = add(3, 1, "30");
  DimFormatRecord record{};
  record.arrowSize = 4;
  record.decimals = 6;  // not flagged
  record.changed[kDimFieldArrowSize] = 1;
  EXPECT_FALSE(engineApply3DDimSettings(ws(), record));  // nothing selected
  EXPECT_EQ(a->styleWords[0], 2);
  scene().dimensionSelection = {1, 2};
  ASSERT_TRUE(engineApply3DDimSettings(ws(), record));
  EXPECT_EQ(a->styleWords[0], 4);
  EXPECT_EQ(b->styleWords[0], 4);
  EXPECT_EQ(c->styleWords[0], 1);
  EXPECT_EQ(a->decimals, 2);
  EXPECT_EQ(a->textWidth, 0.0f);
  EXPECT_EQ(c->textWidth, 7.0f);
  record = DimFormatRecord{};
  std::strcpy(record.text, "flap");
  record.changed[kDimFieldText] = 1;
  ASSERT_TRUE(engineApply3DDimSettings(ws(), record));
  EXPECT_STREQ(a->text.data(), "flap");
  EXPECT_STREQ(b->text.data(), "flap");
  EXPECT_STREQ(c->text.data(), "30");
}

TEST_F(DimensionSettings, TheRefreshRunsOncePerPendingRedraw) {
  fold::SceneDesign* design = addDesign();
  fold::setDesignSelection(ws(), design);
  scene().redrawRequested = 0;
  EXPECT_TRUE(engineRefreshDimDisplay(ws(), nullptr));
  EXPECT_EQ(scene().redrawRequested, 1);
  EXPECT_FALSE(engineRefreshDimDisplay(ws(), nullptr));  // a redraw is already pending
  EngineContext none{engine::engineServices()};
  EXPECT_FALSE(engineRefreshDimDisplay(&none, nullptr));
}

// The record's texts are bounded copies of whole UTF-8 characters: a
// dimension text whose two-byte letter would straddle the field's end is cut
// before it, and a record text filled to its end without a terminator gives
// its whole characters only.
TEST_F(DimensionSettings, TextsAreCutAtACharacterBoundary) {
  const std::string longText = std::string(130, 'a') + "\xC3\xA9";  // 132 bytes
  fold::Dimension3D* d = add(1, 2, longText.c_str());
  ASSERT_EQ(std::string(d->text.data()), longText);
  scene().dimensionSelection = {1};
  DimFormatRecord record;
  ASSERT_TRUE(engineRead3DDimSettings(ws(), &record));
  EXPECT_EQ(std::string(record.text), std::string(130, 'a'));

  record = DimFormatRecord{};
  std::memset(record.text, 'b', sizeof record.text);
  record.text[sizeof record.text - 1] = '\xC3';  // the first byte of a letter, and no terminator
  record.changed[kDimFieldText] = 1;
  ASSERT_TRUE(engineApply3DDimSettings(ws(), record));
  EXPECT_EQ(std::string(d->text.data()), std::string(sizeof record.text - 1, 'b'));

  // A stored text longer than the dimension holds keeps whole letters.
  std::string stored(fold::kDimensionTextLength - 1, 'c');
  stored += "\xE2\x82\xAC";  // three bytes, one past the end
  fold::setDimensionText(d, stored.c_str());
  EXPECT_EQ(std::string(d->text.data()), std::string(fold::kDimensionTextLength - 1, 'c'));
}

// Text heights agree within 0.005 (4.000 and 4.004, not 4.000 and 4.006).
TEST_F(DimensionSettings, TextHeightsAgreeWithinAPointTolerance) {
  fold::Dimension3D* a = add(1, 2, "10");
  fold::Dimension3D* b = add(2, 2, "10");
  scene().dimensionSelection = {1, 2};
  struct Case {
    float first, second;
    uint8_t agree;
  };
  for (const Case& c : {Case{4.000f, 4.004f, 1}, Case{4.000f, 4.006f, 0}, Case{4.0f, 4.0f, 1}}) {
    a->textSize = c.first;
    b->textSize = c.second;
    DimFormatRecord record;
    ASSERT_TRUE(engineRead3DDimSettings(ws(), &record));
    EXPECT_EQ(record.changed[kDimFieldSize], c.agree) << c.second;
  }
}

}  // namespace dimension_settings_entries_test
}  // namespace
}  // namespace engine
