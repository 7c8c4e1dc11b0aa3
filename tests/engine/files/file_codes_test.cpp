/*
 * Checks how files get small integer codes, how a limited set of channels is shared among them,
 * and how codes are given back. The cases work on one file layer and read its codes, channels,
 * page cache and status directly after a call. A code outlives its channel: a page fetch opens the
 * file again on another channel when its own was taken. Use counts decide when a code becomes
 * free, so a case that wants a file closed must release what it found before. Failed opens give
 * code 0 and leave a status, which has to be cleared before the next check.
 */
#include <sstream>

#include "engine/files/file_codes.h"
#include "engine/files/page_cache.h"
#include "engine/session/engine_globals.h"
#include "files_fixture.h"
#include "platform/search_path.h"

namespace filestest {
namespace {
namespace file_codes_test {

using namespace engine;

using FileCodesTest = FilesTest;

TEST_F(FileCodesTest, SameNameAndKindShareACodeOtherwiseNot) {
  const std::string p = writeFile("a.bin", numberedPages(1));
  writeFile("A.bin", numberedPages(1));
  const int a = findOrOpenFileCode(*fl, p, kOpenRaw, CFILEREAD);
  const int b = findOrOpenFileCode(*fl, p, kOpenRaw, CFILEREAD);
  ASSERT_NE(a, 0);
  EXPECT_EQ(a, b);
  // A find that hits an open code adds a use to it, so two finds need two releases before the code
  // can become free.
  EXPECT_EQ(fl->codes[a].useCount, 2);
  EXPECT_EQ(fl->codes[a].name, p);

  const int otherKind = findOrOpenFileCode(*fl, p, kOpenRaw, CFILEWSREAD);
  // Names are compared with their case: a.bin and A.bin get different codes although their
  // contents are the same.
  const int otherCase = findOrOpenFileCode(*fl, path("A.bin"), kOpenRaw, CFILEREAD);
  EXPECT_NE(otherKind, a);
  EXPECT_NE(otherCase, a);
  EXPECT_NE(otherCase, otherKind);
  EXPECT_TRUE(fl->status.isBlank());
}

TEST_F(FileCodesTest, MissingFileGivesUfanexAndLeavesTheCodeFree) {
  const int code = findOrOpenFileCode(*fl, path("none.bin"), kOpenRaw, CFILEREAD);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(fl->status, "UFANEX");
  // Code 1 is the one a fresh layer hands out first. The failed open has to undo all of it: the
  // code is free again, its state is back to pending and no channel still points at it.
  EXPECT_TRUE(isFreeFileCode(*fl, 1));
  EXPECT_EQ(fl->codes[1].openState, kOpenPending);
  for (int i = 1; i <= kChannels; ++i) EXPECT_EQ(fl->channels[i].fileCode, 0);
}

TEST_F(FileCodesTest, SeventeenthReadFileTakesTheLeastRecentlyOpenedChannel) {
  std::vector<int> codes;
  // Read files open at once, so the first sixteen fill channels 1 to 16 in order and the
  // seventeenth must take one from a file that is still in use.
  for (int i = 0; i < 17; ++i) {
    const std::string p = writeFile("f" + std::to_string(i), numberedPages(2));
    codes.push_back(findOrOpenFileCode(*fl, p, kOpenRaw, CFILEREAD));
    ASSERT_NE(codes.back(), 0) << i;
  }
  EXPECT_TRUE(fl->status.isBlank());
  // The first file lost channel 1 to the seventeenth but keeps its use.
  EXPECT_EQ(fl->codes[codes[0]].channel, 0);
  EXPECT_EQ(fl->codes[codes[0]].useCount, 1);
  EXPECT_EQ(fl->codes[codes[16]].channel, 1);

  // A page of the first file reopens it, on the channel of the second.
  std::int16_t slot = 0;
  // The first file is now the newest on a channel, so the oldest is the second file, on channel 2:
  // that is the one which gives way.
  fetchPage(*fl, codes[0], 2, slot);
  EXPECT_TRUE(fl->status.isBlank());
  EXPECT_EQ(readBE32(*fl, slot, 1), 2);
  EXPECT_EQ(fl->codes[codes[0]].channel, 2);
  EXPECT_EQ(fl->codes[codes[1]].channel, 0);
}

TEST_F(FileCodesTest, SixteenWriteFilesLeaveNoChannelForAnother) {
  for (int i = 0; i < 16; ++i) {
    const int code = findOrOpenFileCode(*fl, path("w" + std::to_string(i)), kOpenRaw, CFILEWRITE);
    ASSERT_NE(code, 0);
    EXPECT_EQ(fl->codes[code].channel, 0);  // write kinds open at their first page access
    // Takes the channel now. Without this call the write codes would hold none, and the read file
    // below would find one free.
    openFileCode(*fl, code);
    ASSERT_TRUE(fl->status.isBlank());
  }
  const std::string p = writeFile("r.bin", numberedPages(1));
  // A channel held by a write file is not taken over, unlike those of the read files in the case
  // before, so the open fails.
  EXPECT_EQ(findOrOpenFileCode(*fl, p, kOpenRaw, CFILEREAD), 0);
  EXPECT_EQ(fl->status, "UFCOPN");
  for (int i = 1; i <= 16; ++i) EXPECT_EQ(fl->codes[i].channel, i);  // nothing was closed
}

TEST_F(FileCodesTest, LastReleaseClosesAWorkspaceButKeepsAProgramOpen) {
  const std::string ws = writeFile("ws.xrq", numberedPages(1));
  writeFile("prog.I", numberedPages(1));
  const int w = findOrOpenFileCode(*fl, ws, kOpenRaw, CFILEWSREAD);
  // The name is given without its ending: the open state kOpenRawI makes it find prog.I.
  const int p = findOrOpenFileCode(*fl, path("prog"), kOpenRawI, CFILEREAD);
  ASSERT_NE(w, 0);
  ASSERT_NE(p, 0);
  releaseFileCode(*fl, w);
  EXPECT_TRUE(isFreeFileCode(*fl, w));
  EXPECT_EQ(fl->codes[w].name, "");
  releaseFileCode(*fl, p);
  // The count is down to 0 while the channel stays open, which tells this code from the freed
  // workspace code above.
  EXPECT_EQ(fl->codes[p].useCount, 0);
  EXPECT_NE(fl->codes[p].channel, 0);
  // Running the program again finds it open by name.
  EXPECT_EQ(findOrOpenFileCode(*fl, path("prog"), kOpenRawI, CFILEREAD), p);
  // Until every open code without uses is closed.
  releaseFileCode(*fl, p);
  // The second find raised the count to 1 again, so the release comes first and the count is 0
  // when the codes are closed.
  closeAllFileCodes(*fl);
  EXPECT_TRUE(isFreeFileCode(*fl, p));
}

TEST_F(FileCodesTest, PendingStateTriesTheCompiledNameAfterTheUnit) {
  writeFile("menu.I", numberedPages(1));
  // There is no file named menu, just menu.I. The first try fails without leaving a status, and
  // the state ends as the one that worked.
  const int code = findOrOpenFileCode(*fl, path("menu"), kOpenPending, CFILEREAD);
  ASSERT_NE(code, 0);
  EXPECT_TRUE(fl->status.isBlank());
  EXPECT_EQ(fl->codes[code].openState, kOpenRawI);
}

TEST_F(FileCodesTest, PendingStateOpensAFileUnitAlongTheSearchPath) {
  std::filesystem::create_directories(dir / "menus");
  writeFile("menus/menu", numberedPages(3));
  // The folder carries its trailing slash. The name asked for below has no folder, so the file is
  // found through this entry.
  platform::setSearchPath({{(dir / "menus").string() + "/", "", platform::kSearchText, 0}});
  const int code = findOrOpenFileCode(*fl, "menu", kOpenPending, CFILEREAD);
  ASSERT_NE(code, 0);
  EXPECT_EQ(fl->codes[code].openState, kOpenUnit);
  ASSERT_NE(fl->codes[code].channel, 0);
  EXPECT_TRUE(fl->channels[fl->codes[code].channel].unit);
  std::int16_t slot = 0;
  fetchPage(*fl, code, 3, slot);
  EXPECT_TRUE(fl->status.isBlank());
  EXPECT_EQ(readBE32(*fl, slot, 1), 3);
  // The file has three pages, so page 4 is the first one past its end.
  fetchPage(*fl, code, 4, slot);
  EXPECT_EQ(fl->status, "UIFEOF");
  fl->status.clear();
  // Here the closing comes while the code still has its one use. After the release both the code
  // and channel 1 must be free.
  closeAllFileCodes(*fl);
  releaseFileCode(*fl, code);
  EXPECT_TRUE(isFreeFileCode(*fl, code));
  EXPECT_EQ(fl->channels[1].fileCode, 0);
}

TEST_F(FileCodesTest, StreamIsRewoundWhenItsChannelCloses) {
  MemoryStream s(numberedPages(3));
  const int code = openStreamFileCode(*fl, &s, kOpenRaw, CFILEWSREAD);
  ASSERT_NE(code, 0);
  EXPECT_EQ(fl->codes[code].name, "");
  std::int16_t slot = 0;
  fetchPage(*fl, code, 3, slot);
  // Three pages of 1024 bytes: reading the last one leaves the stream at 3 * 1024 = 3072.
  EXPECT_EQ(s.pos, 3072);
  closeChannel(*fl, code);
  EXPECT_EQ(s.pos, 0);
}

TEST_F(FileCodesTest, TakingTheLastCodePrintsTheListing) {
  std::ostringstream out;
  fl->console = &out;
  // Takes all codes but the last of 112. The use added to each keeps it busy.
  for (int c = 1; c <= 111; ++c) {
    ASSERT_EQ(allocateFileCode(*fl, "x", kOpenRaw, CFILEREAD), c);
    useFileCode(*fl, c);
  }
  fl->codes[92].name = "NINETYTWO";
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(allocateFileCode(*fl, "last.xrq", kOpenRaw, CFILEWSREAD), 112);
  std::istringstream lines(out.str());
  std::string line;
  std::vector<std::string> all;
  while (std::getline(lines, line)) all.push_back(line);
  // Two heading lines and twenty codes, 92 to 111: code 92 is at index 2 and code 111 at 2 + 19 =
  // 21. Code 112, just being taken, is not listed.
  ASSERT_EQ(all.size(), 22u);
  EXPECT_EQ(all[0], "Internal error, used last filecode, file last.xrq");
  EXPECT_EQ(all[1], "Filename           Filetype   Usecount Opencode");
  EXPECT_EQ(all[2], "NINETYTWOCFILEREAD    1        0");
  EXPECT_EQ(all[21], "xCFILEREAD    1        0");
  EXPECT_TRUE(fl->status.isBlank());
}

// With every code in use there is none to give: the call fails and no busy
// code is taken over.
TEST_F(FileCodesTest, AllCodesBusyFailsWithUfcful) {
  std::ostringstream out;
  fl->console = &out;
  for (int c = 1; c <= 112; ++c) {
    allocateFileCode(*fl, ("f" + std::to_string(c)).c_str(), kOpenRaw, CFILEREAD);
    useFileCode(*fl, c);
  }
  EXPECT_EQ(allocateFileCode(*fl, "more", kOpenRaw, CFILEREAD), 0);
  EXPECT_EQ(fl->status, "UFCFUL");
  fl->status.clear();
  MemoryStream s(numberedPages(1));
  EXPECT_EQ(openStreamFileCode(*fl, &s, kOpenRaw, CFILEWSREAD), 0);
  EXPECT_EQ(fl->status, "UFCFUL");
  for (int c = 1; c <= 112; ++c) {
    EXPECT_EQ(fl->codes[c].name, "f" + std::to_string(c));
    EXPECT_EQ(fl->codes[c].useCount, 1);
  }
}

TEST_F(FileCodesTest, ForgetDropsCachedPagesUnwritten) {
  MemoryStream s;
  const int code = openStreamFileCode(*fl, &s, kOpenRaw, CFILEWRITE);
  std::int16_t slot = 0;
  fetchPage(*fl, code, 1, slot);
  // Marks the page as changed by hand, so that a write would be due if the code were closed in the
  // normal way.
  fl->cache.slots[slot].dirty = 1;
  forgetFileCode(*fl, code);
  EXPECT_EQ(fl->cache.slots[slot].fileCode, 0);
  EXPECT_EQ(fl->cache.slots[slot].dirty, 0);
  EXPECT_TRUE(isFreeFileCode(*fl, code));
  EXPECT_EQ(s.writes, 0);
}

TEST(EngineFiles, ReportsThroughTheEngineStatus) {
  FileLayer& files = engineFiles();
  EXPECT_EQ(&files, &engineFiles());
  // The layer's status and the engine's status code are one and the same: a code set here is read
  // there. It is cleared at the end because the globals outlive this case.
  files.status.set("UFCOPN");
  EXPECT_EQ(engineGlobals().statusCode, "UFCOPN");
  engineGlobals().statusCode.clear();
}

}  // namespace file_codes_test
}  // namespace
}  // namespace filestest
