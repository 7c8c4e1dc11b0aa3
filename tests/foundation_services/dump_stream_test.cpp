// The dump stream's options and outputs, the "-dw" wait, assertion reports
// and the assertion settings file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/assert_settings.h"
#include "foundation/dump_stream.h"
#include "foundation/encoding.h"
#include "foundation/strings.h"
#include "foundation/version.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;

// Drives the dump stream through its command line options and checks where the text goes, how long
// the wait sleeps, and what assertion reports and settings files do. GDump has one stream and one
// buffer for the whole process, so the fixture resets them around every test. Options set bits in
// the buffer's sinks and attach it to the stream; written text then waits in the buffer until a
// flush sends it to those outputs or drops it by level. TMPDIR points into the test's own folder
// because the default dump and settings paths are built from it.
std::string text(const GString& s) { return s.ToStdString(GEncoding::UTF8()); }

// Binary mode keeps line ends as they were written. A missing file reads as an empty string, the
// same as an empty one.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

GArray<GString> tokensOf(const std::vector<std::string>& words) {
  GArray<GString> tokens;
  for (const std::string& word : words) tokens.Append(GString(word.c_str(), GEncoding::UTF8()));
  return tokens;
}

// Tells the parser that no token belongs to the caller, so an option may take whatever follows it
// as its argument, even another option's word.
const DumpOptionPredicate kNoOwnOptions = [](const GString&) { return false; };

// Each test starts from a dump stream with nothing switched on and its own
// temporary folder.
class DumpStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    // The process id keeps test programs running side by side apart; a folder left behind under
    // the same id is removed first.
    dir = fs::temp_directory_path() / ("dump_stream_test_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const char* old = std::getenv("TMPDIR");
    // The value is copied before setenv can invalidate the pointer, and hadTmp records that the
    // variable existed, even if it was empty.
    if (old) oldTmp = old, hadTmp = true;
    ::setenv("TMPDIR", dir.c_str(), 1);
  }
  void TearDown() override {
    // The buffer forgets its dump file and outputs before the folder they refer to is deleted.
    reset();
    if (hadTmp) {
      ::setenv("TMPDIR", oldTmp.c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
  }
  static void reset() {
    GDump::GDump_StreamBuf<char>& buffer = GDump::DumpBuffer();
    // Without a buffer the stream is in a bad state, and clear cannot lift that while the buffer
    // is null. Text written now is discarded until an option attaches the buffer again.
    GDump::DumpStream().rdbuf(nullptr);
    GDump::DumpStream().clear();
    buffer.str(std::string());
    buffer.sinks = 0;
    buffer.dumpFile = GPathName();
    buffer.maximumFileSize = 0;
    buffer.written = 0;
    buffer.fileEncoding = nullptr;
    // Both levels start at 3. A message passes while its level is not above the dump level, so at
    // the start everything of the default level gets through.
    buffer.dumpLevel = 3;
    buffer.messageLevel = 3;
    buffer.pendingLevel = -1;
  }
  // Runs the options as the shell does: each token in turn.
  static void parseAll(const std::vector<std::string>& words, bool* flag = nullptr) {
    GArray<GString> tokens = tokensOf(words);
    bool own = true;
    // The parser moves the index itself: by one for a single word, known or not, and by two when
    // an option takes its argument. The loop ends only because each call moves it on.
    int32_t index = 0;
    while (index < tokens.Count()) parseDumpArguments(kNoOwnOptions, tokens, index, flag ? *flag : own);
  }
  fs::path dir;
  std::string oldTmp;
  bool hadTmp = false;
};

TEST_F(DumpStreamTest, TheTwelveWordsAreDumpArgumentsAndNothingElse) {
  for (const char* word : {"-c", "-da", "-dt", "-dc", "-dd", "-de", "-df", "-ds", "-dlog", "-dw", "-dl", "-dsoap"}) {
    EXPECT_TRUE(IsDumpArgument(GString(word))) << word;
  }
  // The match is exact: other case, a missing dash, a longer word or an attached number do not
  // count.
  for (const char* word : {"-DF", "-d", "", "df", "-dlogs", "-dw5"}) EXPECT_FALSE(IsDumpArgument(GString(word))) << word;
}

TEST_F(DumpStreamTest, EachOptionSetsItsOutputAndTheCallersFlag) {
  struct Case {
    std::vector<std::string> words;
    uint32_t sinks;
    bool flagAfter;
    bool attached;
  };
  // The sinks are separate bits that add up, so "-dd" and "-ds" give 0x02 + 0x01 = 0x03, and the
  // empty word between them is passed over. "-ds", "-dc" and "-c" clear the caller's flag; the
  // other words leave it as it was.
  const Case cases[] = {
      {{"-ds"}, 0x01, false, true},  {{"-dd"}, 0x02, true, true},   {{"-dc"}, 0x08, false, true},
      {{"-dlog"}, 0x10, true, true}, {{"-de"}, 0x20, true, true},   {{"-dsoap"}, 0x40, true, true},
      {{"-c"}, 0x00, false, false},  {{"-da"}, 0x00, true, false},  {{"-x"}, 0x00, true, false},
      {{"-dd", "", "-ds"}, 0x03, false, true},
  };
  for (const Case& c : cases) {
    reset();
    // The flag starts out true because options only ever clear it in this table.
    bool flag = true;
    parseAll(c.words, &flag);
    EXPECT_EQ(GDump::DumpBuffer().sinks, c.sinks) << c.words[0];
    EXPECT_EQ(flag, c.flagAfter) << c.words[0];
    EXPECT_EQ(GDump::DumpStream().rdbuf() != nullptr, c.attached) << c.words[0];
  }
  // The index moves past what an option took; an unknown token is skipped.
  reset();
  GArray<GString> tokens = tokensOf({"-x", "-dl", "2", "-dd"});
  bool flag = true;
  int32_t index = 0;
  // False means the token was no dump option, yet the index has moved past it. The next call takes
  // "-dl" and its "2" together, going from 1 to 3 and leaving "-dd" unread.
  EXPECT_FALSE(parseDumpArguments(kNoOwnOptions, tokens, index, flag));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(parseDumpArguments(kNoOwnOptions, tokens, index, flag));
  EXPECT_EQ(index, 3);
  // An option of the caller's own is never taken as an argument.
  reset();
  tokens = tokensOf({"-df", "-own"});
  index = 0;
  EXPECT_TRUE(parseDumpArguments([](const GString& t) { return t == GString("-own"); }, tokens, index, flag));
  // "-own" stays unread for the caller, and "-df" falls back on the default file below TMPDIR.
  EXPECT_EQ(index, 1);
  EXPECT_EQ(text(GDump::DumpBuffer().dumpFile.GetNativePath()), (dir / "Dump" / "NagelDumpfile.log").string());
}

TEST_F(DumpStreamTest, AFileOptionTakesTheNextTokenAsItsFileName) {
  parseAll({"-df", "-dlog"});
  // Only the file bit is set: "-dlog" was used up as the name, so its own bit 0x10 stays off. In
  // the other order below both take effect, 0x10 + 0x04 = 0x14.
  EXPECT_EQ(GDump::DumpBuffer().sinks, 0x04u);
  EXPECT_EQ(text(GDump::DumpBuffer().dumpFile.GetPath()), "-dlog");
  EXPECT_EQ(GDump::DumpBuffer().fileEncoding, GEncoding::ASCII());
  // A relative name makes no folder and no file.
  GDump::DumpStream() << "dropped" << std::endl;
  EXPECT_FALSE(fs::exists("-dlog"));
  EXPECT_FALSE(fs::exists(dir / "Dump"));

  reset();
  parseAll({"-dlog", "-df"});
  EXPECT_EQ(GDump::DumpBuffer().sinks, 0x14u);
  EXPECT_EQ(text(GDump::DumpBuffer().dumpFile.GetNativePath()), (dir / "Dump" / "NagelDumpfile.log").string());
  struct stat st {};
  // Nothing has been written yet, so the option itself made the folder. lstat looks at the entry
  // and not at a link's target, and the mode must leave group and others no access.
  ASSERT_EQ(::lstat((dir / "Dump").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(DumpStreamTest, FlushesAppendToTheDumpFileAtTheirLevel) {
  parseAll({"-df"});
  const fs::path file = dir / "Dump" / "NagelDumpfile.log";
  GDump::DumpStream() << "first line" << std::endl;
  GDump::DumpStream() << "second " << 2 << std::endl;
  EXPECT_EQ(readFile(file), "first line\nsecond 2\n");
  // "first line" and "second 2" with their newlines are 11 + 9 = 20 bytes.
  EXPECT_EQ(GDump::DumpBuffer().written, 20);
  // A message above the dump level is dropped, and the buffer emptied.
  GDump::DumpBuffer().pendingLevel = 5;
  // A pending level takes effect only after the next flush: "third" still goes out at level 3,
  // then 5 becomes the message level and "fourth" is dropped.
  GDump::DumpStream() << "third" << std::endl;  // still level 3
  GDump::DumpStream() << "fourth" << std::endl;  // level 5: above 3
  EXPECT_EQ(readFile(file), "first line\nsecond 2\nthird\n");
  EXPECT_EQ(GDump::DumpBuffer().str(), "");
  // "-dl 1": nothing more at the default message level 3; "-dl 9" gives 3.
  GDump::DumpBuffer().messageLevel = 3;
  // The message level had stayed at 5, so it was set back to 3 above; otherwise "fifth" would be
  // dropped for that reason and not because of the new dump level 1.
  parseAll({"-dl", "1"});
  EXPECT_EQ(GDump::DumpBuffer().dumpLevel, 1);
  GDump::DumpStream() << "fifth" << std::endl;
  EXPECT_EQ(readFile(file), "first line\nsecond 2\nthird\n");
  parseAll({"-dl", "9"});
  EXPECT_EQ(GDump::DumpBuffer().dumpLevel, 3);
  parseAll({"-dl"});
  EXPECT_EQ(GDump::DumpBuffer().dumpLevel, 3);
  // Past the size limit the file starts anew.
  GDump::DumpBuffer().maximumFileSize = 10;
  // The 26 bytes already written are past the limit of 10, so the old contents go and only the new
  // line remains.
  GDump::DumpStream() << "sixth" << std::endl;
  EXPECT_EQ(readFile(file), "sixth\n");
}

TEST_F(DumpStreamTest, TheDumpFileIsNeverAnotherFileOrAnotherUsersFolder) {
  // A link standing in for the dump file is not followed.
  parseAll({"-df"});
  const fs::path target = dir / "target.txt";
  std::ofstream(target) << "keep";
  // The option has already made the folder, so the link can be put in place before the first flush
  // opens the file.
  fs::create_symlink(target, dir / "Dump" / "NagelDumpfile.log");
  GDump::DumpStream() << "into the link" << std::endl;
  EXPECT_EQ(readFile(target), "keep");
  // A default folder others may write into switches the file output off.
  reset();
  fs::remove_all(dir / "Dump");
  // The mode is set by a separate chmod because the umask would take bits away from a newly made
  // folder.
  fs::create_directories(dir / "Dump");
  ::chmod((dir / "Dump").c_str(), 0777);
  parseAll({"-df"});
  EXPECT_EQ(GDump::DumpBuffer().sinks, 0u);
  // The file was the only output, so with its bit cleared the buffer is not attached either.
  EXPECT_EQ(GDump::DumpStream().rdbuf(), nullptr);
  // A named file's missing folder is made.
  reset();
  const fs::path named = dir / "logs" / "deep" / "run.log";
  parseAll({"-df", named.string()});
  GDump::DumpStream() << "named" << std::endl;
  EXPECT_EQ(readFile(named), "named\n");
}

// A clock that moves only when the code under test sleeps, so waits of days are checked at once.
// It records the sleeps in order.
class FakeClock : public GDump::DumpWaitClock {
 public:
  int64_t nowNanoseconds() override {
    const int64_t value = now;
    // The step is added after the first reading and then spent, so only the second reading sees
    // time that passed between two calls.
    now += step;
    step = 0;
    return value;
  }
  void sleepMilliseconds(int64_t milliseconds) override {
    sleeps.push_back(milliseconds);
    now += milliseconds * 1000000;
  }
  int64_t now = 0;
  int64_t step = 0;
  std::vector<int64_t> sleeps;
};

TEST_F(DumpStreamTest, TheWaitSleepsToItsDeadlineInBoundedSlices) {
  struct Case {
    std::vector<std::string> words;
    int64_t total;
  };
  // Without a number the wait is 30 seconds; a negative number or a word that is no number gives
  // no wait.
  const Case cases[] = {{{"-dw", "5"}, 5000}, {{"-dw"}, 30000}, {{"-dw", "0"}, 0}, {{"-dw", "-4"}, 0},
                        {{"-dw", "x"}, 0}};
  for (const Case& c : cases) {
    FakeClock clock;
    GDump::DumpWaitClock* previous = GDump::SetDumpWaitClock(&clock);
    parseAll(c.words);
    // The clock is a local of the loop body, so the former one is put back before it is destroyed.
    GDump::SetDumpWaitClock(previous);
    int64_t total = 0;
    for (int64_t ms : clock.sleeps) total += ms;
    EXPECT_EQ(total, c.total) << c.words.size();
  }
  // A part of a millisecond counts as a whole one.
  FakeClock late;
  // The deadline is 1000000000 ns and the second reading 500, leaving 999999500 ns. Rounded down
  // that would be 999 ms and end too early; rounded up it is 1000.
  late.step = 500;  // the first reading after the start is 500 ns on
  GDump::DumpWaitClock* previous = GDump::SetDumpWaitClock(&late);
  GDump::DumpWait(1);
  ASSERT_FALSE(late.sleeps.empty());
  EXPECT_EQ(late.sleeps.front(), 1000);
  // Long waits sleep a day at most at once, and a deadline past the
  // clock's range does not wrap.
  FakeClock longWait;
  GDump::SetDumpWaitClock(&longWait);
  // 200000 seconds are 200000000 ms: two full days of 86400000 and a rest of 27200000, hence three
  // sleeps.
  GDump::DumpWait(200000);
  EXPECT_EQ(longWait.sleeps.front(), 86400000);
  EXPECT_EQ(longWait.sleeps.size(), 3u);
  FakeClock nearEnd;
  // Only one second is left before the largest value, so a deadline five seconds on is held at
  // that value. One sleep of 1000 ms reaches it exactly, and the fake clock does not overflow
  // either.
  nearEnd.now = INT64_MAX - 1000000000;
  GDump::SetDumpWaitClock(&nearEnd);
  GDump::DumpWait(5);
  EXPECT_EQ(nearEnd.sleeps.size(), 1u);
  EXPECT_EQ(nearEnd.sleeps.front(), 1000);
  // This is the clock from before the first replacement; the fakes returned by the later calls
  // were ignored on purpose.
  GDump::SetDumpWaitClock(previous);
}

TEST_F(DumpStreamTest, AnAssertionReportGoesToTheDumpStreamWhenAnOutputIsOn) {
  std::stringstream captured;
  std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
  GDebugAssertHandler handler;
  handler.Report(GString("x > 0"), GString("a.cpp"), 12);  // no option: nowhere
  parseAll({"-ds"});
  handler.Report(GString("x > 0"), GString("caf\xc3\xa9.cpp", GEncoding::UTF8()), 12);
  GDump::DumpBuffer().dumpLevel = 2;  // message level 3 above it
  handler.Report(GString("y"), GString("b.cpp"), 1);
  // std::cout gets its own buffer back before the captured stream, which owns the other one, is
  // destroyed.
  std::cout.rdbuf(old);
  EXPECT_EQ(captured.str(),
            "\n---> BEGIN ASSERT <---\nCondition  : x > 0\nFile name  : caf\xc3\xa9.cpp\nLine number: 12\n"
            "---> End ASSERT <---\n\n");
}

TEST_F(DumpStreamTest, TheTraceOptionInstallsTheDumpHandlerOnTheSettings) {
  parseAll({"-dt"});  // no settings yet: nothing happens
  ASSERT_TRUE(GLibraryInit());
  ASSERT_NE(GetAssertSettings(), nullptr);
  // Starting the library makes the settings but no handler, so the handler found below can only
  // come from the second "-dt".
  EXPECT_EQ(GetAssertSettings()->handler, nullptr);
  parseAll({"-dt"});
  EXPECT_NE(dynamic_cast<GDebugAssertHandler*>(GetAssertSettings()->handler.get()), nullptr);
  GLibraryTerminate();
  EXPECT_EQ(GetAssertSettings(), nullptr);
}

// Writes sections of quoted key and value pairs in the settings file's form, with CR LF line ends.
// Quotes inside a value are not escaped, so the tests must not use them.
std::string prefsFile(const std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>& sections) {
  std::string out = "#BEGINPREFS\r\n\r\n";
  for (const auto& [name, keys] : sections) {
    out += "\"" + name + "\"\r\n#BEGINDICT\r\n";
    for (const auto& [key, value] : keys) out += "\"" + key + "\" \"" + value + "\"\r\n";
    out += "#ENDDICT\r\n\r\n";
  }
  return out + "#ENDPREFS\r\n";
}

TEST_F(DumpStreamTest, TheSettingsFileSetsDefaultsAndCategories) {
  const fs::path folder = dir / "MorlaneDebug";
  fs::create_directories(folder);
  ::chmod(folder.c_str(), 0700);
  const fs::path file = folder / "program.tpr";
  // "true" and "1" switch a setting on and "FALSE" switches one off, whatever the case. A word
  // that is neither, such as "maybe", leaves the setting as it was.
  std::ofstream(file, std::ios::binary) << prefsFile(
      {{"Defaults",
        {{"LogAssert", "true"}, {"AssertOnAssert", "1"}, {"LogTime", "FALSE"}, {"LogDetail", "maybe"},
         {"Indent", ""}, {"Prefix", ">> "}}},
       {"FOOAS", {{"Log", "maybe"}}},
       {"BARDE", {{"Assert", "TRUE"}}},
       {"PLAIN", {{"Log", "0"}, {"Assert", "yes"}}},
       {"BOTHAS", {{"Log", "0"}}}});
  GAssertSettings settings(GPathName(GString(file.c_str(), GEncoding::UTF8())));
  EXPECT_TRUE(settings.LogAssert);
  EXPECT_TRUE(settings.AssertOnAssert);
  EXPECT_FALSE(settings.LogTime);
  // The file does not mention this setting, so its default of true remains.
  EXPECT_TRUE(settings.LogLocation);
  EXPECT_FALSE(settings.LogDetail);
  EXPECT_EQ(settings.Indent, " ");  // an empty text is ignored
  EXPECT_EQ(settings.Prefix, ">> ");
  EXPECT_EQ(settings.CategoryMode(GBuffer("Defaults")), -1);  // the section is no category
  // A mode is 1 for logging plus 2 for asserting, and -1 for an unknown category. FOOAS starts
  // with both on and "maybe" changes nothing, so 3; BOTHAS clears only Log, which leaves 2.
  EXPECT_EQ(settings.CategoryMode(GBuffer("FOOAS")), 3);      // LogAssert and AssertOnAssert kept
  EXPECT_EQ(settings.CategoryMode(GBuffer("BARDE")), 2);      // LogDetail off, Assert set
  EXPECT_EQ(settings.CategoryMode(GBuffer("PLAIN")), 0);      // Log cleared, "yes" leaves AssertOnLog
  EXPECT_EQ(settings.CategoryMode(GBuffer("BOTHAS")), 2);
}

TEST_F(DumpStreamTest, ASettingsFileOutsideTheUsersOwnFolderOrThroughALinkIsNotRead) {
  const std::string body = prefsFile({{"Defaults", {{"Log", "1"}}}});
  // Through a link.
  const fs::path folder = dir / "MorlaneDebug";
  fs::create_directories(folder);
  ::chmod(folder.c_str(), 0700);
  std::ofstream(dir / "real.tpr", std::ios::binary) << body;
  // The link leads to a readable file with valid contents, so only the link itself can be why Log
  // stays off.
  fs::create_symlink(dir / "real.tpr", folder / "linked.tpr");
  GAssertSettings linked(GPathName(GString((folder / "linked.tpr").c_str(), GEncoding::UTF8())));
  EXPECT_FALSE(linked.Log);
  // In a folder others may write into.
  const fs::path open = dir / "OpenDebug";
  fs::create_directories(open);
  ::chmod(open.c_str(), 0777);
  std::ofstream(open / "program.tpr", std::ios::binary) << body;
  GAssertSettings shared(GPathName(GString((open / "program.tpr").c_str(), GEncoding::UTF8())));
  EXPECT_FALSE(shared.Log);
  // The same file in the user's own folder is read; a missing one leaves the defaults.
  std::ofstream(folder / "own.tpr", std::ios::binary) << body;
  GAssertSettings own(GPathName(GString((folder / "own.tpr").c_str(), GEncoding::UTF8())));
  // The same text now takes effect, which shows that the two refusals above were due to the link
  // and the folder, not to the contents.
  EXPECT_TRUE(own.Log);
  GAssertSettings missing(GPathName(GString((folder / "none.tpr").c_str(), GEncoding::UTF8())));
  EXPECT_FALSE(missing.Log);
  EXPECT_EQ(missing.Prefix, " *** ");
}

TEST_F(DumpStreamTest, TheDefaultSettingsPathIsTheDebugFolderAndTheProgramsName) {
  // TMPDIR is the test's folder here, so the expected path lies below it, with the program's base
  // name and the ending ".tpr".
  const GPathName path = GAssertSettings::DefaultPath();
  GPathName program;
  program.SetToExecutablePath();
  EXPECT_EQ(text(path.GetNativePath()),
            (dir / "MorlaneDebug" / (text(program.GetBaseName()) + ".tpr")).string());
}

}  // namespace
}  // namespace foundation
