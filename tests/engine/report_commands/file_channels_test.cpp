// The interpreter's file channels: OPEn, PUT, GET, CLOse and the listing
// redirection, through files in a scratch folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/command_params/param_report.h"
#include "engine/variables/variable_access.h"
#include "pal/native_path.h"
#include "platform/status_codes.h"
#include "report_fixture.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {

// Drives the file channel statements and compares the bytes on disk, the status codes and the
// channel globals with what is expected. A statement without FILe uses a fixed channel, 1 for
// input and 2 for output, while OPEn with FILe and a variable takes a free one from 3 up. A
// channel has to be open before PUT or GET, and each test closes it before reading the file back.
// Later fixtures cover the numbered channels and the OPEn forms that change the current workspace.
class FileChannels : public ReportFixture {
 protected:
  void SetUp() override {
    ReportFixture::SetUp();
    folder = testkit::testScratchFolder("channels-");
  }
  std::string path(const std::string& name) const { return (folder / name).string(); }
  // Quoting keeps a path with blanks or special characters together as one text in the statement.
  static std::string quoted(const std::string& text) { return quoteCommandText(text); }
  void writeFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }
  // GET's statement run from its parsed form (the typed form is tested too).
  std::string get(std::initializer_list<Option> options = {}) { return runParsed("GET", options); }
  std::filesystem::path folder;
};

TEST_F(FileChannels, LinesPutOnAnOutputChannelReadBackThroughAnInputChannel) {
  const std::string file = path("out.txt");
  ASSERT_EQ(run("OPEn OUTput " + quoted(file)), "");
  EXPECT_EQ(run("PUT 'first line'"), "");
  // An empty text still writes a line end. Reading it back succeeds with an empty line, so only
  // the status tells an empty line from the end of the file.
  EXPECT_EQ(run("PUT ''"), "");
  EXPECT_EQ(run("PUT 'third'"), "");
  ASSERT_EQ(run("CLOse OUTput"), "");
  EXPECT_EQ(testkit::readWholeFile(file), "first line\r\n\r\nthird\r\n");

  ASSERT_EQ(run("OPEn GET " + quoted(file)), "");
  EXPECT_EQ(get(), "");
  EXPECT_EQ(channelLine(), "first line");
  EXPECT_EQ(get(), "");
  EXPECT_EQ(channelLine(), "");
  EXPECT_EQ(get(), "");
  EXPECT_EQ(channelLine(), "third");
  // Reaching the end does not close the channel: CLOse still succeeds, and only after it does GET
  // answer UFROPN in place of UIFEOF.
  EXPECT_EQ(get(), "UIFEOF");
  EXPECT_EQ(run("CLOse GET"), "");
  EXPECT_EQ(get(), "UFROPN");
}

TEST_F(FileChannels, ClosingTheLogChannelEndsTheWorkspacesLog) {
  ASSERT_EQ(run("OPEn OUTput " + quoted(path("log.txt"))), "");
  // 2 is the channel OPEn OUTput uses here, so its closing matches the log's number and resets it
  // to 0. The later CLOse GET closes channel 1, which does not match 5.
  workspace.logChannel = 2;
  ASSERT_EQ(run("CLOse OUTput"), "");
  EXPECT_EQ(workspace.logChannel, 0);
  // Another channel closing leaves the log alone.
  workspace.logChannel = 5;
  ASSERT_EQ(run("OPEn GET " + quoted(path("log.txt"))), "");
  ASSERT_EQ(run("CLOse GET"), "");
  EXPECT_EQ(workspace.logChannel, 5);
}

TEST_F(FileChannels, NamesAreTakenLiterallyWithoutShellOrExpansion) {
  // Characters a shell would act on are part of the file's name and nothing
  // more: no command runs, no variable or pattern is expanded.
  const std::string names[] = {"a;touch pwned", "$(touch pwned)", "`touch pwned`", "*.txt", "~user",
                               "$HOME", "a b|c&d>e"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ASSERT_EQ(run("OPEn OUTput " + quoted(path(name))), "");
    EXPECT_EQ(run("PUT 'x'"), "");
    ASSERT_EQ(run("CLOse OUTput"), "");
    EXPECT_EQ(testkit::readWholeFile(folder / name), "x\r\n");
  }
  // A command run by a shell would create its file in the process's current folder, not beside the
  // channel's file, so both places are looked at.
  EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

// A name rooted without a drive letter is on the current drive, as Windows
// reads it, and stays under the drive root as "C:\..\.." does: its ".."
// stops at the drive's root.
TEST_F(FileChannels, ARootedNameWithoutADriveStaysUnderTheDriveRoot) {
  // The drive root is shared by the whole process; it is saved here and put back at the end so
  // that later tests see the earlier one.
  const std::string savedRoot = pal::driveRoot();
  pal::setDriveRoot(path("drives"));
  std::filesystem::create_directories(folder / "drives" / "c" / "tmp");
  // The process number keeps the name apart from files of other runs, which matters for the look
  // into the real /tmp below.
  const std::string leaf = "zoreza-channel-" + std::to_string(::getpid()) + ".txt";
  ASSERT_EQ(run("OPEn OUTput " + quoted("\\..\\..\\tmp\\" + leaf)), "");
  EXPECT_EQ(run("PUT 'kept'"), "");
  ASSERT_EQ(run("CLOse OUTput"), "");
  EXPECT_EQ(testkit::readWholeFile(path("drives/c/tmp/" + leaf)), "kept\r\n");
  // Read as a native path, the name would be /../../../tmp/ and the leaf, which the system
  // resolves to /tmp. The file must be under drives/c/tmp instead.
  EXPECT_FALSE(std::filesystem::exists("/tmp/" + leaf));
  // Read back by the same name without the climb; a native path is used as
  // it is.
  ASSERT_EQ(run("OPEn GET " + quoted("\\tmp\\" + leaf)), "");
  EXPECT_EQ(get(), "");
  EXPECT_EQ(channelLine(), "kept");
  EXPECT_EQ(run("CLOse GET"), "");
  ASSERT_EQ(run("OPEn OUTput " + quoted(path("native.txt"))), "");
  ASSERT_EQ(run("CLOse OUTput"), "");
  EXPECT_TRUE(std::filesystem::exists(folder / "native.txt"));
  pal::setDriveRoot(savedRoot);
}

TEST_F(FileChannels, AppendAddsToAnExistingFileAndOutputRefusesToReplaceIt) {
  writeFile("log.txt", "old\r\n");
  EXPECT_EQ(run("OPEn OUTput " + quoted(path("log.txt"))), "UFAEXT");
  // The refused OUTput has left the channel free and the file unchanged, so APPend can open it at
  // once and "old" is still its first line.
  ASSERT_EQ(run("OPEn APPend " + quoted(path("log.txt"))), "");
  EXPECT_EQ(run("PUT 'new'"), "");
  ASSERT_EQ(run("CLOse APPend"), "");
  EXPECT_EQ(testkit::readWholeFile(folder / "log.txt"), "old\r\nnew\r\n");
}

TEST_F(FileChannels, ChannelRulesAndTheirCodes) {
  EXPECT_EQ(run("PUT 'x'"), "UIWOPN");
  EXPECT_EQ(get(), "UFROPN");
  EXPECT_EQ(run("OPEn GET " + quoted(path("missing.txt"))), "UFANEX");
  // A failed open must leave the channel as it was before: marked closed and without a unit.
  EXPECT_EQ(engineGlobals().channels.states[1], kChannelClosed);
  EXPECT_EQ(engineGlobals().channels.units[1], nullptr);
  ASSERT_EQ(run("OPEn OUTput " + quoted(path("one.txt"))), "");
  EXPECT_EQ(run("OPEn OUTput " + quoted(path("two.txt"))), "UIFOPN");
  // The clash of the two options is reported although the output channel is open, which by itself
  // would give UIFOPN as in the statement before.
  EXPECT_EQ(run("OPEn OUTput 'a' APPend 'b'"), "UIKCON");
  // Channel 9 is out of range, while 1 is a valid number that is not open for writing, hence the
  // two different codes.
  EXPECT_EQ(run("PUT 'x' FILe 9"), "UIDVAL");
  EXPECT_EQ(run("PUT 'x' FILe 1"), "UIWOPN");
  // Channel 0 accepts a line and drops it; one.txt is still empty at the end.
  EXPECT_EQ(run("PUT 'nothing' FILe 0"), "");
  // Channel 2 is open, but for writing, so a read from it is refused as not open.
  EXPECT_EQ(get({{kOptionFile, {2.0f}, {}}}), "UFROPN");
  ASSERT_EQ(run("CLOse OUTput"), "");
  EXPECT_EQ(testkit::readWholeFile(folder / "one.txt"), "");
}

TEST_F(FileChannels, TracedOpensNameTheFileAndTheChannelOrTheError) {
  EngineGlobals& g = engineGlobals();
  // The switch and the command's bit are engine globals. Both are cleared again after the two
  // opens so that the tracing does not carry over into other statements.
  g.interpreter.trace.traceCommands = 1;
  g.interpreter.trace.tracedCommands.set(254);
  const std::string file = path("traced.txt");
  window.text.clear();
  EXPECT_EQ(run("OPEn OUTput " + quoted(file)), "");
  EXPECT_EQ(run("OPEn GET " + quoted(path("none.txt"))), "UFANEX");
  g.interpreter.trace.traceCommands = 0;
  g.interpreter.trace.tracedCommands.reset();
  EXPECT_NE(window.text.find("Open out " + file + " channel 2\n"), std::string::npos) << window.text;
  // A failed open is traced too, with the word "error" where the channel number would stand.
  EXPECT_NE(window.text.find("Open input " + path("none.txt") + " channel error\n"), std::string::npos)
      << window.text;
}

TEST_F(FileChannels, TabsBecomeBlanksAndOtherControlCharactersAreRefused) {
  writeFile("in.txt", "a\tb\r\nform\ffeed\r\n");
  ASSERT_EQ(run("OPEn GET " + quoted(path("in.txt"))), "");
  EXPECT_EQ(get(), "");
  EXPECT_EQ(channelLine(), "a b");
  // The refused line has still been read into the channel's line, with the form feed unchanged.
  EXPECT_EQ(get(), "INVCHR");
  EXPECT_EQ(channelLine(), "form\ffeed");
}

// Each read stops at a line end or at the end of the file and records which it was: '\n' after
// "AB", -1 after the last two characters. Text cut short by the end of the file is still a
// success; only the next read, which finds nothing, answers UIFEOF. The byte above 127 is read
// like other characters.
TEST_F(FileChannels, CharacterModeStopsAtTheLineEndAndAtTheEndOfTheFile) {
  writeFile("in.txt", "AB\nC\xe9");
  ASSERT_EQ(run("OPEn GET " + quoted(path("in.txt"))), "");
  EXPECT_EQ(get({{kOptionDn, {}, {}}}), "");
  EXPECT_EQ(channelLine(), "AB");
  EXPECT_EQ(engineGlobals().channels.channelLineTerminator, '\n');
  EXPECT_EQ(get({{kOptionDn, {}, {}}}), "");
  EXPECT_EQ(channelLine(), "C\xe9");
  EXPECT_EQ(engineGlobals().channels.channelLineTerminator, -1);
  EXPECT_EQ(get({{kOptionDn, {}, {}}}), "UIFEOF");
}

// 4095 characters are the longest line that is written. The file holds the second line alone, so
// no part of the refused one reached it.
TEST_F(FileChannels, ALineOf4096CharactersIsTooLongToWrite) {
  EngineGlobals& g = engineGlobals();
  ASSERT_EQ(run("OPEn OUTput " + quoted(path("long.txt"))), "");
  // The function is called directly and not through a statement, so the test clears the status
  // itself before each call.
  g.statusCode.clear();
  EXPECT_FALSE(writeChannelLine(g, std::string(4096, 'x')));
  EXPECT_TRUE(g.statusCode == status::UITBUF);
  g.statusCode.clear();
  EXPECT_TRUE(writeChannelLine(g, std::string(4095, 'y')));
  ASSERT_EQ(run("CLOse OUTput"), "");
  EXPECT_EQ(testkit::readWholeFile(folder / "long.txt"), std::string(4095, 'y') + "\r\n");
}

TEST_F(FileChannels, TheListingRedirectionSendsTheTextOutputToAFile) {
  EngineGlobals& g = engineGlobals();
  ASSERT_TRUE(openListingRedirection(g, path("listing.txt"), false));
  writeLine(g.output, "to the file");
  // From here on, text goes to the window again. The same kind of line ends in "\r\n" in the file
  // and in "\n" in the window.
  closeListingRedirection(g);
  writeLine(g.output, "to the window");
  // The text is flushed so that it has reached the window before it is compared.
  flushTextOutput(g.output);
  EXPECT_EQ(testkit::readWholeFile(folder / "listing.txt"), "to the file\r\n");
  EXPECT_EQ(window.text, "to the window\n");
  EXPECT_EQ(g.output.outputRedirected, 0);
  EXPECT_EQ(g.channels.listingUnit, nullptr);
}

}  // namespace
}  // namespace engine
namespace engine {
namespace {

class FreeChannels : public ReportFixture {
 protected:
  float number(std::string_view name) {
    // The start value is no channel number, so a variable that could not be read fails the
    // comparison.
    float value = -1.0f;
    getNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value);
    return value;
  }
};

TEST_F(FreeChannels, FileHandsOutTheLowestFreeChannelAndStoresItsNumber) {
  const auto folder = testkit::testScratchFolder("channels-");
  // The variable has to exist before OPEn can store the channel number in it.
  ASSERT_EQ(defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "CH"), 1);
  // The statement's variable is put where the I-code collects it.
  const auto open = [&](const std::string& name) {
    VariableName ch;
    parseVariableName(engine::engineStatus().statusCode, "CH", 1, 2, ch);
    engineGlobals().interpreter.names.nameSlots[0] = ch;
    engineGlobals().interpreter.names.nameSlotCount = 1;
    // FILe carries no number here; the name in slot 0 tells OPEn where to store the channel it
    // picked.
    return runParsed("OPEn", {{kOptionFile, {}, {}}, {kOptionOutput, {}, {(folder / name).string()}}});
  };
  ASSERT_EQ(open("a.txt"), "");
  EXPECT_EQ(number("CH"), 3.0f);
  ASSERT_EQ(open("b.txt"), "");
  EXPECT_EQ(number("CH"), 4.0f);
  EXPECT_EQ(run("PUT 'to four' FILe 4"), "");
  EXPECT_EQ(run("CLOse OUTput FILe 3"), "");
  ASSERT_EQ(open("c.txt"), "");
  // The first two opens took 3 and 4. Closing 3 makes it the lowest free channel again, so the
  // third open gets 3 and not 5.
  EXPECT_EQ(number("CH"), 3.0f);
  // These four opens take 5 to 8. With 3 and 4 in use as well, no channel is left.
  for (int k = 5; k <= 8; ++k) ASSERT_EQ(open("d" + std::to_string(k)), "");
  EXPECT_EQ(open("full.txt"), "UFCFUL");
  // The open fails for want of a channel without creating the file.
  EXPECT_FALSE(std::filesystem::exists(folder / "full.txt"));
  EXPECT_EQ(run("CLOse OUTput FILe 4"), "");
  EXPECT_EQ(testkit::readWholeFile(folder / "b.txt"), "to four\r\n");
}

}  // namespace
TEST_F(FreeChannels, TypedOpenStoresTheChannelInTheNamedVariable) {
  const auto folder = testkit::testScratchFolder("channels-");
  ASSERT_EQ(defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "CH"), 1);
  // In OPEn the word after FILe names the variable that receives the channel; in PUT and CLOse
  // below it is the channel's number.
  ASSERT_EQ(run("OPEn OUTput " + quoteCommandText((folder / "a.txt").string()) + " FILe CH"), "");
  EXPECT_EQ(number("CH"), 3.0f);
  EXPECT_EQ(run("PUT 'typed' FILe 3"), "");
  EXPECT_EQ(run("CLOse OUTput FILe 3"), "");
  EXPECT_EQ(testkit::readWholeFile(folder / "a.txt"), "typed\r\n");
}

// The typed GET gives the same lines and the same end code as the parsed form that the other tests
// use.
TEST_F(FileChannels, TypedGetReadsTheNextLine) {
  writeFile("in.txt", "one\r\ntwo\r\n");
  ASSERT_EQ(run("OPEn GET " + quoted(path("in.txt"))), "");
  EXPECT_EQ(run("GET"), "");
  EXPECT_EQ(channelLine(), "one");
  EXPECT_EQ(run("GET"), "");
  EXPECT_EQ(channelLine(), "two");
  EXPECT_EQ(run("GET"), "UIFEOF");
}

}  // namespace engine

namespace engine {
namespace {

// OPEn EMBED and OPEn LAYOUT move the current workspace inside a run; the
// handler is dispatched under a context scope so the switch can be looked at
// before the scope puts the caller's pair back.
class OpenWorkspace : public ReportFixture {
 protected:
  // The links to the second workspace are cut before it is released, and both happen before the
  // base fixture ends, so the fixture's workspace never points at a released one.
  void TearDown() override {
    workspace.nextWorkspace = nullptr;
    workspace.layoutWorkspace = nullptr;
    releaseWorkspace(&other);
    ReportFixture::TearDown();
  }
  // Runs OPEn with the option given and answers the status and the workspace
  // current afterwards.
  std::pair<std::string, EngineContext*> open(int option, const std::string& text) {
    EngineGlobals& g = engineGlobals();
    // State from an earlier statement is cleared so that the handler sees only the text and option
    // recorded here.
    clearCommandState(g);
    g.statusCode.clear();
    // The layout form takes no name, so nothing is pushed for an empty text.
    if (!text.empty()) {
      EXPECT_TRUE(pushText(g, text));
    }
    recordOptionParameter(g, option);
    g.commandCode = commandCodeOf("OPEn");
    EngineContext* after = nullptr;
    {
      CurrentContextScope scope(&workspace, view.get());
      dispatchCommand();
      after = currentWorkspace();
    }
    // The code is copied out first because the clearing below wipes it.
    std::string code(g.statusCode.text.data(), g.statusCode.text.size());
    clearCommandState(g);
    g.statusCode.clear();
    // The code is blank-padded, so a blank first character means no error and is answered as an
    // empty string.
    return {code[0] == ' ' ? std::string() : code, after};
  }
  EngineContext other{engine::engineServices()};
};

constexpr int kEmbed = 93;
constexpr int kLayout = 147;

TEST_F(OpenWorkspace, EmbedFindsTheDesignOfThatTitleInTheChainAndPutsTheViewOnIt) {
  constructWorkspace(&other);
  other.fileTitle = "LID.DSN";
  other.root = newNamedSectionNode("");
  workspace.nextWorkspace = &other;

  // The folder is stripped and the case ignored.
  auto [status, current] = open(kEmbed, "/designs/lid.dsn");
  EXPECT_EQ(status, "");
  EXPECT_EQ(current, &other);
  EXPECT_EQ(view->sectionCursor.workspace, &other);

  // The scope of the first call has put the fixture's workspace back, so this search starts there
  // again; without a match it stays current.
  std::tie(status, current) = open(kEmbed, "box.dsn");
  EXPECT_EQ(status, "UFANEX");
  EXPECT_EQ(current, &workspace);
}

TEST_F(OpenWorkspace, LayoutSwitchesOnlyWhenTheWorkspaceHasOne) {
  // Without a layout the statement succeeds and changes nothing; it is not an error.
  auto [status, current] = open(kLayout, "");
  EXPECT_EQ(status, "");
  EXPECT_EQ(current, &workspace);

  constructWorkspace(&other);
  other.root = newNamedSectionNode("");
  workspace.layoutWorkspace = &other;
  std::tie(status, current) = open(kLayout, "");
  EXPECT_EQ(status, "");
  EXPECT_EQ(current, &other);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Every statement typed, as a program writes it: a free channel taken into a
// variable, character reads on it, its close, and an appended file.
TEST_F(FreeChannels, TypedStatementsReadCharactersAndAppendThroughNamedChannels) {
  const auto folder = testkit::testScratchFolder("channels-");
  const std::string in = (folder / "in.txt").string();
  const std::string log = (folder / "log.txt").string();
  std::ofstream(in, std::ios::binary) << "AB\r\nC";
  std::ofstream(log, std::ios::binary) << "old\r\n";
  ASSERT_EQ(defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, "CH"), 1);

  // Input files draw on the same numbered channels as output files, so the first free one is again
  // 3.
  ASSERT_EQ(run("OPEn GET " + quoteCommandText(in) + " FILe CH"), "");
  EXPECT_EQ(number("CH"), 3.0f);
  EXPECT_EQ(run("GET FILe 3 DN"), "");
  EXPECT_EQ(channelLine(), "AB");
  // The character read stops at the carriage return and leaves the '\n' unread, which is why the
  // whole-line read that follows gives an empty line.
  EXPECT_EQ(engineGlobals().channels.channelLineTerminator, '\r');
  EXPECT_EQ(run("GET FILe 3"), "");  // the rest of the line: its end alone
  EXPECT_EQ(channelLine(), "");
  EXPECT_EQ(run("GET FILe 3 DN"), "");
  EXPECT_EQ(channelLine(), "C");
  EXPECT_EQ(engineGlobals().channels.channelLineTerminator, -1);
  // The end of the file reached by the character read also holds for the whole-line read.
  EXPECT_EQ(run("GET FILe 3"), "UIFEOF");
  EXPECT_EQ(run("CLOse GET FILe 3"), "");
  EXPECT_EQ(run("GET FILe 3"), "UFROPN");

  ASSERT_EQ(run("OPEn APPend " + quoteCommandText(log)), "");
  EXPECT_EQ(run("PUT 'new'"), "");
  EXPECT_EQ(run("PUT 'nowhere' FILe 0"), "");
  EXPECT_EQ(run("PUT 'x' FILe 9"), "UIDVAL");
  // A file opened with APPend is on the output channel, so CLOse OUTput closes it as well.
  EXPECT_EQ(run("CLOse OUTput"), "");
  EXPECT_EQ(testkit::readWholeFile(folder / "log.txt"), "old\r\nnew\r\n");
}

}  // namespace
}  // namespace engine
