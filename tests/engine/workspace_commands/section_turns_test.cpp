// "SIDE … NEGate" and "GRAIN … ROTate" through the command runner: which
// sections turn, about what, and the side-bevelled line types they flip.
#include <memory>

#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "engine/session/engine_state.h"
#include "engine/undo_commands/undo_commands.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/workspace_commands/design_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace section_turns_test {

using SectionTurns = DesignFixture;

// All three sections hold the same line, so only their class and number can make the results
// differ. The mirror negates x: (1, 2) to (5, 2) becomes (-1, 2) to (-5, 2) in S, while K and H
// keep theirs.
TEST_F(SectionTurns, SideNegateMirrorsTheDesignButNotClasses11And13) {
  ItemTreeNode* s = section(workspace.root, "S", 100);
  ItemTreeNode* keep = section(workspace.root, "K", 200, 11);
  ItemTreeNode* high = section(workspace.root, "H", 25200);  // beyond 251.00
  line(s, 100, {1, 2}, {5, 2});
  line(keep, 100, {1, 2}, {5, 2});
  line(high, 100, {1, 2}, {5, 2});
  ASSERT_EQ(run("SIDE -1 NEGate"), "");
  testkit::expectNear(at(s, 100).start, {-1, 2}, testkit::kComputedTolerance);
  testkit::expectNear(at(s, 100).end, {-5, 2}, testkit::kComputedTolerance);
  testkit::expectNear(at(keep, 100).start, {1, 2}, testkit::kComputedTolerance);
  testkit::expectNear(at(high, 100).start, {1, 2}, testkit::kComputedTolerance);
  // The boxes must follow the turned items. S now spans -5 to -1, and K and H still reach 5, which
  // keeps the root's maximum at 5.
  EXPECT_NEAR(s->box.xmin, -5.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(workspace.root->box.xmax, 5.0f,
              testkit::kComputedTolerance);  // the sections left alone keep theirs
  EXPECT_EQ(get("SIDE"), -1.0f);
}

// A turn by +90 degrees takes (x, y) to (-y, x), so (1, 2) becomes (-2, 1) and (5, 2) becomes (-2,
// 5). The opposite turn takes (x, y) to (y, -x) and must restore both points.
TEST_F(SectionTurns, GrainRotateTurnsByAQuarterWhoseSignTheDirectionChooses) {
  ItemTreeNode* s = section(workspace.root, "S", 100);
  line(s, 100, {1, 2}, {5, 2});
  ASSERT_EQ(run("GRAIN 1 ROTate"), "");  // +90 degrees
  testkit::expectNear(at(s, 100).start, {-2, 1}, testkit::kComputedTolerance);
  testkit::expectNear(at(s, 100).end, {-2, 5}, testkit::kComputedTolerance);
  ASSERT_EQ(run("GRAIN 2 ROTate"), "");  // -90 degrees: back again
  testkit::expectNear(at(s, 100).start, {1, 2}, testkit::kComputedTolerance);
  testkit::expectNear(at(s, 100).end, {5, 2}, testkit::kComputedTolerance);
  EXPECT_EQ(get("GRAIN"), 2.0f);
}

// Part 3 lies in two layers, under S:U and under O1, and both pieces must turn about one common
// centre to stay aligned. The box is therefore taken over both: S alone would give the centre (15,
// 0) and put the start of its line at (15, -5).
TEST_F(SectionTurns, GrainRotateOfOnePartTurnsItAboutItsCentre) {
  workspace.mode = 1;
  set("STDR.NPARTS", 3);
  set("ZNOL", 1);  // one layer besides the design's
  ItemTreeNode* s = section(workspace.root, "S", 100);
  ItemTreeNode* u = section(s, "U", 100);
  ItemTreeNode* p1 = section(u, "P1", 100);
  ItemTreeNode* p3 = section(u, "P3", 300);
  ItemTreeNode* o1 = section(workspace.root, "O1", 200);
  ItemTreeNode* o1p3 = section(o1, "P3", 300);
  line(p1, 100, {0, 0}, {4, 0});
  line(p3, 100, {10, 0}, {20, 0});
  line(o1p3, 100, {10, 1}, {20, 1});
  ASSERT_EQ(run("GRAIN 1,3 ROTate"), "");
  EXPECT_EQ(get("STDR.P3.GRAIN"), 1.0f);
  // Part 1 was not named and keeps its place.
  testkit::expectNear(at(p1, 100).start, {0, 0}, testkit::kComputedTolerance);
  // Part 3's box spans (10, 0) to (20, 1): its centre is (15, 0.5).
  testkit::expectNear(at(p3, 100).start, {15.5f, -4.5f}, testkit::kComputedTolerance);
  // From the centre (15, 0.5), the end (20, 0) is offset by (5, -0.5). A quarter turn makes that
  // (0.5, 5), which gives (15.5, 5.5).
  testkit::expectNear(at(p3, 100).end, {15.5f, 5.5f}, testkit::kComputedTolerance);
  testkit::expectNear(at(o1p3, 100).start, {14.5f, -4.5f}, testkit::kComputedTolerance);
  // Without a part, every part of the canvas turns within its layer.
  ASSERT_EQ(run("SIDE -1 NEGate"), "");
  // This mirror is about x = 0, not about each part's centre: (4, 0) goes to (-4, 0), and the
  // layer's piece of part 3 goes from 14.5 to -14.5.
  testkit::expectNear(at(p1, 100).end, {-4, 0}, testkit::kComputedTolerance);
  testkit::expectNear(at(o1p3, 100).start, {-14.5f, -4.5f}, testkit::kComputedTolerance);
}

TEST_F(SectionTurns, PartsTurnedForTheGrainTakeItAsTheirOwn) {
  workspace.mode = 1;
  set("STDR.NPARTS", 3);
  set("GRAIN", 1);
  ItemTreeNode* u = section(section(workspace.root, "S", 100), "U", 100);
  line(section(u, "P1", 100), 100, {0, 0}, {4, 0});
  line(section(u, "P3", 300), 100, {10, 0}, {20, 0});
  // The parts first take the design's old grain, then the turn gives them
  // the new one.
  ASSERT_EQ(run("GRAIN 2 ROTate"), "");
  EXPECT_EQ(get("GRAIN"), 2.0f);
  EXPECT_EQ(get("STDR.P1.GRAIN"), 2.0f);
  EXPECT_EQ(get("STDR.P3.GRAIN"), 2.0f);
  // Part 2 has no section here. It reads the old value 1 and not the new 2, which shows that the
  // design's grain was handed down before it changed.
  EXPECT_EQ(get("STDR.P2.GRAIN"), 1.0f);  // no geometry, not turned
  ASSERT_EQ(run("GRAIN 1,3 ROTate"), "");
  EXPECT_EQ(get("STDR.P3.GRAIN"), 1.0f);
  // A turn that names part 3 changes that part's grain alone.
  EXPECT_EQ(get("STDR.P1.GRAIN"), 2.0f);
}

// The sheet spans x from 0 to 100, so the mirror about its middle takes x to 100 - x and leaves
// its box as it was. A mirror about the origin would move the box to -100..0.
TEST_F(SectionTurns, SheetLayoutTurnsOverInPlaceAndReversesRubberOutlines) {
  workspace.mode = 3;
  ItemTreeNode* sheet = section(workspace.root, "SHEET", 100);
  line(sheet, 100, {0, 0}, {100, 0});
  line(sheet, 200, {100, 0}, {100, 50});
  ItemTreeNode* rubber = section(workspace.root, "RUBBER", 200);
  ItemTreeNode* group = section(rubber, "G1", 100);
  ItemTreeNode* outline = section(group, "R1", 100, 1000);
  // The two lines join at (20, 10) and turn left there. Mirrored, they run (90, 10), (80, 10),
  // (80, 20) and turn right; reversing the list gives (80, 20), (80, 10), (90, 10), a left turn
  // again.
  line(outline, 100, {10, 10}, {20, 10});
  line(outline, 200, {20, 10}, {20, 20});
  ASSERT_EQ(run("SIDE -1 NEGate"), "");
  EXPECT_NEAR(sheet->box.xmin, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(sheet->box.xmax, 100.0f, testkit::kComputedTolerance);
  // Mirrored about the sheet (90..80 and 80), then reversed as one list.
  const LineItem* first = asLine(findItem(outline, itemNumberAtOrAfter(outline, 1)));
  // The lookup takes the lowest item number in the outline instead of a fixed one, so the check is
  // about which line comes first, whatever number it has after the reversal.
  ASSERT_TRUE(first);
  const SegmentGeom& g = first->geometry;
  testkit::expectNear(g.start, {80, 20}, testkit::kComputedTolerance);
  testkit::expectNear(g.end, {80, 10}, testkit::kComputedTolerance);
}

// TP1 is marked by SIDBEV and TP3 by HNOTCH, and both change the sign of their width. TP2 has
// neither and stays at 2. The flip depends on NEGate, not on the sign of SIDE, which is 1 here.
TEST_F(SectionTurns, SideNegateFlipsSideBevelledTypes) {
  set("TYPES.NTYPE", 3);
  set("TYPES.TP1.SIDBEV", 1);
  set("TYPES.TP1.WIDTH", 3);
  set("TYPES.TP2.WIDTH", 2);
  set("TYPES.TP3.HNOTCH", 1);
  set("TYPES.TP3.WIDTH", 4);
  ASSERT_EQ(run("SIDE 1 NEGate"), "");
  EXPECT_EQ(get("TYPES.TP1.WIDTH"), -3.0f);
  EXPECT_EQ(get("TYPES.TP2.WIDTH"), 2.0f);
  EXPECT_EQ(get("TYPES.TP3.WIDTH"), -4.0f);
  // Without NEGate the types stay.
  ASSERT_EQ(run("SIDE 1"), "");
  // Another flip would have brought the width back to 3.
  EXPECT_EQ(get("TYPES.TP1.WIDTH"), -3.0f);
}

// With a part filter only the active parts turn, and only the bevel types
// that no line outside them uses flip.
TEST_F(SectionTurns, APartFilterKeepsTheOtherPartsAndTheirTypes) {
  workspace.mode = 1;
  set("STDR.NPARTS", 3);
  ItemTreeNode* u = section(section(workspace.root, "S", 100), "U", 100);
  ItemTreeNode* p1 = section(u, "P1", 100);
  ItemTreeNode* p3 = section(u, "P3", 300);
  line(p1, 100, {1, 0}, {2, 0}, 41);
  line(p3, 100, {1, 0}, {2, 0}, 42);
  // Type 42 is now used both in the active part 1 and in part 3, whereas type 41 occurs in part 1
  // alone.
  line(p1, 200, {1, 1}, {2, 1}, 42);
  set("TYPES.NTYPE", 2);
  // The codes are 41 for TP1 and 42 for TP2, matching the types of the lines above. Both groups
  // are bevelled and equally wide, so only their use can decide which one flips.
  for (int k = 1; k <= 2; ++k) {
    const std::string group = "TYPES.TP" + std::to_string(k) + ".";
    set(group + "SIDBEV", 1);
    set(group + "TCODE", 40.0f + k);
    set(group + "WIDTH", 3);
  }
  // Ranges include both ends, so {1, 1} makes part 1 the one active part.
  workspace.activeParts = std::vector<PartNumberRange>{{1, 1}};
  ASSERT_EQ(run("SIDE 1 NEGate"), "");
  testkit::expectNear(at(p1, 100).start, {-1, 0}, testkit::kComputedTolerance);
  testkit::expectNear(at(p3, 100).start, {1, 0}, testkit::kComputedTolerance);
  EXPECT_EQ(get("TYPES.TP1.WIDTH"), -3.0f);
  EXPECT_EQ(get("TYPES.TP2.WIDTH"), 3.0f);  // also used in part 3
}

TEST_F(SectionTurns, UndoPutsTheTurnedSectionsBack) {
  testkit::addCommandHandlers(engine::addUndoCommandHandlers);
  // This flag is shared by the process, so its old value is kept and put back at the end of the
  // test.
  const int wasStarted = engineInitialised();
  setEngineInitialised(1);
  line(section(workspace.root, "S", 100), 100, {1, 2}, {5, 2});
  view->viewItemNumber = 200;  // a view that numbers new items keeps undo steps
  // The turn is logged between BEGINUNDO and ENDUNDO, and the single UNDO below takes it back.
  ASSERT_EQ(run("BEGINUNDO"), "");
  ASSERT_EQ(run("LOGGEOM 'SIDE -1 NEGATE'"), "");
  ASSERT_EQ(run("ENDUNDO"), "");
  testkit::expectNear(at(lookupSection(&workspace, workspace.root, "S"), 100).start, {-1, 2},
                      testkit::kComputedTolerance);
  ASSERT_EQ(run("UNDO"), "");
  // The section is looked up by name again, so the check does not depend on the old node surviving
  // the undo.
  ItemTreeNode* s = lookupSection(&workspace, workspace.root, "S");
  ASSERT_NE(s, nullptr);
  testkit::expectNear(at(s, 100).start, {1, 2}, testkit::kComputedTolerance);
  testkit::expectNear(at(s, 100).end, {5, 2}, testkit::kComputedTolerance);
  setEngineInitialised(wasStarted);
}

// A turned picture keeps its data and its one use: the extra use held while
// the sections turn is given back, for each of several pictures.
TEST_F(SectionTurns, TurnedPicturesKeepTheirDataAndUses) {
  ItemTreeNode* s = section(workspace.root, "S", 100);
  ItemTreeNode* inner = section(s, "I", 500);
  std::vector<std::shared_ptr<ImagePixels>> pictures;
  for (int k = 0; k < 3; ++k) {
    ImageItem* image = newRasterImage(4, 4, 8, 100, 2);
    ASSERT_NE(image, nullptr);
    image->number = static_cast<int16_t>(100 + 100 * k);
    image->pixels->pixelsValid = true;
    // A different byte per picture (70, 71, 72) shows whether data was lost or swapped between
    // pictures.
    image->pixels->pixels[5] = static_cast<uint8_t>(70 + k);
    registerImage(false, *image);
    // Holding the pixels here keeps them readable for the checks even if a turn let go of them.
    // The count under test is their own useCount field, not that of the shared pointer.
    pictures.push_back(image->pixels);
    // The third picture goes into the nested section I, so the uses must also be balanced below
    // the turned section's own items.
    insertItemInSection(&workspace, image, k == 2 ? inner : s, nullptr);
  }
  // The turns follow one another on the same pictures, so a use not given back would show as a
  // count above 1 after the command that kept it.
  for (const char* command : {"GRAIN 1 ROTate", "SIDE -1 NEGate", "GRAIN 2 ROTate"}) {
    SCOPED_TRACE(command);
    ASSERT_EQ(run(command), "");
    for (size_t k = 0; k < pictures.size(); ++k) {
      EXPECT_EQ(pictures[k]->useCount, 1);
      ASSERT_TRUE(pictures[k]->pixelsValid);
      EXPECT_EQ(pictures[k]->pixels[5], 70 + static_cast<int>(k));
    }
  }
  const ImageItem* first = asImage(findItem(s, 100));
  ASSERT_NE(first, nullptr);
  // The item must still lead to the very same pixel object, not to an equal copy.
  EXPECT_EQ(sharedEntry(*first), pictures[0].get());
}

// Consecutive parts of the active set turn as one run; a part outside the
// set, and what lies between, stay.
TEST_F(SectionTurns, ActivePartsTurnInRunsAndOthersStay) {
  workspace.mode = 1;
  set("STDR.NPARTS", 4);
  ItemTreeNode* u = section(section(workspace.root, "S", 100), "U", 100);
  ItemTreeNode* p1 = section(u, "P1", 100);
  ItemTreeNode* p2 = section(u, "P2", 200);
  ItemTreeNode* p3 = section(u, "P3", 300);
  ItemTreeNode* p4 = section(u, "P4", 500);
  // This line belongs to U itself and, with number 400, lies between P3 (300) and P4 (500). It is
  // in no part, so it must stay although P4 after it turns.
  line(u, 400, {7, 0}, {8, 0});
  for (ItemTreeNode* p : {p1, p2, p3, p4}) line(p, 100, {1, 0}, {2, 0});
  // Parts 1 and 2 form one run and part 4 another; part 3 falls in the gap between the ranges.
  workspace.activeParts = std::vector<PartNumberRange>{{1, 2}, {4, 4}};
  ASSERT_EQ(run("SIDE -1 NEGate"), "");
  testkit::expectNear(at(p1, 100).start, {-1, 0}, testkit::kComputedTolerance);
  testkit::expectNear(at(p2, 100).start, {-1, 0}, testkit::kComputedTolerance);
  testkit::expectNear(at(p3, 100).start, {1, 0}, testkit::kComputedTolerance);
  testkit::expectNear(at(p4, 100).start, {-1, 0}, testkit::kComputedTolerance);
  testkit::expectNear(at(u, 400).start, {7, 0}, testkit::kComputedTolerance);
}

}  // namespace section_turns_test
}  // namespace
}  // namespace engine
