// Partner slots, mate numbers and mate parameter texts: slots filled from
// partner numbers (with design names breaking ties between copies), the
// shape checks of a multi-part connection, numbering, and the texts that
// set mates up again, refused when their part count or slot is out of range.
#include "fold/mates/mate_partners.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/geometry/line_items.h"
#include "fold/faces/section_mates.h"
#include "fold/hardware/hardware_records.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "tests/engine/sections/tree_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace mate_partners_test {

class MatePartners : public testing::SceneFixture {
 protected:
  Mate* addMate(SceneDesign* design, int16_t kind, int16_t side, const char* name = "Clip") {
    Mate* mate = newMate();
    mate->kind = kind;
    mate->sideFlag = side;
    mate->design = design;
    setMateName(mate, name);
    appendMate(design, mate);
    return mate;
  }
  static void setName(SceneDesign* design, const char* name) {
    freeBuffer(&design->designText);
    design->designText = copyText(name);
  }
  // A mate of `parts` slots, `own` of them on its side, in slot `slot`.
  static void shape(Mate* m, int16_t parts, int16_t own, int16_t slot, int32_t number) {
    m->partCount = parts;
    m->ownSideCount = own;
    m->partNumber = slot;
    m->mateNumber = number;
  }
};

TEST(MatePartnerKinds, FollowTheTable) {
  const struct {
    int16_t kind, other;
    bool pairs;
  } cases[] = {{1, 3, true},  {2, 3, true},  {3, 1, true},  {3, 2, true},    {3, 3, false},
               {1, 2, false}, {4, 6, true},  {6, 4, true},  {4, 4, false},   {5, 5, true},
               {8, 10, true}, {10, 8, true}, {7, 7, false}, {11, 11, false}, {0, 3, false}};
  for (const auto& c : cases) EXPECT_EQ(isPartnerKind(c.kind, c.other), c.pairs) << c.kind << "/" << c.other;
}

TEST_F(MatePartners, SlotsComeFromPartnerNumbersShiftedPastTheOwnSlot) {
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  SceneDesign* c = addDesign();
  Mate* mate = addMate(a, 4, 1);
  Mate* p1 = addMate(b, 6, 2);
  Mate* p2 = addMate(c, 6, 2);
  shape(mate, 3, 1, 1, 10);
  mate->partnerNumbers[0] = 21;  // slot 2
  mate->partnerNumbers[1] = 22;  // slot 3
  p1->mateNumber = 21;
  p2->mateNumber = 22;
  EXPECT_EQ(fillMatePartnerSlots(ws(), mate, nullptr), 2);
  EXPECT_EQ(mate->partnerSlots[0], mate);
  EXPECT_EQ(mate->partnerSlots[1], p1);
  EXPECT_EQ(mate->partnerSlots[2], p2);

  // Own slot in the middle: the first number takes slot 1, the second slot 3.
  mate->partnerSlots.fill(nullptr);
  mate->partNumber = 2;
  mate->ownSideCount = 2;
  p1->kind = 4;
  p1->sideFlag = 1;
  EXPECT_EQ(fillMatePartnerSlots(ws(), mate, nullptr), 2);
  EXPECT_EQ(mate->partnerSlots[0], p1);
  EXPECT_EQ(mate->partnerSlots[1], mate);
  EXPECT_EQ(mate->partnerSlots[2], p2);
}

TEST_F(MatePartners, WrongSideOrMissingNumbersClearTheSlots) {
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  Mate* mate = addMate(a, 4, 1);
  Mate* p = addMate(b, 6, 1);  // a partner kind on the same side
  shape(mate, 2, 1, 1, 10);
  mate->partnerNumbers[0] = 21;
  p->mateNumber = 21;
  EXPECT_EQ(fillMatePartnerSlots(ws(), mate, nullptr), 1);
  EXPECT_EQ(mate->partnerSlots[0], nullptr);
  EXPECT_EQ(mate->partnerSlots[1], nullptr);

  mate->partnerNumbers[0] = 0;  // too few numbers
  EXPECT_EQ(fillMatePartnerSlots(ws(), mate, nullptr), 0);
  mate->partnerNumbers[0] = 21;
  mate->partNumber = 3;  // outside the part count
  EXPECT_EQ(fillMatePartnerSlots(ws(), mate, nullptr), 0);
  EXPECT_EQ(mate->partnerSlots[0], nullptr);
  // A part count beyond the twelve slots fills none of them.
  shape(mate, 13, 1, 1, 10);
  mate->partnerNumbers.fill(30);
  mate->partnerSlots[0] = mate;
  EXPECT_EQ(fillMatePartnerSlots(ws(), mate, nullptr), 0);
  for (const Mate* slot : mate->partnerSlots) EXPECT_EQ(slot, nullptr);
}

TEST_F(MatePartners, DesignNamesDecideBetweenCopiesWithTheSameNumbers) {
  SceneDesign* a = addDesign();
  SceneDesign* copyX = addDesign();
  SceneDesign* copyY = addDesign();
  setName(a, "Lid");
  setName(copyX, "Base");
  setName(copyY, "Lid");
  Mate* mate = addMate(a, 4, 1);
  Mate* x = addMate(copyX, 6, 2);
  Mate* y = addMate(copyY, 6, 2);
  shape(mate, 2, 1, 1, 10);
  mate->partnerNumbers[0] = 21;
  x->mateNumber = 21;
  y->mateNumber = 21;
  EXPECT_EQ(fillMatePartnerSlots(ws(), mate, nullptr), 1);
  EXPECT_EQ(mate->partnerSlots[1], y);

  // Without a name to decide, two mates claim one slot: nothing is kept.
  setName(copyY, "Other");
  mate->partnerSlots.fill(nullptr);
  EXPECT_EQ(fillMatePartnerSlots(ws(), mate, nullptr), 1);
  EXPECT_EQ(mate->partnerSlots[1], nullptr);
}

TEST_F(MatePartners, MultiPartConnectionChecksItsShape) {
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  SceneDesign* c = addDesign();
  Mate* mate = addMate(a, 4, 1);
  Mate* p1 = addMate(b, 6, 2);
  Mate* p2 = addMate(c, 6, 2);
  shape(mate, 3, 1, 1, 0);
  shape(p1, 3, 2, 1, 0);
  shape(p2, 3, 2, 2, 0);
  ASSERT_EQ(connectMultiPartMate(ws(), nullptr, mate, 1, true), kPartsConnected);
  EXPECT_EQ(mate->partnerSlots[1], p1);
  EXPECT_EQ(mate->partnerSlots[2], p2);
  EXPECT_EQ(mate->partner, p1);
  // The partner side sees its own side first, and the first mate as partner.
  EXPECT_EQ(p2->partnerSlots[0], p1);
  EXPECT_EQ(p2->partnerSlots[1], p2);
  EXPECT_EQ(p2->partnerSlots[2], mate);
  EXPECT_EQ(p2->partner, mate);
  EXPECT_EQ(p2->partnerDesign, a);
  EXPECT_EQ(p2->state, 1);

  for (Mate* m : {mate, p1, p2}) {
    m->state = 0;
    m->partnerSlots.fill(nullptr);
  }
  p2->partCount = 4;  // a partner of another part count
  EXPECT_EQ(connectMultiPartMate(ws(), nullptr, mate, 1, true), kPartsWrongShape);
  p2->partCount = 3;
  setMateName(p2, "Other");
  EXPECT_EQ(connectMultiPartMate(ws(), nullptr, mate, 1, true), kPartsTooFew);
  setMateName(p1, "Other");
  EXPECT_EQ(connectMultiPartMate(ws(), nullptr, mate, 1, true), kPartsNoPartner);
}

TEST_F(MatePartners, NumberingMakesALonePairIntoTwoSlots) {
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  addMate(a, 1, 0)->mateNumber = 7;
  Mate* mate = addMate(a, 3, 0);
  Mate* partner = addMate(b, 1, 0);
  mate->partner = partner;
  partner->partner = mate;
  numberMatePartners(ws(), mate);
  EXPECT_EQ(mate->mateNumber, 8);
  EXPECT_EQ(partner->mateNumber, 9);
  EXPECT_EQ(mate->sideFlag, 2);
  EXPECT_EQ(partner->sideFlag, 1);
  EXPECT_EQ(mate->partnerNumbers[0], 9);
  EXPECT_EQ(partner->partnerNumbers[0], 8);
  EXPECT_EQ(partner->partnerSlots[1], mate);
}

TEST(MatePartsHeaders, RangesOfTheFirstWord) {
  const struct {
    const char* text;
    bool accepted;
  } cases[] = {{"2,4", true},  {"12,6,0,1,12,0", true}, {"13,4", false}, {"1,4", false}, {"0,4", false},
               {"3,7", false}, {"99999999,4", false},   {"", false},     {"3", false},   {"3 4", false}};
  for (const auto& c : cases) {
    MatePartsHeader header;
    EXPECT_EQ(readMatePartsHeader(c.text, &header), c.accepted) << c.text;
  }
  MatePartsHeader header;
  ASSERT_TRUE(readMatePartsHeader("3x4:5/2;2-1 7B8", &header));
  EXPECT_EQ(header.partCount, 3);
  EXPECT_EQ(header.partNumber, 4);
  EXPECT_EQ(header.side, 5);
  EXPECT_EQ(header.groupNumber, 2);
  EXPECT_EQ(header.stackPosition, 2);
  EXPECT_EQ(header.stackValue, 1);
}

TEST_F(MatePartners, TextsSetUpTheMatesOfEveryCopy) {
  SceneDesign* master = addDesign();
  SceneDesign* copy = addDesign();
  copy->masterDesign = master;
  Mate* mate = addMate(master, 4, 1);
  Mate* same = addMate(copy, 4, 1);
  mate->paramText = copyText("3,4,0,1,1,1 5A6,7M2 8B5I2");
  EXPECT_EQ(connectMatesFromTexts(ws()), 2);
  EXPECT_EQ(mate->paramText, nullptr);
  EXPECT_EQ(mate->partCount, 3);
  EXPECT_EQ(mate->mateNumber, 5);
  EXPECT_EQ(mate->partnerNumbers[0], 6);
  EXPECT_EQ(mate->partnerNumbers[1], 7);
  EXPECT_EQ(mate->sideFlag, 2);
  EXPECT_EQ(mate->state, 0);
  EXPECT_EQ(same->mateNumber, 8);
  EXPECT_EQ(same->state, 1);
  EXPECT_EQ(same->partnerNumbers[0], 5);
  EXPECT_EQ(same->stackPosition, 2);
  EXPECT_EQ(same->groupNumber, 1);

  // A part count of 13 sets up nothing, and the text is still freed; partner
  // numbers beyond the part count are dropped.
  mate->paramText = copyText("13,4 5A6");
  EXPECT_EQ(connectMatesFromTexts(ws()), 0);
  EXPECT_EQ(mate->paramText, nullptr);
  mate->paramText = copyText("2,4,0,1,1,1 5A6A7A8");
  EXPECT_EQ(connectMatesFromTexts(ws()), 1);
  EXPECT_EQ(mate->partnerNumbers[0], 6);
  EXPECT_EQ(mate->partnerNumbers[1], 0);
}

// Mate sections of a drawing carry their parameter texts into the mates
// made from them: a text naming 13 parts sets its mate up with nothing,
// one naming 3 parts sets its mate up.
TEST_F(MatePartners, DrawingTextsBeyondTheSlotTableSetUpNothing) {
  engine::testing::TreeWorkspace drawing;
  auto text = [](const char* chars) {
    auto* item = engine::newItemOf<engine::TextItem>();
    engine::packStdString(chars, &item->text);
    item->typeCode = 1;
    item->number = 100;
    return item;
  };
  auto mateSection = [&](const char* name, int16_t number, float x, const char* param) {
    engine::ItemTreeNode* mate = drawing.addSection(name, number);
    mate->record->sectionClass = 907;
    engine::ItemTreeNode* lines = drawing.addSection("L1", 100, mate);
    const engine::Point2D path[] = {{x, 0}, {x + 4, 0}, {x + 4, 2}, {x, 2}, {x, 0}};
    for (int16_t i = 1; i < 5; ++i) {
      engine::LineItem* line = engine::makeLine(path[i - 1], path[i]);
      line->number = static_cast<int16_t>(100 * i);
      drawing.add(line, lines);
    }
    engine::ItemTreeNode* width = drawing.addSection("W3", 200, mate);
    engine::LineItem* w = engine::makeLine({0, 0}, {4, 0});
    w->number = 100;
    drawing.add(w, width);
    drawing.add(text(name), drawing.addSection("NAME4", 300, mate));
    drawing.add(text("S"), drawing.addSection("SIDE1", 400, mate));
    drawing.add(text("Label"), drawing.addSection("TEXTA", 500, mate));
    drawing.add(text(param), drawing.addSection("PARAM5", 600, mate));
  };
  mateSection("Wide", 300, 0, "13,4 5A6");
  mateSection("Clip", 500, 10, "3,4 5A6,7");
  MateListPtr made(findSectionMates(&drawing.workspace, engine::identityTransform()));
  SceneDesign* design = addDesign();
  Mate* wide = made.release();
  ASSERT_NE(wide, nullptr);
  Mate* clip = wide->nextInDesign;
  ASSERT_NE(clip, nullptr);
  design->mates = wide;
  for (Mate* m = wide; m; m = m->nextInDesign) m->design = design;
  ASSERT_NE(wide->paramText, nullptr);

  EXPECT_EQ(connectMatesFromTexts(ws()), 1);
  EXPECT_EQ(wide->partCount, 0);
  EXPECT_EQ(wide->mateNumber, 5);  // the section's number only
  EXPECT_EQ(clip->partCount, 3);
  EXPECT_EQ(clip->partnerNumbers[0], 6);
  EXPECT_EQ(clip->partnerNumbers[1], 7);
  EXPECT_EQ(wide->paramText, nullptr);
  EXPECT_EQ(clip->paramText, nullptr);
}

// A text written from the mates of a master and its copy sets the same
// mates up again: part count and number, side, group, stack values, mate
// and partner numbers and the applied mark, the kinds kept.
TEST_F(MatePartners, WrittenTextsReadBackIntoTheSameMates) {
  SceneDesign* master = addDesign();
  SceneDesign* copy = addDesign();
  copy->masterDesign = master;
  Mate* mate = addMate(master, 4, 1);
  Mate* same = addMate(copy, 4, 2);
  for (Mate* m : {mate, same}) {
    m->anchor = {3, 4};
    shape(m, 3, 1, 2, m == mate ? 5 : 8);
    m->groupNumber = 2;
  }
  same->stackPosition = 3;
  mate->state = 1;
  mate->partnerNumbers = {6, 7};
  same->partnerNumbers = {9, 10};
  std::string text;
  ASSERT_EQ(makeMateParamText(ws(), mate, &text, true), 0);

  for (Mate* m : {mate, same}) {
    m->partCount = 0;
    m->partNumber = 0;
    m->sideFlag = 0;
    m->groupNumber = 0;
    m->mateNumber = 0;
  }
  mate->paramText = copyText(text.c_str());
  ASSERT_EQ(connectMatesFromTexts(ws()), 2) << text;
  for (Mate* m : {mate, same}) {
    EXPECT_EQ(m->kind, 4) << text;
    EXPECT_EQ(m->partCount, 3) << text;
    EXPECT_EQ(m->partNumber, 2) << text;
    EXPECT_EQ(m->groupNumber, 2) << text;
  }
  EXPECT_EQ(mate->sideFlag, 1);
  EXPECT_EQ(same->sideFlag, 2);
  EXPECT_EQ(mate->stackPosition, 0);
  EXPECT_EQ(same->stackPosition, 3);
  EXPECT_EQ(mate->mateNumber, 5);
  EXPECT_EQ(same->mateNumber, 8);
  EXPECT_EQ(mate->state, 1);
  EXPECT_EQ(same->state, 0);
  EXPECT_EQ(mate->partnerNumbers[1], 7);
  EXPECT_EQ(same->partnerNumbers[0], 9);
}

}  // namespace mate_partners_test
}  // namespace
}  // namespace fold
