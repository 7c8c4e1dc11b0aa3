// Font records are shared between the process-wide list and the workspace
// tables that name them; table entries come from a free list.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/item.h"
#include "engine/drawing/font_table.h"
#include "engine/drawing/line_types.h"
#include "engine/plot/font_metrics.h"
#include "tests/engine/dimensions/text_fixtures.h"

namespace engine {
namespace {
namespace font_records_test {

TEST(FontRecords, ANewRecordStartsWithTheDefaultMetricsAndNoGlyphs) {
  const FontRecordRef record = newFontRecord();
  ASSERT_NE(record, nullptr);
  EXPECT_FLOAT_EQ(record->fontSize, 36.0f);
  EXPECT_FLOAT_EQ(record->em, 40.0f);
  EXPECT_FLOAT_EQ(record->fractionLow, 0.3f);
  EXPECT_FLOAT_EQ(record->fractionHigh, 0.35f);
  EXPECT_FLOAT_EQ(record->digitSpacing, 0.15f);
  EXPECT_FLOAT_EQ(record->scale, 100.0f);
  EXPECT_EQ(record.use_count(), 1);
  for (size_t i = 0; i < kFontCharacters; ++i) {
    EXPECT_EQ(record->glyphs.loaded[i], 0);
    EXPECT_EQ(record->glyphs.lists[i], nullptr);
  }
}

// Freeing a list frees every record's glyphs at once; a record that a
// table still names stays valid until the table is freed.
TEST(FontRecords, FreeingTheListKeepsRecordsATableStillHolds) {
  FontRecordList list{newFontRecord(), newFontRecord()};
  const std::weak_ptr<FontMetrics> unused = list[0];
  const std::weak_ptr<FontMetrics> named = list[1];
  list[1]->glyphs.loaded['A' - 32] = 1;
  list[1]->glyphs.lists['A' - 32].reset(newItemOf<LineItem>());

  FontTable table;
  FontEntry entry = newFontTableEntry();
  entry.number = 41;
  entry.metrics = list[1];
  entry.metricsState = 2;
  table.entries.push_back(std::move(entry));
  table.built = true;

  freeFontRecords(list);
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(unused.expired());
  ASSERT_FALSE(named.expired());
  const FontMetrics* held = table.entries[0].metrics.get();
  EXPECT_EQ(held->glyphs.loaded['A' - 32], 0);  // the glyphs went with the list
  EXPECT_EQ(held->glyphs.lists['A' - 32], nullptr);

  const size_t pooled = freeFontEntryCount();
  freeFontTable(table);
  EXPECT_TRUE(named.expired());
  EXPECT_TRUE(table.entries.empty());
  EXPECT_FALSE(table.built);
  EXPECT_EQ(freeFontEntryCount(), pooled + 1);

  // The entry comes back from the free list cleared.
  const FontEntry reused = newFontTableEntry();
  EXPECT_EQ(freeFontEntryCount(), pooled);
  EXPECT_EQ(reused.number, 0);
  EXPECT_EQ(reused.metricsState, 0);
  EXPECT_EQ(reused.metrics, nullptr);
  EXPECT_TRUE(reused.name.empty());
}

// A workspace's table holds its records: releasing the type tables puts
// its entries on the free list, and the process-wide list keeps the record.
TEST(FontRecords, AWorkspaceTableSharesTheRecordsOfTheList) {
  testing_text::Workspace w;
  w.addFont(1, 41, "Body", "BODYREC.FT");
  FontMetrics body;
  body.source = "BODYREC.FT";
  FontMetrics* record = addFontMetrics(body);
  ASSERT_NE(record, nullptr);
  const FontRecordRef shared = sharedFontRecord(record);
  ASSERT_EQ(shared.get(), record);
  const long before = shared.use_count();
  EXPECT_EQ(getFontTable(&w.ws, 41), record);
  EXPECT_EQ(shared.use_count(), before + 1);
  const size_t pooled = freeFontEntryCount();
  freeTypeTables(&w.ws);
  EXPECT_EQ(shared.use_count(), before);
  EXPECT_EQ(freeFontEntryCount(), pooled + 1);
  EXPECT_EQ(sharedFontRecord(nullptr), nullptr);
}

}  // namespace font_records_test
}  // namespace
}  // namespace engine
