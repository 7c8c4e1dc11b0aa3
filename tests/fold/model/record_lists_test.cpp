// The free lists of the folded model's records: a released record is the
// next one handed out, zeroed; guarded releases put a record on its list
// once; the purges empty every list into the general allocator; the build
// that really frees keeps nothing and lets the sanitizers see a use after
// release.
#include "fold/model/record_lists.h"

#include <gtest/gtest.h>

#include <cstring>

#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"

namespace fold {
namespace {
namespace record_lists_test {

// A record of the guarded kind (the display records carry such a flag).
struct GuardedRecord {
  int32_t value = 0;
  uint8_t onList = 0;
  GuardedRecord* next = nullptr;
};

#define SKIP_WHEN_RECORDS_ARE_REALLY_FREED() \
  if (recordsReallyFreed()) GTEST_SKIP() << "released records go straight back to the allocator"

TEST(FreeLists, AReleasedRecordIsTheNextOneTakenAndComesBackZeroed) {
  SKIP_WHEN_RECORDS_ARE_REALLY_FREED();
  Face* face = newFace();
  face->faceMark = 99;
  face->frame = engine::Frame3D{};
  Face* released = face;
  freeFace(&face);
  EXPECT_EQ(face, nullptr);
  EXPECT_TRUE(faceFreeList().holds(released));
  Face* again = newFace();
  EXPECT_EQ(again, released);
  EXPECT_EQ(again->faceMark, 0);
  EXPECT_EQ(again->nextFace, nullptr);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(engine::frameValue(again->frame, i), 0.0f) << i;
  freeFace(&again);

  Mate* mate = newMate();
  setMateName(mate, "Glue1");
  Mate* first = mate;
  freeMate(&mate);
  mate = newMate();
  EXPECT_EQ(mate, first);
  EXPECT_EQ(mate->name[0], '\0');
  freeMate(&mate);
}

TEST(FreeLists, AGuardedRecordReleasedTwiceIsOnItsListOnce) {
  static FreeList<GuardedRecord, &GuardedRecord::next> list;  // lists live to the end
  GuardedRecord* record = list.take();
  EXPECT_TRUE(list.releaseOnce(record, &GuardedRecord::onList));
  if (!recordsReallyFreed()) {
    EXPECT_FALSE(list.releaseOnce(record, &GuardedRecord::onList));
    EXPECT_EQ(list.size(), 1);
    EXPECT_EQ(list.inUse(), 0);
    // Taking it again clears the flag with the rest.
    GuardedRecord* again = list.take();
    EXPECT_EQ(again, record);
    EXPECT_EQ(again->onList, 0);
    EXPECT_TRUE(list.releaseOnce(again, &GuardedRecord::onList));
  }
  purgeFreeLists();
  EXPECT_EQ(list.size(), 0);
}

TEST(FreeLists, AfterThePurgesEveryListIsEmptyAndRecordsComeFromTheAllocator) {
  Face* face = newFace();
  face->curveData = newFaceCurve();
  Fold* fold = newFold();
  FoldGroup* group = newFoldGroup();
  Mate* mate = newMate();
  FoldSelectionEntry* entry = newSelectionEntry();
  freeFace(&face);
  freeFold(&fold);
  freeFoldGroup(&group);
  freeMate(&mate);
  freeSelectionEntry(&entry);

  const FreeListBase* lists[] = {&faceFreeList(),      &faceCurveFreeList(), &foldFreeList(),
                                 &foldGroupFreeList(), &mateFreeList(),      &selectionEntryFreeList()};
  purgeFreeLists();
  // The curve records have a purge of their own.
  if (!recordsReallyFreed()) {
    EXPECT_GT(faceCurveFreeList().size(), 0);
  }
  purgeCurveRecords();
  for (const FreeListBase* list : lists) EXPECT_EQ(list->size(), 0);

  int64_t before[6];
  for (int i = 0; i < 6; ++i) before[i] = lists[i]->heapTaken();
  face = newFace();
  face->curveData = newFaceCurve();
  fold = newFold();
  group = newFoldGroup();
  mate = newMate();
  entry = newSelectionEntry();
  for (int i = 0; i < 6; ++i) EXPECT_EQ(lists[i]->heapTaken(), before[i] + 1) << i;
  freeFace(&face);
  freeFold(&fold);
  freeFoldGroup(&group);
  freeMate(&mate);
  freeSelectionEntry(&entry);
  for (const FreeListBase* list : lists) EXPECT_EQ(list->inUse(), 0);
}

TEST(FreeLists, BlocksAndTextsComeZeroedAndTheirSlotsAreCleared) {
  auto* params = newBlock<CurveParams>();
  EXPECT_EQ(params->part3Angle, 0.0f);
  freeBuffer(&params);
  EXPECT_EQ(params, nullptr);
  freeAndClear(&params);  // nothing there: nothing done

  char* text = copyText("FACE1");
  EXPECT_STREQ(text, "FACE1");
  freeBuffer(&text);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(copyText(nullptr), nullptr);
  EXPECT_EQ(newArray<float>(0), nullptr);
}

#if defined(__SANITIZE_ADDRESS__)
// In the build that really frees, a record used after its release is a use
// after free the address sanitizer reports.
TEST(FreeListsDeathTest, AReleasedRecordUsedAgainIsSeenByTheSanitizer) {
  if (!recordsReallyFreed()) GTEST_SKIP() << "released records stay on their list in this build";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Fold* fold = newFold();
        Fold* kept = fold;
        freeFold(&fold);
        kept->angle = 1.0f;
      },
      "heap-use-after-free");
}
#endif

}  // namespace record_lists_test
}  // namespace
}  // namespace fold
