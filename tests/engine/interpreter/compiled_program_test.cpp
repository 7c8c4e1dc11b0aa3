// Compiled programs found by name: EXEcute opens the "I-code " file and runs
// it on a level of its own, GOSUB runs its local subroutines, RETurn ends a
// level; placements of nested EXEcutes and the giving back of what a level
// took.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/compiler/command_compiler.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_globals.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/expressions/icode_writer.h"
#include "engine/files/file_codes.h"
#include "engine/files/file_layer.h"
#include "engine/files/icode_container.h"
#include "engine/files/program_index.h"
#include "engine/files/program_search.h"
#include "engine/geometry/transform.h"
#include "engine/interpreter/call_levels.h"
#include "engine/session/dictionary_files.h"
#include "engine/session/phrase_dictionary.h"
#include "engine/variables/variable_access.h"
#include "frontend/command_runner.h"
#include "platform/search_path.h"
#include "platform/status_codes.h"
#include "testkit/command_file.h"
#include "testkit/expect_geometry.h"
#include "testkit/icode_writer.h"
#include "testkit/scratch_folder.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace compiled_program_test {

// The bytes of one compiled statement, without the END code that closes it.
std::vector<uint8_t> statementCode(std::string_view text) {
  // RETurn is a command instruction of its own (extended code 767) that the
  // command-line compiler leaves to the interpreter.
  if (text == "RETURN") return {222, 255};
  std::vector<uint8_t> code;
  EXPECT_TRUE(compileCommandText(icodeCompiler(), text, code, kCommandLineKind))
      << text << " " << engineGlobals().statusCode.trimmed();
  engineGlobals().statusCode.clear();
  FileLayer& fl = engineFiles();
  auto& page = fl.buffers[kFirstCompileSlot];
  page.fill(0);
  std::copy(code.begin(), code.end(), page.begin());
  int pos = 1;
  while (pos <= static_cast<int>(code.size()) && page[static_cast<size_t>(pos - 1)] != 1) {
    pos += icodeOperandLength(fl, ItemLengthMode::Icode, kFirstCompileSlot, pos);
  }
  code.resize(static_cast<size_t>(pos - 1));
  return code;
}

// A compiled program: its statements from page 2, each group of statements
// a part that ends with END; named parts become local subroutines.
struct ProgramPart {
  std::string subroutine;  // empty: the main code
  std::vector<std::string> statements;
};

std::string writeProgram(const std::filesystem::path& folder, const std::string& name,
                         const std::vector<ProgramPart>& parts) {
  testkit::IcodeWriter w;
  int32_t at = 2 * testkit::kPageSize;
  std::vector<uint8_t> table;
  for (const ProgramPart& part : parts) {
    const int32_t start = at;
    for (const std::string& s : part.statements) {
      const std::vector<uint8_t> code = statementCode(s);
      w.putBytes(at, code);
      at += static_cast<int32_t>(code.size());
    }
    w.put8(at++, 1);  // END
    if (part.subroutine.empty()) continue;
    table.push_back(static_cast<uint8_t>(part.subroutine.size()));
    table.insert(table.end(), part.subroutine.begin(), part.subroutine.end());
    for (int shift = 24; shift >= 0; shift -= 8) table.push_back(static_cast<uint8_t>(start >> shift));
  }
  const int32_t codeEnd = at;
  std::vector<testkit::AddressEntry> entries{{1, 2 * testkit::kPageSize, codeEnd}};
  if (!table.empty()) {
    const int32_t tableStart = (codeEnd / testkit::kPageSize + 1) * testkit::kPageSize;
    w.putBytes(tableStart, table);
    entries.push_back({8, tableStart, tableStart + static_cast<int32_t>(table.size())});
  }
  w.writeAddressTable(kProgramTablePosition, entries);
  const std::vector<uint8_t> bytes = w.bytes();
  const std::filesystem::path path = folder / name;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

// File codes held by something other than the page cache (whose cached
// pages each hold their file's code): the levels that run programs.
int usedFileCodes() {
  const FileLayer& fl = engineFiles();
  int n = 0;
  for (int code = 1; code <= kFileCodes; ++code) {
    int held = fl.codes[static_cast<size_t>(code)].useCount;
    for (int s = 1; s <= kCacheSlots; ++s) held -= fl.cache.slots[static_cast<size_t>(s)].fileCode == code ? 1 : 0;
    n += held > 0 ? 1 : 0;
  }
  return n;
}

struct CompiledProgramTest : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  WorkspacePtr ws = makeWorkspace(engine::engineServices());
  std::filesystem::path folder = testkit::testScratchFolder("compiled");

  CompiledProgramTest() {
    testkit::clearCommandHandlers();
    testkit::startStatementServices();
    g.statusCode.clear();
    g.pendingStatusCode.clear();
    g.interpreter = InterpreterState{};
  }
  ~CompiledProgramTest() override {
    testkit::clearCommandHandlers();
    g.interpreter = InterpreterState{};
    g.statusCode.clear();
    g.pendingStatusCode.clear();
    workspaceGlobals().placementActive = 0;
    workspaceGlobals().placement = identityTransform();
    std::filesystem::remove_all(folder);
  }
  std::string run(const std::string& text) {
    StatusBuffer status;
    runEngineCommand(ws.get(), nullptr, nullptr, text, status);
    std::string code(status.data(), status.size());
    return code[0] == ' ' ? "" : code;
  }
  float number(std::string_view name) {
    float x = -999.0f;
    EXPECT_EQ(getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, name, x), 1) << name;
    return x;
  }
};

TEST_F(CompiledProgramTest, ExecuteRunsACompiledProgramAndGivesItsFileBack) {
  const int before = usedFileCodes();
  const std::string path = writeProgram(folder, "prog.i", {{"", {"SET A=5", "SET B=A*2"}}});
  EXPECT_EQ(run("EXE '" + path + "'"), "");
  EXPECT_FLOAT_EQ(number("A"), 5);
  EXPECT_FLOAT_EQ(number("B"), 10);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
  EXPECT_EQ(usedFileCodes(), before);
}

TEST_F(CompiledProgramTest, GosubRunsALocalSubroutineAndReturnResumesTheCaller) {
  const std::string path = writeProgram(
      folder, "subs.i",
      {{"", {"SET C=0", "GOSUB 'TWICE'", "SET D=C+1", "GOSUB 'TWICE'", "SET E=C"}},
       {"TWICE", {"SET C=C+2", "RETURN", "SET C=100"}}});
  EXPECT_EQ(run("EXE '" + path + "'"), "");
  EXPECT_FLOAT_EQ(number("D"), 3);
  EXPECT_FLOAT_EQ(number("E"), 4);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
}

TEST_F(CompiledProgramTest, ExecuteCanStartAtALocalSubroutine) {
  const std::string path =
      writeProgram(folder, "start.i", {{"", {"SET M=1"}}, {"ENTRY", {"SET N=7"}}});
  EXPECT_EQ(run("EXE '" + path + "' GOSUB 'ENTRY'"), "");
  EXPECT_FLOAT_EQ(number("N"), 7);
  float m = 0.0f;
  EXPECT_EQ(getNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "M", m), 0);
}

TEST_F(CompiledProgramTest, AMissingSubroutineOrABrokenFileIsRefused) {
  const int before = usedFileCodes();
  const std::string path = writeProgram(folder, "nosub.i", {{"", {"GOSUB 'NOPE'"}}});
  EXPECT_EQ(run("EXE '" + path + "'"), "UISNEX");
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);

  // An "I-code " file of a later format version.
  testkit::IcodeWriter w;
  w.setTag("I-code ");
  w.setKind(1500);
  w.writeAddressTable(kProgramTablePosition, {{1, 2048, 2049}});
  w.put8(2048, 1);
  const std::vector<uint8_t> bytes = w.bytes();
  const std::filesystem::path bad = folder / "bad.i";
  std::ofstream(bad, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
  EXPECT_EQ(run("EXE '" + bad.string() + "'"), "UICODE");
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
  EXPECT_EQ(usedFileCodes(), before);
}

TEST_F(CompiledProgramTest, ACompiledProgramCallsATextFileAndResumes) {
  const std::string text = testkit::writeCommandFile(folder, "inner.cmd", {"SET T=A+1"});
  const std::string path =
      writeProgram(folder, "outer.i", {{"", {"SET A=1", "EXE '" + text + "'", "SET U=T*10"}}});
  EXPECT_EQ(run("EXE '" + path + "'"), "");
  EXPECT_FLOAT_EQ(number("U"), 20);
}

// Placements of nested calls: each composes with its caller's, a fourth is
// refused, and the view's cursor reads in the program's coordinates until
// its level ends.
TEST_F(CompiledProgramTest, PlacementsNestThreeDeepAndAreUndoneLevelByLevel) {
  const std::string path = testkit::writeCommandFile(folder, "p.cmd", {"SET X=1"});
  EngineViewPtr view{newEngineView()};
  CurrentContextScope scope(ws.get(), view.get());
  view->currentPoint = Point2D{10.0f, 0.0f};
  view->currentAngle = 0.0f;
  Transform2D shift = identityTransform();
  shift.ox = 10.0f;
  Transform2D turn;
  rotationTransformF(1.5707964f, turn);

  std::string name = path;
  ASSERT_TRUE(pushCallLevel(g, kCallExecute, shift, name, "", 0));
  EXPECT_NEAR(view->currentPoint.x, 0.0f,
              testkit::kComputedTolerance);  // 10 in the caller is 0 in the program
  EXPECT_TRUE(workspaceGlobals().placementActive);
  name = path;
  ASSERT_TRUE(pushCallLevel(g, kCallExecute, turn, name, "", 0));
  const Transform2D& both = g.interpreter.calls.placementStack[1];
  Point2D p;
  transformPoint(Point2D{1.0f, 0.0f}, both, p);  // turned first, then shifted
  EXPECT_NEAR(p.x, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(p.y, 1.0f, testkit::kComputedTolerance);
  name = path;
  ASSERT_TRUE(pushCallLevel(g, kCallExecute, shift, name, "", 0));
  name = path;
  EXPECT_FALSE(pushCallLevel(g, kCallExecute, shift, name, "", 0));
  EXPECT_EQ(g.statusCode, status::AEXLEV);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 3);
  g.statusCode.clear();
  // A call without a placement keeps the one in force.
  name = path;
  ASSERT_TRUE(pushCallLevel(g, kCallExecute, name, 0));
  EXPECT_EQ(runningLevel(g).placementDepth, 3);

  for (int i = 0; i < 4; ++i) popCallLevel(g, true);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
  EXPECT_NEAR(view->currentPoint.x, 10.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(view->currentPoint.y, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(view->currentAngle, 0.0f, testkit::kChainedTolerance);
  EXPECT_FALSE(workspaceGlobals().placementActive);
}

// What a probe command saw of the running level's placement.
struct PlacementSeen {
  int depth = -1;
  Transform2D transform{};
};
PlacementSeen& placementSeen() {
  static PlacementSeen seen;
  return seen;
}
void notePlacement(const CommandCall&) {
  EngineGlobals& g = engineGlobals();
  placementSeen().depth = runningLevel(g).placementDepth;
  placementSeen().transform = g.interpreter.calls.placementStack[0];
}

TEST_F(CompiledProgramTest, ExecuteTakesItsPlacementFromItsOptions) {
  testkit::setCommandHandler(commandCodeOf("TSIZE"), &notePlacement);
  const std::string path = testkit::writeCommandFile(folder, "probe.cmd", {"TSIZE 5"});
  placementSeen() = {};
  EXPECT_EQ(run("EXE '" + path + "' BY 10,5"), "");
  EXPECT_EQ(placementSeen().depth, 1);
  Point2D p;
  transformPoint(Point2D{1.0f, 1.0f}, placementSeen().transform, p);
  EXPECT_NEAR(p.x, 11.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(p.y, 6.0f, testkit::kComputedTolerance);
  placementSeen() = {};
  EXPECT_EQ(run("EXE '" + path + "'"), "");
  EXPECT_EQ(placementSeen().depth, 0);  // no placement options: nothing placed
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
}

// A file of several compiled programs named in its program directory.
std::string writeLibrary(const std::filesystem::path& folder, const std::string& name,
                         const std::vector<std::pair<std::string, std::vector<std::string>>>& programs) {
  testkit::ContainerSpec spec;
  spec.directoryEntry = kEntryProgramDirectory;
  for (const auto& [program, statements] : programs) {
    std::vector<uint8_t> code;
    for (const std::string& st : statements) {
      const std::vector<uint8_t> one = statementCode(st);
      code.insert(code.end(), one.begin(), one.end());
    }
    code.push_back(1);  // END
    spec.designs.push_back({program, {testkit::byteSection(kEntryIcode, code)}, {}});
  }
  const std::filesystem::path path = folder / name;
  EXPECT_TRUE(testkit::writeFileBytes(path.string(), testkit::writeContainer(spec)));
  return path.string();
}

TEST_F(CompiledProgramTest, ProceduresOfTheCallersFileAreFoundByName) {
  const int before = usedFileCodes();
  const std::string path = writeLibrary(folder, "lib.i",
                                        {{"MAIN", {"SET A=1", "EXE 'Helper'", "SET C=B+1"}},
                                         {"HELPER", {"SET B=A+10"}}});
  EXPECT_EQ(run("EXE '" + path + "'"), "");  // the file's first program
  EXPECT_FLOAT_EQ(number("B"), 11);           // the name in any case
  EXPECT_FLOAT_EQ(number("C"), 12);
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
  EXPECT_EQ(usedFileCodes(), before);
}

TEST_F(CompiledProgramTest, ProgramNamesPackInBaseForty) {
  PackedProgramName packed;
  platform::StatusWord st;
  st.clear();
  packProgramName("AB_1.", packed, st);
  EXPECT_TRUE(st.isBlank());
  EXPECT_EQ(packed[0], (((13 * 40 + 14) * 40 + 1) * 40 + 4) * 40 + 2);
  EXPECT_EQ(packed[1], 0);
  PackedProgramName lower;
  packProgramName("ab_1.", lower, st);
  EXPECT_EQ(lower, packed);
  packProgramName("A-B", packed, st);
  EXPECT_EQ(st, status::UFANAM);
  EXPECT_EQ(packed[0], (13 * 40 + 14) * 40 * 40);  // the bad character adds no digit
}

TEST_F(CompiledProgramTest, ALibraryIndexSpansBlocksAndFindsEveryProgram) {
  std::vector<std::pair<std::string, std::vector<std::string>>> programs;
  for (int i = 50; i >= 1; --i) {  // written out of key order
    char name[32];
    std::snprintf(name, sizeof name, "PROGRAM_NUMBER_%04d", i);
    programs.push_back({name, {"SET A=" + std::to_string(i)}});
  }
  const std::string path = writeLibrary(folder, "big.i", programs);  // its directory spans two pages
  FileLayer& fl = engineFiles();
  const int code = findOrOpenFileCode(fl, path, kOpenRaw, CFILEREAD);
  ASSERT_GT(code, 0);
  const int32_t last = findProgramInFile(fl, "lib:program_number_0050", code);
  EXPECT_TRUE(g.statusCode.isBlank()) << g.statusCode.trimmed();
  EXPECT_GT(last, 0);
  const ProgramIndexBlock* first = fl.codes[static_cast<size_t>(code)].programIndex.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->count, 31);
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->next->count, 19);
  EXPECT_LT(first->entries[30].name, first->next->entries[0].name);
  EXPECT_GT(findProgramInFile(fl, "PROGRAM_NUMBER_0001", code), 0);
  EXPECT_NE(findProgramInFile(fl, "PROGRAM_NUMBER_0001", code), last);
  EXPECT_EQ(findProgramInFile(fl, "PROGRAM_NUMBER_0051", code), 0);
  EXPECT_EQ(g.statusCode, status::UFANEX);
  g.statusCode.clear();
  releaseFileCode(fl, code);
}

}  // namespace compiled_program_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace compiled_program_test {

// A library entry of the search list: programs found only in the library
// run from it, a program file in a folder listed before the library wins over
// the library's program of the same name, and a library that is not there is
// not added.
TEST_F(CompiledProgramTest, LibraryEntriesOfTheSearchListRunTheirPrograms) {
  const std::vector<platform::SearchPathEntry> saved = platform::getSearchPath();
  const int before = usedFileCodes();
  const std::filesystem::path libs = folder / "libs";
  std::filesystem::create_directories(libs);
  (void)writeLibrary(libs, "TOOLS.I", {{"ONLYLIB", {"SET L=11"}}, {"BOTH", {"SET W=1"}}, {"INBOTH", {"SET V=1"}}});
  (void)writeProgram(folder, "BOTH", {{"", {"SET W=2"}}});
  (void)writeProgram(folder, "INBOTH.I", {{"", {"SET V=2"}}});  // found by its name without ".I"
  platform::setSearchPath({});
  platform::addSearchPathEntry(platform::kSearchProgram, folder.string() + "/");
  platform::addSearchPathEntry(platform::kSearchText, folder.string() + "/");

  std::vector<platform::SearchPathEntry> list = platform::getSearchPath();
  EXPECT_FALSE(addSearchPathEntry(engineFiles(), (libs / "MISSING").string(), "", platform::kSearchLibrary, list, false));
  EXPECT_EQ(g.statusCode, status::UFANEX);
  g.statusCode.clear();
  EXPECT_EQ(list.size(), 2u);

  ASSERT_TRUE(addSearchPathEntry(engineFiles(), (libs / "TOOLS").string(), "", platform::kSearchLibrary, list, false));
  platform::setSearchPath(list);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2].kind, platform::kSearchLibrary);
  EXPECT_GT(list[2].extra, 0);

  EXPECT_EQ(run("EXE 'ONLYLIB'"), "");
  EXPECT_FLOAT_EQ(number("L"), 11);
  EXPECT_EQ(run("EXE 'BOTH'"), "");
  EXPECT_FLOAT_EQ(number("W"), 2);
  EXPECT_EQ(run("EXE 'INBOTH'"), "");
  EXPECT_FLOAT_EQ(number("V"), 2);
  EXPECT_EQ(run("EXE 'NOWHERE'"), "UFANEX");
  EXPECT_EQ(g.interpreter.calls.executionLevel, 0);
  // The list holds the library's one use; the runs gave theirs back.
  EXPECT_EQ(usedFileCodes(), before + 1);
  releaseFileCode(engineFiles(), list[2].extra);
  platform::setSearchPath(saved);
}

}  // namespace compiled_program_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace compiled_program_test {

// A translatable text a compiled program pushes is recorded in its level's
// phrase list (retired when the level ends) and, while the dictionary is
// active, replaced by its translation; a text without a letter is neither.
TEST_F(CompiledProgramTest, TranslatableTextsAreRecordedAndTranslated) {
  const std::string path = writeProgram(folder, "texts.i", {{"", {"SET T$='Open'", "SET U$='12.5'"}}});
  {
    // The compiler wrote the texts as plain constants: mark them translatable.
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
      if (static_cast<uint8_t>(bytes[i]) == 169 && (bytes[i + 1] == 4)) bytes[i] = static_cast<char>(170);
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const std::string dictionary = testkit::writeCommandFile(folder, "d.dic", {"--- (X,1)", "Open", "Ouvrir"});
  resetDictionaries();
  g.dictionaryFileName = dictionary;
  readDictionaries(g, false);
  g.dictionaryActive = 1;
  EXPECT_EQ(run("EXE '" + path + "'"), "");
  std::string t, u;
  EXPECT_EQ(getStringVariableStd(&ws->variables.store, engine::engineStatus().statusCode, "T$", t), 1);
  EXPECT_EQ(getStringVariableStd(&ws->variables.store, engine::engineStatus().statusCode, "U$", u), 1);
  EXPECT_EQ(t, "Ouvrir");
  EXPECT_EQ(u, "12.5");
  ASSERT_EQ(levelPhraseLists().retired.size(), 1u);
  ASSERT_EQ(levelPhraseLists().retired.front().size(), 1u);
  EXPECT_EQ(levelPhraseLists().retired.front().front().text, "Open");
  EXPECT_EQ(levelPhraseLists().retired.front().front().translation, "Ouvrir");
  resetDictionaries();
}

// A translation that would not fit the machine's text area behind the texts
// already pushed leaves the program's own text, and the program goes on.
TEST_F(CompiledProgramTest, ATranslationThatDoesNotFitKeepsTheText) {
  const std::string path = writeProgram(folder, "join.i", {{"", {"SET T$=S$,'Open'"}}});
  {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
      if (static_cast<uint8_t>(bytes[i]) == 169 && (bytes[i + 1] == 4)) bytes[i] = static_cast<char>(170);
    }
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const std::string dictionary =
      testkit::writeCommandFile(folder, "d.dic", {"--- (X,1)", "Open", "Ouvrir la porte tout de suite"});
  resetDictionaries();
  g.dictionaryFileName = dictionary;
  readDictionaries(g, false);
  g.dictionaryActive = 1;
  for (const size_t length : {size_t{10}, size_t{4080}}) {
    SCOPED_TRACE(length);
    ASSERT_EQ(setStringVariable(&ws->variables.store, engine::engineStatus().statusCode, "S$",
                                std::string(length, 'x')),
              1);
    EXPECT_EQ(run("EXE '" + path + "'"), "");
    std::string t;
    EXPECT_EQ(getStringVariableStd(&ws->variables.store, engine::engineStatus().statusCode, "T$", t), 1);
    EXPECT_EQ(t, std::string(length, 'x') + (length < 100 ? "Ouvrir la porte tout de suite" : "Open"));
  }
  resetDictionaries();
}

TEST_F(CompiledProgramTest, SearchListEntriesTextAndMenuPrograms) {
  const std::vector<platform::SearchPathEntry> saved = platform::getSearchPath();
  FileLayer& fl = engineFiles();
  const std::string dir = folder.string() + "/";
  std::vector<platform::SearchPathEntry> list;
  ASSERT_TRUE(addSearchPathEntry(fl, dir, "", platform::kSearchText, list, false));
  ASSERT_TRUE(addSearchPathEntry(fl, dir, "", platform::kSearchProgram, list, false));
  ASSERT_TRUE(addSearchPathEntry(fl, "", "", platform::kSearchWorkspace, list, false));
  ASSERT_TRUE(addSearchPathEntry(fl, "C:\\W\\", "", platform::kSearchWorkspace, list, true));
  EXPECT_EQ(searchPathText(list), "C:\\W\\,W;" + dir + ",TI;=,W");
  EXPECT_EQ(searchPathText({}), "");
  platform::setSearchPath(list);
  EXPECT_TRUE(hasSearchPathEntry("c:\\w\\", platform::kSearchWorkspace));
  EXPECT_FALSE(hasSearchPathEntry("c:\\w\\", platform::kSearchText));
  ASSERT_TRUE(addSearchPathEntryOnce(fl, "C:\\w\\", "", platform::kSearchWorkspace, false));
  EXPECT_EQ(platform::getSearchPath().size(), 4u);  // already there
  ASSERT_TRUE(addSearchPathEntryOnce(fl, "D:\\", "", platform::kSearchText, false));
  EXPECT_EQ(searchPathFolders(platform::kSearchText), dir + ", D:\\");
  EXPECT_TRUE(removeSearchPathEntry(fl, "d:\\", platform::kSearchText));
  EXPECT_FALSE(removeSearchPathEntry(fl, "d:\\", platform::kSearchText));
  EXPECT_EQ(searchPathFolders(platform::kSearchText), dir);

  // A menu's program file is looked for in the I entries, then the program in it.
  (void)writeLibrary(folder, "MENUS.I", {{"OPEN", {"SET M=1"}}, {"CLOSE", {"SET M=2"}}});
  const int before = usedFileCodes();
  int code = 0;
  int32_t position = 0;
  ASSERT_TRUE(findMenuProgram(fl, "MENUS", "close", code, position)) << g.statusCode.trimmed();
  EXPECT_GT(code, 0);
  EXPECT_GT(position, 0);
  int other = 0;
  int32_t openPosition = 0;
  ASSERT_TRUE(findMenuProgram(fl, "MENUS", "OPEN", other, openPosition));
  EXPECT_EQ(other, code);
  EXPECT_NE(openPosition, position);
  releaseFileCode(fl, code);
  releaseFileCode(fl, other);
  EXPECT_FALSE(findMenuProgram(fl, "MENUS", "NONE", code, position));
  EXPECT_EQ(g.statusCode, status::UFANEX);
  g.statusCode.clear();
  EXPECT_FALSE(findMenuProgram(fl, "NOFILE", "OPEN", code, position));
  EXPECT_EQ(g.statusCode, status::UFANEX);
  g.statusCode.clear();
  EXPECT_EQ(usedFileCodes(), before);
  platform::setSearchPath(saved);
}

}  // namespace compiled_program_test
}  // namespace
}  // namespace engine
