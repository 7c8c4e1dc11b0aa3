/*
 * Opens workspace files from disk and from memory streams, reads records from them, and checks
 * what a failed or finished open leaves behind. The fixture's open() puts its results in wf and
 * found, while fl carries the status, the file codes, the cache slots, the channels and the
 * workspace cursor that the tests examine. An open is paired with closeWorkspaceFile, and a test
 * that opens again after an error clears the status first. To read a section, a test looks up its
 * span with loadSection, places the cursor at its start and then steps from record to record. The
 * kind detector is tested by itself on bytes built in memory.
 */
#include <cstring>

#include "engine/files/big_endian.h"
#include "engine/files/file_codes.h"
#include "engine/files/file_kind.h"
#include "engine/files/page_cache.h"
#include "engine/files/workspace_file.h"
#include "files_fixture.h"
#include "platform/file_unit.h"
#include "platform/search_path.h"

namespace filestest {
namespace {
namespace workspace_file_test {

using namespace engine;
using platform::SearchPathEntry;

class WorkspaceFileTest : public FilesTest {
 protected:
  // With a stream the tests pass an empty name, and the bytes come from the stream. Nothing is
  // returned: callers look at fl->status and at whether wf is set.
  void open(const std::string& name, bool search = false, PageStream* stream = nullptr) {
    openWorkspaceFile2D(*fl, name, search, stream, found, wf, false);
  }
  // An open file can leave its code in three places: the code table, the cache slots and the
  // channels. All three are counted from 1, so index 0 is not looked at. One entry still held in
  // any of them makes the result false.
  bool allCodesFree() {
    for (int c = 1; c <= kFileCodes; ++c) {
      if (!isFreeFileCode(*fl, c)) return false;
    }
    for (int s = 1; s <= kCacheSlots; ++s) {
      if (fl->cache.slots[s].fileCode != 0) return false;
    }
    for (int ch = 1; ch <= kChannels; ++ch) {
      if (fl->channels[ch].fileCode != 0 || fl->channels[ch].handle) return false;
    }
    return true;
  }
  // Looks up a section of the main design and keeps it in the file's state.
  SectionSpan loadSection(int entry) {
    std::int32_t start = 0;
    std::int32_t end = 0;
    // The lookup goes through two tables. The page-1 table gives the span of the design directory,
    // and the directory's single record gives the position of the design's own table, where the
    // wanted entry is looked up. The variables start and end are used for both spans, so the
    // directory must be read before the second lookup overwrites them.
    lookupAddressTable(*fl, wf->fileCode, kPage1TablePosition, kEntryDesignDirectory, start, end);
    std::vector<DirectoryRecord> designs;
    readDirectoryRecords(*fl, wf->fileCode, start, end, designs);
    EXPECT_EQ(designs.size(), 1u);
    // EXPECT_EQ records a failure but does not stop, so this return keeps designs[0] from being
    // read in an empty vector.
    if (designs.empty()) return {};
    lookupAddressTable(*fl, wf->fileCode, designs[0].tablePosition, entry, start, end);
    EXPECT_TRUE(fl->status.isBlank());
    wf->sections[entry] = {start, end};
    return {start, end};
  }
  SearchPathEntry found;
  std::unique_ptr<WorkspaceFile> wf;
};

TEST_F(WorkspaceFileTest, OpensAndClosesAWorkspace) {
  const std::string p = writeFile("box.xrq", testkit::writeWorkspace({}, 1100, 29070));
  open(p);
  // ASSERT ends the test here if the open failed, because the lines below dereference wf.
  ASSERT_TRUE(fl->status.isBlank()) << fl->status.str();
  ASSERT_TRUE(wf);
  EXPECT_EQ(wf->formatKind, 1100);
  EXPECT_EQ(wf->formatVersion, 29070);
  EXPECT_EQ(wf->oldPlatform, 0);
  EXPECT_EQ(fl->workspaceOpen, 1);
  EXPECT_EQ(fl->workspaceCode, wf->fileCode);
  EXPECT_EQ(fl->workspace.page, 1);
  closeWorkspaceFile(*fl, wf);
  // The close takes the pointer by reference and leaves it empty, so a closed workspace cannot be
  // used through wf.
  EXPECT_FALSE(wf);
  EXPECT_TRUE(fl->status.isBlank());
  EXPECT_EQ(fl->workspaceOpen, 0);
  EXPECT_TRUE(allCodesFree());
}

TEST_F(WorkspaceFileTest, VersionKindAndPlatformChecks) {
  struct Case {
    std::int16_t kind;
    std::int16_t version;
    const char* platformBytes;
    const char* status;
    std::uint8_t oldPlatform;
  };
  // The cases sit on both sides of each limit. Version 9321 with "AIX" counts as an old platform
  // and 9322 does not. Kinds 1000, 1099 and 1100 open; 1101 and 1999 give UWSPCE; 999 and 2000
  // give AWSPCE.
  const Case cases[] = {
      {1100, 9321, "AIX", "", 1},      {1100, 9322, "AIX", "", 0},     {1000, 20000, "", "", 0},
      {1099, 20000, "", "", 0},        {999, 20000, "", "AWSPCE", 0},  {1101, 20000, "", "UWSPCE", 0},
      {1999, 20000, "", "UWSPCE", 0},  {2000, 20000, "", "AWSPCE", 0},
  };
  for (const Case& c : cases) {
    testkit::ContainerSpec spec;
    spec.kind = c.kind;
    spec.version = c.version;
    spec.platformBytes = c.platformBytes;
    spec.designs.push_back({"", {}, {}});
    MemoryStream s(testkit::writeContainer(spec));
    open("", false, &s);
    EXPECT_EQ(fl->status.trimmed(), c.status) << c.kind << " " << c.version;
    EXPECT_EQ(static_cast<bool>(wf), fl->status.isBlank());
    if (wf) {
      EXPECT_EQ(wf->oldPlatform, c.oldPlatform) << c.version;
      EXPECT_EQ(wf->formatKind, c.kind);
    }
    // This also runs when the open failed and wf is empty. The status is cleared after it because
    // fl is shared by all cases, and an error left over would be taken for the next case's result.
    closeWorkspaceFile(*fl, wf);
    fl->status.clear();
    EXPECT_TRUE(allCodesFree());
  }
}

TEST_F(WorkspaceFileTest, ContainersThatAreNotWorkspaces) {
  // A compiled program: its page-1 table starts with entry 6.
  testkit::ContainerSpec program;
  program.directoryEntry = 6;
  program.designs.push_back({"PROG", {}, {}});
  open(writeFile("prog.I", testkit::writeContainer(program)));
  EXPECT_EQ(fl->status, "UIFWSP");
  EXPECT_FALSE(wf);
  EXPECT_TRUE(allCodesFree());
  fl->status.clear();

  // No page-1 address table at all.
  testkit::IcodeWriter bare;
  open(writeFile("bare.xrq", bare.bytes()));
  EXPECT_EQ(fl->status, "UIFWSP");
  fl->status.clear();

  // A text file of a whole page.
  std::vector<std::uint8_t> text(1024, ' ');
  // The text fills a whole page, so the refusal comes from the content and not from the length; a
  // file of 600 bytes ends with UIFEOF instead.
  std::memcpy(text.data(), "hello", 5);
  open(writeFile("hello.txt", text));
  EXPECT_EQ(fl->status, "UIFWSP");
  EXPECT_FALSE(wf);
  EXPECT_TRUE(allCodesFree());
}

TEST_F(WorkspaceFileTest, ForeignFilesAreNamedByTheirKind) {
  struct Case {
    const char* start;
    const char* status;
  };
  // The last character of each status is the detector's kind number as a hexadecimal digit: "%PDF"
  // is kind 13 and gives FTYPED, "%!PS" is kind 3 and gives FTYPE3. Blanks before "%!PS" do not
  // hide it.
  const Case cases[] = {{"%PDF-1.4", "FTYPED"}, {"   %!PS-Adobe", "FTYPE3"}, {"DDES2", "FTYPE5"},
                        {"TREVAN", "FTYPE6"},   {"DDES3.0", "FTYPEB"},      {"AC1018", "FTYPEE"},
                        {"0\nSECTION\n", "FTYPE4"}, {"IN;SP1;PA10,20;PD;PU;", "FTYPE7"}};
  for (const Case& c : cases) {
    // Two pages of line ends keep the short-file error out of the way. The copy below leaves out
    // the terminating zero, so each start text is followed directly by a line end.
    std::vector<std::uint8_t> bytes(2048, '\n');
    std::memcpy(bytes.data(), c.start, std::strlen(c.start));
    open(writeFile("foreign", bytes));
    EXPECT_EQ(fl->status.str(), c.status) << c.start;
    EXPECT_FALSE(wf);
    EXPECT_TRUE(allCodesFree());
    fl->status.clear();
  }
}

TEST_F(WorkspaceFileTest, FileShorterThanAPageEndsWithUifeof) {
  std::vector<std::uint8_t> bytes = testkit::writeWorkspace({});
  // 600 bytes is less than one page of 1024, so not even the first page can be read in full.
  bytes.resize(600);
  open(writeFile("short.xrq", bytes));
  EXPECT_EQ(fl->status, "UIFEOF");
  EXPECT_FALSE(wf);
  EXPECT_TRUE(allCodesFree());
}

TEST_F(WorkspaceFileTest, MissingFileGivesUfanexWithTheName) {
  open(path("none.xrq"));
  EXPECT_EQ(fl->status, "UFANEX");
  EXPECT_FALSE(wf);
  std::string last;
  platform::getLastFileName(last);
  EXPECT_EQ(last, path("none.xrq"));
}

TEST_F(WorkspaceFileTest, RelativeNameIsFoundInTheSecondWorkspaceFolder) {
  std::filesystem::create_directories(dir / "one");
  std::filesystem::create_directories(dir / "two");
  writeFile("two/box.xrq", testkit::writeWorkspace({}));
  // The first entry is for texts and does not count for workspaces. The second is of the right
  // kind, but its folder is empty. Only the third leads to the file, so found must equal list[2].
  const std::vector<SearchPathEntry> list = {
      {(dir / "one").string() + "/", "", platform::kSearchText, 0},
      {(dir / "one").string() + "/", "", platform::kSearchWorkspace, 0},
      {(dir / "two").string() + "/", "", platform::kSearchWorkspace, 0},
  };
  platform::setSearchPath(list);
  open("box.xrq", true);
  ASSERT_TRUE(fl->status.isBlank()) << fl->status.str();
  ASSERT_TRUE(wf);
  EXPECT_EQ(found, list[2]);
  // The search must leave the global search path as it was set.
  EXPECT_EQ(platform::getSearchPath(), list);
  closeWorkspaceFile(*fl, wf);
  EXPECT_TRUE(allCodesFree());
}

TEST_F(WorkspaceFileTest, RelativeNameWithoutWorkspaceFoldersIsMissing) {
  writeFile("box.xrq", testkit::writeWorkspace({}));
  // The file does lie in this folder, but the only entry that names the folder is for texts, so a
  // workspace search must not find it.
  platform::setSearchPath({{dir.string() + "/", "", platform::kSearchText, 0}});
  open("box.xrq", true);
  EXPECT_EQ(fl->status, "UFANEX");
  EXPECT_FALSE(wf);
}

TEST_F(WorkspaceFileTest, CloseKeepsAnEarlierError) {
  const std::string p = writeFile("box.xrq", testkit::writeWorkspace({}));
  open(p);
  ASSERT_TRUE(wf);
  // A page beyond the file's end fails; the close keeps that error.
  placeWorkspaceCursor(*fl, 40 * 1024);
  EXPECT_EQ(fl->status, "UIFEOF");
  closeWorkspaceFile(*fl, wf);
  EXPECT_EQ(fl->status, "UIFEOF");
  EXPECT_FALSE(wf);
  EXPECT_EQ(fl->workspaceOpen, 0);
  EXPECT_TRUE(allCodesFree());
}

TEST_F(WorkspaceFileTest, WorkspaceReadThroughAStreamEndsRewound) {
  // The 3000 bytes of content make the file long enough for the cursor to be placed at 3 * 1024
  // without an error.
  MemoryStream s(testkit::writeWorkspace({testkit::byteSection(kEntryVariables, std::vector<std::uint8_t>(3000, 1))}));
  open("", false, &s);
  ASSERT_TRUE(wf);
  placeWorkspaceCursor(*fl, 3 * 1024);
  // The stream has to be away from its start here, or the check for position 0 after the close
  // would prove nothing.
  EXPECT_GT(s.pos, 0);
  closeWorkspaceFile(*fl, wf);
  EXPECT_TRUE(fl->status.isBlank());
  EXPECT_EQ(s.pos, 0);
  EXPECT_TRUE(allCodesFree());
}

// Stored variables: a packed name word, then the value.
TEST_F(WorkspaceFileTest, VariableRecordsAtTheCursor) {
  auto variables = [](testkit::IcodeWriter& w) {
    std::int32_t at = w.reserveRecord(8);
    w.put32(at, 0x1234);
    w.putFloat(at + 4, 2.5f);
    at = w.reserveRecord(6);
    w.put32(at, 0x2345);
    w.put16(at + 4, -7);
    // The name word 0x3456 with its high byte first, then the length byte 3 and the three
    // characters.
    const std::uint8_t text[] = {0, 0, 0x34, 0x56, 3, 'a', 0xC0, 'c'};
    w.placeRecord(text);
    w.placeRun(std::vector<std::uint8_t>(3, 0));  // zero bytes between records
    // Finding 0x77 shows that the search passes over the zero bytes before it and does not take
    // them for the end of the section.
    w.put32(w.reserveRecord(4), 0x77);
  };
  for (std::int16_t kind : {1100, 1003}) {
    MemoryStream s(testkit::writeWorkspace({{kEntryVariables, variables}}, kind));
    open("", false, &s);
    ASSERT_TRUE(wf);
    placeWorkspaceCursor(*fl, loadSection(kEntryVariables).start);
    // Name and value must be read in turn: each value read carries the cursor on to where the next
    // search starts.
    EXPECT_EQ(nextVariableRecord(*fl, *wf), 0x1234);
    EXPECT_EQ(readCursorFloat(*fl), 2.5f);
    EXPECT_EQ(nextVariableRecord(*fl, *wf), 0x2345);
    EXPECT_EQ(readCursorShort(*fl), -7);
    EXPECT_EQ(nextVariableRecord(*fl, *wf), 0x3456);
    // Both kinds give three characters and differ only in the middle one. The expected literals
    // are split because a "c" straight after the escape would be read as another hexadecimal
    // digit.
    std::string text;
    EXPECT_EQ(readCursorString(*fl, *wf, text), 3);
    // 0xC0 is a legacy character in files of kind 1003 and lower.
    EXPECT_EQ(text, kind == 1003 ? std::string("a\xE2" "c") : std::string("a\xC0" "c"));
    EXPECT_EQ(nextVariableRecord(*fl, *wf), 0x77);
    // No value is read after the last name, so the test steps over its four bytes itself. Offset
    // and position describe the same cursor and have to move together.
    fl->workspace.offset += 4;
    fl->workspace.position += 4;
    // The end of the section is reported as 0 with a blank status, not as an error.
    EXPECT_EQ(nextVariableRecord(*fl, *wf), 0);
    EXPECT_TRUE(fl->status.isBlank());
    closeWorkspaceFile(*fl, wf);
  }
}

TEST_F(WorkspaceFileTest, VariableSearchMovesOnAtOffset1020) {
  auto variables = [](testkit::IcodeWriter& w) {
    // Fills the page with zeros up to offset 1020; from offset 24, for example, that takes 996
    // bytes. The offset must not be past 1020 already, or the count would go below zero.
    w.placeRun(std::vector<std::uint8_t>(1020 - w.position() % 1024, 0));
    w.put8(w.position() + 3, 0x55);  // a word at 1020 is not looked at
    w.nextPage();
    w.put32(w.reserveRecord(4), 0x66);
  };
  MemoryStream s(testkit::writeWorkspace({{kEntryVariables, variables}}));
  open("", false, &s);
  ASSERT_TRUE(wf);
  const SectionSpan vars = loadSection(kEntryVariables);
  placeWorkspaceCursor(*fl, vars.start);
  EXPECT_EQ(nextVariableRecord(*fl, *wf), 0x66);
  // A position divided by 1024 gives its page number, so this is the page after the one where the
  // section starts.
  EXPECT_EQ(fl->workspace.page, vars.start / 1024 + 1);
  EXPECT_EQ(fl->workspace.offset, 0);
  closeWorkspaceFile(*fl, wf);
}

TEST(FileKind, DetectsKindsFromTheFirstPage) {
  struct Case {
    std::vector<std::uint8_t> start;
    int kind;
  };
  auto text = [](const char* t) { return std::vector<std::uint8_t>(t, t + std::strlen(t)); };
  std::vector<std::uint8_t> workspace(16, 0);
  std::memcpy(workspace.data(), "I-code ", 7);
  // Byte 15 alone separates the two I-code cases: 15 makes a workspace, kind 1, and 6 a compiled
  // program, which the detector reports as 0.
  workspace[15] = 15;
  std::vector<std::uint8_t> program = workspace;
  program[15] = 6;
  const Case cases[] = {
      {workspace, 1},
      {program, 0},
      {{0x00, 0x01, 0x00, 0x03, 'x'}, 2},
      {{0x00, 0xAB, 0xCD, 0xE7}, 12},
      {text("   %!PS"), 3},
      {text("999\ncomment\n0\nSECTION\n"), 4},
      {text("9\n$ACADVER\n"), 0},
      {text("$BOF\nx\nORDER\n"), 8},
      {text("D]\nU]\n"), 10},
      {text("AutoCAD Binary DXF"), 14},
      {text("%PDF-1.7"), 13},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> page(kFileKindBytes, 0);
    std::copy(c.start.begin(), c.start.end(), page.begin());
    EXPECT_EQ(detectFileKind(page.data()), c.kind) << c.kind;
  }
  // The mark is found 1000 bytes into a page of other characters, so the search for it is not
  // limited to the start.
  std::vector<std::uint8_t> late(kFileKindBytes, 'x');
  std::memcpy(late.data() + 1000, "%!PS", 4);
  EXPECT_EQ(detectFileKind(late.data()), 3);
  std::vector<std::uint8_t> dxf(kFileKindBytes, 0);
  std::memcpy(dxf.data(), "0\nSECTION\n", 10);
  // The same text gives FTYPE4 when opened as a workspace; the second argument turns the answer
  // into 14, the number of the binary form.
  EXPECT_EQ(detectFileKind(dxf.data(), true), 14);
}

}  // namespace workspace_file_test
}  // namespace
}  // namespace filestest
