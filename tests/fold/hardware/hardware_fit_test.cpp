// A hardware design's sections read into a fit record, the look-ups of
// hardware models and the short texts of hardware notes.
#include "fold/hardware/hardware_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/solid_model.h"
#include "fold/scene/fold_sections.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace hardware_fit_test {

using engine::ItemTreeNode;

// Bare end points, so a test can write a section's content as a brace list; lines() makes the
// engine items from them.
struct Line {
  float x1, y1, x2, y2;
};

// Gives a test one design with a "HARDWARE" section to fill. The helpers write below whatever
// hardware_ points at, so a test redirects them by changing that pointer, and readHardwareKind()
// or a sibling then reads the sections back.
class HardwareDesign : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    ASSERT_TRUE(initFoldSectionTree(ws(), false));
    freshDesign();
  }
  // A new design of the scene with an empty "HARDWARE" section.
  void freshDesign() {
    // The former design stays in the scene; only design_ and hardware_ move on to the new one.
    // next_ is not reset, so section numbers keep rising across the cases of a test.
    design_ = addDesign(1);
    ASSERT_NE(addDesignSection(ws(), design_), nullptr);
    hardware_ = section(design_->section, "HARDWARE", 600);
  }

  ItemTreeNode* section(ItemTreeNode* parent, const char* name, int16_t number) {
    return engine::defineSection(engine::newNamedSectionNode(""), name, number, parent);
  }
  // A sub-section of "HARDWARE" holding the lines in order.
  ItemTreeNode* lines(const char* name, std::vector<Line> items) {
    // Sections get the numbers 100, 200, 300 and so on in the order they are made. The number is
    // an int16_t, so next_ must stay at 327 or below: 328 * 100 would no longer fit.
    ItemTreeNode* node = section(hardware_, name, next_++ * 100);
    int16_t number = 100;
    for (const Line& l : items) {
      engine::LineItem* line = engine::makeLineXY(l.x1, l.y1, l.x2, l.y2);
      // Rising numbers keep the items in the order of the brace list. That order matters, because
      // the readers tell a section's lines apart by position, as with the third line of "SHELF".
      line->number = number;
      number += 100;
      engine::insertItemInSection(ws(), line, node, nullptr);
    }
    return node;
  }
  // The caller chooses the number, since a text may share its section with other texts and lines
  // whose order counts, as in "HWFNAME".
  void text(ItemTreeNode* node, const char* value, int16_t number) {
    auto* item = engine::newItemOf<engine::TextItem>();
    engine::packStdString(value, &item->text);
    item->number = number;
    engine::insertItemInSection(ws(), item, node, nullptr);
  }
  // The second line's x, 4, is the value the tests rely on: it becomes alignX2, and rail gaps are
  // measured from it.
  void align() { lines("ALIGN", {{2, 0, 2, 5}, {4, 0, 4, 5}}); }

  SceneDesign* design_ = nullptr;
  ItemTreeNode* hardware_ = nullptr;
  int16_t next_ = 1;
};

// Both reads return 0 but stop at different points. The second gets past "ALIGN" and fills alignX2
// before it fails, so filled fields in a fit do not mean that hardware was found; only the return
// value does.
TEST_F(HardwareDesign, WithoutAlignOrWithAnEmptyKindSectionIsNoHardware) {
  HardwareFit fit;
  initHardwareFit(&fit);
  lines("SHELF", {});
  EXPECT_EQ(readHardwareKind(ws(), design_, &fit), 0);  // no "ALIGN"
  align();
  EXPECT_EQ(readHardwareKind(ws(), design_, &fit), 0);  // "SHELF" holds nothing
  EXPECT_FLOAT_EQ(fit.alignX2, 4.0f);                   // read before the kind section
}

TEST_F(HardwareDesign, ASectionShortOfItsLinesIsNoHardware) {
  struct Case {
    const char* section;
    size_t lines;
  };
  // Rails and the shelf and tree sections need three lines, "HCLIP" two.
  for (const Case c : {Case{"RAIL", 1}, Case{"RAIL", 2}, Case{"PEGRAIL", 2}, Case{"SHELF", 2},
                       Case{"SHELFT", 2}, Case{"CTREE", 2}, Case{"HCLIP", 1}}) {
    SCOPED_TRACE(std::string(c.section) + " " + std::to_string(c.lines));
    // A new design for each case, as sections left from the case before would otherwise be found
    // too.
    freshDesign();
    HardwareFit fit;
    initHardwareFit(&fit);
    // Set to a real kind beforehand, so that the check for kNoHardwareKind below shows the failed
    // read resetting it and not just a value left by initHardwareFit().
    fit.kind = kShelfSupportKind;
    align();
    std::vector<Line> items;
    for (size_t i = 0; i < c.lines; ++i) items.push_back({0, float(i), 1, float(i)});
    lines(c.section, items);
    EXPECT_EQ(readHardwareKind(ws(), design_, &fit), 0);
    EXPECT_EQ(fit.kind, kNoHardwareKind);
  }
}

TEST_F(HardwareDesign, PegRailIsReadBeforeRailAndItsGapDecidesTheKind) {
  struct Case {
    float railX;
    int32_t kind;
  };
  // ALIGN's second x is 4: a rail x of 4.5 leaves a gap of 0.5, 4.004 a gap
  // of 0.004 (plain kind 11), 0 none.
  for (const Case c :
       {Case{4.5f, kPegBoardHookKind}, Case{4.004f, kPowerWingClipKind}, Case{0.0f, kPowerWingClipKind}}) {
    SCOPED_TRACE(c.railX);
    freshDesign();
    HardwareFit fit;
    initHardwareFit(&fit);
    align();
    // A complete "RAIL" with other coordinates, made before "PEGRAIL". The end x of 3 and start y
    // of 2 expected below occur only in "PEGRAIL", so they show which section was read.
    lines("RAIL", {{0, 9, 1, 9}, {0, 8, 1, 8}, {9, 0, 9, 1}});
    lines("PEGRAIL", {{0, 1, 3, 1}, {0, 2, 3, 2}, {c.railX, 0, c.railX, 1}});
    lines("XSEC", {{0, 0, 1, 0}, {1, 0, 1, 1}});
    ASSERT_EQ(readHardwareKind(ws(), design_, &fit), 1);
    EXPECT_EQ(fit.kind, c.kind);
    EXPECT_FLOAT_EQ(fit.railLine1.end.x, 3.0f);
    EXPECT_FLOAT_EQ(fit.railLine2.start.y, 2.0f);
    EXPECT_NEAR(fit.railGap, c.railX > 0 ? c.railX - 4.0f : 0.0f, 1e-6);
    // Compared exactly: for this section the minimum edge is the gap itself, also when the gap is
    // 0.
    EXPECT_EQ(fit.minEdge, fit.railGap);
    // Past "HCLIP" without a find the grip outline is the cross-section.
    EXPECT_EQ(engine::countItems(fit.gripOutline), 2);
    EXPECT_EQ(engine::countItems(fit.crossSection), 2);
  }
}

// "CTREE" is made first and has the lower section number, yet "SHELF" wins. The reader's own
// search order decides, not the order of the sections in the tree.
TEST_F(HardwareDesign, TheFirstKindSectionInSearchOrderDecides) {
  HardwareFit fit;
  initHardwareFit(&fit);
  align();
  lines("CTREE", {{0, 0, 7, 0}, {0, 0, 0, 3}, {1, 2, 4, 6}});
  // The first two lines give their x, 1.5 and 2.5. The third gives its length: from (0, 0) to (3,
  // 4) is sqrt(9 + 16) = 5.
  lines("SHELF", {{1.5f, 0, 1.5f, 1}, {2.5f, 0, 2.5f, 1}, {0, 0, 3, 4}});
  ItemTreeNode* grip = lines("GRIPSIZE", {{-1, -2, 3, 4}});
  // The number 2000 keeps this section clear of those lines() hands out here, which end at 400.
  text(section(hardware_, "SKUNUM1", 2000), "SKU-1", 100);
  ASSERT_EQ(readHardwareKind(ws(), design_, &fit), 1);
  EXPECT_EQ(fit.kind, kShelfSupportKind);
  EXPECT_FLOAT_EQ(fit.shelfX1, 1.5f);
  EXPECT_FLOAT_EQ(fit.shelfX2, 2.5f);
  EXPECT_FLOAT_EQ(fit.shelfLength, 5.0f);
  EXPECT_FLOAT_EQ(fit.treeX, 0.0f);     // "CTREE" is not read
  EXPECT_EQ(fit.gripOutline, nullptr);  // "SHELF" comes before "HCLIP"
  EXPECT_FLOAT_EQ(fit.gripBox.xmin, grip->box.xmin);
  EXPECT_FLOAT_EQ(fit.gripBox.ymax, 4.0f);
  EXPECT_EQ(fit.stockNumber1, "SKU-1");
  EXPECT_EQ(fit.stockNumber2, "");
}

TEST_F(HardwareDesign, ChristmasTreeClipAndPanelFormerMeasures) {
  HardwareFit fit;
  initHardwareFit(&fit);
  align();
  lines("CTREE", {{0, 0, 7, 0}, {0, 0, 0, 3}, {1, 2, 4, 6}});
  ASSERT_EQ(readHardwareKind(ws(), design_, &fit), 1);
  EXPECT_EQ(fit.kind, kCTreeClipKind);
  EXPECT_FLOAT_EQ(fit.treeX, 7.0f);
  EXPECT_FLOAT_EQ(fit.treeY1, 3.0f);
  EXPECT_FLOAT_EQ(fit.treeY2, 2.0f);
  EXPECT_FLOAT_EQ(fit.treeY3, 6.0f);
  EXPECT_FLOAT_EQ(fit.minEdge, 3.0f);  // end x less start x of line 3
}

// Box clips: which flaps, whether a door, how many bends.
TEST_F(HardwareDesign, BoxClipFlapsDoorAndBendCount) {
  // The bend count is the number of flaps plus one for a door: "TOP" and "BOTTOM" with two door
  // lines make 2 + 1 = 3, "BOTTOM" with a door 1 + 1 = 2. flapIsTop is set only for a single top
  // flap and stays 0 when both flaps are there.
  struct Case {
    std::vector<const char*> sections;
    int doorLines;
    uint8_t singleFlap, flapIsTop, hasDoor;
    int32_t bendCount;
  };
  const Case cases[] = {
      {{"TOP"}, 0, 1, 1, 0, 1},           {{"BOTTOM"}, 0, 1, 0, 0, 1},
      {{"TOP", "BOTTOM"}, 2, 0, 0, 1, 3}, {{"TOP", "BOTTOM"}, 1, 0, 0, 0, 2},  // one door line: no door
      {{"BOTTOM"}, 2, 1, 0, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bendCount * 10 + c.doorLines);
    HardwareFit fit;
    initHardwareFit(&fit);
    // Each case fills a section of its own, so flaps and doors of earlier cases are not counted.
    // readBoxClipData() is handed the node directly, so it need not be named "HARDWARE".
    ItemTreeNode* hw = section(design_->section, "HWC", int16_t(900 + next_++));
    ItemTreeNode* saved = hardware_;
    // lines() writes below hardware_, so it is pointed at this case's section while that is filled
    // and set back after the read.
    hardware_ = hw;
    for (const char* name : c.sections) lines(name, {{1, 2, 3, 4}});
    if (c.doorLines)
      lines("DOOR", c.doorLines == 1 ? std::vector<Line>{{5, 0, 5, 9}}
                                     : std::vector<Line>{{5, 0, 5, 9}, {7, 0, 7, 9}});
    lines("MINEDG", {{0, 0, 0, 2.5f}});
    readBoxClipData(ws(), hw, &fit);
    hardware_ = saved;
    EXPECT_EQ(fit.clip.singleFlap, c.singleFlap);
    EXPECT_EQ(fit.clip.flapIsTop, c.flapIsTop);
    EXPECT_EQ(fit.clip.hasDoor, c.hasDoor);
    EXPECT_EQ(fit.clip.bendCount, c.bendCount);
    // Holds for the case with one door line as well: door1 is filled there although hasDoor stays
    // 0, so test hasDoor before using the door lines.
    if (c.doorLines) {
      EXPECT_FLOAT_EQ(fit.clip.door1.start.x, 5.0f);
    }
    // The 2.5 long "MINEDG" line sets both the minimum edge and the rail gap.
    EXPECT_FLOAT_EQ(fit.minEdge, 2.5f);
    EXPECT_FLOAT_EQ(fit.railGap, 2.5f);
  }
}

TEST_F(HardwareDesign, BendHandleDataAndFitAngles) {
  HardwareFit fit;
  initHardwareFit(&fit);
  align();
  lines("BENDHANDLE", {{0, 0, 10, 0}, {10, 0, 20, 0}});
  lines("BACK", {{0, 5, 20, 5}});
  // The marks count by their start points. The third is kept as a distance along the handle: the
  // handle starts at x = 0 and runs along x, so the mark at (12, 3) gives 12.
  lines("INTPT", {{2, 1, 2, 2}, {18, 1, 18, 2}, {12, 3, 12, 4}});
  lines("THICK", {{0, 0, 0, 1.5f}, {0, 0, 0, 2}});
  // Straight up: angle pi/2, fit angle 0; at 45 degrees: fit angle pi/2.
  lines("FITRAD", {{0, 0, 0, 3}, {0, 0, 2, 2}});
  ASSERT_EQ(readHardwareKind(ws(), design_, &fit), 1);
  EXPECT_EQ(fit.kind, kBendHandleHardwareKind);
  EXPECT_EQ(engine::countItems(fit.handle.handle), 2);
  EXPECT_EQ(engine::countItems(fit.handle.back), 1);
  EXPECT_EQ(fit.handle.leftHole, nullptr);
  EXPECT_FLOAT_EQ(fit.intPoint2.x, 18.0f);
  EXPECT_FLOAT_EQ(fit.intPoint3Along, 12.0f);
  EXPECT_FLOAT_EQ(fit.backThickness, 1.5f);
  EXPECT_FLOAT_EQ(fit.handleWidth, 2.0f);
  EXPECT_FLOAT_EQ(fit.twistProjLength, 0.0f);
  // Both angles equal twice the line's lean from the vertical: 2 * 0 = 0 for the first line, 2 *
  // 45 = 90 degrees for the second. The radii are the line lengths, 3 and sqrt(4 + 4).
  EXPECT_NEAR(fit.outFitAngle, 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(fit.outFitRadius, 3.0f);
  EXPECT_NEAR(fit.inFitAngle, 1.5707964f, 1e-6);
  EXPECT_NEAR(fit.inFitRadius, std::sqrt(8.0f), testkit::kRoundingTolerance);
  // Another kind reads no handle data.
  fit.kind = kBoxClipHardwareKind;
  EXPECT_EQ(readBendHandleData(ws(), design_, &fit), 0);
}

// A copied fit has item lists of its own, so releasing the source must leave the copy's lists
// intact. Release also clears the source's pointers.
TEST_F(HardwareDesign, CopiesOwnTheirLists) {
  HardwareFit fit;
  initHardwareFit(&fit);
  align();
  lines("XSEC", {{0, 0, 1, 0}});
  lines("SBEND", {{0, 0, 1, 1}});
  ASSERT_EQ(readHardwareKind(ws(), design_, &fit), 1);
  HardwareFit copy;
  copyHardwareFit(&copy, fit);
  EXPECT_NE(copy.crossSection, fit.crossSection);
  EXPECT_EQ(engine::countItems(copy.bendOutline), 1);
  releaseHardwareFit(&fit);
  EXPECT_EQ(fit.crossSection, nullptr);
  EXPECT_EQ(engine::countItems(copy.crossSection), 1);
  // Copying onto itself has to leave the lists alone; releasing the target first would destroy the
  // very lists to be copied.
  copyHardwareFit(&copy, copy);  // nothing for itself
  EXPECT_EQ(engine::countItems(copy.crossSection), 1);
}

TEST_F(HardwareDesign, BoxClipBendSlots) {
  SolidModel* model = newSceneModel(ws());
  model->kind = kBoxClipHardwareKind;
  model->meshes = newMesh();
  design_->solidModel = model;
  align();
  // The entries stand in the order door, top flap, bottom flap, and 0 marks a piece the clip
  // lacks. The return value is 3 even when only one entry is set, so look at the entries to see
  // which bends exist.
  lines("BOXCLIP", {{0, 0, 1, 0}});
  lines("TOP", {{0, 0, 1, 0}});
  std::array<int, 3> slots{};
  EXPECT_EQ(getHardwareBendSlots(ws(), design_, &slots), 3);
  EXPECT_EQ(slots, (std::array<int, 3>{0, 2, 0}));  // a single top flap
  lines("BOTTOM", {{0, 0, 1, 0}});
  lines("DOOR", {{0, 0, 1, 0}, {0, 1, 1, 1}});
  EXPECT_EQ(getHardwareBendSlots(ws(), design_, &slots), 3);
  EXPECT_EQ(slots, (std::array<int, 3>{4, 2, 3}));
  // The sections are still those of the box clip; the model's kind alone now changes the answer.
  model->kind = kSingleBendHandleHardwareKind;
  EXPECT_EQ(getHardwareBendSlots(ws(), design_, &slots), 3);
  EXPECT_EQ(slots, (std::array<int, 3>{2, 3, 4}));
  model->kind = kHandHoldHardwareKind;
  EXPECT_EQ(getHardwareBendSlots(ws(), design_, &slots), 0);
}

TEST_F(HardwareDesign, NamesAndHardwareModelsByFileName) {
  SolidModel* model = newSceneModel(ws());
  model->kind = kHandHoldHardwareKind;
  design_->solidModel = model;
  ItemTreeNode* names = section(hardware_, "HWFNAME", 100);
  // The three texts are told apart by order: first label, file name, second label. The line after
  // them gives the grip offset as end less start, (4 - 1, 5 - 1) = (3, 4).
  text(names, "Label", 100);
  text(names, "hook.x3q", 200);
  text(names, "Second", 300);
  engine::LineItem* offset = engine::makeLineXY(1, 1, 4, 5);
  offset->number = 400;
  engine::insertItemInSection(ws(), offset, names, nullptr);
  lines("GRIPSIZE", {{0, 0, 2, 3}});
  text(section(hardware_, "HWPROXY", 300), "Proxy", 100);
  HardwareNames read;
  EXPECT_EQ(readHardwareNames(ws(), model, &read), design_);
  EXPECT_EQ(read.label1, "Label");
  EXPECT_EQ(read.fileName, "hook.x3q");
  EXPECT_EQ(read.label2, "Second");
  EXPECT_EQ(read.proxy1, "Proxy");
  EXPECT_FLOAT_EQ(read.gripOffset.x, 3.0f);
  EXPECT_FLOAT_EQ(read.gripOffset.y, 4.0f);
  EXPECT_FLOAT_EQ(read.gripBox.ymax, 3.0f);
  EXPECT_EQ(getHardwareFileName(ws(), model), "Label");
  // The design carrying the model's data is found by that name; a hand hold
  // needs "ALIGN" for the first piece.
  model->fileName = copyText("label");
  EXPECT_EQ(findHardwareDesignFor(ws(), model, false), nullptr);
  align();
  EXPECT_EQ(findHardwareDesignFor(ws(), model, false), design_);
  EXPECT_EQ(findHardwareDesignFor(ws(), model, true), nullptr);  // flag 0: not a second piece
  // Takes the name off this model again before the look-ups by file name below.
  freeBuffer(&model->fileName);

  // The first model of the file name ends the walk; of those visited the
  // last of the name wins.
  auto named = [&](const char* file, const char* part) {
    SolidModel* m = newSceneModel(ws());
    m->fileName = copyText(file);
    m->partName = copyText(part);
    return m;
  };
  SolidModel* a = named("other.x3q", "Clip");
  SolidModel* b = named("HOOK.X3Q", "Peg");
  named("hook.x3q", "Clip");
  // Directories with either slash are cut off and case is ignored. The walk stops at b, whose file
  // name fits, so the third model is not reached although both its names match. A part name counts
  // only if the file name is found as well: "clip" gives a here, but null for "missing.x3q".
  EXPECT_EQ(findHardwareModel(ws(), "/parts/hook.x3q", "clip"), a);
  EXPECT_EQ(findHardwareModel(ws(), "C:\\parts\\hook.x3q", "none"), b);
  EXPECT_EQ(findHardwareModel(ws(), "missing.x3q", "clip"), nullptr);
}

TEST_F(HardwareDesign, TheHardwareSectionIsCopiedOnceIntoADesignOfItsOwn) {
  align();
  // This design gets no section here, so the check on copy->section shows that the copying
  // provides one.
  SceneDesign* copy = addDesign(1);
  copyHardwareSection(ws(), design_, ws(), copy);
  ASSERT_NE(copy->section, nullptr);
  ItemTreeNode* hw = engine::lookupSection(ws(), copy->section, "HARDWARE");
  ASSERT_NE(hw, nullptr);
  EXPECT_NE(hw, hardware_);
  EXPECT_NE(engine::lookupSection(ws(), hw, "ALIGN"), nullptr);
  // A design that has one keeps it.
  lines("RAIL", {{0, 0, 1, 0}, {0, 1, 1, 1}});
  copyHardwareSection(ws(), design_, ws(), copy);
  EXPECT_EQ(engine::lookupSection(ws(), engine::lookupSection(ws(), copy->section, "HARDWARE"), "RAIL"),
            nullptr);
}

// Pieces stand at x = 0, 20 and 3 with radius 5: a distance of 3 is within reach, 17 and 20 are
// not. The near piece is made last, so distance and not order has to pick it. The look-up by file
// name ignores distance and takes the far one, made earlier.
TEST_F(HardwareDesign, TwinsAreTheNearestOtherPieceWithinReach) {
  auto piece = [&](float x) {
    SolidModel* model = newSceneModel(ws());
    model->kind = kHandHoldHardwareKind;
    model->radius = 5.0f;
    SceneDesign* d = addDesign(1);
    d->solidModel = model;
    d->frame.translation = {x, 0.0f, 0.0f};
    return d;
  };
  SceneDesign* a = piece(0.0f);
  SceneDesign* far = piece(20.0f);
  SceneDesign* near = piece(3.0f);
  EXPECT_EQ(findTwinHardwareDesign(ws(), a), near);
  EXPECT_EQ(findTwinHardwareDesign(ws(), far), nullptr);       // none within reach, no file name
  EXPECT_EQ(findTwinHardwareModel(ws(), a), far->solidModel);  // the first of the same (empty) name
  far->solidModel->kind = kBoxClipHardwareKind;
  EXPECT_EQ(findTwinHardwareDesign(ws(), far), nullptr);  // not a two-piece kind
}

// A colon is put after the bracket unless one is there, and zeros at the end of a decimal fraction
// go, with the point if nothing follows it: 1.500 becomes 1.5 and 2.000 becomes 2. The 10 keeps
// its zero, having no point. Texts without a comma stay as they are.
TEST(HardwareTexts, MatePositionTextsAreShortened) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"(A,1.500)", "(:A,1.5)"}, {"(A,2.000)", "(:A,2)"}, {"(:A,2.250)", "(:A,2.25)"},
      {"(A,10)", "(:A,10)"},     {"(AB)", "(AB)"},        {"(", "("},
      {"(A,0.000)", "(:A,0)"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    tidyCoordinateText(&text);
    EXPECT_EQ(text, c.out) << c.in;
  }
}

TEST(HardwareTexts, NotesAreKeptOnce) {
  std::vector<HardwareNote> notes;
  const HardwareNote missing{0, -1, "hook.x3q"};
  EXPECT_TRUE(addUniqueHardwareNote(&missing, &notes));
  EXPECT_FALSE(addUniqueHardwareNote(&missing, &notes));
  // Differs from the first note in its leading number only, which is enough to make it a note of
  // its own.
  const HardwareNote noHole{2, -1, "hook.x3q"};
  EXPECT_TRUE(addUniqueHardwareNote(&noHole, &notes));
  // A null note or a null list is refused with false and adds nothing, so the count below stays at
  // 2.
  EXPECT_FALSE(addUniqueHardwareNote(nullptr, &notes));
  EXPECT_FALSE(addUniqueHardwareNote(&missing, nullptr));
  EXPECT_EQ(notes.size(), 2u);
  EXPECT_STREQ(hardwareKindName(25), "BoxClip");
  EXPECT_STREQ(hardwareKindName(15), "PegBoardHook");
  // A number without a name gives an empty string, not null, so the result can be used as text
  // directly.
  EXPECT_STREQ(hardwareKindName(26), "");
}

}  // namespace hardware_fit_test
}  // namespace
}  // namespace fold
