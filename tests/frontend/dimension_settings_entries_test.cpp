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
  const uint8_t shared[kDimFieldCount] = {1, 1, 1, 1, 1, 0, 1, 1, 1, 0};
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

}  // namespace dimension_settings_entries_test
}  // namespace
}  // namespace engine
