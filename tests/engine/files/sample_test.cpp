// The sample design bundled with the program is the testkit's sample carton,
// and it restores into the sections it was written with.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/context/scene_records.h"
#include "engine/context/view.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_names.h"
#include "restore_fixture.h"
#include "testkit/expect_geometry.h"
#include "testkit/sample_designs.h"

namespace restoretest {
namespace {
namespace sample_test {

// Builds the path from the folder that holds tests/data, so the samples folder has to lie beside
// tests. With ZOREZA_TEST_DATA unset the root becomes empty and the result is samples/carton.xrq,
// relative to the working directory.
std::string samplePath(const char* name = "carton.xrq") {
  // The test data folder is tests/data of the source tree.
  std::string root = std::getenv("ZOREZA_TEST_DATA") ? std::getenv("ZOREZA_TEST_DATA") : "tests/data";
  // Cuts the last 10 characters, the length of tests/data, without looking at what they are, so
  // the variable has to end in that text with no slash after it: /src/tests/data leaves /src/.
  // std::min keeps the new size from wrapping below zero when the value is shorter than that.
  root.resize(root.size() - std::min<size_t>(root.size(), std::string("tests/data").size()));
  return root + "samples/" + name;
}

// ZOREZA_WRITE_SAMPLES=1 writes the sample again after the writer changed.
TEST(Sample, BundledSampleIsTheWrittenCarton) {
  const std::vector<std::uint8_t> written = testkit::writeSampleCarton();
  // Just the presence of the variable counts, so a value of 0 turns writing on too. The file is
  // replaced before it is opened below, and the comparison then checks what was just written.
  if (std::getenv("ZOREZA_WRITE_SAMPLES")) {
    ASSERT_TRUE(testkit::writeFileBytes(samplePath(), written));
  }
  // Binary mode keeps platforms that translate line ends from changing bytes of the file.
  std::ifstream in(samplePath(), std::ios::binary);
  // Without this check a missing file would read as zero bytes and be reported as differing
  // content.
  ASSERT_TRUE(in) << samplePath();
  // istreambuf_iterator passes raw bytes through, where istream_iterator would skip those that
  // look like white space. The braces keep the line from being parsed as a function declaration.
  const std::vector<std::uint8_t> bundled{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Comparing inside EXPECT_TRUE prints the message on a mismatch instead of the contents of two
  // byte vectors.
  EXPECT_TRUE(bundled == written) << "samples/carton.xrq differs from the sample writer";
}

TEST_F(RestoreTest, SampleCartonRestoresItsSections) {
  // Restores the bytes straight from the writer, so this test needs no file in the samples folder.
  // An empty status means success.
  ASSERT_EQ(restore(testkit::writeSampleCarton()), "");
  const auto lines = tree();
  // Stops the test before the indexing below, which goes up to lines[20].
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines[0], "0 S CARTON 0");
  EXPECT_EQ(lines[1], "1 T 100 Tuck-end carton 60 x 40 x 120");
  EXPECT_EQ(lines[2], "1 S S 200");
  EXPECT_EQ(lines[3], "2 S U 200");
  EXPECT_EQ(lines[4], "3 S CUT 200");
  // This is the last of the ten lines between CUT and CREASE. The other nine are covered by the
  // total count alone, so a change in them that keeps the count goes unnoticed here.
  EXPECT_EQ(lines[14], "4 A 1000 60,120 c80,120 r20");
  EXPECT_EQ(lines[15], "3 S CREASE 300");
  EXPECT_EQ(lines[18], "4 S PANEL 300");
  EXPECT_EQ(lines[20], "5 T 200 Front");
}

TEST(Sample, BundledCanvasIsTheWrittenCanvas) {
  const std::vector<std::uint8_t> written = testkit::writeSampleCanvas();
  // The tests of bundled files all look at this one variable, so a full run with it set renews the
  // whole set together.
  if (std::getenv("ZOREZA_WRITE_SAMPLES")) {
    ASSERT_TRUE(testkit::writeFileBytes(samplePath("canvas.xcq"), written));
  }
  // The name has to be passed in each call, since samplePath falls back to carton.xrq.
  std::ifstream in(samplePath("canvas.xcq"), std::ios::binary);
  ASSERT_TRUE(in) << samplePath("canvas.xcq");
  const std::vector<std::uint8_t> bundled{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(bundled == written) << "samples/canvas.xcq differs from the sample writer";
}

TEST(Sample, BundledFoldedCartonIsTheWrittenScene) {
  const std::vector<std::uint8_t> written = testkit::writeSampleFoldedCarton();
  if (std::getenv("ZOREZA_WRITE_SAMPLES")) {
    ASSERT_TRUE(testkit::writeFileBytes(samplePath("carton.x3q"), written));
  }
  std::ifstream in(samplePath("carton.x3q"), std::ios::binary);
  ASSERT_TRUE(in) << samplePath("carton.x3q");
  const std::vector<std::uint8_t> bundled{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(bundled == written) << "samples/carton.x3q differs from the sample writer";
}

TEST(Sample, BundledAnimatedCartonIsTheWrittenScene) {
  // This scene has its own writer function, so a change there can leave carton.x3q as it is and
  // still call for a new animated_carton.x3q.
  const std::vector<std::uint8_t> written = testkit::writeAnimatedFoldedCarton();
  if (std::getenv("ZOREZA_WRITE_SAMPLES")) {
    ASSERT_TRUE(testkit::writeFileBytes(samplePath("animated_carton.x3q"), written));
  }
  std::ifstream in(samplePath("animated_carton.x3q"), std::ios::binary);
  ASSERT_TRUE(in) << samplePath("animated_carton.x3q");
  const std::vector<std::uint8_t> bundled{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(bundled == written) << "samples/animated_carton.x3q differs from the sample writer";
}

TEST(Sample, BundledCreasedPanelsAreTheWrittenScene) {
  const std::vector<std::uint8_t> written = testkit::writeFoldedCreasedPanels();
  if (std::getenv("ZOREZA_WRITE_SAMPLES")) {
    ASSERT_TRUE(testkit::writeFileBytes(samplePath("creased_panels.x3q"), written));
  }
  std::ifstream in(samplePath("creased_panels.x3q"), std::ios::binary);
  ASSERT_TRUE(in) << samplePath("creased_panels.x3q");
  const std::vector<std::uint8_t> bundled{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_TRUE(bundled == written) << "samples/creased_panels.x3q differs from the sample writer";
}

// The display stand and the shelf design its shelf mode loads from the
// search path.
TEST(Sample, BundledShelfDisplayAndShelfDesignAreTheWrittenScenes) {
  // The names are used as file names exactly as written; on a file system that tells case apart,
  // the shelf design has to be stored in capitals.
  const std::pair<const char*, std::vector<std::uint8_t>> samples[] = {
      {"shelf_display.x3q", testkit::writeShelfDisplay()}, {"SHELFDESIGN.X3Q", testkit::writeShelfBoard()}};
  // A failed ASSERT leaves the whole test, so the second file is not looked at if the first cannot
  // be written or opened. A mere difference in content is recorded and the loop goes on.
  for (const auto& [name, written] : samples) {
    if (std::getenv("ZOREZA_WRITE_SAMPLES")) {
      ASSERT_TRUE(testkit::writeFileBytes(samplePath(name), written));
    }
    std::ifstream in(samplePath(name), std::ios::binary);
    ASSERT_TRUE(in) << samplePath(name);
    const std::vector<std::uint8_t> bundled{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(bundled == written) << "samples/" << name << " differs from the sample writer";
  }
}

// The folded carton reads back as one design of four faces, each face with
// its outline under UNFOLDED:D1, and three folds at a right angle.
TEST_F(RestoreTest, SampleFoldedCartonReadsBackItsDesignAndFolds) {
  engine::RestoreRequest request;
  request.want3D = true;
  ASSERT_EQ(restore(testkit::writeSampleFoldedCarton(), request), "");
  // The lists hang on a pointer that can be null, so this has to come before the dereference.
  ASSERT_NE(workspace.sceneLists, nullptr);
  const engine::Scene3DLists& lists = *workspace.sceneLists;
  ASSERT_EQ(lists.designs.size(), 1u);
  const engine::DesignRecord& carton = lists.designs[0];
  EXPECT_EQ(carton.faceCount, 4);
  EXPECT_EQ(carton.code, 3);
  EXPECT_FLOAT_EQ(carton.caliper, 0.5f);
  ASSERT_EQ(carton.folds.size(), 3u);
  // Near and far face of the folds in stored order. Together they join the faces in a row 1-2-3-4,
  // with face 3 as the near side of two folds. Order and direction both count: {2, 3} in place of
  // {3, 2} would fail.
  const int faces[3][2] = {{3, 2}, {2, 1}, {3, 4}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(carton.folds[size_t(k)].angle, 1.5707963, testkit::kRoundingTolerance) << k;
    EXPECT_EQ(carton.folds[size_t(k)].nearFace, faces[k][0]) << k;
    EXPECT_EQ(carton.folds[size_t(k)].farFace, faces[k][1]) << k;
  }
  // Designs and faces are numbered from 1 in section paths, while lists.designs starts at 0, so
  // designs[0] is D1.
  for (int face = 1; face <= 4; ++face) {
    const std::string path = "UNFOLDED:D1:FACE" + std::to_string(face) + ":OUTSIDE";
    engine::ItemTreeNode* outline = engine::lookupSection(&workspace, workspace.root, path.c_str());
    ASSERT_NE(outline, nullptr) << path;
  }
}

// Each design part's box is the box of its drawn blank: the carton from
// (20, 40), 200 x 120 wide; the tray from (260, 20), 160 x 140. The layout
// part's box is its sheet's edge, 450 x 200 from (0, -240), and its sheet
// holds one placement of each design.
TEST_F(RestoreTest, SampleCanvasRestoresItsPartsWithTheirBoxes) {
  ASSERT_EQ(restore(testkit::writeSampleCanvas()), "");
  int current = 0;
  ASSERT_EQ(engine::readPartCount(&workspace, current), 3);
  struct Box {
    float xmin, xmax, ymin, ymax;
  };
  // Limits in the order of Box, both x values first. The carton's corner (20, 40) and size 200 x
  // 120 give 20 + 200 = 220 and 40 + 120 = 160.
  const Box expected[] = {{20, 220, 40, 160}, {260, 420, 20, 160}, {0, 450, -240, -40}};
  for (int part = 1; part <= 3; ++part) {
    const engine::BoundingBox box = engine::partBox(&workspace, part);
    // Parts count from 1 and the table from 0, so part 3 is compared with expected[2].
    const Box& e = expected[part - 1];
    EXPECT_NEAR(box.xmin, e.xmin, engine::kPointToleranceD) << part;
    EXPECT_NEAR(box.xmax, e.xmax, engine::kPointToleranceD) << part;
    EXPECT_NEAR(box.ymin, e.ymin, engine::kPointToleranceD) << part;
    EXPECT_NEAR(box.ymax, e.ymax, engine::kPointToleranceD) << part;
  }
  engine::BoundingBox edge;
  EXPECT_EQ(engine::getPartEdgeBox(&workspace, 3, &edge), 1);
  // Checks the size of the edge box and not its position: 450 - 0 and -40 - (-240) = 200.
  EXPECT_NEAR(edge.xmax - edge.xmin, 450, engine::kPointToleranceD);
  EXPECT_NEAR(edge.ymax - edge.ymin, 200, engine::kPointToleranceD);
  EXPECT_EQ(engine::getPartMaster(&workspace, 3), 3);
  engine::ItemTreeNode* section = engine::findPartSection(&workspace, 3);
  ASSERT_NE(section, nullptr);
  // The search starts at the part's own section instead of the root, which is why that pointer is
  // asserted first.
  engine::ItemTreeNode* layout = engine::lookupSection(&workspace, section, "LAYOUT");
  ASSERT_NE(layout, nullptr);
  std::vector<int> placed;
  for (const engine::ItemTreeNode* placement : engine::listPlacementSections(layout))
    placed.push_back(engine::placementPartNumber(placement));
  // Comparing whole vectors fixes order and number too: {2, 1} or a second placement of design 1
  // would fail.
  EXPECT_EQ(placed, (std::vector<int>{1, 2}));
}

// Through a view the cache takes every part's box, the layout's from its
// sheet's edge; nothing more is pushed while nothing moves, and a moved
// design pushes its old and its new area.
TEST_F(RestoreTest, SampleCanvasKeepsItsPartBoxesThroughAViewAndAMove) {
  ASSERT_EQ(restore(testkit::writeSampleCanvas()), "");
  engine::EngineView view;
  // The pushed areas are collected here, and the checks below dereference the region without
  // testing it, so it has to be set before the first refresh.
  view.changeRegion = std::make_unique<engine::ViewChangeRegion>();
  engine::refreshPartBoxes(&workspace, &view, 1);
  const engine::BoundingBox expected[] = {{20, 220, 40, 160}, {260, 420, 20, 160}, {0, 450, -240, -40}};
  const auto expectBox = [](const engine::BoundingBox& box, const engine::BoundingBox& e, int part) {
    EXPECT_NEAR(box.xmin, e.xmin, engine::kPointToleranceD) << part;
    EXPECT_NEAR(box.xmax, e.xmax, engine::kPointToleranceD) << part;
    EXPECT_NEAR(box.ymin, e.ymin, engine::kPointToleranceD) << part;
    EXPECT_NEAR(box.ymax, e.ymax, engine::kPointToleranceD) << part;
  };
  for (int part = 1; part <= 3; ++part) {
    // The workspace's table is indexed by the part number itself, so its entry 0 belongs to none
    // of the three parts, while expected starts at 0.
    expectBox(workspace.parts[size_t(part)].box, expected[part - 1], part);
    EXPECT_EQ(workspace.parts[size_t(part)].boxStale, 0) << part;
  }
  EXPECT_EQ(view.changeRegion->boxes.size(), 3u);

  // Emptied first, so that anything found after the second refresh was pushed by it and is not
  // left from the three boxes of the first.
  view.changeRegion->boxes.clear();
  engine::refreshPartBoxes(&workspace, &view, 1);
  EXPECT_TRUE(view.changeRegion->boxes.empty());

  std::vector<engine::ItemTreeNode*> sections = engine::listPartLayerSections(&workspace, 1);
  // The design may also have a section under :S:U:, which is added when it exists. All its
  // sections have to move by the same amount, or the box would stretch instead of shifting.
  if (engine::ItemTreeNode* user = engine::lookupSection(&workspace, workspace.root, ":S:U:P1")) sections.push_back(user);
  ASSERT_FALSE(sections.empty());
  // The call names neither the view nor the part, so the refresh that follows has to find out by
  // itself that part 1 moved.
  for (engine::ItemTreeNode* section : sections) engine::translateSection(section, 30, -10);
  engine::refreshPartBoxes(&workspace, &view, 1);
  // The first box shifted by (30, -10): x 20 and 220 become 50 and 250, y 40 and 160 become 30 and
  // 150.
  const engine::BoundingBox moved{50, 250, 30, 150};
  expectBox(workspace.parts[1].box, moved, 1);
  expectBox(engine::partBox(&workspace, 1), moved, 1);
  // Both boxes belong to part 1, the new area first and the old one second. Parts 2 and 3 add
  // nothing.
  ASSERT_EQ(view.changeRegion->boxes.size(), 2u);
  expectBox(view.changeRegion->boxes[0], moved, 1);
  expectBox(view.changeRegion->boxes[1], expected[0], 1);
  // The layout holds a placement of the moved design, yet its box stays, as it comes from the
  // sheet's edge.
  expectBox(workspace.parts[3].box, expected[2], 3);
}

}  // namespace sample_test
}  // namespace
}  // namespace restoretest
