// Mates: freeing a list gives up each mate's three item lists, five hardware
// texts and description exactly once, and leaves the partners alone.
#include "fold/model/mate.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace mate_test {

using testing::lines;

Mate* fullMate(const char* name) {
  Mate* mate = newMate();
  setMateName(mate, name);
  mate->items = lines(1);
  mate->targetItems = lines(2);
  mate->labelItems = lines(1);
  for (char** text : {&mate->hardwareFile, &mate->hardwarePart, &mate->hardwareProxy, &mate->hardwareName,
                      &mate->hardwareText, &mate->description})
    *text = copyText("hinge.x3q");
  mate->elementCount = 3;
  mate->elementValues = newArray<float>(3);
  return mate;
}

TEST(Mates, FreeingAListGivesUpWhatEachMateOwnsOnceAndLeavesItsPartner) {
  Mate* partner = fullMate("Glue2");
  Mate* list = fullMate("Glue1");
  list->nextInDesign = fullMate("Glue3");
  list->partner = partner;
  partner->partner = list;
  const int64_t inUse = mateFreeList().inUse();
  freeMateList(&list);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(mateFreeList().inUse(), inUse - 2);
  EXPECT_STREQ(partner->name.data(), "Glue2");
  EXPECT_NE(partner->items, nullptr);
  partner->partner = nullptr;  // the caller's part: the freed mate is gone
  freeMate(&partner);
  EXPECT_EQ(partner, nullptr);
}

TEST(Mates, NamesAreKeptToTheirLimitOf131Characters) {
  Mate* mate = newMate();
  const std::string longName(140, 'M');
  setMateName(mate, longName.c_str());
  EXPECT_EQ(std::string(mate->name.data()), std::string(131, 'M'));
  setMateName(mate, "Glue%d");
  EXPECT_STREQ(mate->name.data(), "Glue%d");
  freeMate(&mate);
}

}  // namespace mate_test
}  // namespace
}  // namespace fold
