/*
 * Checks how path texts lead to sections and how sections get their names, numbers and records.
 * Every test starts from the same small tree and makes its workspace the current one. A path is
 * followed from a start cursor, through external sections where needed, and the result is another
 * cursor. Some calls fill a status of the caller, others use the global status code, which the
 * tests clear between calls so that an old failure is not taken for a new one. Section names are
 * fixed fields of ten characters, filled up with blanks.
 */
#include "engine/sections/section_names.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/context/current_context.h"
#include "engine/geometry/item_list.h"
#include "engine/session/engine_globals.h"
#include "tree_fixture.h"

namespace engine {
namespace {
namespace section_names_test {

using testing::nameOf;
using testing::numberedLine;
using testing::TreeWorkspace;

// :L1 (300) holding :L1:SUB (100); :L2 (400); a line 100 at the top.
struct NamedTree : TreeWorkspace {
  // SUB goes into L1, which is looked up by its number 300, so L1 must have been added before it.
  NamedTree() {
    add(numberedLine(100));
    addSection("L1", 300);
    addSection("L2", 400);
    add(newNamedSectionItem("SUB", 100), section(300));
  }
  // A number is unique only within its section: 100 is a line at the top but SUB inside L1, so SUB
  // is found only when L1 is passed. Null stands for the root.
  ItemTreeNode* section(int16_t n, ItemTreeNode* in = nullptr) { return findSectionNode(in ? in : root(), n); }
  SectionCursor at(ItemTreeNode* section) {
    SectionCursor cursor;
    cursor.workspace = &workspace;
    cursor.section = section;
    return cursor;
  }
  platform::StatusWord resolve(const char* path, const SectionCursor& from, SectionCursor* out) {
    // The status starts with a text that is no result, so a blank one afterwards proves that the
    // resolver cleared it.
    platform::StatusWord status("XXXXXX");
    resolveSectionPathTo(path, static_cast<int>(std::strlen(path)), from, out, &status);
    return status;
  }
};

TEST(SectionNames, PathsAndTheirErrors) {
  NamedTree t;
  CurrentContextScope current(&t.workspace, nullptr);
  ItemTreeNode* l1 = t.section(300);
  ItemTreeNode* sub = t.section(100, l1);
  SectionCursor out;
  struct Case {
    const char* path;
    ItemTreeNode* from;
    const char* status;
    ItemTreeNode* result;
  };
  // Each "^" goes up one level, and above the root there is nothing. From SUB, "^:L2" looks in L1
  // and fails, while "^^:L2" gets to the root first. Case matters in names. A name of eleven
  // characters gives USNLNG before a colon but UISNAM at the end of the path.
  for (Case c : {Case{":", l1, "", t.root()},
                 Case{"", sub, "", sub},
                 Case{"^", t.root(), "USNNOT", nullptr},
                 Case{"^", sub, "", l1},
                 Case{"^^", sub, "", t.root()},
                 Case{"^:L2", sub, "USNNOT", nullptr},
                 Case{"^^:L2", sub, "", t.section(400)},
                 Case{"L1:SUB", t.root(), "", sub},
                 Case{":L1:SUB", l1, "", sub},
                 Case{"SUB", l1, "", sub},
                 Case{"l1", t.root(), "USNNOT", nullptr},
                 Case{"L1-X", t.root(), "UISNAM", nullptr},
                 Case{"ABCDEFGHIJK:X", t.root(), "USNLNG", nullptr},
                 Case{"ABCDEFGHIJK", t.root(), "UISNAM", nullptr},
                 Case{"L1:", t.root(), "UISNAM", nullptr},
                 Case{"L9", t.root(), "USNNOT", nullptr},
                 Case{"L1:SUB.VN3", t.root(), "", sub}}) {
    platform::StatusWord status = t.resolve(c.path, t.at(c.from), &out);
    EXPECT_EQ(status.trimmed(), c.status) << c.path;
    // For a path that fails only the status is compared, not what is left in the cursor.
    if (c.result) {
      EXPECT_EQ(out.section, c.result) << c.path;
    }
  }
  EXPECT_EQ(pathTextLength(".VN", 3), 3);  // only after the first character
  // The text ends before ".VN", so only the "A" counts. In the same way "L1:SUB.VN3" above leads
  // to SUB.
  EXPECT_EQ(pathTextLength("A.VN", 4), 1);
}

TEST(SectionNames, ExternalSectionsArePassedThrough) {
  NamedTree t;
  CurrentContextScope current(&t.workspace, nullptr);
  SectionItem* item = newNamedSectionItem("EXT", 500);
  // The external mark, the file name and the placement are set before the item is added, since the
  // node made from it must already have a reference with a workspace.
  item->external = 1;
  std::strcpy(item->fileName.data(), "C:\\lib\\lid.xrq");
  item->placement = identityTransform();
  item->placement.ox = 50.0f;
  t.add(item, t.section(300));
  ItemTreeNode* external = t.section(500, t.section(300));
  EngineContext* lid = external->record->ref->workspace;
  // The external workspace gets its root by hand, with one section in it, so the path has
  // something to find there.
  lid->root = newNamedSectionNode("");
  insertItemInSection(lid, newNamedSectionItem("INSIDE", 100), lid->root, nullptr);

  SectionCursor out;
  // Passing through EXT changes the workspace, puts EXT on the stack and takes its placement over
  // as the transform, so the cursor has depth 1 and an origin at 50.
  ASSERT_TRUE(t.resolve(":L1:EXT:INSIDE", t.at(t.root()), &out).isBlank());
  EXPECT_EQ(out.workspace, lid);
  EXPECT_EQ(out.depth, 1);
  EXPECT_EQ(out.stack[0], external);
  EXPECT_EQ(nameOf(out.section), "INSIDE    ");
  EXPECT_EQ(out.hasTransform, 1);
  EXPECT_FLOAT_EQ(out.transform.ox, 50.0f);

  // ":" inside the external design is the top design's root.
  SectionCursor top;
  ASSERT_TRUE(t.resolve(":", out, &top).isBlank());
  EXPECT_EQ(top.section, t.root());
  // "^" from the external design's root returns to the section holding it.
  SectionCursor up;
  // The first "^" leads from INSIDE to the root of the external design. The second skips EXT
  // itself and ends in L1, which holds it, so the stack is empty again.
  ASSERT_TRUE(t.resolve("^^", out, &up).isBlank());
  EXPECT_EQ(up.section, t.section(300));
  EXPECT_EQ(up.workspace, &t.workspace);
  EXPECT_EQ(up.depth, 0);
}

TEST(SectionNames, LookupsWithoutAndWithTheInterpreterStatus) {
  NamedTree t;
  CurrentContextScope current(&t.workspace, nullptr);
  platform::StatusWord& status = engineGlobals().statusCode;
  status.clear();
  // These lookups tell a failure by null alone, also for a null start section, and leave the
  // global status blank.
  EXPECT_EQ(lookupSection(&t.workspace, t.root(), "L1:SUB"), t.section(100, t.section(300)));
  EXPECT_EQ(lookupSection(&t.workspace, t.root(), "NONE"), nullptr);
  EXPECT_EQ(lookupSection(&t.workspace, nullptr, "L1"), nullptr);
  EXPECT_TRUE(status.isBlank());
  // A path that is not found gives 0 or -1, depending on the function.
  EXPECT_EQ(sectionNumberByPath(&t.workspace, ":L2"), 400);
  EXPECT_EQ(sectionNumberByPath(&t.workspace, ":L7"), 0);
  EXPECT_EQ(sectionNumberByPathOrMinus(&t.workspace, ":L7"), -1);
  EXPECT_TRUE(status.isBlank());  // reset after the failure
  // Empty means without extent, so L1 counts as empty although it holds SUB, while the root has a
  // line. A path that leads nowhere counts as empty too.
  EXPECT_TRUE(isSectionEmptyByPath(&t.workspace, ":L2"));
  EXPECT_TRUE(isSectionEmptyByPath(&t.workspace, ":L1"));  // only an empty sub-section: no extent
  EXPECT_FALSE(isSectionEmptyByPath(&t.workspace, ":"));
  EXPECT_TRUE(isSectionEmptyByPath(&t.workspace, ":NONE"));
  SectionCursor out;
  EXPECT_TRUE(hasMainLayerSection(t.at(t.root()), &out));

  // A relative name not found from a section is tried from the level above.
  SectionCursor sub = t.at(t.section(100, t.section(300)));
  findSectionFrom("L2", 2, sub, &out);
  EXPECT_EQ(status.trimmed(), "USNNOT");  // L2 is not below L1 either
  status.clear();
  // SUB lies neither in L2 nor at the top, the one level above it. The search does not go down
  // into L1.
  findSectionFrom("SUB", 3, t.at(t.section(400)), &out);
  EXPECT_EQ(status.trimmed(), "USNNOT");
  status.clear();
  SectionCursor l2 = t.at(t.section(400));
  // L1 is not inside L2 but stands beside it, so the try from the level above finds it.
  findSectionFrom("L1", 2, l2, &out);
  EXPECT_TRUE(status.isBlank());
  EXPECT_EQ(out.section, t.section(300));
}

TEST(SectionNames, UniqueNames) {
  NamedTree t;
  CurrentContextScope current(&t.workspace, nullptr);
  t.addSection("SEC", 500);
  t.addSection("SEC1", 600);
  t.addSection("S3", 700);
  SectionCursor top = t.at(t.root());
  // The field is filled with blanks first because the comparisons below take in all its
  // characters.
  auto name = [](const char* text) {
    SectionName n;
    n.fill(' ');
    std::memcpy(n.data(), text, std::strlen(text));
    return n;
  };
  SectionName free = name("NEW");
  // With 1 a free name stays as it is. A used one gets the first free number at its end, so SEC
  // becomes SEC2 because SEC1 exists too.
  EXPECT_TRUE(uniqueSectionName(1, top, &free).isBlank());
  EXPECT_EQ(free, name("NEW"));
  SectionName sec = name("SEC");
  EXPECT_TRUE(uniqueSectionName(1, top, &sec).isBlank());
  EXPECT_EQ(sec, name("SEC2"));
  SectionName s3 = name("S3");
  // With 2 the number already at the end is counted up, so S3 becomes S4 and not S31.
  EXPECT_TRUE(uniqueSectionName(2, top, &s3).isBlank());
  EXPECT_EQ(s3, name("S4"));
  SectionName full = name("ABCDEFGHIJ");
  t.addSection("ABCDEFGHIJ", 800);
  // A name that fills all ten characters loses its last one to make room for the number.
  EXPECT_TRUE(uniqueSectionName(1, top, &full).isBlank());
  EXPECT_EQ(full, name("ABCDEFGHI1"));
  SectionName other = name("SEC");
  // With 3 no other name is looked for, and a used one is reported as USNDEF.
  EXPECT_EQ(uniqueSectionName(3, top, &other).trimmed(), "USNDEF");
  engineGlobals().statusCode.clear();

  // A copied section takes the first free number and a free name.
  ItemTreeNode* copy = newNamedSectionNode("SEC");
  // Number 500 is taken by SEC, so the copy moves to 501. Its name gets a letter here, SECA, where
  // uniqueSectionName adds a number. Both ends of the number range are set, as the node stands for
  // a single number.
  copy->firstNumber = copy->lastNumber = 500;
  makeSectionNameUnique(copy, t.root());
  EXPECT_EQ(copy->firstNumber, 501);
  EXPECT_EQ(nameOf(copy), "SECA      ");
  freeItemTree(&copy);
}

TEST(SectionNames, DefiningAndNamingSections) {
  NamedTree t;
  CurrentContextScope current(&t.workspace, nullptr);
  ItemTreeNode* leaf = makeItemNode(&t.workspace, numberedLine(100, 7));
  // The name ends at the first blank, so only NAME is kept. Afterwards the root has a section of
  // that name at 900.
  ItemTreeNode* defined = defineSection(leaf, "NAME PART", 900, t.root());
  EXPECT_EQ(nameOf(defined), "NAME      ");
  EXPECT_EQ(defined->kind, kSectionNode);
  ASSERT_NE(defined->first, nullptr);
  EXPECT_EQ(loneLeafItem(defined->first)->number, 100);  // the item moved into a leaf below
  ItemTreeNode* found = t.section(900);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(nameOf(found), "NAME      ");
  EXPECT_EQ(found->record->parentSection, t.root());

  struct Case {
    int16_t number;
    const char* name;
  };
  // Whole hundreds are written without their last two digits, so 1200 gives S12. Other numbers
  // keep their digits, with a zero put before 150.
  for (Case c : {Case{1200, "S12       "}, Case{150, "S0150     "}, Case{350, "S350      "}}) {
    ItemTreeNode* node = newItemNode();
    newNumberedSectionRecord(t.root(), node, c.number, "S", 1001);
    EXPECT_EQ(nameOf(node), c.name);
    EXPECT_EQ(node->record->sectionClass, 1001);
    EXPECT_EQ(node->record->parentSection, t.root());
    // The record names the root as its parent, but the test still has to free the node itself.
    freeItemTree(&node);
  }

  // Thirteen characters are cut to the ten that the field holds.
  ItemTreeNode* named = newNamedSectionNode("ABCDEFGHIJKLM");
  EXPECT_EQ(nameOf(named), "ABCDEFGHIJ");
  freeItemTree(&named);

  Item* list = nullptr;
  appendItem(&list, numberedLine(100));
  // The list is passed by address because the new section item becomes its head. One line grows to
  // three items, and the name is made of the letter and the number 12.
  wrapInSection('F', 12, 300, &list);
  EXPECT_EQ(countItems(list), 3);
  SectionItem* head = asSection(list);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(std::string(head->name.data(), 10), "F12       ");
  EXPECT_EQ(head->number, 300);
  freeItemList(&list);
}

}  // namespace section_names_test
}  // namespace
}  // namespace engine
