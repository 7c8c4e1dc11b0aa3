// Designs written with nested sections restore into a section tree that
// holds every item with its number, kind and geometry.
#include "restore_fixture.h"

#include "engine/files/section_table.h"
#include "engine/sections/section_tree.h"

namespace restoretest {
namespace {
namespace restored_sections_test {

using testkit::DesignWriter;
using testkit::ImageRecordSpec;
using testkit::RecordBytes;
using Lines = std::vector<std::string>;

ImageRecordSpec grey2x2() {
  ImageRecordSpec s;
  s.width = 2;
  s.height = 2;
  return s;
}
// Puts the byte count less one in front: {1, 2} becomes {1, 1, 2}. The list must not be empty,
// since a count of 0 would wrap to 255.
std::vector<std::uint8_t> literal(std::vector<std::uint8_t> bytes) {
  bytes.insert(bytes.begin(), static_cast<std::uint8_t>(bytes.size() - 1));
  return bytes;
}
// Builds one block of pixel rows per image, each with two rows of two bytes to match grey2x2. The
// callers pass as many images as their design has image records.
testkit::SectionSpec imageData(int images) {
  std::vector<testkit::Piece> blocks;
  for (int i = 0; i < images; ++i) blocks.push_back(testkit::imageRowsBlock({literal({1, 2}), literal({3, 4})}));
  return testkit::piecesSection(16, blocks);
}

TEST_F(RestoreTest, NestedDesignRestoresWithEveryItemInItsSection) {
  DesignWriter d("TOP");
  d.number(100);
  // The numbers count on by 100, so the line is 100 and the arc 200. The arc starts where the line
  // ended, at 10,0; with its centre at 5,5 the radius is the root of 25 + 25, or 7.07107.
  d.items().moveTo(0, 0).lineTo(10, 0).arc(5, 5, 1.5f);
  d.open("PANEL", 300, {0, 10, 0, 10});
  // Numbers need to be unique only within one section, so 100 is used again at each level.
  d.number(100);
  d.items().moveTo(1, 1).lineTo(2, 2);
  d.open("INNER", 200);
  d.number(100);
  d.items().text(1, 2, 6, "hello");
  d.close();
  d.close();
  d.number(400);
  d.items().imageRecord(218, grey2x2());
  ASSERT_EQ(restore(testkit::writeDesignWorkspace(d, {imageData(1)})), "");
  EXPECT_EQ(tree(), (Lines{"0 S TOP 0", "1 L 100 0,0>10,0", "1 A 200 10,0 c5,5 r7.07107", "1 S PANEL 300",
                           "2 L 100 1,1>2,2", "2 S INNER 200", "3 T 100 hello", "1 I 400"}));
  // The sections holding texts had their boxes emptied and computed again.
  engine::ItemTreeNode* panel = engine::findSectionNode(workspace.root, 300);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(engine::boxIsVoid(panel->box));
  // The computed box has to enclose the line from 1,1 to 2,2.
  EXPECT_LE(panel->box.xmin, 1.0f);
  EXPECT_GE(panel->box.xmax, 2.0f);
  EXPECT_EQ(workspace.root->record->parentSection, nullptr);
  EXPECT_EQ(workspace.currentSection.section, workspace.root);
}

// Placement rules of insertion: each case is a design and the walk it gives.
TEST_F(RestoreTest, InsertionKeepsNumbersAndNamesUnique) {
  struct Case {
    const char* what;
    std::function<void(DesignWriter&)> build;
    Lines expected;
  };
  const std::vector<Case> cases = {
      {"a section starting where the previous one ends opens inside it",
       [](DesignWriter& d) {
         d.open("A", 100).number(100);
         d.items().moveTo(0, 0).lineTo(1, 0);
         d.close();
         // With -1 the section brings no number of its own and takes the next step after the last
         // entry in A, 100 + 100 = 200. B has no moveTo, so its line goes on from 1,0, where A's
         // line ended.
         d.open("B", -1).number(300);
         d.items().lineTo(2, 0);
         d.close();
       },
       {"0 S T 0", "1 S A 100", "2 L 100 0,0>1,0", "2 S B 200", "3 L 300 1,0>2,0"}},
      {"a sibling of the same name with the following number is renamed",
       [](DesignWriter& d) {
         d.open("PANEL", 100).close();
         d.open("PANEL", 200).close();
       },
       {"0 S T 0", "1 S PANEL 100", "1 S PANEL1 200"}},
      {"a section whose number is taken follows the last number",
       [](DesignWriter& d) {
         d.number(100);
         d.items().moveTo(0, 0).lineTo(1, 0).lineTo(2, 0);
         // The two lines hold 100 and 200, so the wanted 100 is taken and the section gets 200 + 1
         // = 201.
         d.open("S", 100).close();
       },
       {"0 S T 0", "1 L 100 0,0>1,0", "1 L 200 1,0>2,0", "1 S S 201"}},
      {"an item numbered 0 is dropped and the next section appended",
       [](DesignWriter& d) {
         d.items().moveTo(0, 0).lineTo(1, 0);  // number 0 after the top section
         d.number(500);
         d.items().lineTo(2, 0);
         // 100 is free here but lies below the last entry, 500, so the section is appended as 501.
         d.open("S", 100).close();
       },
       {"0 S T 0", "1 L 500 1,0>2,0", "1 S S 501"}},
      {"no number left above the last: the section's entries are renumbered",
       [](DesignWriter& d) {
         d.number(100);
         d.items().moveTo(0, 0).lineTo(1, 0);
         d.number(30000);
         d.items().lineTo(2, 0).lineTo(3, 0);  // the second takes 301.00: dropped
         // 30000 is the highest number an entry can have, so nothing can follow it. The two lines
         // left are renumbered 100 and 200, which makes room for the section at 300.
         d.open("S", -1).close();
       },
       {"0 S T 0", "1 L 100 0,0>1,0", "1 L 200 1,0>2,0", "1 S S 300"}},
      {"numbers counted on past the last one never wrap round into the section again",
       [](DesignWriter& d) {
         d.number(29900);
         d.items().moveTo(0, 0);
         // 700 lines are enough to show a wrap: counted in 16 bits, the 358th would come to 29900
         // + 357 x 100 = 65600, which is 64 again and would look like a valid number.
         for (int i = 1; i <= 700; ++i) d.items().lineTo(static_cast<float>(i), 0);  // 299.00, 300.00, then none
       },
       {"0 S T 0", "1 L 29900 0,0>1,0", "1 L 30000 1,0>2,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesignWriter d("T");
    c.build(d);
    // The cases share one workspace, so each restore must replace the tree of the case before it
    // rather than add to it.
    ASSERT_EQ(restore(testkit::writeDesignWorkspace(d)), "");
    EXPECT_EQ(tree(), c.expected);
  }
}

TEST_F(RestoreTest, ExternalSectionsTakeTheirFileNameAndPlacement) {
  DesignWriter d("T");
  d.items().shortAttr(236, 2005);
  // The first two placement values are the origin, which is checked below as ox 5 and oy 6.
  d.openExternal("PART", 100, 1, {5, 6, 1, 0, 0, 1}).close();
  ASSERT_EQ(restore(testkit::writeDesignWorkspace(d)), "");
  engine::ItemTreeNode* part = engine::findSectionNode(workspace.root, 100);
  ASSERT_NE(part, nullptr);
  ASSERT_EQ(part->kind, engine::kExternalNode);
  EXPECT_EQ(part->record->sectionClass, 0);
  EXPECT_EQ(part->record->ref->partNumber, 5);
  EXPECT_FLOAT_EQ(part->record->ref->placement.ox, 5.0f);
  EXPECT_FLOAT_EQ(part->record->ref->placement.oy, 6.0f);
}

TEST_F(RestoreTest, ExternalFileNamesComeFromTheNameList) {
  DesignWriter d("T");
  d.externalNames({"first.dsn", "second.dsn"});
  // The 2 picks the file name from the list, counted from 1, so it stands for "second.dsn".
  d.openExternal("X", 100, 2).close();
  d.number(200);
  d.items().moveTo(0, 0).lineTo(1, 1);
  // Read the header of the external section directly: the name is what a
  // restore hands on to the external workspace.
  MemoryStream stream(testkit::writeDesignWorkspace(d));
  platform::SearchPathEntry found;
  std::unique_ptr<engine::WorkspaceFile> file;
  engine::openWorkspaceFile2D(fl, "names", false, &stream, found, file, false);
  ASSERT_TRUE(file);
  engine::CodePageConverter converter;
  engine::initCodePageConverter(converter);
  engine::DesignReader reader;
  // The file is open and the converter set up before this call, which finds the design; only then
  // can its items be read one by one.
  ASSERT_EQ(engine::readEmbeddedOneUps(fl, *file, reader, nullptr, converter), 1);
  std::vector<engine::Item*> items;
  engine::Item* item = nullptr;
  while (engine::readNextItem(&item, fl, *file, reader, converter)) items.push_back(item);
  EXPECT_EQ(fl.status.trimmed(), "");
  // The external section has an END of its own although nothing lies in it, so the line numbered
  // 200 belongs to T again.
  ASSERT_EQ(items.size(), 5u);  // SECTION T, SECTION X, END, LINE, END
  auto* x = engine::asSection(items[1]);
  ASSERT_NE(x, nullptr);
  EXPECT_TRUE(x->external);
  EXPECT_STREQ(x->fileName.data(), "second.dsn");
  EXPECT_EQ(items[2]->kind, engine::ItemKind::End);
  EXPECT_EQ(items[3]->number, 200);
  // The items read here were never inserted into a tree, so the test has to free them itself.
  for (engine::Item*& i : items) engine::freeItem(&i);
  engine::closeWorkspaceFile(fl, file);
}

// Faulty files end with a status or with the open sections closed, never a
// loop or a write past the nesting stack.
TEST_F(RestoreTest, NestingBeyondFiftyFourLevelsIsRefused) {
  DesignWriter d("T");
  // The top section counts as a level too: 54 sections inside it make 55 levels, while the 53
  // below make 54, the deepest nesting accepted.
  for (int i = 0; i < 54; ++i) d.open("N", 100);
  EXPECT_EQ(restore(testkit::writeDesignWorkspace(d)), "SECERR");
  DesignWriter ok("T");
  for (int i = 0; i < 53; ++i) ok.open("N", 100);
  EXPECT_EQ(restore(testkit::writeDesignWorkspace(ok)), "");
}

TEST_F(RestoreTest, SectionsStillOpenWhereTheStreamEndsAreClosedThere) {
  DesignWriter d("T");
  d.open("A", 100).number(100);
  d.items().moveTo(0, 0).lineTo(1, 0);
  d.open("B", 200).number(100);
  d.items().lineTo(2, 0);
  // Ends that no record starts at.
  d.overrideRecord(1, 1, 7).overrideRecord(2, 2, 7).overrideRecord(3, 3, 7);
  ASSERT_EQ(restore(testkit::writeDesignWorkspace(d)), "");
  // The tree is the one that proper ends would give: B is still inside A, and its line still
  // starts at 1,0.
  EXPECT_EQ(tree(), (Lines{"0 S T 0", "1 S A 100", "2 L 100 0,0>1,0", "2 S B 200", "3 L 100 1,0>2,0"}));
}

TEST_F(RestoreTest, AnInterruptStopsTheReading) {
  DesignWriter d("T");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(1, 0);
  // This switch is not part of the fixture, so it is turned off again below; the check in between
  // is an EXPECT, which does not leave the test when it fails.
  engine::setImageReadInterrupt(true);
  EXPECT_EQ(restore(testkit::writeDesignWorkspace(d)), "ZZSTOP");
  engine::setImageReadInterrupt(false);
  // An interrupted restore leaves no half-built tree behind.
  EXPECT_EQ(workspace.root, nullptr);
}

TEST_F(RestoreTest, AStreamWithoutSectionsIsRefused) {
  // The items are written as a bare stream, with no section record around them to serve as the
  // root.
  testkit::ItemStreamBuilder b;
  b.itemNumber(100).moveTo(0, 0).lineTo(1, 0);
  EXPECT_EQ(restore(testkit::writeWorkspace({b.section()})), "NICODW");
  EXPECT_EQ(workspace.root, nullptr);
}

TEST_F(RestoreTest, NamedSectionIsReadAloneAndSharesEarlierImages) {
  DesignWriter d("T");
  d.number(100);
  d.items().counted(213, RecordBytes{}.u8(0).f32(2).f32(2), "logo");
  d.items().imageRecord(218, grey2x2());
  d.open("OTHER", 200).number(100);
  d.items().moveTo(0, 0).lineTo(9, 9);
  d.close();
  d.open("FOLDED", 300).number(100);
  d.items().moveTo(0, 0).lineTo(3, 0);
  // This image repeats the name and size of the one before the section, which is itself outside
  // the part that is read.
  d.number(200);
  d.items().counted(213, RecordBytes{}.u8(0).f32(2).f32(2), "logo");
  d.items().imageRecord(218, grey2x2());
  d.close();
  engine::RestoreRequest request;
  request.sectionName = ":FOLDED";
  ASSERT_EQ(restore(testkit::writeDesignWorkspace(d, {imageData(2)}), request), "");
  // The chosen section becomes the root, with number 0 instead of 300 and its entries one level
  // higher; T's own image and OTHER are left out.
  EXPECT_EQ(tree(), (Lines{"0 S FOLDED 0", "1 L 100 0,0>3,0", "1 I 200"}));
  // The image may be counted as matched or as read; the test only asks that it was counted at all.
  EXPECT_GE(engine::matchedImageCount() + engine::readImageCount(), 1u);
}

TEST_F(RestoreTest, SectionPathsFollowTheLevels) {
  DesignWriter d("T");
  d.open("A", 100).open("X", 100).open("B", 100).close().close().close();
  d.open("C", 200).open("B", 100).number(100);
  d.items().moveTo(0, 0).lineTo(4, 0);
  d.close().close();
  const auto bytes = testkit::writeDesignWorkspace(d);
  engine::RestoreRequest request;
  request.sectionName = ":A:B";  // B lies two levels below A only
  EXPECT_EQ(restore(bytes, request), "USNNOT");
  // Each name in a path must be found directly below the one before it. B lies directly in C,
  // whereas in A the section X comes between.
  request.sectionName = ":C:B";
  ASSERT_EQ(restore(bytes, request), "");
  EXPECT_EQ(tree(), (Lines{"0 S B 0", "1 L 100 0,0>4,0"}));
}

// Each design gets one line with its own end point x, so the walk shows which design was restored.
testkit::DesignSpec oneUp(const std::string& name, float x) {
  DesignWriter d(name);
  d.number(100);
  d.items().moveTo(0, 0).lineTo(x, 0);
  std::vector<testkit::SectionSpec> sections = d.sections();
  sections.push_back(testkit::emptySection(14));
  return testkit::DesignSpec{name, std::move(sections), {}};
}

TEST_F(RestoreTest, OneUpDesignsAreFoundByName) {
  testkit::ContainerSpec spec;
  spec.designs = {oneUp("", 1), oneUp("ONEUP", 2), oneUp("SECOND", 3)};
  const auto bytes = testkit::writeContainer(spec);
  ASSERT_EQ(restore(bytes), "");
  // With no design name set, the first, unnamed design is restored.
  EXPECT_EQ(tree(), (Lines{"0 S  0", "1 L 100 0,0>1,0"}));
  // Only the two named designs are counted as one-ups, so index 1 is "SECOND".
  ASSERT_EQ(options.oneUpCount, 2);
  EXPECT_EQ(options.oneUps[1].name, "SECOND");

  options.designName = "SECOND";
  ASSERT_EQ(restore(bytes), "");
  EXPECT_EQ(tree(), (Lines{"0 S SECOND 0", "1 L 100 0,0>3,0"}));
  options.designName = "NONE";
  EXPECT_EQ(restore(bytes), "NEMBED");
}

TEST_F(RestoreTest, DirectoryOfMoreThanAHundredOneUpsOffersAHundred) {
  testkit::ContainerSpec spec;
  spec.designs.push_back(oneUp("", 1));
  // The names run from D0 to D102. The first hundred are kept, so the last one offered is D99, and
  // the unnamed design takes none of the places.
  for (int i = 0; i < 103; ++i) spec.designs.push_back(oneUp("D" + std::to_string(i), 2));
  ASSERT_EQ(restore(testkit::writeContainer(spec)), "");
  EXPECT_EQ(options.oneUpCount, engine::kMaxOneUps);
  ASSERT_EQ(options.oneUps.size(), 100u);
  EXPECT_EQ(options.oneUps.back().name, "D99");
}

TEST(SectionTable, RecordsNeverCrossAPage) {
  // 29 records fill a page; the 30th starts the next one.
  EXPECT_EQ(engine::sectionRecordCount(2048, 2048 + 29 * 35), 29);
  EXPECT_EQ(engine::sectionRecordCount(2048, 3072 + 35), 30);
  // From 3048 only 24 bytes remain in the page, too few for a record, so both records lie in the
  // next page, from 3072 to 3142.
  EXPECT_EQ(engine::sectionRecordCount(2048 + 1000, 3072 + 70), 2);
  EXPECT_EQ(engine::sectionRecordCount(0, 0), 0);
}

}  // namespace restored_sections_test
}  // namespace
}  // namespace restoretest
