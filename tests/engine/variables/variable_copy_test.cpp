/*
 * These tests copy numbers, texts, groups and whole tables within one variable store and between
 * two, then read the result back by name, status code and cell number. A test builds its source
 * through setNumber, copies by dotted text or by a parsed path, and checks both what arrived and
 * what had to stay untouched. The status code is engine-wide and is passed to the reads as well,
 * so tests that expect a failure clear it before going on.
 */
#include "engine/base/engine_status.h"
#include "engine/variables/variable_copy.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace {
namespace variable_copy_test {

using engine::VariableName;
using vartest::parse;
using vartest::status;

// Adds a second workspace beside the base fixture's store. TearDown releases it before the base
// class takes down what it set up.
class CopyTest : public vartest::StoreTest {
 protected:
  void TearDown() override {
    engine::releaseVariableStore(other);
    StoreTest::TearDown();
  }
  // Defines the name's groups first.
  void setNumber(engine::VariableStore& s, const std::string& name, float value) {
    // Each dot ends one enclosing group: "DBREC.CUST.ID" defines "DBREC.", then "DBREC.CUST.", and
    // the line after the loop defines the number itself. Parents have to come first because a
    // missing group is not created on the way. Calls that share a group define it again, and the
    // tests count on its earlier members surviving that.
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      engine::defineVariable(&s, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    engine::defineVariable(&s, engine::engineStatus().statusCode, name);
    engine::setNumberVariable(&s, engine::engineStatus().statusCode, name, value);
  }
  float number(engine::VariableStore& s, const char* name) {
    // A failed read gives -1, which keeps a missing variable apart from one that holds zero. This
    // works as long as no test stores -1 itself.
    float value = -1.0f;
    return engine::getNumberVariable(&s, engine::engineStatus().statusCode, name, value) ? value : -1.0f;
  }
  bool defined(engine::VariableStore& s, const char* name) {
    return engine::isVariableDefined(&s, engine::engineStatus().statusCode, name);
  }
  // Builds the name of a store's whole table by hand: one part holding the special key, marked as
  // a group so that it can stand on either side of a group copy.
  static VariableName whole() {
    VariableName name;
    name.parts[0] = engine::kWholeTableKey;
    name.count = 1;
    name.kind = engine::kGroupVariable;
    return name;
  }
  engine::VariableStore other;
};

// The destination lies inside the source, so the copy has to take A.'s members as they were before
// B. joined them. Otherwise the new group would contain itself as "A.B.B.".
TEST_F(CopyTest, GroupCopiedIntoItsOwnNewMemberTakesTheOldMembers) {
  setNumber(store, "A.X", 1.5f);
  engine::defineVariable(&store, engine::engineStatus().statusCode, "A.S$");
  engine::setStringVariable(&store, engine::engineStatus().statusCode, "A.S$", "text");
  setNumber(store, "A.G.Y", 7.0f);
  EXPECT_EQ(engine::copyVariable(&store, engine::engineStatus().statusCode, "A.", "A.B."), 1);
  EXPECT_EQ(number(store, "A.B.X"), 1.5f);
  EXPECT_EQ(number(store, "A.B.G.Y"), 7.0f);
  std::string text;
  engine::getStringVariableStd(&store, engine::engineStatus().statusCode, "A.B.S$", text);
  EXPECT_EQ(text, "text");
  EXPECT_FALSE(defined(store, "A.B.B."));
  EXPECT_EQ(status(), "");
}

TEST_F(CopyTest, DestinationGroupIsReplacedNotMerged) {
  setNumber(store, "A.X", 1.0f);
  setNumber(store, "D.OLD", 2.0f);
  EXPECT_EQ(engine::copyVariable(&store, engine::engineStatus().statusCode, "A.", "D."), 1);
  EXPECT_EQ(number(store, "D.X"), 1.0f);
  EXPECT_FALSE(defined(store, "D.OLD"));
  // A member group copied onto the group that holds it.
  setNumber(store, "P.Q.Z", 4.0f);
  setNumber(store, "P.W", 5.0f);
  // Here the source lies inside the group being replaced. Its members must be copied before P.'s
  // old ones are released, or Z would be lost together with W.
  EXPECT_EQ(engine::copyVariable(&store, engine::engineStatus().statusCode, "P.Q.", "P."), 1);
  EXPECT_EQ(number(store, "P.Z"), 4.0f);
  EXPECT_FALSE(defined(store, "P.W"));
}

TEST_F(CopyTest, CopyOntoItselfDoesNothing) {
  setNumber(store, "A.X", 1.0f);
  // The cell number is kept because equal values alone would not show whether the group had been
  // rebuilt in other cells.
  const int32_t cell = cellOf("A.X");
  engine::copyVariablePath(&store, engine::engineStatus().statusCode, parse("A."), 0, parse("A."));
  EXPECT_EQ(status(), "");
  EXPECT_EQ(cellOf("A.X"), cell);
}

TEST_F(CopyTest, LookupFailures) {
  struct Case {
    const char* source;
    const char* target;
    // With 0 a missing destination is refused. With 1 a missing inner part of the destination,
    // such as "NO." in "NO.B.", is still refused.
    int mode;
    const char* status;
  } cases[] = {
      {"NONE.", "B.", 1, "UIVUND"},    // missing source
      {"A.", "NEW.", 0, "UIVUND"},     // the first form wants the destination to exist
      {"A.", "NO.B.", 1, "UIVUND"},    // missing inner part
      {"A.", "N", 1, "UIVTYP"},        // a group onto a number
      {"A.X", "B.", 1, "UIVTYP"},      // a number treated as a group
      {".F.", "B.", 1, "NOCREC"},      // a record field without a current record
  };
  setNumber(store, "A.X", 1.0f);
  setNumber(store, "N", 3.0f);
  engine::defineVariable(&store, engine::engineStatus().statusCode, "B.");
  setNumber(store, "B.KEEP", 9.0f);
  for (const Case& c : cases) {
    // Cleared before each copy so that the code compared below comes from this case, and again
    // afterwards so that the reads of B.KEEP and N start without a status.
    engine::engineGlobals().statusCode.clear();
    engine::copyVariablePath(&store, engine::engineStatus().statusCode, parse(c.source), c.mode,
                             parse(c.target));
    EXPECT_EQ(status(), c.status) << c.source << " -> " << c.target;
    engine::engineGlobals().statusCode.clear();
    EXPECT_EQ(number(store, "B.KEEP"), 9.0f);
    EXPECT_EQ(number(store, "N"), 3.0f);
  }
  engine::engineGlobals().statusCode.clear();
  EXPECT_EQ(engine::copyVariable(&store, engine::engineStatus().statusCode, "A.", "NEW."),
            1);  // the dotted form creates it
  EXPECT_EQ(number(store, "NEW.X"), 1.0f);
}

// A copy must be complete before the old destination is given up, so running out of cells halfway
// leaves D. with its former member and none of the new ones.
TEST_F(CopyTest, CopyThatRunsOutOfCellsOverwritesNothing) {
  for (int i = 0; i < 20; ++i) setNumber(store, ("A.M" + std::to_string(i)).c_str(), float(i));
  setNumber(store, "D.KEEP", 1.0f);
  const int32_t counter = store.memberCounter;
  // Leaves five unused member cells for the twenty members of A., so the sixth request fails with
  // UIVNUM and five cells have to be handed back.
  store.memberCounter = engine::kLastMemberCell - 5;
  engine::copyVariablePath(&store, engine::engineStatus().statusCode, parse("A."), 1, parse("D."));
  EXPECT_EQ(status(), "UIVNUM");
  engine::engineGlobals().statusCode.clear();
  EXPECT_EQ(number(store, "D.KEEP"), 1.0f);
  EXPECT_FALSE(defined(store, "D.M0"));
  // The cells taken for the failed copy went back onto the free stack.
  EXPECT_EQ(store.freeCells.size(), 5u);
  store.memberCounter = counter;
}

TEST_F(CopyTest, WholeTableDestinationStartsTopLevelCellsAgain) {
  setNumber(other, "T1", 1.0f);
  setNumber(other, "T2", 2.0f);
  setNumber(store, "OLD1", 1.0f);
  setNumber(store, "OLD2", 1.0f);
  setNumber(store, "OLD3", 1.0f);
  setNumber(store, "A.X", 8.0f);
  setNumber(store, "A.Y", 9.0f);
  // Within one workspace the source group is read before the table is emptied.
  engine::copyVariablePath(&store, engine::engineStatus().statusCode, parse("A."), 0, whole());
  EXPECT_EQ(status(), "");
  EXPECT_FALSE(defined(store, "OLD1"));
  EXPECT_FALSE(defined(store, "A."));
  // OLD1, OLD2, OLD3 and A. held top-level cells 3265 to 3268. Once the table is emptied,
  // numbering restarts at 3265, so X and Y move from member cells to 3265 and 3266, and the
  // counter stays at the last cell in use.
  EXPECT_EQ(cellOf("X"), 3265);
  EXPECT_EQ(cellOf("Y"), 3266);
  EXPECT_EQ(number(store, "Y"), 9.0f);
  EXPECT_EQ(store.topLevelCounter, 3266);
  // From another workspace, its whole table onto this one's.
  engine::copyVariableBetweenWorkspaces(&other, &store, engine::engineStatus().statusCode, whole(), whole());
  EXPECT_EQ(status(), "");
  EXPECT_FALSE(defined(store, "X"));
  // X and Y gave up their cells when the table was emptied, so T1 gets 3265 and not 3267.
  EXPECT_EQ(cellOf("T1"), 3265);
  EXPECT_EQ(number(store, "T2"), 2.0f);
  // And onto a group of this one.
  engine::copyVariableBetweenWorkspaces(&other, &store, engine::engineStatus().statusCode, whole(),
                                        parse("W."));
  EXPECT_EQ(number(store, "W.T1"), 1.0f);
  store.open = 0;
  engine::copyVariablePath(&store, engine::engineStatus().statusCode, whole(), 1, parse("W."));
  EXPECT_EQ(status(), "UWSCUR");
}

TEST_F(CopyTest, DeepCopyKeepsOrderAndPacksBlocksFull) {
  for (int i = 0; i < 40; ++i) setNumber(store, ("G.K" + std::to_string(100 + i)).c_str(), float(i));
  engine::VariableTable* source = nullptr;
  engine::findVariableTable(&store, engine::engineStatus().statusCode, parse("G."), source);
  ASSERT_NE(source, nullptr);
  // This table is local and hangs on no group of the other store, although its cells are taken
  // from there. They are therefore given back explicitly at the end of the test.
  engine::VariableTable copy;
  ASSERT_TRUE(
      engine::copyVariableGroupBetween(store, other, engine::engineStatus().statusCode, *source, copy));
  std::vector<int> fills;
  std::vector<int32_t> keys;
  std::vector<int32_t> sourceKeys;
  for (const auto* b = copy.first(); b; b = b->next.get()) {
    fills.push_back(b->count);
    for (int i = 0; i < b->count; ++i) {
      keys.push_back(b->keys[size_t(i)]);
      // The names K100 to K139 were created in sorted order, so the member at index i holds the
      // value i. The key was pushed just before, which makes its index the size less one.
      EXPECT_EQ(engine::getCellNumber(other, b->cells[size_t(i)]), float(keys.size() - 1));
    }
  }
  for (const auto* b = source->first(); b; b = b->next.get())
    for (int i = 0; i < b->count; ++i) sourceKeys.push_back(b->keys[size_t(i)]);
  // Forty members fill two blocks of 15 and leave 10 for the last. The keys are compared as one
  // flat list because the source may divide them among its blocks differently.
  EXPECT_EQ(fills, (std::vector<int>{15, 15, 10}));
  EXPECT_EQ(keys, sourceKeys);
  engine::freeVariableTables(other, 0, copy);
}

TEST_F(CopyTest, BetweenWorkspacesByText) {
  setNumber(store, "DBREC.CUST.ID", 12.0f);
  EXPECT_EQ(
      engine::copyVariableFrom(&store, &other, engine::engineStatus().statusCode, "DBREC.CUST.", "CUST."), 1);
  EXPECT_EQ(number(other, "CUST.ID"), 12.0f);
  // A missing source returns 0 but leaves the status empty, so a caller has to look at the return
  // value to notice it.
  EXPECT_EQ(engine::copyVariableFrom(&store, &other, engine::engineStatus().statusCode, "DBREC.NONE.", "X."),
            0);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(
      engine::copyVariableFrom(&store, &other, engine::engineStatus().statusCode, "DBREC.CUST.", "NO.X."), 0);
}

// Two functions share out the record: copyDbRecordNames brings over groups such as CUST. and
// SLSPN., with OWNER. only on request, while copyDesignInfoVariables takes the remaining members
// and leaves those groups out.
TEST_F(CopyTest, DesignRecordGroups) {
  setNumber(store, "DBREC.CUST.ID", 1.0f);
  setNumber(store, "DBREC.OWNER.ID", 2.0f);
  setNumber(store, "DBREC.SLSPN.ID", 3.0f);
  setNumber(store, "DBREC.SIZE", 4.0f);
  engine::defineVariable(&store, engine::engineStatus().statusCode, "DBREC.DESC$");
  engine::setStringVariable(&store, engine::engineStatus().statusCode, "DBREC.DESC$", std::string(300, 'd'));
  setNumber(store, "DBREC.BOARD.CAL", 0.5f);
  engine::defineVariable(&other, engine::engineStatus().statusCode, "DBREC.");
  engine::copyDbRecordNames(&store, &other, engine::engineStatus().statusCode, 0, 0);
  EXPECT_EQ(number(other, "DBREC.CUST.ID"), 1.0f);
  EXPECT_FALSE(defined(other, "DBREC.OWNER."));  // only with include-owner
  EXPECT_EQ(number(other, "DBREC.SLSPN.ID"), 3.0f);  // DSGNR. missing did not stop it
  engine::copyDbRecordNames(&store, &other, engine::engineStatus().statusCode, 0, 1);
  EXPECT_EQ(number(other, "DBREC.OWNER.ID"), 2.0f);

  setNumber(other, "DB3.KEEP", 9.0f);
  EXPECT_EQ(
      engine::copyDesignInfoVariables(&store, &other, engine::engineStatus().statusCode, 2, "DBREC.", "DB3."),
      1);
  EXPECT_EQ(number(other, "DB3.SIZE"), 4.0f);
  EXPECT_EQ(number(other, "DB3.BOARD.CAL"), 0.5f);
  EXPECT_EQ(number(other, "DB3.KEEP"), 9.0f);  // members are added beside
  std::string text;
  engine::getStringVariableStd(&other, engine::engineStatus().statusCode, "DB3.DESC$", text);
  EXPECT_EQ(text.size(), 300u);
  // CUST., OWNER. and SLSPN. do exist in the source record, so their absence here shows that they
  // were skipped.
  for (const char* group : {"DB3.CUST.", "DB3.DSGNR.", "DB3.OWNER.", "DB3.SLSPN."}) EXPECT_FALSE(defined(other, group));
  EXPECT_EQ(
      engine::copyDesignInfoVariables(&store, &other, engine::engineStatus().statusCode, 2, "NONE.", "DB4."),
      0);
  EXPECT_EQ(status(), "");
  // A destination close to full stops the copy.
  other.topLevelCounter = 6384;
  // The last top-level cell is 6464, so at 6384 eighty are still free. The copy is refused with
  // that margin left, before the range is really full.
  EXPECT_EQ(
      engine::copyDesignInfoVariables(&store, &other, engine::engineStatus().statusCode, 2, "DBREC.", "DB3."),
      0);
}

}  // namespace variable_copy_test
}  // namespace
