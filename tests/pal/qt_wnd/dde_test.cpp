// DDE execute blocks read back as their clients wrote them.
#include "pal/qt_wnd/dde.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
namespace dde_test {

using namespace pal;

// Copies size bytes into a new movable block, which has to be locked to get at its memory. The
// caller frees it.
HGLOBAL blockOf(const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GHND, size);
  std::memcpy(GlobalLock(block), bytes, size);
  (void)GlobalUnlock(block);
  return block;
}

TEST(DdeBlock, TextsEndAtTheirFirstNulInEitherWidth) {
  // sizeof takes in "rest" and the final NUL, so the reader has to stop at the inner NUL by
  // itself.
  const char narrow[] = "[open(\"a.xrq\")]\0rest";
  HGLOBAL bytes = blockOf(narrow, sizeof narrow);
  const DdeCommandBlock n = readDdeCommandBlock(bytes, false);
  EXPECT_FALSE(n.unicode);
  EXPECT_EQ(n.narrow, "[open(\"a.xrq\")]");
  EXPECT_TRUE(n.wide.empty());

  const char16_t wide[] = u"[open(\"\u00e9.xrq\")]\0rest";
  // The size is in bytes, two for each char16_t.
  HGLOBAL units = blockOf(wide, sizeof wide);
  const DdeCommandBlock w = readDdeCommandBlock(units, true);
  EXPECT_TRUE(w.unicode);
  EXPECT_EQ(w.wide, u"[open(\"\u00e9.xrq\")]");
  EXPECT_TRUE(w.narrow.empty());

  // A narrow block without a NUL ends with the block.
  HGLOBAL unterminated = blockOf("abc", 3);
  EXPECT_EQ(readDdeCommandBlock(unterminated, false).narrow, "abc");
  // GlobalFree answers null on success, so this also shows that reading left the blocks to their
  // owner.
  for (HGLOBAL block : {bytes, units, unterminated}) EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(DdeBlock, AnUnknownHandleReadsAsNothing) {
  // No GlobalAlloc gave this handle; the read must answer with empty texts.
  const DdeCommandBlock text = readDdeCommandBlock(reinterpret_cast<HGLOBAL>(0x1234), true);
  EXPECT_TRUE(text.wide.empty());
  EXPECT_TRUE(text.narrow.empty());
}

}  // namespace dde_test
}  // namespace
