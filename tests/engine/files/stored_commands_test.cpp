// The stored command lines and the stored text file of a design are read
// and kept as text in undo groups; nothing of them runs.
#include "restore_fixture.h"

#include <filesystem>
#include <fstream>

#include "engine/base/engine_status.h"
#include "engine/files/stored_commands.h"
#include "engine/parser/keywords.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "testkit/scratch_folder.h"

namespace restoretest {
namespace {
namespace stored_commands_test {

using Lines = std::vector<std::string>;

// Fixture for the stored command tests. A test calls restoreWith, which writes a small design with
// extra sections, restores it into the fixture's workspace and returns the status text. The
// outcome of the stored lines is not in that text: it is read afterwards from steps, and the kept
// lines from workspace.storedCommands.
class StoredCommandsTest : public RestoreTest {
 protected:
  // Restores with the stored commands asked for, through the steps object
  // so that their results can be read.
  std::string restoreWith(std::vector<testkit::SectionSpec> more, const std::string& name = "restore-test") {
    testkit::DesignWriter d("TOP");
    d.number(100);
    d.items().moveTo(0, 0).lineTo(1, 0);
    // The sections handed in are moved into the written workspace, and the stream built from it
    // has to outlive the restore call below, since the request holds just a pointer to it.
    MemoryStream stream(testkit::writeDesignWorkspace(d, std::move(more)));
    engine::RestoreRequest request;
    request.stream = &stream;
    request.storedCommands = true;
    // The name is set before options goes to the steps object and to the restore. No file of that
    // name is opened for the design, which comes from the memory stream, but a companion text file
    // is looked for beside it.
    options.fileName = name;
    steps = std::make_unique<engine::DesignRestoreSteps>(fl, &workspace, options);
    engine::restoreWorkspaceFile(fl, options, request, *steps);
    // An empty string means that the restore itself succeeded. Refused command lines leave it
    // empty too, so a test must also look at the results in steps.
    return fl.status.trimmed();
  }
  Lines commandTexts() const {
    Lines out;
    for (const auto& line : workspace.storedCommands) out.push_back(line.text);
    return out;
  }
  std::vector<int> groups() const {
    std::vector<int> out;
    for (const auto& line : workspace.storedCommands) out.push_back(line.group);
    return out;
  }
  // Null until restoreWith has run, and replaced by each further call, so results of an earlier
  // restore must be read before the next one.
  std::unique_ptr<engine::DesignRestoreSteps> steps;
};

TEST_F(StoredCommandsTest, KindsFormUndoGroupsAndNothingRuns) {
  // The kinds 4, 5, 1, 2, 4, 3 give the groups 1, 1, 2, 2, 2, 3: here a new group begins at kind 1
  // and at kind 3, while the second 4 stays with the lines before it.
  ASSERT_EQ(restoreWith({testkit::storedCommandsSection({{4, "DELETE ALL"},
                                                          {5, "ARC FROM 1,1 TO 2,2"},
                                                          {1, "DELETE"},
                                                          {2, "UNDO"},
                                                          {4, "MOVE"},
                                                          {3, "COPY"}})}),
            "");
  EXPECT_EQ(steps->storedCommandsResult, engine::kStoredCommandsRead);
  EXPECT_EQ(steps->storedCommandsMessage, "");
  EXPECT_EQ(commandTexts(), (Lines{"DELETE ALL", "ARC FROM 1,1 TO 2,2", "DELETE", "UNDO", "MOVE", "COPY"}));
  EXPECT_EQ(groups(), (std::vector<int>{1, 1, 2, 2, 2, 3}));
  EXPECT_EQ(workspace.storedCommandGroups, 3);
  // The code comes from the verb alone, so "DELETE ALL" has the same code as a bare "DELETE".
  EXPECT_EQ(workspace.storedCommands[0].commandCode, engine::lookupCommandVerb("DELETE"));
  // They are the design's undo history, newest group first, records newest
  // first; groups read back are not counted as steps.
  std::vector<Lines> history;
  for (const engine::UndoGroup* g = workspace.undo.undoList; g; g = g->next) {
    history.emplace_back();
    for (const engine::UndoRecord* r = g->records; r; r = r->next) history.back().push_back(r->commandText);
  }
  EXPECT_EQ(history, (std::vector<Lines>{{"COPY"}, {"MOVE", "UNDO", "DELETE"}, {"ARC FROM 1,1 TO 2,2", "DELETE ALL"}}));
  EXPECT_EQ(workspace.undo.undoCount, 0);
  // The list starts at the newest group, COPY, so next is the middle group of three lines.
  EXPECT_EQ(workspace.undo.undoList->next->complete, 1);
  // The lines were only kept: the design still holds its one line.
  EXPECT_EQ(tree().size(), 2u);
}

TEST_F(StoredCommandsTest, FailingLineIsDroppedAndTheFirstIsReported) {
  // Three of the five lines fail, yet the restore succeeds and the good lines between them are
  // kept in their order.
  ASSERT_EQ(restoreWith({testkit::storedCommandsSection(
                {{1, "NOSUCHCMD 1"}, {1, "MOVE"}, {1, "ALSOBAD"}, {1, "ENDIMP X DN"}, {1, std::string(5000, 'Q')}})}),
            "");
  EXPECT_EQ(steps->storedCommandsResult, engine::kStoredCommandDropped);
  EXPECT_EQ(steps->storedCommandsMessage, "Expected a command name - \"NOSUCHCMD 1\"");
  // ENDIMP loses " DN"; the overlong line was cut to 4095 characters, then refused.
  EXPECT_EQ(commandTexts(), (Lines{"MOVE", "ENDIMP X"}));
}

TEST_F(StoredCommandsTest, LinesAreParsedWholeAndMendedWhereWordsCanBeCut) {
  struct Case {
    const char* stored;
    int result;
    const char* message;
    const char* kept;  // "" when the line is dropped
  };
  // The message is set for a mended line as well as for a dropped one. Cutting words helps when a
  // valid option follows the bad word: an unknown verb leaves no command to mend, and a trailing
  // TO without its data has nothing to cut.
  const Case cases[] = {
      // A word that is no keyword before a valid option is cut.
      {"MOVE FOO FROM 0,0", engine::kStoredCommandMended, "Expected a keyword - \"MOVE FOO FROM 0,0\"",
       "MOVE FROM 0,0"},
      {"MOVE FROM 0,0 FOO TO 1,1", engine::kStoredCommandMended,
       "Surplus data on command line - \"MOVE FROM 0,0 FOO TO 1,1\"", "MOVE FROM 0,0 TO 1,1"},
      // A quoted text counts as one word.
      {"MOVE FROM 0,0 \"a b\" TO 1,1", engine::kStoredCommandMended,
       "Surplus data on command line - \"MOVE FROM 0,0 \"a b\" TO 1,1\"", "MOVE FROM 0,0 TO 1,1"},
      {"NOSUCHCMD FROM 0,0", engine::kStoredCommandDropped, "Expected a command name - \"NOSUCHCMD FROM 0,0\"", ""},
      {"PRINT 'a;b'", engine::kStoredCommandsRead, "", "PRINT 'a;b'"},
      {"MOVE FROM 0,0 TO", engine::kStoredCommandDropped, "Missing data - \"MOVE FROM 0,0 TO\"", ""},
  };
  // The cases share one workspace, so the exact comparison of the kept texts also shows that a
  // restore replaces the lines of the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    ASSERT_EQ(restoreWith({testkit::storedCommandsSection({{1, c.stored}})}), "");
    EXPECT_EQ(steps->storedCommandsResult, c.result);
    // The message quotes the line as it was stored, not as it was mended.
    EXPECT_EQ(steps->storedCommandsMessage, c.message);
    // An empty kept text must become an empty list; Lines{""} would instead expect one blank line.
    EXPECT_EQ(commandTexts(), *c.kept ? Lines{c.kept} : Lines{});
  }
}

TEST_F(StoredCommandsTest, MissingOrEmptySectionsReadNothing) {
  ASSERT_EQ(restoreWith({}), "");
  EXPECT_EQ(steps->storedCommandsResult, engine::kNoStoredCommands);
  EXPECT_EQ(steps->textFileResult, engine::kNoTextFile);
  // Cleared so that the 1 expected below can come from the second restore alone.
  workspace.load.hasDesign = 0;
  ASSERT_EQ(restoreWith({testkit::emptySection(17), testkit::emptySection(20)}), "");
  // A section that is present but empty gives the same result as a missing one, not
  // kStoredCommandsRead.
  EXPECT_EQ(steps->storedCommandsResult, engine::kNoStoredCommands);
  EXPECT_TRUE(workspace.storedCommands.empty());
  EXPECT_EQ(workspace.load.hasDesign, 1);  // an empty section still marks the design held
}

TEST_F(StoredCommandsTest, RepeatedMovesReadBackAsOneStep) {
  // Both moves name the same item, so their offsets add up: 10 + 5 gives 15 and 0 + 2 gives 2. The
  // merged text is written anew with four decimals.
  ASSERT_EQ(restoreWith({testkit::storedCommandsSection({{1, "TRANSFORM (:TOP,1) BY 10 0"},
                                                          {1, "TRANSFORM (:TOP,1) BY 5 2"},
                                                          {1, "DELETE (:TOP,1)"}})}),
            "");
  EXPECT_EQ(steps->storedCommandsResult, engine::kStoredCommandsRead);
  std::vector<std::string> texts;
  // Takes the first record of each group, newest group first. Moves left unmerged would show up as
  // a third entry.
  for (engine::UndoGroup* g = workspace.undo.undoList; g; g = g->next) texts.push_back(g->records->commandText);
  EXPECT_EQ(texts, (Lines{"DELETE (:TOP,1)", "TRANSFORM (:TOP,1) BY 15.0000*#M 2.0000*#M"}));
}

TEST_F(StoredCommandsTest, AnEmptySectionCompactsAFullFontTable) {
  // Forty fonts, F1 to F40 with codes 41 to 80, are the count at which the table is compacted; the
  // second half of the test uses one fewer.
  std::vector<testkit::StoredVariable> fonts;
  for (int i = 1; i <= 40; ++i)
    fonts.push_back(testkit::groupVariable("F" + std::to_string(i) + ".",
                                           {testkit::numberVariable("TCODE", float(40 + i)),
                                            testkit::textVariable("NAME$", "Face"),
                                            testkit::textVariable("WNAME$", "TTF R")}));
  ASSERT_EQ(restoreWith({testkit::variablesSection({testkit::groupVariable("TYPES.", fonts)}),
                         testkit::emptySection(17)}),
            "");
  EXPECT_EQ(steps->storedCommandsResult, engine::kNoStoredCommands);
  // No text uses a font, so none is kept.
  EXPECT_FALSE(
      engine::isVariableDefined(&workspace.variables.store, engine::engineStatus().statusCode, "TYPES.F1."));
  EXPECT_FALSE(
      engine::isVariableDefined(&workspace.variables.store, engine::engineStatus().statusCode, "TYPES.F40."));
  // Compacting removes the members but leaves the TYPES. group itself defined.
  EXPECT_TRUE(
      engine::isVariableDefined(&workspace.variables.store, engine::engineStatus().statusCode, "TYPES."));
  // Thirty-nine fonts are left as they are.
  fonts.pop_back();
  // F39 was removed by the first restore, so finding it afterwards shows that this restore brought
  // it back and left it alone.
  ASSERT_EQ(restoreWith({testkit::variablesSection({testkit::groupVariable("TYPES.", fonts)}),
                         testkit::emptySection(17)}),
            "");
  EXPECT_TRUE(
      engine::isVariableDefined(&workspace.variables.store, engine::engineStatus().statusCode, "TYPES.F39."));
}

TEST_F(StoredCommandsTest, TextSectionKeepsCommentsAndStopsAtAFailingLine) {
  // Unlike the command section, where reading goes on after a bad line, the text section ends at
  // BADWORD: the valid MOVE after it is not kept. The empty line before it is kept as a line of
  // its own.
  ASSERT_EQ(restoreWith({testkit::storedTextSection({"  ! a comment; not split", "MOVE FROM 0,0", "", "BADWORD", "MOVE"})}),
            "");
  EXPECT_EQ(steps->textFileResult, engine::kTextSectionLineFailed);
  EXPECT_EQ(steps->textFileMessage, "Expected a command name - \"BADWORD\"");
  EXPECT_EQ(workspace.storedTextLines, (Lines{"  ! a comment; not split", "MOVE FROM 0,0", ""}));
}

TEST_F(StoredCommandsTest, CompanionFileBesideAWorkspaceWithoutExtension) {
  const std::string name = (testkit::testScratchFolder("stored-") / "box").string();
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // restore reads it. The & joins two lines into one command, and the semicolon outside quotes
  // splits the next line, leaving the blank before PRINT in place.
  std::ofstream(name + ".$") << "MOVE FROM 0,0 &\nTO 1,1\nMOVE; PRINT 'a;b'\n! note; kept whole\n";
  ASSERT_EQ(restoreWith({}, name), "");
  EXPECT_EQ(steps->textFileResult, engine::kTextFileFromCompanion);
  EXPECT_EQ(workspace.storedTextLines,
            (Lines{"MOVE FROM 0,0 TO 1,1", "MOVE", " PRINT 'a;b'", "! note; kept whole"}));

  // The same design named with the native extension looks for no companion.
  std::filesystem::copy_file(name + ".$", name + ".XRQ.$");
  // The copy made above lies exactly where a companion of this name would be, so finding none is
  // due to the extension and not to an absent file.
  ASSERT_EQ(restoreWith({}, name + ".XRQ"), "");
  EXPECT_EQ(steps->textFileResult, engine::kNoTextFile);
}

TEST(StoredLineText, CommentsExtensionsAndSplitting) {
  // Blanks, tabs and control characters before the exclamation mark are skipped; other text before
  // it, as in the next check, makes the line a command.
  EXPECT_TRUE(engine::isStoredCommentLine("\t \x01!x"));
  EXPECT_FALSE(engine::isStoredCommentLine("x!"));
  EXPECT_FALSE(engine::isStoredCommentLine(""));
  // The extension is matched without regard to case: the test above uses .XRQ in capitals.
  EXPECT_TRUE(engine::hasNativeExtension("a.xrq"));
  EXPECT_TRUE(engine::hasNativeExtension("B.MFG"));
  EXPECT_FALSE(engine::hasNativeExtension("c.x3q"));
  std::vector<std::string> out;
  // Two of the four semicolons split. The double quote inside the single-quoted text does not end
  // that text, so the semicolon after it still belongs to B.
  engine::splitCompanionLine("A \"x;y\";B 'p\";q';C", out);
  EXPECT_EQ(out, (Lines{"A \"x;y\"", "B 'p\";q'", "C"}));
}

}  // namespace stored_commands_test
}  // namespace
}  // namespace restoretest
