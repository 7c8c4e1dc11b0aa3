// Loading a file as a design: the reader chosen by the file, the steps after
// the read, the codes a failed open is told as, and that nothing a file
// holds ever runs while it loads.
#include "engine/workspace/workspace_load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/file_text_guard.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/file_layer.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"
#include "engine/session/engine_state.h"
#include "engine/session/text_output.h"
#include "engine/standard_designs/design_rebuild.h"
#include "engine/variables/variable_access.h"
#include "platform/file_unit.h"
#include "platform/status_codes.h"
#include "testkit/design_writer.h"
#include "testkit/memory_stream.h"
#include "testkit/scratch_folder.h"
#include "testkit/text_window_lines.h"
#include "testkit/scoped_services.h"

namespace {
namespace workspace_load_test {

using engine::engineStatus;

class WorkspaceLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::resetReaderGlobals();
    engineStatus().statusCode.clear();
    engineStatus().pendingStatusCode.clear();
    engine::constructWorkspace(&workspace);
  }
  void TearDown() override {
    engine::releaseWorkspace(&workspace);
    engine::resetReaderGlobals();
    engineStatus().statusCode.clear();
    engineStatus().pendingStatusCode.clear();
  }

  static testkit::DesignWriter oneLine() {
    testkit::DesignWriter d("TOP");
    d.number(100);
    d.items().moveTo(0, 0).lineTo(1, 0);
    return d;
  }

  // Loads the bytes as "design.xrq" into the workspace; the status.
  std::string load(std::vector<std::uint8_t> bytes, bool storedCommands = false,
                   const std::string& name = "design.xrq", bool skipScene = false) {
    testkit::ReadOnlyPageStream stream(std::move(bytes));
    engine::WorkspaceLoadRequest request;
    request.fileName = name;
    request.stream = &stream;
    request.runStoredCommands = storedCommands;
    request.skipScene = skipScene;
    loaded = engine::loadWorkspaceFile(&workspace, request, result);
    return engineStatus().statusCode.trimmed();
  }

  engine::EngineContext workspace{engine::engineServices()};
  engine::WorkspaceLoadResult result;
  engine::EngineContext* loaded = nullptr;
};

TEST_F(WorkspaceLoadTest, NativeFileBecomesTheWorkspaceDesign) {
  ASSERT_EQ(load(testkit::writeDesignWorkspace(oneLine())), "");
  EXPECT_EQ(loaded, &workspace);
  ASSERT_NE(workspace.root, nullptr);
  EXPECT_EQ(workspace.load.fileKind, 1);
  EXPECT_EQ(workspace.load.hasDesign, 1);
  EXPECT_EQ(workspace.load.loadCount, 1);
  EXPECT_EQ(workspace.currentSection.section, workspace.root);
  EXPECT_EQ(workspace.load.baseSection.section, workspace.root);
  EXPECT_EQ(workspace.fileTitle, "design.xrq");
  EXPECT_EQ(result.resultCode, 0);
}

TEST_F(WorkspaceLoadTest, UnitVariableSetsFactorAndTolerance) {
  struct Case {
    std::vector<testkit::SectionSpec> more;
    float factor;
    float tolerance;
  };
  const std::vector<Case> cases = {
      {{testkit::variablesSection({testkit::textVariable("UNI$", "INCH")})}, 25.4f, 0.005f / 25.4f},
      {{testkit::variablesSection({testkit::textVariable("UNI$", "MM")})}, 1.0f, 0.005f},
      // The steps give a design without "UNI$" the metric factors.
      {{}, 1.0f, 0.005f},
  };
  for (const Case& c : cases) {
    workspace.unitFactor = 7.0f;
    ASSERT_EQ(load(testkit::writeDesignWorkspace(oneLine(), c.more)), "");
    EXPECT_FLOAT_EQ(workspace.unitFactor, c.factor);
    EXPECT_FLOAT_EQ(workspace.tolerance, c.tolerance);
  }
}

// Opening a design must never run anything on this computer: a stored
// command line that would start a process is kept as text and nothing starts.
TEST_F(WorkspaceLoadTest, StoredDoCommandIsKeptAndStartsNothing) {
  const std::filesystem::path dir = testkit::testScratchFolder("zoreza-load-");
  const std::filesystem::path marker = dir / "ran";
  const std::string command = "DO \"touch " + marker.string() + "\"";
  ASSERT_EQ(load(testkit::writeDesignWorkspace(
                     oneLine(), {testkit::storedCommandsSection({{1, command}, {1, "DO touch " + marker.string()}}),
                                 testkit::storedTextSection({command})}),
                 true),
            "");
  EXPECT_FALSE(std::filesystem::exists(marker));
  std::vector<std::string> kept;
  for (const auto& line : workspace.storedCommands) kept.push_back(line.text);
  EXPECT_FALSE(kept.empty());
  for (const auto& text : kept) EXPECT_EQ(text.rfind("DO", 0), 0u) << text;
  EXPECT_EQ(workspace.load.rerunPending, 1);
  EXPECT_TRUE(engine::processStartAllowed());
  std::filesystem::remove_all(dir);
}

TEST_F(WorkspaceLoadTest, ProcessStartsAreRefusedWhileFileTextCanRun) {
  EXPECT_TRUE(engine::checkProcessStartAllowed(engineStatus()));
  {
    engine::FileTextScope outer;
    engine::FileTextScope inner;
    EXPECT_FALSE(engine::checkProcessStartAllowed(engineStatus()));
    EXPECT_EQ(engineStatus().statusCode, status::UICLNK);
  }
  engineStatus().statusCode.clear();
  EXPECT_TRUE(engine::checkProcessStartAllowed(engineStatus()));
}

TEST_F(WorkspaceLoadTest, StoredTextFileSetsRerunAndANewLoadDropsIt) {
  ASSERT_EQ(load(testkit::writeDesignWorkspace(oneLine(), {testkit::storedTextSection({"MOVE"})}), true), "");
  EXPECT_EQ(workspace.load.rerunPending, 1);
  EXPECT_EQ(result.resultCode, 0);
  // Without the stored commands asked for, nothing is read, and nothing of
  // the previous design is kept or pending.
  ASSERT_EQ(load(testkit::writeDesignWorkspace(oneLine(), {testkit::storedTextSection({"MOVE"})}), false), "");
  EXPECT_EQ(workspace.load.rerunPending, 0);
  EXPECT_TRUE(workspace.storedTextLines.empty());
}

// A design with a companion command file is to be built again unless
// "ZRERUN" says no; the standard an older design names in "CFN$" moves into
// the record of its standard, which keeps whether it has menus or "ZMN".
TEST_F(WorkspaceLoadTest, CompanionRerunTakesTheOlderStandardName) {
  const std::filesystem::path dir = testkit::testScratchFolder("zoreza-rerun-");
  const std::string name = (dir / "box").string();
  std::ofstream(name + ".$") << "MOVE\n";
  struct Case {
    std::vector<testkit::StoredVariable> variables;
    int rerun;
    bool taken;
    int oldMenuMode;
  };
  const auto cfn = testkit::textVariable("CFN$", "CARTON1");
  const auto rerun = testkit::numberVariable("ZRERUN", 0);
  const std::vector<Case> cases = {
      {{cfn, rerun, testkit::numberVariable("ZMN", 2)}, 1, true, 1},
      {{cfn, rerun, testkit::groupVariable("STDV.", {testkit::numberVariable("NMEN", 3)})}, 1, true, 2},
      {{cfn, rerun}, 1, true, 0},
      {{rerun}, 1, false, 0},
      // "ZRERUN" below -0.5, or none at all: no rerun, and "CFN$" stays.
      {{cfn, testkit::numberVariable("ZRERUN", -1)}, 0, false, 0},
      {{cfn}, 0, false, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(load(testkit::writeDesignWorkspace(oneLine(), {testkit::variablesSection(c.variables)}), true, name),
              "");
    EXPECT_EQ(result.resultCode, engine::kLoadTextFileRerun);
    EXPECT_EQ(workspace.load.rerunPending, c.rerun);
    engine::StandardSource source;
    EXPECT_EQ(engine::readWriteStandardSource(&workspace, 1, false, &source), c.taken ? 1 : 0);
    engineStatus().statusCode.clear();
    std::string kept;
    const int stillThere = engine::getStringVariableStd(&workspace.variables.store,
                                                        engine::engineStatus().statusCode, "CFN$", kept);
    engineStatus().statusCode.clear();
    if (c.taken) {
      EXPECT_EQ(stillThere, 0);
      EXPECT_EQ(source.fileName, "CARTON1");
      EXPECT_EQ(source.standardType, 7);
      EXPECT_EQ(source.oldMenuMode, c.oldMenuMode);
    } else if (c.variables.size() > 1 || c.rerun == 0) {
      EXPECT_EQ(kept, "CARTON1");
    }
  }
  std::filesystem::remove_all(dir);
}

// A design whose standard record reads back is due to be generated again,
// but only when the caller asked for the reruns of the file.
TEST_F(WorkspaceLoadTest, StandardRecordMakesTheRerunPending) {
  using testkit::textVariable;
  const auto record = testkit::groupVariable(
      "CFN.", {testkit::groupVariable("STD.", {textVariable("CFN$", "CARTON1"), testkit::numberVariable("STYPE", 7),
                                                textVariable("IFRM$", ""), textVariable("DIR$", ""),
                                                textVariable("RES$", "")})});
  ASSERT_EQ(load(testkit::writeDesignWorkspace(oneLine(), {testkit::variablesSection({record})}), true), "");
  EXPECT_EQ(workspace.load.rerunPending, 1);
  EXPECT_EQ(result.resultCode, 0);
  ASSERT_EQ(load(testkit::writeDesignWorkspace(oneLine(), {testkit::variablesSection({record})}), false), "");
  EXPECT_EQ(workspace.load.rerunPending, 0);
  // Without the record nothing is pending.
  ASSERT_EQ(load(testkit::writeDesignWorkspace(oneLine(), {}), true), "");
  EXPECT_EQ(workspace.load.rerunPending, 0);
}

// A stored text line that does not parse: the stored text section answers
// 5, a companion command file 6; the message names the line, the status is
// blank and nothing is to be run again.
TEST_F(WorkspaceLoadTest, FailedStoredTextLinesGiveResultFiveOrSixAndBlankStatus) {
  const std::filesystem::path dir = testkit::testScratchFolder("zoreza-textfail-");
  const std::string companion = (dir / "box").string();
  std::ofstream(companion + ".$") << "NOSUCHCMD 2\n";
  struct Case {
    std::vector<testkit::SectionSpec> more;
    std::string name;
    int resultCode;
    const char* line;
  };
  const std::vector<Case> cases = {
      {{testkit::storedTextSection({"NOSUCHCMD 1"})}, "design.xrq", engine::kLoadTextSectionFailed, "NOSUCHCMD 1"},
      {{}, companion, engine::kLoadCompanionFailed, "NOSUCHCMD 2"},
  };
  for (const Case& c : cases) {
    result = engine::WorkspaceLoadResult{};
    ASSERT_EQ(load(testkit::writeDesignWorkspace(oneLine(), c.more), true, c.name), "") << c.line;
    EXPECT_EQ(result.resultCode, c.resultCode) << c.line;
    EXPECT_NE(result.messageText.find(c.line), std::string::npos) << result.messageText;
    EXPECT_EQ(workspace.load.rerunPending, 0) << c.line;
  }
  std::filesystem::remove_all(dir);
}

// Files the workspace reader refuses are told by what the file-kind test
// finds in them: a workspace of the older format or no workspace at all
// "AWSPCE", a foreign kind without a reader in this edition "DRISYS"; no
// design is left behind.
TEST_F(WorkspaceLoadTest, RefusedFilesAreToldByTheirKind) {
  auto bytesOf = [](const std::string& text, std::size_t size) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    if (bytes.size() < size) bytes.resize(size, '\n');
    return bytes;
  };
  std::vector<std::uint8_t> older(2048, 0);
  older[1] = 1;
  older[3] = 3;
  const std::string dxf = "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n";
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* status;
  };
  const std::vector<Case> cases = {
      {"PostScript, short", bytesOf("%!PS-Adobe-3.0\n", 0), "DRISYS"},
      {"PostScript, three pages", bytesOf("%!PS-Adobe-3.0\n", 3000), "DRISYS"},
      {"PDF", bytesOf("%PDF-1.4\n", 1500), "DRISYS"},
      {"DXF", bytesOf(dxf, 2000), "DRISYS"},
      {"older workspace", older, "AWSPCE"},
      {"no workspace", std::vector<std::uint8_t>(3000, 0xA5), "AWSPCE"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(load(c.bytes), c.status) << c.what;
    EXPECT_EQ(loaded, nullptr) << c.what;
    EXPECT_EQ(workspace.root, nullptr) << c.what;
    EXPECT_EQ(workspace.load.hasDesign, 0) << c.what;
    engineStatus().statusCode.clear();
  }
}

// The line a restore writes is for a REStore at the command level that
// reads into the given workspace: not inside a program, not for another
// command, not for a load that leaves the cursors alone.
TEST_F(WorkspaceLoadTest, TheRestoredLineIsOnlyForARestoreAtTheCommandLevel) {
  struct Case {
    engine::CommandCode command;
    int programLevel;
    int kind;
    bool written;
  };
  const Case cases[] = {
      {310, 0, engine::kLoadIntoWorkspace, true},
      {310, 1, engine::kLoadIntoWorkspace, false},
      {310, 0, engine::kLoadWithoutCursor, false},
      {engine::kNoCommand, 0, engine::kLoadIntoWorkspace, false},
  };
  engine::EngineGlobals& g = engine::engineGlobals();
  for (const Case& c : cases) {
    testkit::TextWindowLines window;
    engine::TextWindow* saved = engine::textOutput().window;
    engine::textOutput().window = &window;
    g.commandCode = c.command;
    g.interpreter.calls.executionLevel = static_cast<int16_t>(c.programLevel);
    testkit::ReadOnlyPageStream stream(testkit::writeDesignWorkspace(oneLine()));
    engine::WorkspaceLoadRequest request;
    request.fileName = "design.xrq";
    request.stream = &stream;
    request.kind = c.kind;
    result = engine::WorkspaceLoadResult{};
    EXPECT_NE(engine::loadWorkspaceFile(&workspace, request, result), nullptr);
    engine::flushOutputLine(engine::textOutput());
    engine::textOutput().window = saved;
    g.commandCode = engine::kNoCommand;
    g.interpreter.calls.executionLevel = 0;
    EXPECT_EQ(window.text, c.written ? " Workspace restored.\n" : "") << c.command << " " << c.programLevel;
  }
}

// The line-type check runs for files of versions 100.03..100.06, and for
// 96.08..96.11 when the stored commands are read; when it reports, the load
// answers 9 with its message.
TEST_F(WorkspaceLoadTest, TheLineTypeCheckRunsForTheVersionsItIsDueFor) {
  testkit::ScopedServices services;
  services.set(&engine::EngineServices::lineTypeCheck, +[](engine::EngineContext*, std::string& message) {
    message = "Line types need checking";
    return true;
  });
  struct Case {
    std::int16_t version;
    bool storedCommands;
    int resultCode;
  };
  const Case cases[] = {
      {10002, false, 0}, {10003, false, 9}, {10006, true, 9}, {10007, false, 0},
      {9607, true, 0},   {9608, false, 0},  {9608, true, 9},  {9611, true, 9}, {9612, true, 0},
  };
  for (const Case& c : cases) {
    std::vector<testkit::SectionSpec> sections = oneLine().sections();
    sections.push_back(testkit::variablesSection({}));
    sections.push_back(testkit::emptySection(21));
    result = engine::WorkspaceLoadResult{};
    ASSERT_EQ(load(testkit::writeWorkspace(std::move(sections), testkit::kCurrentKind, c.version), c.storedCommands),
              "")
        << c.version;
    EXPECT_EQ(result.resultCode, c.resultCode) << c.version << " " << c.storedCommands;
    EXPECT_EQ(result.messageText, c.resultCode == 9 ? "Line types need checking" : "") << c.version;
  }
}

TEST_F(WorkspaceLoadTest, OpenFailuresAreMappedToWhatTheCallerIsTold) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"UIFWSP", "AWSPCE"}, {"FTYPE2", "AWSPCE"}, {"FTYPE3", "DRISYS"}, {"FTYPE4", "DRISYS"},
      {"FTYPE5", "DRISYS"}, {"FTYPE6", "DRISYS"}, {"FTYPE7", "DRISYS"}, {"FTYPE8", "DRISYS"},
      {"FTYPEA", "DRISYS"}, {"FTYPEB", "DRISYS"}, {"FTYPED", "DRISYS"},
      {"FTYPEE", "FTYPEE"}, {"UFANEX", "UFANEX"}, {"NICODE", "NICODE"},
  };
  for (const auto& [from, to] : cases) {
    engineStatus().statusCode.set(from);
    engine::mapOpenFailure();
    EXPECT_EQ(engineStatus().statusCode.trimmed(), to) << from;
  }
}

TEST_F(WorkspaceLoadTest, CorruptFileIsRefusedAndLeavesNoDesign) {
  std::vector<std::uint8_t> bytes(3000, 0xA5);
  EXPECT_NE(load(std::move(bytes)), "");
  EXPECT_EQ(loaded, nullptr);
  EXPECT_EQ(workspace.root, nullptr);
  EXPECT_EQ(workspace.load.hasDesign, 0);
}

TEST_F(WorkspaceLoadTest, MissingFileInTheChainIsFreedAndAnswersNull) {
  const std::filesystem::path dir = testkit::testScratchFolder("zoreza-load-");
  const std::string missing = (dir / "nothere.xrq").string();
  engine::WorkspaceLoadRequest request;
  request.fileName = missing;
  request.kind = engine::kLoadIntoChain;
  EXPECT_EQ(engine::loadWorkspaceFile(&workspace, request, result), nullptr);
  EXPECT_EQ(engineStatus().statusCode, status::UFANEX);
  EXPECT_EQ(workspace.nextWorkspace, nullptr);
  engineStatus().statusCode.clear();
  EXPECT_EQ(engine::openRelatedWorkspace(&workspace, missing, false), nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(workspace.nextWorkspace, nullptr);
  std::filesystem::remove_all(dir);
}

// A related design is read into its own workspace in the chain once; a
// second ask finds it there.
TEST_F(WorkspaceLoadTest, RelatedWorkspaceIsReadIntoTheChainOnce) {
  const std::filesystem::path dir = testkit::testScratchFolder("zoreza-related-");
  const std::string path = (dir / "lid.xrq").string();
  ASSERT_TRUE(testkit::writeFileBytes(path, testkit::writeDesignWorkspace(oneLine())));
  engine::EngineContext* related = engine::openRelatedWorkspace(&workspace, path, false);
  ASSERT_NE(related, nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(workspace.nextWorkspace, related);
  ASSERT_NE(related->root, nullptr);
  EXPECT_EQ(related->load.hasDesign, 1);
  EXPECT_EQ(related->load.fileKind, 1);
  EXPECT_EQ(related->currentSection.section, related->root);
  EXPECT_EQ(related->load.baseSection.section, related->root);
  engine::ItemTreeNode* root = related->root;
  EXPECT_EQ(engine::openRelatedWorkspace(&workspace, path, false), related);
  EXPECT_EQ(related->root, root);
  EXPECT_EQ(related->nextWorkspace, nullptr);

  // A load of kind 1 reads into the file's workspace of the chain and counts
  // the loads; one that already holds the design is not read again.
  const std::string other = (dir / "base.xrq").string();
  ASSERT_TRUE(testkit::writeFileBytes(other, testkit::writeDesignWorkspace(oneLine())));
  engine::WorkspaceLoadRequest request;
  request.fileName = other;
  request.kind = engine::kLoadIntoChain;
  engine::EngineContext* chained = engine::loadWorkspaceFile(&workspace, request, result);
  ASSERT_NE(chained, nullptr);
  EXPECT_NE(chained, &workspace);
  EXPECT_EQ(chained->load.loadCount, 1);
  EXPECT_EQ(chained->load.hasDesign, 1);
  EXPECT_EQ(chained->currentSection.section, chained->root);
  EXPECT_EQ(workspace.root, nullptr);
  root = chained->root;
  EXPECT_EQ(engine::loadWorkspaceFile(&workspace, request, result), chained);
  EXPECT_EQ(chained->load.loadCount, 2);
  EXPECT_EQ(chained->root, root);
  std::filesystem::remove_all(dir);
}

// A foreign 3D model goes to the 3D import, which this edition does not
// have: the load answers "UICSYS" and leaves no design.
TEST_F(WorkspaceLoadTest, ForeignThreeDNamesGoToTheUnavailableImport) {
  EXPECT_TRUE(engine::isForeign3DFileName("C:\\parts\\box.STP"));
  EXPECT_TRUE(engine::isForeign3DFileName("box.catpart"));
  EXPECT_TRUE(engine::isForeign3DFileName("lid.sldasm"));
  EXPECT_TRUE(engine::isForeign3DFileName("BOX.ASM.12"));
  EXPECT_FALSE(engine::isForeign3DFileName("box.xrq"));
  EXPECT_FALSE(engine::isForeign3DFileName("dir.stp/box"));
  for (const char* name : {"box.wrl", "box.MSH", "part.igs"}) {
    engine::WorkspaceLoadRequest request;
    request.fileName = name;
    EXPECT_EQ(engine::loadWorkspaceFile(&workspace, request, result), nullptr) << name;
    EXPECT_EQ(engineStatus().statusCode, status::UICSYS) << name;
    EXPECT_EQ(workspace.root, nullptr) << name;
    engineStatus().statusCode.clear();
  }
}

// A layout whose two included designs are missing still loads: once the
// engine has started, with the result code 8 and both names in the message
// text, separated by a tab; before that, the last name and "UFAINC" in the
// pending status.
TEST_F(WorkspaceLoadTest, MissingIncludedFilesNeverFailTheLayout) {
  testkit::DesignWriter d("TOP");
  d.externalNames({"nolid1.xrq", "nolid2.xrq"});
  d.openExternal("A", 100, 1).close();
  d.openExternal("B", 200, 2).close();
  d.number(300);
  d.items().moveTo(0, 0).lineTo(1, 0);
  (void)load(testkit::writeDesignWorkspace(d));
  ASSERT_TRUE(engineStatus().statusCode.isBlank()) << engineStatus().statusCode.trimmed();
  EXPECT_EQ(loaded, &workspace);
  EXPECT_EQ(result.resultCode, engine::kLoadIncludesMissing);
  const std::size_t tab = result.messageText.find('\t');
  ASSERT_NE(tab, std::string::npos) << result.messageText;
  EXPECT_NE(result.messageText.substr(0, tab).find("nolid1.xrq"), std::string::npos);
  EXPECT_NE(result.messageText.substr(tab + 1).find("nolid2.xrq"), std::string::npos);
  EXPECT_TRUE(engineStatus().pendingStatusCode.isBlank());
  EXPECT_EQ(workspace.load.hasDesign, 1);

  // A name that would carry the message text to 131 characters is left out.
  testkit::DesignWriter three("TOP");
  const std::string stem(46, 'n');
  three.externalNames({stem + "1.xrq", stem + "2.xrq", stem + "3.xrq"});
  three.openExternal("A", 100, 1).close();
  three.openExternal("B", 200, 2).close();
  three.openExternal("C", 300, 3).close();
  result = engine::WorkspaceLoadResult{};
  (void)load(testkit::writeDesignWorkspace(three));
  ASSERT_TRUE(engineStatus().statusCode.isBlank()) << engineStatus().statusCode.trimmed();
  EXPECT_EQ(result.resultCode, engine::kLoadIncludesMissing);
  EXPECT_LT(result.messageText.size(), engine::kLoadMessageLimit);
  EXPECT_NE(result.messageText.find(stem + "2.xrq"), std::string::npos) << result.messageText;
  EXPECT_EQ(result.messageText.find(stem + "3.xrq"), std::string::npos) << result.messageText;

  engine::setEngineInitialised(0);
  result = engine::WorkspaceLoadResult{};
  (void)load(testkit::writeDesignWorkspace(d));
  engine::setEngineInitialised(1);
  ASSERT_TRUE(engineStatus().statusCode.isBlank()) << engineStatus().statusCode.trimmed();
  EXPECT_EQ(result.resultCode, 0);
  EXPECT_NE(result.messageText.find("nolid2.xrq"), std::string::npos);
  EXPECT_EQ(result.messageText.find('\t'), std::string::npos);
  EXPECT_EQ(engineStatus().pendingStatusCode, status::UFAINC);
  std::string named;
  platform::getLastFileName(named);
  EXPECT_NE(named.find("nolid2.xrq"), std::string::npos) << named;
}

// A lower stripping board written loose (a board outline and two holes
// drawn clockwise) is filed into its layout by the restore; a load that
// leaves out the scene leaves it as written.
testkit::DesignWriter looseLowerBoard() {
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(1, 0);
  d.open("FSTRIP", 200, {0, 200, 0, 100});
  d.number(100);
  d.items().shortAttr(209, 175).moveTo(0, 0).lineTo(200, 0).lineTo(200, 100).lineTo(0, 100).lineTo(0, 0);
  d.items().shortAttr(209, 176).moveTo(60, 50).arc(50, 50, -3.14159265f).arc(50, 50, -3.14159265f);
  d.items().moveTo(160, 50).arc(150, 50, -3.14159265f).arc(150, 50, -3.14159265f);
  d.close();
  return d;
}

std::vector<std::string> sectionNames(engine::ItemTreeNode* section) {
  std::vector<std::string> names;
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    if (!entry.section) return;
    std::string name(entry.section->record->name.data(), engine::kSectionNameLength);
    names.push_back(name.substr(0, name.find(' ')));
  });
  return names;
}

TEST_F(WorkspaceLoadTest, StrippingBoardIsRebuiltAfterTheRestore) {
  ASSERT_EQ(load(testkit::writeDesignWorkspace(looseLowerBoard())), "");
  engine::ItemTreeNode* fstrip = engine::lookupSection(&workspace, workspace.root, "FSTRIP");
  ASSERT_NE(fstrip, nullptr);
  EXPECT_EQ(sectionNames(fstrip), (std::vector<std::string>{"STRIPOUT", "STRIPIN"}));
  engine::ItemTreeNode* fixed = engine::lookupSection(&workspace, fstrip, "STRIPOUT:DIE:FIXED");
  ASSERT_NE(fixed, nullptr);
  int edges = 0;
  engine::forEachItemBelow(fixed, [&](const engine::Item* item) { edges += item->typeCode == 175 ? 1 : 0; });
  EXPECT_EQ(edges, 4);
  engine::ItemTreeNode* stripIn = engine::lookupSection(&workspace, fstrip, "STRIPIN");
  EXPECT_EQ(sectionNames(stripIn), (std::vector<std::string>{"H1", "H2"}));

  ASSERT_EQ(load(testkit::writeDesignWorkspace(looseLowerBoard()), false, "design.xrq", true), "");
  fstrip = engine::lookupSection(&workspace, workspace.root, "FSTRIP");
  ASSERT_NE(fstrip, nullptr);
  EXPECT_TRUE(sectionNames(fstrip).empty());
}

TEST_F(WorkspaceLoadTest, DesignWithoutStrippingBoardsKeepsItsSections) {
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().shortAttr(209, 176).moveTo(0, 0).lineTo(10, 0).lineTo(10, 10).lineTo(0, 0);
  d.open("PANEL", 400, {0, 10, 0, 10});
  d.number(100);
  d.items().shortAttr(209, 175).moveTo(0, 0).lineTo(10, 0);
  d.close();
  ASSERT_EQ(load(testkit::writeDesignWorkspace(d)), "");
  EXPECT_EQ(sectionNames(workspace.root), (std::vector<std::string>{"PANEL"}));
  EXPECT_EQ(engine::lastItemNumber(workspace.root), 400);
  EXPECT_EQ(engine::lastItemNumber(engine::findSectionNode(workspace.root, 400)), 100);
}

// Stripping tools drawn with older line types: a file of version 100.12
// has them converted without touching the offset variables, one of 100.13
// keeps them, and a file of the oldest format (no bridge-set section) has
// them converted and its offsets moved.
TEST_F(WorkspaceLoadTest, OlderStrippingLineTypesAreConvertedByFileVersion) {
  testkit::DesignWriter d("TOP");
  d.open("L1", 100).close();
  d.open("FSTRIP", 200);
  d.number(100);
  d.items().shortAttr(209, 95).byteAttr(233, 2).moveTo(0, 0).lineTo(50, 0);
  d.close();
  const auto variables =
      testkit::variablesSection({testkit::groupVariable("FSTR.", {testkit::numberVariable("OFF", 1.0f)})});
  struct Case {
    const char* what;
    std::int16_t version;
    bool bridgeSets;
    int lineType;
    float offset;
  };
  const Case cases[] = {
      {"100.12", 10012, true, 176, 1.0f},
      {"100.13", 10013, true, 95, 1.0f},
      {"the oldest format", 10013, false, 176, 1.0f + 2 * 0.1778f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<testkit::SectionSpec> sections = d.sections();
    sections.push_back(variables);
    if (c.bridgeSets) sections.push_back(testkit::emptySection(21));
    ASSERT_EQ(load(testkit::writeWorkspace(std::move(sections), testkit::kCurrentKind, c.version), false,
                   "old.xrq", true),
              "");
    engine::ItemTreeNode* fstrip = engine::lookupSection(&workspace, workspace.root, "FSTRIP");
    ASSERT_NE(fstrip, nullptr);
    std::vector<int> types;
    engine::forEachItemBelow(fstrip, [&](const engine::Item* item) { types.push_back(item->typeCode); });
    ASSERT_EQ(types.size(), 1u);
    EXPECT_EQ(types[0], c.lineType);
    float offset = 0.0f;
    EXPECT_EQ(engine::getNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode,
                                        "FSTR.OFF", offset),
              1);
    EXPECT_FLOAT_EQ(offset, c.offset);
  }
}

TEST(RestoredMessage, TextsByFileKind) {
  EXPECT_EQ(engine::restoredMessage(1, 0), " Workspace restored.");
  EXPECT_EQ(engine::restoredMessage(1, 1), "Workspace restored with 1 embedded oneup");
  EXPECT_EQ(engine::restoredMessage(1, 3), "Workspace restored with 3 embedded oneups");
  EXPECT_EQ(engine::restoredMessage(2, 0), "  Old format workspace restored.");
  EXPECT_EQ(engine::restoredMessage(3, 0), "  EPSF file restored.");
  EXPECT_EQ(engine::restoredMessage(4, 0), "  DXF file restored.");
  EXPECT_EQ(engine::restoredMessage(5, 0), "  DDES file restored.");
  EXPECT_EQ(engine::restoredMessage(6, 0), "  TREVAN file restored.");
  EXPECT_EQ(engine::restoredMessage(7, 0), "  HPGL file restored.");
  EXPECT_EQ(engine::restoredMessage(10, 0), "  ELCEDE file restored.");
  EXPECT_EQ(engine::restoredMessage(11, 0), "  DDES3 file restored.");
  EXPECT_EQ(engine::restoredMessage(14, 0), "  DWG/DXF file restored.");
  EXPECT_EQ(engine::restoredMessage(8, 0), "");
  EXPECT_EQ(engine::restoredMessage(12, 0), "");
}

TEST(EndOfFileStatus, MovesToPending) {
  engineStatus().statusCode.set(status::UIFEOF);
  engine::moveEndOfFileStatus();
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(engineStatus().pendingStatusCode, status::UIFEOF);
  engineStatus().pendingStatusCode.clear();
  engineStatus().statusCode.set(status::UFANEX);
  engine::moveEndOfFileStatus();
  EXPECT_EQ(engineStatus().statusCode, status::UFANEX);
  EXPECT_TRUE(engineStatus().pendingStatusCode.isBlank());
  engineStatus().statusCode.clear();
  int code = 7;
  EXPECT_EQ(engine::setIntToOne(&code), &code);
  EXPECT_EQ(code, 1);
}

}  // namespace workspace_load_test
}  // namespace
