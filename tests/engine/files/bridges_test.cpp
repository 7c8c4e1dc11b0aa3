/*
 * Exercises the bridges of lines from the automatic count up to sets read from a file. Lines with
 * equal layouts point to one reference-counted set, whether the layout comes from records in the
 * item stream or from a table section. Set tables are read into the reader's state before the
 * items, because lines name their set by a number that is looked up there. The stream tests build
 * a file in memory, read it through the fixture and then inspect the resulting lines.
 */
#include <limits>

#include "stream_fixture.h"

#include "engine/base/bridge_codes.h"
#include "engine/base/bridge_set.h"
#include "engine/files/bridge_tables.h"

namespace streamtest {
namespace {
namespace bridges_test {

using testkit::BridgeEntrySpec;
using testkit::ItemStreamBuilder;

// The cases sit close to the steps: a straight line gets its first bridge at 20 and its fourth
// between 519 and 521, while an arc needs 60 for its first.
TEST(AutoBridgeCount, CountsByLengthAndArc) {
  struct Case {
    float length;
    bool arc;
    int count;
  } cases[] = {{19.99f, false, 0}, {20.0f, false, 1},  {79.996f, false, 2}, {300.0f, false, 3},
               {519.0f, false, 3}, {521.0f, false, 4}, {59.99f, true, 0},   {60.0f, true, 1},
               // Lengths of damaged lines: counts held at the largest, no count for NaN.
               {1.0e30f, false, 32767}, {std::numeric_limits<float>::infinity(), false, 32767},
               {std::numeric_limits<float>::quiet_NaN(), false, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(engine::autoBridgeCount(c.length, c.arc), c.count) << c.length << " " << c.arc;
}

TEST(SharedBridgeSets, EqualLayoutsShareOneCountedSet) {
  // Builds layouts that differ in nothing but the position of their single bridge, so the position
  // alone decides whether a set is shared.
  auto layout = [](float position) {
    engine::BridgeLayout l;
    l.mode = 3;
    l.bridgeCount = 1;
    l.bridgeWidth = 2.0f;
    l.bridgePositions[0] = position;
    return l;
  };
  engine::Item* a = nullptr;
  engine::Item* b = nullptr;
  engine::Item* c = nullptr;
  engine::newItem(&a, 1);
  engine::newItem(&b, 1);
  engine::newItem(&c, 1);
  // The first two positions count as equal and the third does not, which agrees with a comparison
  // at two decimals: 10.00, 10.00 and 10.01. They are named variables because setLineBridges takes
  // an address.
  auto la = layout(10.001f), lb = layout(10.004f), lc = layout(10.007f);
  engine::BridgeSet* sa = engine::setLineBridges(&la, a);
  EXPECT_EQ(engine::setLineBridges(&lb, b), sa);
  EXPECT_EQ(sa->refCount, 2);
  EXPECT_NE(engine::setLineBridges(&lc, c), sa);
  // Freeing an item gives back its reference. The set may still be read here because the second
  // item holds it; after that item is freed, sa is no longer used.
  engine::freeItem(&a);
  EXPECT_EQ(sa->refCount, 1);
  engine::freeItem(&b);
  engine::freeItem(&c);
}

// Attribute records apply to the lines that follow them until another record changes them, so the
// order of the builder calls is the order in which the reader's state changes.
TEST_F(StreamTest, InlineBridgeAttributesOfLines) {
  ItemStreamBuilder b;
  b.lineTo(100, 0);                                      // before any bridge record: no set
  b.byteAttr(234, 255).lineTo(200, 0);                   // no bridges: corner mode without a set
  b.floatsRecord(241, {3.0f}).bare(230).lineTo(300, 0);  // automatic: two bridges on 100
  b.byteAttr(234, 2).lineTo(400, 0).lineTo(500, 0);      // two lines share one set
  b.shortAttr(217, 4).lineTo(600, 0);                    // index 4: corner
  readWorkspace({b.section()});
  ASSERT_EQ(status(), "");
  ASSERT_EQ(items.size(), 6u);
  auto line = [&](size_t i) -> engine::LineItem& { return item<engine::LineItem>(i); };
  EXPECT_EQ(line(0).bridges, nullptr);
  EXPECT_EQ(line(0).bridgeMode, 1);
  EXPECT_EQ(line(1).bridges, nullptr);
  EXPECT_EQ(line(1).bridgeMode, 4);
  ASSERT_NE(line(2).bridges, nullptr);
  EXPECT_EQ(line(2).bridges->bridgeCount, 2);
  EXPECT_FLOAT_EQ(line(2).bridges->bridgeWidth, 3.0f);
  ASSERT_NE(line(3).bridges, nullptr);
  EXPECT_EQ(line(3).bridges, line(4).bridges);
  EXPECT_EQ(line(3).bridges, line(2).bridges);  // the automatic count was 2 as well
  EXPECT_EQ(line(3).bridges->refCount, 3);
  EXPECT_EQ(line(5).bridges, nullptr);
  EXPECT_EQ(line(5).bridgeMode, 4);
}

// The same records as for the automatic line of the previous test, again on a length of 100, which
// gave two bridges there. Version and platform bytes are what make the result differ: no set and
// mode 0.
TEST_F(StreamTest, AutomaticBridgesAreNoneInFilesOfTheOldPlatform) {
  ItemStreamBuilder b;
  b.floatsRecord(241, {3.0f}).bare(230).lineTo(100, 0);
  testkit::ContainerSpec spec;
  spec.version = 9000;
  spec.platformBytes = "AIX";
  spec.designs.push_back({"", {b.section()}, {}});
  ASSERT_TRUE(open(testkit::writeContainer(spec)));
  readItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(item<engine::LineItem>(0).bridges, nullptr);
  EXPECT_EQ(item<engine::LineItem>(0).bridgeMode, 0);
}

class BridgeTableTest : public StreamTest {
 protected:
  // Mode 1 writes the entries to section 21, another mode to section 32. An empty list leaves the
  // section out altogether; to get a section without content, pass a piece that writes nothing.
  int readTable(std::vector<testkit::Piece> entries, int mode = 1) {
    std::vector<testkit::SectionSpec> sections{ItemStreamBuilder().section()};
    if (!entries.empty()) sections.push_back(testkit::piecesSection(mode == 1 ? 21 : 32, entries));
    EXPECT_TRUE(open(testkit::writeWorkspace(sections)));
    return engine::readBridgeSetTables(nullptr, *fl, *wf, *state, mode);
  }
};

TEST_F(BridgeTableTest, EntriesAreCorrectedAndNormalised) {
  BridgeEntrySpec close;
  close.mode = 3;
  close.count = 3;
  close.gap = 2.0f;
  // The first two positions are only 0.002 apart and are merged, so the count drops from 3 to 2
  // and 10 and 40 remain.
  close.positions = {10.0f, 10.002f, 40.0f};
  BridgeEntrySpec badGap;
  badGap.mode = 2;
  badGap.count = 2;
  // A negative gap is replaced by a width of 1, and the mode of this entry changes from 2 to 1.
  badGap.gap = -5.0f;
  badGap.positions = {7.0f};
  EXPECT_EQ(readTable({testkit::bridgeEntry(close), testkit::bridgeEntry(badGap)}), 12);
  ASSERT_EQ(state->bridgeSets.count(), 2u);
  engine::BridgeSet* first = state->bridgeSets.at(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->bridgeCount, 2);
  EXPECT_EQ(first->values, (std::vector<float>{10.0f, 40.0f}));
  engine::BridgeSet* second = state->bridgeSets.at(1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->bridgeMode, 1);
  EXPECT_FLOAT_EQ(second->bridgeWidth, 1.0f);

  restart();
  BridgeEntrySpec wide;
  wide.count = 1;
  wide.gap = 1.0f;
  wide.second = 9.0f;
  wide.widthCountByte = 250;  // 125 widths
  EXPECT_EQ(readTable({testkit::bridgeEntry(wide)}), 10);
}

// Keeps three outcomes apart: no section gives -1 with a blank status, a section without entries
// gives 0, and a truncated entry sets the status.
TEST_F(BridgeTableTest, MissingEmptyAndMalformedSections) {
  EXPECT_EQ(readTable({}), -1);
  EXPECT_EQ(status(), "");
  restart();
  EXPECT_EQ(readTable({[](testkit::IcodeWriter&) {}}), 0);
  restart();
  // An entry whose floats run past the end of its section.
  BridgeEntrySpec shortEntry;
  shortEntry.mode = 3;
  // Announces forty positions although only two are supplied below, so reading them runs into the
  // section end.
  shortEntry.count = 40;
  shortEntry.gap = 1.0f;
  shortEntry.positions = {1.0f, 2.0f};
  readTable({testkit::bridgeEntry(shortEntry)});
  EXPECT_EQ(status(), "NICODW");
}

// Index 10 selects the first entry of the table, while the shared number counts from 1.
TEST_F(BridgeTableTest, LinesTakeSetsByIndexAndSharedNumber) {
  BridgeEntrySpec plain;
  plain.count = 2;
  plain.gap = 4.0f;
  BridgeEntrySpec sharedEntry;
  sharedEntry.mode = 3;
  sharedEntry.count = 1;
  sharedEntry.gap = 2.0f;
  sharedEntry.positions = {5.0f};
  sharedEntry.secondPositions = {8.0f};
  ItemStreamBuilder b;
  b.shortAttr(217, 10).lineTo(10, 0).lineTo(20, 0);
  b.shortAttr(208, 1).lineTo(30, 0);
  // The line before took the shared set although index 10 had been sent earlier, so the shared
  // number is put back to 0 for the index to be tried alone.
  b.shortAttr(217, 11).shortAttr(208, 0).lineTo(40, 0);  // beyond the table: no bridges
  std::vector<testkit::SectionSpec> sections{b.section(),
                                             testkit::piecesSection(21, {testkit::bridgeEntry(plain)}),
                                             testkit::piecesSection(32, {testkit::bridgeEntry(sharedEntry)})};
  ASSERT_TRUE(open(testkit::writeWorkspace(sections)));
  // Both tables must be loaded before readItems, which resolves the numbers in the line attributes
  // against them.
  EXPECT_EQ(engine::readBridgeSetTables(nullptr, *fl, *wf, *state, 1), 1);
  EXPECT_EQ(engine::readBridgeSetTables(nullptr, *fl, *wf, *state, 2), 1);
  readItems();
  ASSERT_EQ(status(), "");
  ASSERT_EQ(items.size(), 4u);
  engine::BridgeSet* set = state->bridgeSets.at(0);
  engine::BridgeSet* shared = state->sharedBridgeSets.at(0);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared->nickCount, 1);
  EXPECT_EQ(item<engine::LineItem>(0).bridges, set);
  EXPECT_EQ(item<engine::LineItem>(1).bridges, set);
  EXPECT_EQ(set->refCount, 3);  // two lines and the reader's table
  EXPECT_EQ(item<engine::LineItem>(2).bridges, shared);
  EXPECT_EQ(item<engine::LineItem>(2).bridgeMode, 3);
  EXPECT_EQ(item<engine::LineItem>(3).bridges, nullptr);
  EXPECT_EQ(item<engine::LineItem>(3).bridgeMode, 0);
}

}  // namespace bridges_test
}  // namespace
}  // namespace streamtest
