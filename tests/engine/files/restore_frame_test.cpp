/*
 * Checks the order of steps and the error handling of restoreWorkspaceFile, with the reading
 * itself replaced by a recorder. The recorder notes the name of each step, can fail at a chosen
 * one, and supplies the answers that steer the frame: whether a design was found, whether texts
 * were read, and the format level. The tests compare the recorded list with the expected one and
 * then check what must be put back at the end: the file codes, the output cursor and the reading
 * flag.
 */
#include "engine/base/workspace_reading.h"
#include "engine/files/file_codes.h"
#include "engine/files/page_cache.h"
#include "engine/files/restore_frame.h"
#include "files_fixture.h"

namespace filestest {
namespace {
namespace restore_frame_test {

using namespace engine;

// Records the order of the steps; a step named in failAt leaves a status.
class RecordingSteps : public RestoreSteps {
 public:
  explicit RecordingSteps(FileLayer& fl) : fl_(fl) {}
  void freeLineTypesAndFonts() override { note("free"); }
  void startCodePageConverter() override { note("converter"); }
  void takeFileFormat(const WorkspaceFile& f) override {
    note("format");
    kind = f.formatKind;
  }
  void readCodePage(WorkspaceFile&) override { note("codepage"); }
  void writeEmbeddedFiles(WorkspaceFile&, const std::string& folder) override { note("embedded:" + folder); }
  void countBridgeSets(WorkspaceFile& f) override {
    note("bridges");
    // A filled entry stands for a file that has this table; with bridgeTable false the entry stays
    // as the open left it.
    if (bridgeTable) f.sections[kEntryBridgeSets] = {2048, 2058};
  }
  void read3DPart(WorkspaceFile&) override { note("3d"); }
  bool readEmbeddedOneUps(WorkspaceFile& f) override {
    note("oneups");
    // The level is set only in this step, so a choice that depends on it has to be made after the
    // one-ups are read.
    f.formatLevel = formatLevel;
    return designFound;
  }
  void readNamedSection(WorkspaceFile&, const std::string& name) override { note("section:" + name); }
  void readDesignItems(WorkspaceFile&) override { note("items"); }
  bool insertReadItems(WorkspaceFile&) override {
    note("insert");
    // True makes the frame compute the section boxes again after the file is closed.
    return texts;
  }
  void readVariables(WorkspaceFile&) override { note("variables"); }
  void readStoredCommands(WorkspaceFile&) override {
    note("commands");
    fl_.icodeOut.position = 99999;  // compiling moves the output cursor
  }
  void readTextFile(WorkspaceFile&) override { note("textfile"); }
  void recomputeSectionBoxes() override { note("boxes"); }
  void applyUserLineTypes() override { note("linetypes"); }
  void nameUserLineTypes() override { note("names"); }

  std::vector<std::string> calls;
  std::string failAt;
  bool designFound = true;
  bool texts = false;
  bool bridgeTable = true;
  std::uint8_t formatLevel = 0;
  std::int16_t kind = 0;
  std::vector<std::string> whileReading;  // steps run with the reading flag set

 private:
  void note(const std::string& step) {
    calls.push_back(step);
    if (workspaceFileBeingRead()) whileReading.push_back(step);
    // The status is set after the step was noted, so a failing step is itself the last one in
    // calls.
    if (step == failAt) fl_.status.set("UIFEOF");
  }
  FileLayer& fl_;
};

class RestoreFrameTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    options.fileName = writeFile("box.xrq", testkit::writeWorkspace({}));
    resetRecordCursor(*fl);
    // An arbitrary mark: the tests expect this position back, whatever the steps did to the
    // cursor.
    fl->icodeOut.position = 1234;
  }
  bool allCodesFree() {
    // File codes count from 1 up to and including kFileCodes.
    for (int c = 1; c <= kFileCodes; ++c) {
      if (!isFreeFileCode(*fl, c)) return false;
    }
    return true;
  }
  RestoreOptions options;
  RestoreRequest request;
  // Bound while the fixture is constructed, before SetUp runs, so fl must point to the layer by
  // then.
  RecordingSteps steps{*fl};
};

using Calls = std::vector<std::string>;

TEST_F(RestoreFrameTest, StepsRunInTheirFixedOrder) {
  request.storedCommands = true;
  request.want3D = true;
  request.embedFolder = "out";
  steps.texts = true;
  restoreWorkspaceFile(*fl, options, request, steps);
  EXPECT_TRUE(fl->status.isBlank()) << fl->status.str();
  // Some steps depend on the request: "embedded" needs a folder, "3d" needs want3D, and "commands"
  // and "textfile" need storedCommands. "linetypes" is missing because the bridge set table is
  // present.
  EXPECT_EQ(steps.calls, (Calls{"free", "converter", "format", "codepage", "embedded:out", "bridges", "3d",
                                "oneups", "items", "insert", "variables", "commands", "textfile", "boxes",
                                "names"}));
  EXPECT_EQ(steps.kind, 1100);
  EXPECT_EQ(fl->icodeOut.position, 1234);  // put back after the commands were compiled
  EXPECT_EQ(fl->workspaceOpen, 0);
  EXPECT_TRUE(allCodesFree());
}

// Texts are not measured in the freed fonts while the file is read: the
// flag is set from the open to the close, and the boxes are worked out
// again after it.
TEST_F(RestoreFrameTest, TheReadingFlagCoversTheFileFromOpenToClose) {
  request.storedCommands = true;
  steps.texts = true;
  ASSERT_FALSE(workspaceFileBeingRead());
  restoreWorkspaceFile(*fl, options, request, steps);
  // "free" runs before the flag is set, and "boxes" and "names" run after it is cleared, so these
  // three are not in the list.
  EXPECT_EQ(steps.whileReading, (Calls{"converter", "format", "codepage", "bridges", "oneups", "items", "insert",
                                       "variables", "commands", "textfile"}));
  EXPECT_FALSE(workspaceFileBeingRead());

  // A read inside another leaves the flag set for the outer one.
  steps.whileReading.clear();
  {
    WorkspaceReadingScope outer;
    restoreWorkspaceFile(*fl, options, request, steps);
    EXPECT_TRUE(workspaceFileBeingRead());
  }
  // In the first run "textfile" was the last step seen with the flag set; now the steps after the
  // close see it too, because the outer scope still holds it.
  EXPECT_EQ(steps.whileReading.back(), "names");
  EXPECT_FALSE(workspaceFileBeingRead());
}

TEST_F(RestoreFrameTest, SectionChoiceAndOldLineTypes) {
  steps.formatLevel = 2;  // a 3D part that is not wanted now
  steps.bridgeTable = false;
  restoreWorkspaceFile(*fl, options, request, steps);
  // Without a section name in the request, ":FOLDED" is read in place of the design's items.
  EXPECT_EQ(steps.calls, (Calls{"free", "converter", "format", "codepage", "bridges", "oneups",
                                "section::FOLDED", "insert", "variables", "linetypes", "names"}));

  steps.calls.clear();
  request.sectionName = ":LID";
  restoreWorkspaceFile(*fl, options, request, steps);
  // Index 6 is the seventh step, after the same six as in the run before; calls was cleared so
  // that the index counts from this run.
  EXPECT_EQ(steps.calls[6], "section::LID");
}

TEST_F(RestoreFrameTest, MissingDesignGivesNembedAndStillCloses) {
  steps.designFound = false;
  restoreWorkspaceFile(*fl, options, request, steps);
  EXPECT_EQ(fl->status, "NEMBED");
  // The failed search is the last step; even "names", which otherwise ends the list, is left out.
  EXPECT_EQ(steps.calls, (Calls{"free", "converter", "format", "codepage", "bridges", "oneups"}));
  EXPECT_TRUE(allCodesFree());
  EXPECT_EQ(fl->icodeOut.position, 1234);
}

TEST_F(RestoreFrameTest, FirstErrorStopsTheReadersAndSurvivesTheClose) {
  steps.failAt = "items";
  restoreWorkspaceFile(*fl, options, request, steps);
  // Closing the file must not replace the first error with a status of its own.
  EXPECT_EQ(fl->status, "UIFEOF");
  EXPECT_EQ(steps.calls.back(), "items");
  EXPECT_TRUE(allCodesFree());
}

TEST_F(RestoreFrameTest, FailedOpenRunsNoReader) {
  options.fileName = path("none.xrq");
  restoreWorkspaceFile(*fl, options, request, steps);
  EXPECT_EQ(fl->status, "UFANEX");
  // These two steps come before the open, so they run even when the file does not exist.
  EXPECT_EQ(steps.calls, (Calls{"free", "converter"}));
}

}  // namespace restore_frame_test
}  // namespace
}  // namespace filestest
