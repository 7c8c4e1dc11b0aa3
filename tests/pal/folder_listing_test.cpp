// Listing a folder with FindFirstFile / FindNextFile: matching without
// regard to case, entries described as they stand, and the end and failure
// answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "pal/file_api.h"
#include "pal/win_error.h"
#include "testkit/scratch_folder.h"

namespace {
namespace folder_listing_test {

namespace fs = std::filesystem;

// Gives each matching name with its attributes. The map makes the result independent of listing
// order. It is empty both when nothing matches and when the folder is missing.
std::map<std::string, pal::DWORD> list(const std::string& pattern) {
  std::map<std::string, pal::DWORD> out;
  pal::WIN32_FIND_DATA entry;
  pal::HANDLE find = pal::FindFirstFile(pattern, &entry);
  if (find == pal::INVALID_HANDLE_VALUE) return out;
  // FindFirstFile has already filled in an entry, so it is stored before the next one is asked
  // for.
  do out[entry.cFileName] = entry.dwFileAttributes;
  while (pal::FindNextFile(find, &entry));
  // The end of the listing is a failed FindNextFile, and this code tells it from a real failure.
  // It is read before FindClose, which might set another.
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_NO_MORE_FILES);
  EXPECT_TRUE(pal::FindClose(find));
  EXPECT_FALSE(pal::FindClose(find)) << "a closed listing stays closed";
  return out;
}

TEST(FolderListing, EntriesMatchWithoutCaseAndAreDescribedAsTheyStand) {
  const fs::path dir = testkit::testScratchFolder("listing-");
  std::ofstream(dir / "Box.XRQ") << "design";
  std::ofstream(dir / "notes.txt") << "n";
  fs::create_directory(dir / "Sub");
  // The link leads to a folder but is expected as a reparse point without the directory attribute:
  // the entry is described, not its target.
  fs::create_symlink(dir / "Sub", dir / "link");
  const auto all = list(dir.string() + "\\*");
  const std::map<std::string, pal::DWORD> expected = {
      {".", pal::FILE_ATTRIBUTE_DIRECTORY},       {"..", pal::FILE_ATTRIBUTE_DIRECTORY},
      {"Box.XRQ", pal::FILE_ATTRIBUTE_NORMAL},    {"notes.txt", pal::FILE_ATTRIBUTE_NORMAL},
      {"Sub", pal::FILE_ATTRIBUTE_DIRECTORY},     {"link", pal::FILE_ATTRIBUTE_REPARSE_POINT}};
  EXPECT_EQ(all, expected);
  EXPECT_EQ(list(dir.string() + "/*.xrq").size(), 1u);
  // A pattern without wildcards finds the file in any case and returns the name as stored,
  // "Box.XRQ".
  EXPECT_EQ(list(dir.string() + "/BOX.xrq").count("Box.XRQ"), 1u);
  EXPECT_EQ(list(dir.string() + "/n?tes.TXT").size(), 1u);

  pal::WIN32_FIND_DATA entry;
  EXPECT_EQ(pal::FindFirstFile(dir.string() + "/none*", &entry), pal::INVALID_HANDLE_VALUE);
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_FILE_NOT_FOUND);
  // Both failures return the same invalid handle; the last error alone tells a folder without a
  // match from a missing folder.
  EXPECT_EQ(pal::FindFirstFile(dir.string() + "/missing/*", &entry), pal::INVALID_HANDLE_VALUE);
  EXPECT_EQ(pal::GetLastError(), pal::ERROR_PATH_NOT_FOUND);
  fs::remove_all(dir);
}

}  // namespace folder_listing_test
}  // namespace
