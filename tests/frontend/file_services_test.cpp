// The engine's small file services: path splitting, search-path walks, file
// times as text, the directory change status and the fold-state lists.
#include "frontend/file_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <filesystem>
#include <fstream>

#include "engine/context/engine_services.h"
#include "fold/model/snapshot.h"
#include "platform/file_unit.h"
#include "platform/search_path.h"
#include "platform/win_files.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace file_services_test {

namespace fs = std::filesystem;

// Creates or overwrites a one-byte file; a negative time leaves the system's own stamp. The stream
// is a temporary, closed at the end of its statement, so the write cannot disturb the time set
// afterwards. A failed ASSERT leaves only this function, not the calling test.
void touch(const fs::path& path, long long modified = -1) {
  std::ofstream(path) << "x";
  if (modified >= 0) {
    struct utimbuf times{static_cast<time_t>(modified), static_cast<time_t>(modified)};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
  }
}

// The search path and the current folder belong to the whole process. This saves both when
// constructed and puts them back when destroyed, including when an ASSERT ends the test early, so
// declare it before anything changes them.
struct SearchPathKeeper {
  std::vector<platform::SearchPathEntry> kept = platform::getSearchPath();
  fs::path folder = fs::current_path();
  ~SearchPathKeeper() {
    platform::setSearchPath(kept);
    fs::current_path(folder);
  }
};

// The separator stays with the folder, so folder plus name always gives back the path in these
// cases. A path ending in a separator has an empty name, and one without any has an empty folder.
TEST(FileServices, PathsSplitAtTheLastSlashBackslashOrColon) {
  const struct {
    const char* path;
    const char* name;
    const char* folder;
  } cases[] = {
      {"C:design.ard", "design.ard", "C:"},
      {"design.ard", "design.ard", ""},
      {"C:\\work\\boxes\\tray.ard", "tray.ard", "C:\\work\\boxes\\"},
      {"/srv/a/b.txt", "b.txt", "/srv/a/"},
      {"@LIB:part", "part", "@LIB:"},
      {"folder\\", "", "folder\\"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    std::string name, folder;
    fileNamePart(c.path, name);
    directoryPart(c.path, folder);
    EXPECT_EQ(name, c.name) << c.path;
    EXPECT_EQ(folder, c.folder) << c.path;
  }
}

TEST(FileServices, StampsGiveDaysThenTheTimeOfDay) {
  // 3723 seconds are 1 hour, 2 minutes and 3 seconds. Day counts below five digits get a single
  // leading blank, not padding to a fixed width: 9999 gives " 9999" and 0 gives " 0".
  EXPECT_EQ(dayTimeStampText(12345LL * 86400 + 3723), "12345:01:02:03");
  EXPECT_EQ(dayTimeStampText(9999LL * 86400 + 86399), " 9999:23:59:59");
  EXPECT_EQ(dayTimeStampText(0), " 0:00:00:00");

  const fs::path dir = testkit::testScratchFolder("fsvc");
  const fs::path file = dir / "stamped.ard";
  touch(file, 12345LL * 86400 + 3723);
  std::string text;
  // The second argument picks the form: 0 gives days and time of day, 1 the plain count of
  // seconds, here 12345 * 86400 + 3723 = 1066611723.
  EXPECT_EQ(fileTimeStamp(file.string(), 0, text), 0);
  EXPECT_EQ(text, "12345:01:02:03");
  EXPECT_EQ(text.size(), 14u);
  EXPECT_EQ(fileTimeStamp(file.string(), 1, text), 0);
  EXPECT_EQ(text, std::to_string(12345LL * 86400 + 3723));
  EXPECT_EQ(fileTimeText(file.string(), text), 0);
  EXPECT_EQ(text, "1066611723");

  // The text still holds the previous stamp, so an empty one shows that failure clears it.
  EXPECT_NE(fileTimeText((dir / "missing").string(), text), 0);
  EXPECT_EQ(text, "");
  fileTimeStamp((dir / "missing").string(), 0, text);
  EXPECT_EQ(text, "");
}

TEST(FileServices, FileTimeRecordIsLocalTimeOrAllZero) {
  const fs::path dir = testkit::testScratchFolder("fsvc");
  const fs::path file = dir / "timed.txt";
  const time_t when = 1700000000;
  touch(file, when);
  std::tm local{};
  localtime_r(&when, &local);
  FileTimeRecord record;
  fileTimeAndAttributes(file.string(), record);
  EXPECT_EQ(record.seconds, local.tm_sec);
  EXPECT_EQ(record.minutes, local.tm_min);
  EXPECT_EQ(record.hours, local.tm_hour);
  EXPECT_EQ(record.day, local.tm_mday);
  // The month keeps the zero-based count of std::tm, so November is 10, while the year is the full
  // 2023 and not years since 1900.
  EXPECT_EQ(record.month, local.tm_mon);
  EXPECT_EQ(record.year, 2023);
  EXPECT_NE(record.attributes, 0u);
  EXPECT_EQ(record.reserved, 0);

  // The filled record is used again on purpose: the zeros must come from the call, not from
  // initialisation.
  fileTimeAndAttributes((dir / "missing").string(), record);
  EXPECT_EQ(record.year, 0);
  EXPECT_EQ(record.day, 0);
  EXPECT_EQ(record.attributes, 0u);
}

TEST(FileServices, CopyReplacesTheTargetAndAnswersTwoOnFailure) {
  const fs::path dir = testkit::testScratchFolder("fsvc");
  std::ofstream(dir / "a.txt") << "first";
  // The old contents are longer than the new ones, so any leftover tail would show after the copy.
  std::ofstream(dir / "b.txt") << "old contents";
  EXPECT_EQ(copyFileOver((dir / "a.txt").string(), (dir / "b.txt").string()), 0);
  EXPECT_EQ(testkit::readWholeFile(dir / "b.txt"), "first");
  // A missing source gives 2 and must not leave an empty target behind.
  EXPECT_EQ(copyFileOver((dir / "none.txt").string(), (dir / "c.txt").string()), 2);
  EXPECT_FALSE(fs::exists(dir / "c.txt"));
}

TEST(FileServices, SearchPathWalksTakeTheKindAndMaySkipTheCurrentFolder) {
  SearchPathKeeper keep;
  const fs::path dir = testkit::testScratchFolder("fsvc");
  fs::create_directories(dir / "lib");
  fs::create_directories(dir / "progs");
  touch(dir / "here.txt");
  touch(dir / "lib" / "here.txt");
  touch(dir / "progs" / "only.txt");
  fs::current_path(dir);
  // The folders end in a backslash because the walk joins folder and name as they are, as the
  // expected results show.
  const std::string lib = (dir / "lib").string() + "\\";
  const std::string progs = (dir / "progs").string() + "\\";
  // Order decides which file wins: the current folder comes before lib, so the plain walk stops at
  // its here.txt. The program folder between them is passed over when text files are wanted.
  platform::setSearchPath({{".\\", "", platform::kSearchText, 0},
                           {progs, "", platform::kSearchProgram, 0},
                           {lib, "", platform::kSearchText, 0}});
  std::string out;
  EXPECT_EQ(findFileOnPath("here.txt", platform::kSearchText, out), 1);
  EXPECT_EQ(out, ".\\here.txt");
  // With the ".\\" entry skipped, the same name is found in lib instead.
  EXPECT_EQ(findFileOnPathSkippingCurrent("here.txt", platform::kSearchText, out), 1);
  EXPECT_EQ(out, lib + "here.txt");
  // only.txt is in a program folder: the text walk misses it and ends on the last name tried
  EXPECT_EQ(findFileOnPath("only.txt", platform::kSearchText, out), 0);
  EXPECT_EQ(out, lib + "only.txt");
  EXPECT_EQ(findFileOnPath("only.txt", platform::kSearchProgram, out), 1);
  EXPECT_EQ(out, progs + "only.txt");
  // No entry has this kind, so no name is ever tried and the output is empty, unlike the failed
  // text walk above.
  EXPECT_EQ(findFileOnPath("only.txt", platform::kSearchWorkspace, out), 0);
  EXPECT_EQ(out, "");
  platform::setSearchPath({{".\\", "", platform::kSearchText, 0}});
  // The only entry is the current folder, and skipping it leaves nothing to try.
  EXPECT_EQ(findFileOnPathSkippingCurrent("here.txt", platform::kSearchText, out), 0);
  EXPECT_EQ(out, "");
}

TEST(FileServices, WorkspaceFilesAreFoundBesideTheWorkspaceOrItsChannel) {
  SearchPathKeeper keep;
  const fs::path dir = testkit::testScratchFolder("fsvc");
  fs::create_directories(dir / "designs");
  fs::create_directories(dir / "lib");
  touch(dir / "designs" / "logo.eps");
  touch(dir / "lib" / "table.txt");
  const std::string designs = (dir / "designs").string() + "/";
  EngineContext workspace(engineServices());
  workspace.filePath = designs + "carton.ard";
  std::string out;
  // a name with a folder that is not there: the bare name beside the workspace
  EXPECT_EQ(findWorkspaceFile(&workspace, "C:\\old\\place\\logo.eps", nullptr, out), 1);
  EXPECT_EQ(out, designs + "logo.eps");
  // without a workspace file name the channel's folder serves
  platform::FileUnit channel;
  channel.name = designs + "program.txt";
  EXPECT_EQ(findWorkspaceFile(nullptr, "Q:\\x\\logo.eps", &channel, out), 1);
  EXPECT_EQ(out, designs + "logo.eps");
  // With neither a workspace nor a channel there is no folder to look in, and the output is the
  // name as it was given.
  EXPECT_EQ(findWorkspaceFile(nullptr, "Q:\\x\\logo.eps", nullptr, out), 0);
  EXPECT_EQ(out, "Q:\\x\\logo.eps");
  // a bare name goes along the text entries
  platform::setSearchPath({{(dir / "lib").string() + "\\", "", platform::kSearchText, 0}});
  EXPECT_EQ(findWorkspaceFile(&workspace, "table.txt", nullptr, out), 1);
  EXPECT_EQ(out, (dir / "lib").string() + "\\table.txt");
  // logo.eps lies beside the workspace, yet a bare name is looked up only along the search path,
  // which now holds just lib. Only a name that carries a folder falls back to the workspace's own
  // folder.
  EXPECT_EQ(findWorkspaceFile(&workspace, "logo.eps", nullptr, out), 0);
}

TEST(FileServices, DirectoriesAndProcessNumbers) {
  SearchPathKeeper keep;
  const fs::path dir = testkit::testScratchFolder("fsvc");
  std::string status;
  changeDirectoryStatus(dir.string(), status);
  // Success is six blanks, the same width as the failure code below, so testing for an empty
  // string would not work.
  EXPECT_EQ(status, "      ");
  char buffer[4096];
  int16_t length = -1;
  currentDirectoryText(buffer, sizeof buffer, length);
  EXPECT_EQ(std::string(buffer), platform::currentDirectoryUtf8());
  EXPECT_EQ(length, static_cast<int16_t>(std::strlen(buffer)));
  EXPECT_GT(length, 0);
  // Two bytes cannot hold the path. The result is an empty string with length 0, not a path cut
  // short.
  char tiny[2];
  currentDirectoryText(tiny, sizeof tiny, length);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(tiny[0], '\0');
  changeDirectoryStatus((dir / "no such folder").string(), status);
  EXPECT_EQ(status, "UFAVOL");
  int32_t number = -1;
  processNumber(number);
  // Only the last five digits of the process id are kept: 123456 would give 23456. Two processes
  // can therefore share a number.
  EXPECT_EQ(number, static_cast<int32_t>(getpid() % 100000));
}

TEST(FileServices, FoldStateListsKeepOneEntryAFold) {
  // Made-up addresses that serve only as identities to compare; the test never follows them.
  fold::Fold* a = reinterpret_cast<fold::Fold*>(0x10);
  fold::Fold* b = reinterpret_cast<fold::Fold*>(0x20);
  fold::Fold* c = reinterpret_cast<fold::Fold*>(0x30);
  fold::FoldState* target = nullptr;
  addFoldStateFor(a, target);
  addFoldStateFor(b, target);
  // The list is b, a at this point, and adding a again neither duplicates it nor moves it to the
  // front.
  addFoldStateFor(a, target);  // already there
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->fold, b);  // new entries go to the front
  ASSERT_NE(target->next, nullptr);
  EXPECT_EQ(target->next->fold, a);
  EXPECT_EQ(target->next->next, nullptr);

  fold::FoldState* source = nullptr;
  addFoldStateFor(a, source);
  addFoldStateFor(c, source);  // source: c, a
  // Merging c, a into b, a drops the repeated a and puts c at the end, giving b, a, c. The source
  // pointer becomes null because its entries have been dealt with, so the caller must not free
  // them.
  mergeFoldStateLists(source, target);
  EXPECT_EQ(source, nullptr);
  std::vector<fold::Fold*> order;
  for (fold::FoldState* at = target; at != nullptr; at = at->next) order.push_back(at->fold);
  EXPECT_EQ(order, (std::vector<fold::Fold*>{b, a, c}));

  fold::FoldState* empty = nullptr;
  fold::FoldState* more = nullptr;
  addFoldStateFor(c, more);
  fold::FoldState* moreHead = more;
  // Merging into an empty list hands over the nodes themselves: the target's head is the very node
  // that headed the source.
  mergeFoldStateLists(more, empty);
  EXPECT_EQ(empty, moreHead);
  EXPECT_EQ(more, nullptr);

  fold::FoldState* extra = fold::newFoldState();
  extra->fold = b;
  // The entry goes to the end, unlike addFoldStateFor, and now belongs to the list, so freeing the
  // list below frees it too.
  appendFoldStateEntry(extra, empty);
  EXPECT_EQ(empty->next, extra);
  fold::freeFoldStateList(empty);
  fold::freeFoldStateList(target);
}

}  // namespace file_services_test
}  // namespace
}  // namespace engine
