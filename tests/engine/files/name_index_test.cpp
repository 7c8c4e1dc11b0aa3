// The name index of a file table sorted by Fibonacci gaps, and a path split
// into its folder and name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/program_index.h"
#include "engine/files/program_search.h"
#include "platform/search_path.h"

namespace engine {
namespace {
namespace name_index_test {

// A chain of blocks of 31 holding the keys in the order given; each value
// is the key's first word.
std::unique_ptr<ProgramIndexBlock> chain(const std::vector<PackedProgramName>& keys) {
  std::unique_ptr<ProgramIndexBlock> head;
  // Points at the empty owner that takes the next block: first head, then the next field of the
  // last block. Appending so needs no special first case, and an empty key list returns null.
  std::unique_ptr<ProgramIndexBlock>* tail = &head;
  // Forty keys give two blocks, the first with 31 entries and the second with 40 - 31 = 9.
  for (size_t i = 0; i < keys.size(); i += 31) {
    *tail = std::make_unique<ProgramIndexBlock>();
    for (size_t j = i; j < keys.size() && j < i + 31; ++j) {
      (*tail)->entries[j - i].name = keys[j];
      (*tail)->entries[j - i].position = keys[j][0];
    }
    (*tail)->count = static_cast<int16_t>(std::min<size_t>(31, keys.size() - i));
    tail = &(*tail)->next;
  }
  return head;
}

std::vector<PackedProgramName> read(const ProgramIndexBlock* b) {
  std::vector<PackedProgramName> out;
  for (; b; b = b->next.get())
    for (int k = 0; k < b->count; ++k) {
      out.push_back(b->entries[static_cast<size_t>(k)].name);
      // The position was set to the name's first word, so this fails if sorting moves a name
      // without its position.
      EXPECT_EQ(b->entries[static_cast<size_t>(k)].position, b->entries[static_cast<size_t>(k)].name[0]);
    }
  return out;
}

TEST(NameIndex, FortyEntriesSortByFibonacciGaps) {
  std::vector<PackedProgramName> keys;
  // 17 and 40 share no factor, so the first words are the values -20 to 19, once each and out of
  // order: -20, -3, 14, -9 and so on.
  for (int k = 0; k < 40; ++k) keys.push_back({(k * 17) % 40 - 20, 0, 40 - k, 0});
  auto head = chain(keys);
  std::vector<int> gaps;
  sortNameIndex(head.get(), &gaps);
  ASSERT_GE(gaps.size(), 8u);
  EXPECT_EQ(std::vector<int>(gaps.begin(), gaps.begin() + 8), (std::vector<int>{34, 21, 13, 8, 5, 3, 2, 1}));
  // More passes may follow the eighth, but only with gap 1.
  for (size_t k = 7; k < gaps.size(); ++k) EXPECT_EQ(gaps[k], 1);
  std::vector<PackedProgramName> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(read(head.get()), sorted);
}

TEST(NameIndex, KeysCompareWordByWordAsSigned) {
  // Two keys tie on 1 and are decided by their second word. Compared as unsigned, -2 and -3 would
  // sort last instead of first.
  auto head = chain({{1, 5, 0, 0}, {1, -3, 0, 0}, {-2, 9, 0, 0}});
  sortNameIndex(head.get());
  EXPECT_EQ(read(head.get()), (std::vector<PackedProgramName>{{-2, 9, 0, 0}, {1, -3, 0, 0}, {1, 5, 0, 0}}));
}

TEST(FolderAndName, SplitsAtTheLastSeparator) {
  // The search path is global and changes the result for a bare name, so the old one is saved here
  // and put back at the end.
  const std::vector<platform::SearchPathEntry> saved = platform::getSearchPath();
  platform::setSearchPath({});
  std::string path = "C:ABC", name = "old";
  EXPECT_TRUE(splitFolderAndName(path, name));
  EXPECT_EQ(path, "C:");
  EXPECT_EQ(name, "ABC");
  path = "/a/b]c/d.xrq";
  EXPECT_TRUE(splitFolderAndName(path, name));
  EXPECT_EQ(path, "/a/b]c/");
  EXPECT_EQ(name, "d.xrq");
  path = "BARE";
  name = "old";
  EXPECT_TRUE(splitFolderAndName(path, name));  // no search list
  platform::SearchPathEntry entry;
  entry.folder = "/x/";
  platform::setSearchPath({entry});
  // Without a separator, a search list with an entry turns the result to false, and both strings
  // stay as they were.
  EXPECT_FALSE(splitFolderAndName(path, name));
  EXPECT_EQ(path, "BARE");
  EXPECT_EQ(name, "old");
  path = "D:\\dir\\";
  EXPECT_TRUE(splitFolderAndName(path, name));  // nothing follows the folder
  EXPECT_EQ(path, "D:\\dir\\");
  EXPECT_EQ(name, "old");
  platform::setSearchPath(saved);
}

}  // namespace name_index_test
}  // namespace
}  // namespace engine
