#include <cmath>
#include <limits>
#include <numbers>

#include "engine/base/bridge_set.h"
#include "engine/session/engine_globals.h"
#include "stream_fixture.h"
#include "testkit/expect_geometry.h"

namespace streamtest {
namespace {
namespace item_stream_test {

using engine::ItemKind;
using testkit::ItemStreamBuilder;
using testkit::RecordBytes;

TEST_F(StreamTest, LinesAndArcsFollowThePenAndNumbersAdvanceByHundreds) {
  ItemStreamBuilder b;
  b.itemNumber(300).shortAttr(209, 12).moveTo(1, 2).lineTo(4, 6).lineTo(4, 10);
  b.moveTo(10, 0).arc(0, 0, -std::numbers::pi_v<float>);
  readWorkspace({b.section()});
  ASSERT_EQ(status(), "");
  ASSERT_EQ(items.size(), 3u);
  auto& first = item<engine::LineItem>(0);
  EXPECT_EQ(first.number, 300);
  EXPECT_EQ(first.typeCode, 12);
  EXPECT_FLOAT_EQ(first.geometry.start.x, 1);
  EXPECT_FLOAT_EQ(first.geometry.length, 5);
  EXPECT_FLOAT_EQ(first.geometry.radius, -1);
  auto& second = item<engine::LineItem>(1);
  EXPECT_EQ(second.number, 400);
  EXPECT_FLOAT_EQ(second.geometry.start.y, 6);  // continues from the first line's end
  auto& arc = item<engine::LineItem>(2);
  EXPECT_EQ(arc.number, 500);
  EXPECT_NEAR(arc.geometry.radius, 10, testkit::kRoundingTolerance);
  EXPECT_NEAR(arc.geometry.end.x, -10, testkit::kComputedTolerance);
  EXPECT_NEAR(arc.geometry.end.y, 0, testkit::kComputedTolerance);
  EXPECT_NEAR(arc.geometry.length, 10 * std::numbers::pi, testkit::kComputedTolerance);
}

TEST_F(StreamTest, ANumberNotAboveThePreviousOneTakesTheNextAndDefersUilext) {
  ItemStreamBuilder b;
  b.itemNumber(300).lineTo(1, 0).itemNumber(200).lineTo(2, 0);
  readWorkspace({b.section()});
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1]->number, 301);
  EXPECT_EQ(engine::engineGlobals().pendingStatusCode, "UILEXT");
  EXPECT_EQ(status(), "");
}

TEST_F(StreamTest, ZeroByteEndsThePageAndTheNextRecordStartsOnTheNext) {
  ItemStreamBuilder b;
  b.lineTo(1, 0).padTo(1000).piece([](testkit::IcodeWriter& w) {
    w.placeRun(std::vector<std::uint8_t>(24, 0));  // zero rest of the page
  });
  b.lineTo(2, 0);
  readWorkspace({b.section()});
  EXPECT_EQ(status(), "");
  ASSERT_EQ(items.size(), 2u);
  // Read at offset 0 of the next page; its start is where the previous
  // record ended, as the section table gives a section starting there.
  EXPECT_EQ(state->record.start, state->streamStart + 9);
  EXPECT_EQ(state->record.textEnd % 1024, 9);
}

TEST_F(StreamTest, EmptyRestOfTheLastPageEndsTheStream) {
  ItemStreamBuilder b;
  b.lineTo(1, 0).padTo(1024);  // the stream is the file's last section
  readWorkspace({b.section()});
  EXPECT_EQ(status(), "");
  EXPECT_EQ(items.size(), 1u);
  EXPECT_GE(fl->workspace.position, state->streamEnd);
}

TEST_F(StreamTest, MalformedFramingIsRefusedAsCorrupt) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* status = "NICODW";
  } cases[] = {
      // A counted TEXT record shorter than its fixed head.
      {"short counted record", RecordBytes{}.u8(254).u8(5).zeros(3).bytes},
      // A line record cut by the end of the stream.
      {"record past the stream", RecordBytes{}.u8(244).zeros(4).bytes},
      // A page that begins with a zero byte.
      {"empty page", RecordBytes{}.u8(207).zeros(1023).u8(0).zeros(30).bytes},
      // A foreign type in a file without names of record types: the lookup's status stands.
      {"foreign type without table", RecordBytes{}.u8(120).zeros(5).bytes, "ATABLE"},
  };
  for (const Case& c : cases) {
    restart();
    readWorkspace({testkit::byteSection(11, c.bytes)});
    EXPECT_EQ(status(), c.status) << c.what;
    EXPECT_TRUE(items.empty()) << c.what;
  }
}

TEST_F(StreamTest, RecordRunningOverItsPageIsCorrupt) {
  // A 255-byte counted record placed at offset 900: its length runs past the page.
  ItemStreamBuilder b;
  b.fillTo(900).piece([](testkit::IcodeWriter& w) {
    std::vector<std::uint8_t> r(124, 'x');
    r[0] = 254;
    r[1] = 255;
    w.placeRun(r);
  });
  readWorkspace({b.section()});
  EXPECT_EQ(status(), "NICODW");
}

TEST_F(StreamTest, LongTextsJoinTheirContinuationRecords) {
  const std::string text = std::string(244, 'a') + std::string(253, 'b') + std::string(38, 'c');
  ItemStreamBuilder b;
  b.pendingText(221, "second").pendingText(222, "third");
  b.text(5, 6, 7, text).text(1, 1, 0, "short");
  readWorkspace({b.section()});
  ASSERT_EQ(status(), "");
  ASSERT_EQ(items.size(), 2u);
  auto& first = item<engine::TextItem>(0);
  EXPECT_EQ(engine::stringToStd(first.text), text);
  EXPECT_EQ(first.justification, 7);
  auto& second = item<engine::TextItem>(1);
  // Both texts take the pending second and third strings.
  for (auto* t : {&first, &second}) {
    EXPECT_EQ(engine::stringToStd(t->expression), "second");
    EXPECT_EQ(engine::stringToStd(t->description), "third");
  }
}

TEST_F(StreamTest, AChainEndsAtARecordOfAnotherTypeWithoutConsumingIt) {
  ItemStreamBuilder b;
  b.counted(224, RecordBytes{}.f32(0).f32(0).u8(0), std::string(244, 'a'));
  b.counted(223, RecordBytes{}, std::string(253, 'b'));  // a full continuation, then no end
  b.lineTo(3, 4);
  readWorkspace({b.section()});
  ASSERT_EQ(status(), "");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(engine::stringToStd(item<engine::TextItem>(0).text).size(), 497u);
  EXPECT_EQ(items[1]->kind, ItemKind::Line);
}

TEST_F(StreamTest, TextsBeyondTheirLimitAreRefused) {
  ItemStreamBuilder b;
  b.text(0, 0, 0, std::string(4096, 'z'));
  readWorkspace({b.section()});
  EXPECT_EQ(status(), "NICODW");
  EXPECT_TRUE(items.empty());
}

TEST_F(StreamTest, ListedForeignRecordsAreSkippedAndCounted) {
  ItemStreamBuilder b;
  b.record(RecordBytes{}.u8(120).zeros(5)).lineTo(1, 0).record(RecordBytes{}.u8(120).zeros(5)).lineTo(2, 0);
  testkit::ContainerSpec spec;
  spec.page1Sections.push_back(testkit::piecesSection(
      19, {testkit::recordTypeNames(7, {{130, 0}, {120, 6}}, {"OTHER", "NOTES"})}));
  spec.designs.push_back({"", {b.section()}, {}});
  ASSERT_TRUE(open(testkit::writeContainer(spec)));
  readItems();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(items.size(), 2u);
  const auto& g = engine::itemStreamGlobals();
  EXPECT_EQ(engine::engineGlobals().pendingStatusCode, "NICODW");
  ASSERT_EQ(g.foreignTypes.size(), 1u);
  EXPECT_EQ(g.foreignTypes[0].type, 120);
  EXPECT_EQ(g.foreignTypes[0].count, 2);
  EXPECT_EQ(g.foreignTypes[0].name, "NOTES");
  EXPECT_EQ(g.table19Word, 7);

  // A type the table does not name stops the reading.
  restart();
  ItemStreamBuilder unlisted;
  unlisted.lineTo(1, 0).record(RecordBytes{}.u8(121).zeros(5)).lineTo(2, 0);
  spec.designs[0].sections = {unlisted.section()};
  ASSERT_TRUE(open(testkit::writeContainer(spec)));
  readItems();
  EXPECT_EQ(status(), "NICODW");
  EXPECT_EQ(items.size(), 1u);
  EXPECT_EQ(engine::itemStreamGlobals().lastForeignType, 121);
}

// The type table's place comes from the file: one whose end and start are
// more than 2^31 apart is refused as a place outside the file.
TEST_F(StreamTest, ATypeTableFarOutsideTheFileIsRefused) {
  ItemStreamBuilder b;
  b.lineTo(1, 0).record(RecordBytes{}.u8(120).zeros(5)).lineTo(2, 0);
  testkit::ContainerSpec spec;
  spec.page1Sections.push_back(testkit::piecesSection(19, {testkit::recordTypeNames(7, {{120, 6}}, {"NOTES"})}));
  spec.designs.push_back({"", {b.section()}, {}});
  spec.patch = [](testkit::IcodeWriter& w) {
    for (std::int32_t at = testkit::kPageSize + 14; w.get8(at) != 0 || w.get8(at + 1) != 0; at += 10) {
      if (w.get8(at + 1) != 19) continue;
      w.put32(at + 2, std::numeric_limits<std::int32_t>::min() + 4096);
      w.put32(at + 6, std::numeric_limits<std::int32_t>::max());
    }
  };
  ASSERT_TRUE(open(testkit::writeContainer(spec)));
  readItems();
  EXPECT_EQ(status(), "UIFEOF");
  EXPECT_EQ(items.size(), 1u);
}

// The type table is read once per design, not once per foreign record: a
// table larger than the page cache is fetched from the file a bounded
// number of times however many records name it.
TEST_F(StreamTest, TheTypeTableIsReadOnceForManyForeignRecords) {
  std::vector<std::pair<int, int>> types(1200, {130, 0});
  std::vector<std::string> names(1200, std::string(50, 'n'));
  types.push_back({120, 6});
  names.push_back("NOTES");
  ItemStreamBuilder b;
  for (int i = 0; i < 100; ++i) b.record(RecordBytes{}.u8(120).zeros(5));
  b.lineTo(1, 0);
  testkit::ContainerSpec spec;
  spec.page1Sections.push_back(testkit::piecesSection(19, {testkit::recordTypeNames(7, types, names)}));
  spec.designs.push_back({"", {b.section()}, {}});
  ASSERT_TRUE(open(testkit::writeContainer(spec)));
  readItems();
  EXPECT_EQ(status(), "");
  EXPECT_EQ(items.size(), 1u);
  ASSERT_EQ(engine::itemStreamGlobals().foreignTypes.size(), 1u);
  EXPECT_EQ(engine::itemStreamGlobals().foreignTypes[0].count, 100);
  EXPECT_LT(stream->reads, 300);  // the table alone spans some 60 pages
}

TEST_F(StreamTest, OldestLayoutsByFormatKind) {
  ItemStreamBuilder b(1000);
  b.byteAttr(216, 150).byteAttr(233, 3).moveTo(9, 9);
  b.floatsRecord(251, {0, 0, 1, 1, 2, 1, 3, 0});  // 33 bytes: all four points
  b.lineTo(1, 1);
  readWorkspace({b.section()}, 1000);
  ASSERT_EQ(status(), "");
  ASSERT_EQ(items.size(), 2u);
  auto& bezier = item<engine::BezierItem>(0);
  EXPECT_EQ(bezier.pointage, 0);
  EXPECT_EQ(bezier.marker, 150);  // a Bezier keeps its flag byte
  EXPECT_FLOAT_EQ(bezier.end.x, 3);
  auto& line = item<engine::LineItem>(1);
  EXPECT_FLOAT_EQ(line.geometry.start.x, 9);  // the Bezier did not move the pen
  EXPECT_EQ(line.marker, 100);                // a line's flag byte stops at 100
}

TEST_F(StreamTest, ArrowsAndDimensionsTakeTheirWidthFromKind1007) {
  for (std::int16_t kind : {1006, 1100}) {
    restart();
    ItemStreamBuilder b(kind);
    b.floatsRecord(237, {2.5f}).floatsRecord(240, {0.7f}).byteAttr(227, 3);
    b.floatsRecord(228, {0, 0, 10, 0, 4});
    b.dimension(1, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 45}, 3, "{V} deg");
    readWorkspace({b.section()}, kind);
    ASSERT_EQ(status(), "");
    ASSERT_EQ(items.size(), 2u);
    const float width = kind >= 1007 ? 0.7f : 0.0f;
    auto& arrow = item<engine::ArrowItem>(0);
    EXPECT_FLOAT_EQ(arrow.width, width);
    EXPECT_FLOAT_EQ(arrow.size, 2.5f);
    EXPECT_FLOAT_EQ(arrow.sweep, 4);
    EXPECT_EQ(arrow.head, 3);
    auto& dim = item<engine::DimensionItem>(1);
    EXPECT_EQ(dim.kind, ItemKind::Angle);
    EXPECT_EQ(dim.dimensionKind, 6);
    EXPECT_FLOAT_EQ(dim.value, 45);
    EXPECT_FLOAT_EQ(dim.width, width);
    EXPECT_FLOAT_EQ(dim.points[3].y, 8);
    EXPECT_EQ(dim.format, 3);
    EXPECT_EQ(std::string(dim.text.data(), dim.textLength), "{V} deg");
  }
}

TEST_F(StreamTest, DimensionTextsAreCutToTheirFieldAndTheirValueMustFit) {
  ItemStreamBuilder b;
  b.dimension(0, 0, 4, {}, 0, "no kind");                           // subtype above 3: no item
  b.dimension(0, 0, 0, {}, 0, std::string(140, 't'));                // cut to 132 characters
  b.dimension(0, 0, 2, {}, 0, std::string(129, 'r') + "{V}");        // the value does not fit
  readWorkspace({b.section()});
  EXPECT_EQ(status(), "UITBUF");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->kind, ItemKind::Distance);
  EXPECT_EQ(item<engine::DimensionItem>(0).textLength, 132);
  EXPECT_EQ(items[1]->kind, ItemKind::Radius);
}

TEST_F(StreamTest, ConstructionsMasksAndFileWindows) {
  ItemStreamBuilder b;
  b.floatsRecord(249, {1, 2, 3, 4}).floatsRecord(226, {5, 6, 7, 8});
  b.floatsRecord(252, {1, 2, 3, 4, 5, 6});
  b.floatsRecord(205, {1.5f, 2.5f, 3.5f}).record(RecordBytes{}.u8(211).i32(77)).pendingText(221, "plan.xrq");
  b.fileWin(9, 2, 0.5f, 4, 1, 8.0f, 3, 0x55, 0, 0, 100, 50);
  b.fileWin(5, 1, 1.0f, 0, 2, 1.0f, 0, 1, 0, 0, 1, 1);
  b.fileWin(7, 1, 1.0f, 0, 2, 1.0f, 6, 1, 0, 0, 1, 1);
  readWorkspace({b.section()});
  ASSERT_EQ(status(), "");
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(item<engine::ConItem>(0).form, 0);
  EXPECT_EQ(item<engine::ConItem>(1).form, 2);
  EXPECT_FLOAT_EQ(item<engine::ConItem>(1).vector.y, 8);
  EXPECT_FLOAT_EQ(item<engine::MaskItem>(2).length, 6);
  auto& nine = item<engine::FileWinItem>(3);
  EXPECT_EQ(nine.fileType, 9);
  EXPECT_FLOAT_EQ(nine.lengths[0], 8.0f);
  EXPECT_FLOAT_EQ(nine.lengths[1], 1.5f);  // the window margins
  EXPECT_FLOAT_EQ(nine.lengths[3], 3.5f);
  EXPECT_EQ(nine.windowNumber, 77);
  EXPECT_EQ(nine.layers, 0x55u);
  EXPECT_EQ(nine.name, nullptr);
  auto& five = item<engine::FileWinItem>(4);
  EXPECT_EQ(five.windowNumber, 0);  // cleared once used
  EXPECT_EQ(engine::stringToStd(five.name), "plan.xrq");
  auto& seven = item<engine::FileWinItem>(5);
  EXPECT_EQ(seven.orientation, 0);
  EXPECT_EQ(seven.values[0], 2);
  EXPECT_EQ(seven.sideUp, 0);
  EXPECT_EQ(seven.values[1], 1);
}

}  // namespace item_stream_test
}  // namespace
}  // namespace streamtest
