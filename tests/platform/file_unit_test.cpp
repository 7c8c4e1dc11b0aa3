/*
 * Takes file units through naming, opening, reading or writing, and closing, and checks the
 * six-character status word left by these steps. The first tests cover the translation of error
 * codes into such words; the UnitOpen tests then expect the same kind of words from real files in
 * a scratch folder. A unit must be named before it is opened, and a unit that is open must be
 * closed before it can be opened again. The search path, the current folder and the repository
 * service are process-wide settings rather than part of a unit.
 */
#include "platform/file_unit.h"

#include <gtest/gtest.h>

#include <map>

#include "pal/win_error.h"
#include "platform/file_unit_io.h"
#include "platform/win_files.h"
#include "unit_fixture.h"

using namespace platform;
namespace fs = std::filesystem;
using unit_test::readWholeFile;
using unit_test::spit;

namespace {
namespace file_unit_test {

TEST(OsErrorToStatus, WordsOfSystemErrorsAndInputOutputCodes) {
  // A code without a word of its own is spelled in digits, which push out the letters from the
  // right: 87 is padded to UIO087, 1234 gives UI1234 and 12345 gives U12345. The sign does not
  // matter for access denied, as 5 and -5 both give UIFACC.
  const std::map<std::int64_t, std::string> words = {
      {5, "UIFACC"},           {-5, "UIFACC"},          {39, "UIFSPA"},         {170, "UPLINI"},
      {330, "UPLINI"},         {1200, "UPLINI"},        {183, "UFAEXT"},        {kIoEndOfFile, "UIFEOF"},
      {kIoLineTooLong, "OVRFLW"}, {kIoTimeoutPartial, "TIMOUT"}, {kIoTimeoutEmpty, "TIMOUT"},
      {-0x20000197, "RPMDIN"}, {-0x20000198, "RPMDOT"}, {87, "UIO087"},         {7, "UIO007"},
      {1234, "UI1234"},        {12345, "U12345"},       {kIoNotValid, "U71224"},
  };
  for (const auto& [code, word] : words) {
    // The word starts out non-blank, so a call that left it untouched would not pass.
    StatusWord st("XXXXXX");
    osErrorToStatus(code, st, "file");
    EXPECT_EQ(st.str(), word) << code;
  }
  StatusWord st("XXXXXX");
  osErrorToStatus(0, st, "file");
  EXPECT_TRUE(st.isBlank());
  // kIoUseLastError fetches the code from the thread's last error, so that has to be set right
  // before the call. Access denied is code 5, hence the same word as in the table.
  pal::SetLastError(pal::ERROR_ACCESS_DENIED);
  osErrorToStatus(kIoUseLastError, st, "file");
  EXPECT_EQ(st.str(), "UIFACC");
}

TEST(OsErrorToStatus, FileNotFoundKeepsTheFileNameForTheMessage) {
  StatusWord st;
  osErrorToStatus(-2, st, "C:\\data\\box.xrq");
  EXPECT_EQ(st.str(), "UFANEX");
  std::string last;
  getLastFileName(last);
  EXPECT_EQ(last, "C:\\data\\box.xrq");
  // An empty name replaces the stored one, so a later message cannot show the file of an earlier
  // error.
  osErrorToStatus(2, st, "");
  getLastFileName(last);
  EXPECT_EQ(last, "");
}

TEST(FileUnitIoError, EndOfFileAndLongLinesAreNotFailures) {
  struct Case {
    std::int32_t code;
    std::int32_t errorState;
    bool atEnd;
    const char* word;
  };
  // The negative code -5 marks the unit as failed, but the positive 7 leaves it in order with a
  // blank status, although osErrorToStatus would turn 7 into UIO007.
  const Case cases[] = {
      {kIoEndOfFile, kUnitOk, true, "UIFEOF"},    {kIoLineTooLong, kUnitLineTooLong, false, "OVRFLW"},
      {kIoTimeoutEmpty, kUnitTimedOut, false, "TIMOUT"}, {-5, kUnitFailed, false, "UIFACC"},
      {7, kUnitOk, false, "      "},
  };
  for (const Case& c : cases) {
    FileUnit unit;
    // Starting from 9 shows that the rows expecting kUnitOk get it from the call and not from a
    // fresh unit.
    unit.errorState = 9;
    setFileUnitIoError(c.code, unit);
    EXPECT_EQ(unit.errorState, c.errorState) << c.code;
    EXPECT_EQ(unit.atEnd != 0, c.atEnd) << c.code;
    EXPECT_EQ(unit.status.str(), c.word) << c.code;
  }
  FileUnit unit;
  unit.status.set("UIFACC");
  setFileUnitIoError(kIoEndOfFile, unit);  // the first status stays
  EXPECT_EQ(unit.status.str(), "UIFACC");
  // With an earlier status in place, the end-of-file code does not set the end mark either.
  EXPECT_FALSE(unit.atEnd);
}

TEST(FileUnitName, TerminalNamesAndUnnamedUnitsCannotBeOpened) {
  for (const char* name : {"TTY", "STDOUT", "SCREEN:"}) {
    FileUnit unit;
    StatusWord st;
    EXPECT_EQ(setFileUnitName(name, unit, st), 1);
    EXPECT_EQ(st.str(), "UIOSCR");
    EXPECT_EQ(unit.unitClass, kClassUnnamed);
    // The same status goes into the open, so this shows that opening a refused unit neither blanks
    // the word nor swaps it for another.
    openFileUnit(true, false, false, false, unit, st);
    EXPECT_EQ(st.str(), "UIOSCR") << name;
  }
  FileUnit unit;
  StatusWord st;
  EXPECT_EQ(setFileUnitName("tty", unit, st), 0);  // the names are case-sensitive
  EXPECT_EQ(unit.unitClass, kClassNamed);
}

TEST(FileUnitHelpers, EngineFileNamesAndPaddedFields) {
  std::string out;
  // The number picks the ending: 1 adds nothing, 2 adds .TMP and 3 adds .I. A null base name
  // counts as empty, which leaves the bare ending.
  makeEngineFileName("PROG", 2, out);
  EXPECT_EQ(out, "PROG.TMP");
  makeEngineFileName("PROG", 3, out);
  EXPECT_EQ(out, "PROG.I");
  makeEngineFileName("PROG", 1, out);
  EXPECT_EQ(out, "PROG");
  makeEngineFileName(nullptr, 3, out);
  EXPECT_EQ(out, ".I");

  std::array<char, 19> field;
  // The field has no terminator and is padded with blanks to 19 characters. Only the padding is
  // dropped: "A B" and 16 blanks give "A B", with the inner blank kept, and a field of blanks
  // gives an empty string.
  field.fill(' ');
  unpadField19(field, out);
  EXPECT_EQ(out, "");
  std::copy_n("A B", 3, field.begin());
  unpadField19(field, out);
  EXPECT_EQ(out, "A B");
}

class UnitOpen : public unit_test::TempFolderTest {
 protected:
  // The unit is closed before the base class cleans up the folder its file lies in. The service is
  // a bare pointer to an object local to one test, so it is cleared before the next test can reach
  // it.
  void TearDown() override {
    StatusWord st;
    closeFileUnit(unit, st);
    setRepoDocService(nullptr);
    unit_test::TempFolderTest::TearDown();
  }
  // Names and opens the shared unit, passing one status through both calls. It does not close the
  // unit first, so calling it on an open unit gives UFAOPN.
  StatusWord open(const std::string& name, bool read, bool write, bool replace = false, bool append = false) {
    StatusWord st;
    setFileUnitName(name, unit, st);
    openFileUnit(read, write, replace, append, unit, st);
    return st;
  }
  FileUnit unit;
};

TEST_F(UnitOpen, ReadingAMissingFileNamesItForTheMessage) {
  fs::current_path(dir);
  setSearchPath({{".\\", "", kSearchText, 0}});
  EXPECT_EQ(open("missing.txt", true, false).str(), "UFANEX");
  // The kind of channel is decided from the name, so it is set even though the open failed.
  EXPECT_EQ(unit.channel.kind, kUnitDiskFile);
  EXPECT_FALSE(unit.exists);
  EXPECT_FALSE(unit.open);
  std::string last;
  getLastFileName(last);
  EXPECT_EQ(last, "missing.txt");
}

TEST_F(UnitOpen, AccessModesOfWriting) {
  spit(dir / "f.txt", "old");
  // An existing file can be written only with replace or append. Asking for both reading and
  // writing, or for neither, is refused as UFAINV. None of these refusals sticks to the unit, so
  // the append below needs no close first.
  EXPECT_EQ(open(path("f.txt"), false, true).str(), "UFAEXT");
  EXPECT_EQ(open(path("f.txt"), true, true).str(), "UFAINV");
  EXPECT_EQ(open(path("f.txt"), false, false).str(), "UFAINV");

  ASSERT_TRUE(open(path("f.txt"), false, true, false, true).isBlank());
  writeFileUnitChars(unit, "+new", 4);
  StatusWord st;
  closeFileUnit(unit, st);
  EXPECT_EQ(readWholeFile(dir / "f.txt"), "old+new");

  ASSERT_TRUE(open(path("f.txt"), false, true, true).isBlank());
  EXPECT_EQ(open(path("f.txt"), false, true, true).str(), "UFAOPN");
  // The refused second open leaves the first one working, so these characters still reach the
  // file.
  writeFileUnitChars(unit, "fresh", 5);
  closeFileUnit(unit, st);
  EXPECT_EQ(readWholeFile(dir / "f.txt"), "fresh");

  ASSERT_TRUE(open(path("g.txt"), false, true).isBlank());  // a new file needs neither
  // The open has just created the file; exists tells whether it was there before.
  EXPECT_FALSE(unit.exists);
}

TEST_F(UnitOpen, ClosedUnitKeepsItsNamesAndCanBeOpenedAgain) {
  spit(dir / "f.txt", "x\n");
  ASSERT_TRUE(open(path("f.txt"), true, false).isBlank());
  StatusWord st;
  closeFileUnit(unit, st);
  EXPECT_EQ(unit.channel.kind, kUnitNone);
  EXPECT_EQ(unit.channel.handle, kNoOsHandle);
  EXPECT_EQ(unit.givenName, path("f.txt"));
  // Closing resets the channel but not the names, so no new setFileUnitName is needed here.
  openFileUnit(true, false, false, false, unit, st);
  EXPECT_TRUE(st.isBlank());
  EXPECT_TRUE(unit.open);
}

TEST_F(UnitOpen, AFailedOpenIsReturnedUntilTheUnitIsClosed) {
  spit(dir / "f.txt", "x");
  std::string name = path("f.txt") + "/new.txt";  // below a file, so it cannot be made
  // Code 3 has no word of its own and is spelled in digits.
  EXPECT_EQ(open(name, false, true).str(), "UIO003");
  EXPECT_EQ(unit.errorState, kUnitFailed);
  // A folder now takes the place of the file, so the name could be created. The next open still
  // returns the old word, because a failed unit reports its first error until closeFileUnit clears
  // it.
  fs::remove(dir / "f.txt");
  fs::create_directories(dir / "f.txt");
  StatusWord st;
  openFileUnit(false, true, false, false, unit, st);
  EXPECT_EQ(st.str(), "UIO003");
  closeFileUnit(unit, st);
  EXPECT_TRUE(open(name, false, true).isBlank());
}

TEST_F(UnitOpen, ReadingFindsAFileAlongTheSearchPath) {
  fs::create_directories(dir / "lib" / "sub");
  spit(dir / "lib" / "sub" / "menu.txt", "menu\n");
  fs::current_path(dir);
  std::string lib = path("lib");
  setSearchPath({{".\\", "", kSearchText, 0}, {lib + "\\", "", kSearchProgram, 0}, {lib + "\\", "", kSearchText, 0}});
  ASSERT_TRUE(open("sub/menu.txt", true, false).isBlank());
  // The unit's name becomes the full path that was found, with backslashes, while givenName keeps
  // the caller's spelling.
  EXPECT_EQ(unit.name, toBackslashes(lib) + "\\sub\\menu.txt");
  EXPECT_EQ(unit.givenName, "sub/menu.txt");
  LineField field;
  std::int16_t n;
  readFileUnitLine(unit, field, n);
  // The text is taken by its length n, which leaves out the line end: 4 for "menu".
  EXPECT_EQ(std::string(field.data(), n), "menu");
}

TEST_F(UnitOpen, WritingNeverOverwritesAFileOfASharedFolder) {
  fs::create_directories(dir / "cwd");
  fs::create_directories(dir / "lib");
  spit(dir / "lib" / "out.txt", "shared");
  fs::current_path(dir / "cwd");
  setSearchPath({{".\\", "", kSearchText, 0}, {path("lib") + "\\", "", kSearchText, 0}});
  // The search path does lead to lib/out.txt, but a file found outside the current folder does not
  // count as existing for writing. The open therefore succeeds without replace and makes a new
  // file in cwd.
  ASSERT_TRUE(open("out.txt", false, true).isBlank());
  EXPECT_FALSE(unit.exists);
  writeFileUnitChars(unit, "mine", 4);
  StatusWord st;
  closeFileUnit(unit, st);
  EXPECT_EQ(readWholeFile(dir / "lib" / "out.txt"), "shared");
  EXPECT_EQ(readWholeFile(dir / "cwd" / "out.txt"), "mine");
  // Once it exists in the current folder, it is that file that is found.
  EXPECT_EQ(open("out.txt", false, true).str(), "UFAEXT");
  EXPECT_EQ(unit.name, ".\\out.txt");
}

TEST_F(UnitOpen, RepositoryNamesReportTheRepositoryUnavailable) {
  // With no repository service set, reading reports a missing file and writing a bad name, yet the
  // unit is still recognised as a repository document.
  EXPECT_EQ(open("eri://Repo/EC:Resources/box.xrq", true, false).str(), "UFANEX");
  EXPECT_EQ(unit.channel.kind, kUnitRepoDocument);
  EXPECT_EQ(open("eri://Repo/EC:Resources/box.xrq", false, true).str(), "UFANAM");
  EXPECT_FALSE(unit.open);
  std::string name = "eri://Repo/box.xrq";
  EXPECT_FALSE(fileExists(name));
}

// A repository whose documents are local files of the test folder.
class FolderRepo : public RepoDocService {
 public:
  explicit FolderRepo(std::string folder) : folder_(std::move(folder)) {}
  class Doc : public CINetDocContext {
   public:
    // The document keeps a reference to the repository, so the count of closes and the comment can
    // still be read after the unit has let the document go.
    Doc(FolderRepo& repo, std::string path) : repo_(repo), path_(std::move(path)) {}
    bool Exists() override { return true; }
    void SetCheckinComment(const std::string& text) override { repo_.comment = text; }
    void SetNodeJson(const std::string&) override {}
    void SetCommitOnClose(bool) override {}
    bool Close(StatusWord&) override {
      ++repo_.closes;
      return true;
    }
    std::string GetPath() const override { return path_; }
    // "eri:///x" stands for the local path "/x".
    std::string GetLocalPath() const override {
      return path_[6] == '/' ? path_.substr(6) : repo_.folder_ + "/" + path_.substr(6);
    }
    bool Open(bool, StatusWord&) override { return true; }

   private:
    FolderRepo& repo_;
    std::string path_;
  };
  bool documentExists(const std::string& path) override { return fs::exists(folder_ + "/" + path.substr(6)); }
  // Hands ownership of the document to the caller. For writing, the local file is created or
  // emptied first.
  std::unique_ptr<CINetDocContext> openDocument(const std::string& path, bool forWriting, StatusWord&,
                                                bool) override {
    auto doc = std::make_unique<Doc>(*this, path);
    if (forWriting) unit_test::spit(doc->GetLocalPath(), "");  // the local file to write
    return doc;
  }
  int closes = 0;
  std::string comment;

 private:
  std::string folder_;
};

TEST_F(UnitOpen, RepositoryDocumentsGoThroughTheirLocalCopy) {
  FolderRepo repo(dir.string());
  setRepoDocService(&repo);
  spit(dir / "a.txt", "from repo\n");
  std::string name = "eri://a.txt";
  EXPECT_TRUE(fileExists(name));
  ASSERT_TRUE(open(name, true, false).isBlank());
  LineField field;
  std::int16_t n;
  readFileUnitLine(unit, field, n);
  EXPECT_EQ(std::string(field.data(), n), "from repo");
  StatusWord st;
  closeFileUnit(unit, st);
  EXPECT_EQ(repo.closes, 1);

  // A write that failed is never committed.
  setFileUnitName("eri://b.txt", unit, st);
  // The text reaches the document as its check-in comment during the open, so it has to be set
  // before that.
  setFileUnitDocumentName(unit, "checked in by test");
  openFileUnit(false, true, false, false, unit, st);
  ASSERT_TRUE(st.isBlank());
  EXPECT_EQ(repo.comment, "checked in by test");
  // Seeking before the start fails and leaves an error on the unit. Closing then reports it and
  // skips the document's Close, so the count stays at 1.
  seekFileUnit(unit, -1);
  closeFileUnit(unit, st);
  EXPECT_FALSE(st.isBlank());
  EXPECT_EQ(repo.closes, 1);

  // Nor is one whose last bytes could not be written when it was closed.
  ASSERT_TRUE(open("eri:///dev/full", false, true).isBlank());
  putFileUnitChar(unit, 'x');
  closeFileUnit(unit, st);
  EXPECT_EQ(st.str(), "UIFSPA");
  EXPECT_EQ(repo.closes, 1);
}

TEST_F(UnitOpen, ExistenceTestsNormaliseLocalPaths) {
  fs::create_directories(dir / "sub");
  std::string folder = dir.string() + "/sub/";
  // fileExists rewrites its argument: slashes turn into backslashes and the one at the end is
  // dropped. It therefore needs a variable, not a literal.
  EXPECT_TRUE(fileExists(folder));
  EXPECT_EQ(folder, toBackslashes(dir.string()) + "\\sub");
  // The zero fill also ends the text copied in below. The path is rewritten in the buffer even
  // though nothing exists there.
  std::array<char, 260> buffer{};
  std::string text = dir.string() + "/nothing";
  std::copy(text.begin(), text.end(), buffer.begin());
  EXPECT_FALSE(fileExistsInPlace(buffer));
  EXPECT_EQ(std::string(buffer.data()), toBackslashes(dir.string()) + "\\nothing");
  EXPECT_TRUE(fileExistsText(folder.c_str()));
  EXPECT_FALSE(fileExistsText(nullptr));
}

TEST_F(UnitOpen, DeletingWithAStatus) {
  spit(dir / "f.txt", "x");
  StatusWord st;
  deleteFileWithStatus(path("f.txt"), st);
  EXPECT_TRUE(st.isBlank());
  EXPECT_FALSE(fs::exists(dir / "f.txt"));
  // Deleting a file that is already gone is reported as an error, not passed over.
  deleteFileWithStatus(path("f.txt"), st);
  EXPECT_EQ(st.str(), "UFANEX");
}

}  // namespace file_unit_test
}  // namespace
