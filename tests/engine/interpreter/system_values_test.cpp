// The values of the running system that opcodes 130 (numbers) and 131
// (texts) push, by the selector that follows the opcode.
#include "machine_fixture.h"

#include <cmath>
#include <cstdlib>
#include <regex>
#include <unistd.h>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/interpreter/system_values.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/text_output.h"
#include "engine/session/text_screen.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/geometry_kit.h"
#include "platform/search_path.h"
#include "platform/status_codes.h"

namespace engine::testing {
namespace {
namespace system_values_test {

// Runs small snippets through the interpreter and checks the number or text that each selector
// leaves on its stack. A test first sets the workspace, the current view or other engine state,
// then reads through number() or text(). Each of these resets the machine, builds a one-selector
// snippet, runs it and takes entry 1. A status from an earlier read does not survive the next one,
// so status() tells only about the latest read. State that a reset or a run would replace is read
// by calling systemInfoText() directly.
class SystemValueTest : public MachineTest {
 protected:
  // The stack height has to be exactly 1 before the entry is read. A selector that pushes nothing
  // therefore gives -999, which no test here expects, while a refused selector still pushes 0 and
  // reports through status().
  float number(int selector) {
    reset();
    op8(130, selector);
    op(1);
    runSnippet();
    EXPECT_EQ(numberTop(), 1) << selector;
    return numberTop() == 1 ? numberEntry(1) : -999.0f;
  }
  std::string text(int selector) {
    reset();
    op8(131, selector);
    op(1);
    runSnippet();
    EXPECT_EQ(textTop(), 1) << selector;
    return textTop() == 1 ? textEntry(1) : "<none>";
  }
};

TEST_F(SystemValueTest, InchAndMillimetreFollowTheWorkspaceUnits) {
  // unitFactor is the millimetres in one workspace unit. At 25.4 an inch is 25.4 / 25.4 = 1 unit
  // and a millimetre 1 / 25.4 = 0.0393701; at 1 they are 25.4 and 1.
  ws->unitFactor = 25.4f;
  EXPECT_FLOAT_EQ(number(6), 1.0f);
  EXPECT_NEAR(number(7), 0.0393701f, 1e-7f);
  ws->unitFactor = 1.0f;
  EXPECT_FLOAT_EQ(number(6), 25.4f);
  EXPECT_FLOAT_EQ(number(7), 1.0f);
  EXPECT_EQ(status(), "");
}

TEST_F(SystemValueTest, FixedNumbersAndConstants) {
  const struct {
    int selector;
    float value;
  } cases[] = {
      {33, 0.0f},   {48, 0.0f},      {37, 1.0f},      {56, 1.0f},        {55, 1e21f},
      {101, 0.5f},  {60, 120.0f},    {74, 134.0f},    {75, 140.0f},      {94, 159.0f},
      {133, 0.45359236f}, {134, 907.18475f}, {135, 1016.04694f}, {136, 0.09290304f}, {137, 4.8824277f},
  };
  // Compared exactly, without a tolerance: each float in the table has to be the very value the
  // selector pushes.
  for (const auto& c : cases) EXPECT_EQ(number(c.selector), c.value) << c.selector;
  EXPECT_EQ(status(), "");
}

// By hand: in millimetres W / 1000 = 0.3 kg per square metre, W / 4882.43
// pounds per square foot, C and C x 0.09290304 per area, 1.5 / 0.3 = 5 per
// kilogram; in inches the other way round.
TEST_F(SystemValueTest, BoardWeightAndCost) {
  ws->unitFactor = 1.0f;
  // Selector 125 divides by the board weight, so without WGHARA it has to give 0 rather than an
  // infinite or undefined quotient.
  EXPECT_EQ(number(125), 0.0f);  // no board weight yet
  // Each variable is defined and then given its number, and both calls answer 1 on success. ASSERT
  // stops the test here because all the values below are worked from these two.
  ASSERT_EQ(defineVariable(&ws->variables.store, engine::engineStatus().statusCode, "WGHARA"), 1);
  ASSERT_EQ(defineVariable(&ws->variables.store, engine::engineStatus().statusCode, "CSTARA"), 1);
  ASSERT_EQ(setNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "WGHARA", 300.0f), 1);
  ASSERT_EQ(setNumberVariable(&ws->variables.store, engine::engineStatus().statusCode, "CSTARA", 1.5f), 1);
  EXPECT_FLOAT_EQ(number(121), 0.3f);
  EXPECT_FLOAT_EQ(number(122), static_cast<float>(300.0 / 4882.43));
  EXPECT_FLOAT_EQ(number(123), 1.5f);
  EXPECT_FLOAT_EQ(number(124), static_cast<float>(1.5 * 0.09290304));
  EXPECT_FLOAT_EQ(number(125), 5.0f);
  // 1.5 x 0.09290304 = 0.13935 per square foot over 0.061445 pounds per square foot gives about
  // 2.268 per pound, which is the 5 per kilogram times 0.45359.
  EXPECT_FLOAT_EQ(number(126), static_cast<float>(1.5 * 0.09290304 / (300.0 / 4882.43)));
  // The stored 300 and 1.5 stay as they are but now count per square foot. Selector 121 becomes
  // 300 x 4.882427734375 = 1464.73, 123 becomes 1.5 / 0.09290304 = 16.146, and 126 is simply 1.5 /
  // 300 = 0.005.
  ws->unitFactor = 25.4f;
  EXPECT_FLOAT_EQ(number(121), static_cast<float>(300.0 * 4.882427734375));
  EXPECT_FLOAT_EQ(number(122), 300.0f);
  EXPECT_FLOAT_EQ(number(123), static_cast<float>(1.5 / 0.09290304));
  EXPECT_FLOAT_EQ(number(126), 0.005f);
  EXPECT_EQ(status(), "");
}

TEST_F(SystemValueTest, ProcessNumberIsTakenModuloTenThousand) {
  // The snippet runs in the test's own process, so getpid() gives the same number. Process 123456
  // would give 3456; a remainder below 10000 is exact in a float, so equality can be asked for.
  EXPECT_EQ(number(29), static_cast<float>(::getpid() % 10000));
}

// The release of the program that wrote the workspace, from its file
// version, as a number and as the text of the release ranges.
TEST_F(SystemValueTest, ReleaseOfTheWritingProgram) {
  // release counts in hundredths: 2607 is pushed as 26.07. Several file versions map to a whole
  // range of releases, so the number and the text are separate columns and neither can be worked
  // out from the other.
  const struct {
    uint16_t fileVersion;
    int release;
    const char* text;
  } cases[] = {
      {10009, 300, "Trevalnix 1.x-3.1x"}, {10010, 325, "Trevalnix 3.25-4.2x"},
      {10012, 441, "Trevalnix 4.41-5.2x"}, {10020, 600, "Trevalnix 6.0-6.33"},
      {10075, 607, "Trevalnix 6.07"},      {30070, 2607, "Trevalnix 26.07"},
  };
  for (const auto& c : cases) {
    ws->load.formatVersion = c.fileVersion;
    EXPECT_EQ(workspaceReleaseNumber(*ws), c.release) << c.fileVersion;
    EXPECT_FLOAT_EQ(number(195), static_cast<float>(c.release) / 100.0f) << c.fileVersion;
    EXPECT_EQ(text(55), c.text) << c.fileVersion;
  }
  // A format version of 0 names no release: the number is 0 and the text empty, and this is not
  // reported as an error.
  ws->load.formatVersion = 0;
  EXPECT_EQ(number(195), 0.0f);
  EXPECT_EQ(text(55), "");
  EXPECT_EQ(status(), "");
}

TEST_F(SystemValueTest, FixedTexts) {
  EXPECT_EQ(text(7), "MS");
  EXPECT_EQ(text(8), "WindowsNT");
  EXPECT_EQ(text(28), "X");
  for (const int empty : {41, 42, 52}) EXPECT_EQ(text(empty), "") << empty;
  EXPECT_EQ(status(), "");
}

TEST_F(SystemValueTest, DateTimeAndClockTexts) {
  // Only the shape of date and time can be checked, because the values move with the clock between
  // two reads.
  EXPECT_TRUE(std::regex_match(text(5), std::regex(R"(\d\d/\d\d/\d{4})"))) << text(5);
  EXPECT_TRUE(std::regex_match(text(6), std::regex(R"(\d\d:\d\d:\d\d)"))) << text(6);
  // Selector 61 gives milliseconds since 1970 in whole seconds, hence the three closing zeros. The
  // clock may tick between this line and the snippet, so a difference of up to two seconds is
  // accepted.
  const long long before = static_cast<long long>(std::time(nullptr)) * 1000;
  const std::string utc = text(61);
  EXPECT_TRUE(std::regex_match(utc, std::regex(R"(\d+000)"))) << utc;
  EXPECT_LE(std::llabs(std::stoll(utc) - before), 2000);
}

TEST_F(SystemValueTest, TemporaryFolderFollowsTheEnvironment) {
  const char* old = std::getenv("TMPDIR");
  // Copied at once, because setenv() may invalidate the pointer that getenv() returned. The
  // pointer itself is used later only to tell a variable that was unset from one that was empty.
  const std::string kept = old ? old : "";
  // A writable array and not a literal pointer: mkdtemp() replaces the six X characters in place,
  // and made then holds the real folder name.
  char made[] = "/tmp/sysvalXXXXXX";
  ASSERT_NE(::mkdtemp(made), nullptr);
  ::setenv("TMPDIR", made, 1);
  // Read while TMPDIR still points to the new folder. The comparison waits until the environment
  // is restored, working on this copy.
  const std::string folder = text(59);
  if (old) ::setenv("TMPDIR", kept.c_str(), 1);
  else ::unsetenv("TMPDIR");
  ::rmdir(made);
  // The selector adds the closing slash, which made itself does not have.
  EXPECT_EQ(folder, std::string(made) + "/");
}

TEST_F(SystemValueTest, LastErrorAndItsMessage) {
  // With no error recorded, asking for the last error is itself refused: the text is empty and the
  // status becomes UIENON.
  EXPECT_EQ(text(2), "");
  EXPECT_EQ(status(), "UIENON");
  EXPECT_EQ(text(3), "");
  EXPECT_EQ(status(), "UIENON");
  const std::string code = "UIENON";
  // Overwrites the first six characters in place; std::copy does not make room, so lastErrorStatus
  // must already hold at least that many.
  std::copy(code.begin(), code.end(), g.interpreter.recovery.lastErrorStatus.begin());
  // reset() keeps nothing of the interpreter, so set the error after it.
  resetIcodeCompiler(c);
  // Both selectors go into one snippet, so two texts are on the stack afterwards, in the order
  // they were pushed. text() cannot be used, since its reset() would wipe the recorded error.
  op8(131, 2);
  op8(131, 3);
  op(1);
  // The two refused reads above left their status behind, and with reset() bypassed it has to be
  // cleared by hand before the run.
  g.statusCode.clear();
  clearCommandState(g);
  runSnippet();
  ASSERT_EQ(textTop(), 2);
  EXPECT_EQ(textEntry(1), "UIENON");
  EXPECT_EQ(textEntry(2), "No current error code");
  EXPECT_EQ(status(), "");
}

TEST_F(SystemValueTest, WorkspaceNamesAndUnits) {
  ws->fileTitle = "carton.v1.ard";
  ws->filePath = "/designs/carton.v1.ard";
  ws->unitFactor = 25.4f;
  EXPECT_EQ(text(4), "carton.v1.ard");
  // Only the last extension is dropped, so the inner ".v1" stays.
  EXPECT_EQ(text(43), "carton.v1");
  EXPECT_EQ(text(53), "/designs/carton.v1.ard");
  EXPECT_EQ(text(47), "inches");
  EXPECT_EQ(text(48), "in");
  ws->unitFactor = 1.0f;
  EXPECT_EQ(text(47), "millimeters");
  EXPECT_EQ(text(48), "mm");
  EXPECT_EQ(status(), "");
  // From here on no workspace is current, although ws still exists. The unit selectors then have
  // no factor to work with and give an empty text or 0.
  CurrentContextScope none{nullptr, nullptr};
  EXPECT_EQ(text(47), "");
  EXPECT_EQ(status(), "UWSCUR");
  EXPECT_EQ(number(6), 0.0f);
}

TEST_F(SystemValueTest, ValuesOfTheCurrentView) {
  // Without a view each selector still pushes 0, but the status differs: UIDPOS for the position,
  // UILCUR for the angle.
  EXPECT_EQ(number(1), 0.0f);
  EXPECT_EQ(status(), "UIDPOS");  // no view
  EXPECT_EQ(number(3), 0.0f);
  EXPECT_EQ(status(), "UILCUR");
  EngineView view;
  CurrentContextScope scope{ws.get(), &view};
  ws->unitFactor = 25.4f;
  // Positions are held in millimetres and pushed in workspace units: 50.8 / 25.4 = 2 and -25.4 /
  // 25.4 = -1.
  view.currentPoint = {50.8f, -25.4f};
  // Minus a quarter turn in radians; it is pushed in degrees brought into the positive turn, -90 +
  // 360 = 270.
  view.currentAngle = -0.5f * 3.14159265f;
  // Item numbers are stored in hundredths, so 1250 is pushed as 12.5.
  view.viewItemNumber = 1250;
  view.transform = {0, 0, 3, 0, 0, -12};  // scale sqrt(|3 x -12|) = 6
  EXPECT_FLOAT_EQ(number(1), 2.0f);
  EXPECT_FLOAT_EQ(number(2), -1.0f);
  EXPECT_NEAR(number(3), 270.0f, 1e-3f);
  EXPECT_FLOAT_EQ(number(5), 12.5f);
  EXPECT_FLOAT_EQ(number(9), 6.0f);
  EXPECT_EQ(status(), "");
  // An angle this large is refused with UIDANG and 0 instead of being reduced to one turn.
  view.currentAngle = 1e10f;
  EXPECT_EQ(number(3), 0.0f);
  EXPECT_EQ(status(), "UIDANG");
  // The view is still the current one, but once inactive it gives the same answer for a position
  // as no view at all.
  view.active = 0;
  EXPECT_EQ(number(2), 0.0f);
  EXPECT_EQ(status(), "UIDPOS");
}

TEST_F(SystemValueTest, TextsOfWorkspaceVariables) {
  VariableWorkspace* store = &ws->variables.store;
  // Used repeatedly on the same name: GRAIN and SIDE are defined again on later rows, and the new
  // number has to take effect all the same.
  const auto setNumber = [&](const char* name, float value) {
    defineVariable(store, engine::engineStatus().statusCode, name);
    setNumberVariable(store, engine::engineStatus().statusCode, name, value);
  };
  // A name with a dot belongs to a group that is defined first, as "PPRS." is for "PPRS.NAME2$". A
  // null group means the name has none or that its group already exists.
  const auto setText = [&](const char* group, const char* name, const char* value) {
    if (group) defineVariable(store, engine::engineStatus().statusCode, group);
    defineVariable(store, engine::engineStatus().statusCode, name);
    setStringVariable(store, engine::engineStatus().statusCode, name, value);
  };
  EXPECT_EQ(text(44), "");  // GRAIN undefined: no text, no status
  EXPECT_EQ(text(45), "");
  EXPECT_EQ(status(), "");
  // SIDE feeds two selectors: 1 reads as "inside" through 45 and as "unprinted" through 46.
  const struct {
    const char* variable;
    float value;
    int selector;
    const char* text;
  } cases[] = {
      {"GRAIN", 2, 44, "horizontal"}, {"GRAIN", 1, 44, "vertical"},
      {"SIDE", 1, 45, "inside"},      {"SIDE", 0, 45, "outside"},
      {"SIDE", -1, 46, "printed"},    {"SIDE", 1, 46, "unprinted"},
      {"DSIDE", 1, 56, "Die Back Side"}, {"DSIDE", -1, 56, "Die Knife Side"},
  };
  for (const auto& c : cases) {
    setNumber(c.variable, c.value);
    EXPECT_EQ(text(c.selector), c.text) << c.variable << " " << c.value;
  }
  setText("PPRS.", "PPRS.NAME2$", "Bobst 106");
  EXPECT_EQ(text(49), "Bobst 106");
  setText(nullptr, "CFN$", "die.cf2");
  EXPECT_EQ(text(51), "die");
  // Serves to define the two group levels, "CFN." and "CFN.STD.", that the next name sits in.
  setText("CFN.", "CFN.STD.", "");
  setText(nullptr, "CFN.STD.CFN$", "std.cf2");
  // CFN$ still holds "die.cf2", so this shows that CFN.STD.CFN$ goes before it. The extension is
  // dropped in both cases.
  EXPECT_EQ(text(51), "std");
  EXPECT_EQ(status(), "");
}

TEST_F(SystemValueTest, SearchListAndRunningPrograms) {
  // The search path is shared by the whole process, so it is saved here and put back before
  // anything else is tested.
  const std::vector<platform::SearchPathEntry> saved = platform::getSearchPath();
  platform::setSearchPath({});
  platform::addSearchPathEntry(platform::kSearchText, "C:\\My Progs\\");
  platform::addSearchPathEntry(platform::kSearchProgram, "C:\\My Progs\\");
  platform::addSearchPathEntry(platform::kSearchWorkspace, "D:\\W\\");
  // Two entries for one folder are joined into one piece with both letters, "TI". The quotes
  // appear only around the piece whose folder contains a space.
  EXPECT_EQ(text(11), "\"C:\\My Progs\\,TI\" D:\\W\\,W");
  platform::setSearchPath(saved);
  CallLevels& calls = g.interpreter.calls;
  // Levels count from 1 and executionLevel is the deepest one running, so records 1 to 3 have to
  // be filled.
  calls.executionLevel = 3;
  calls.levelRecords[1] = LevelRecord{};
  calls.levelRecords[1].name = "MAIN  ";
  calls.levelRecords[1].callType = kCallExecute;
  calls.levelRecords[2].name = "MENU";
  calls.levelRecords[2].callType = kCallMenuProgram;
  calls.levelRecords[3].name = "SUB";
  calls.levelRecords[3].callType = kCallGosub;
  // Read straight from the running levels (a snippet run would replace them).
  const auto running = [&](int selector) {
    std::string out;
    EXPECT_TRUE(systemInfoText(g, selector, out));
    return out;
  };
  // Names run from the outermost level inwards, with the blanks that pad "MAIN  " removed.
  // Selectors 36 and 37 both give MAIN, the level entered by kCallExecute, and not the deeper menu
  // program or GOSUB.
  EXPECT_EQ(running(25), "MAIN MENU SUB");
  EXPECT_EQ(running(36), "MAIN");
  EXPECT_EQ(running(37), "MAIN");
  calls.executionLevel = 0;
}

TEST_F(SystemValueTest, PickUpReferenceAsLengthsAndDegrees) {
  ws->unitFactor = 25.4f;
  g.pickUp.first = {25.4f, 50.8f};
  g.pickUp.second = {-12.7f, 0.0f};
  g.pickUp.angle = 0.5f * 3.14159265f;
  g.pickUp.stretchX = 2.0f;
  g.pickUp.stretchY = 0.5f;
  // Selectors 188 to 194 in order: two points divided by 25.4, the angle in degrees, and the two
  // stretch factors, which are pure ratios and stay unconverted.
  const float expected[] = {1.0f, 2.0f, -0.5f, 0.0f, 90.0f, 2.0f, 0.5f};
  for (int i = 0; i < 7; ++i) EXPECT_NEAR(number(188 + i), expected[i], 1e-4f) << 188 + i;
  EXPECT_EQ(status(), "");
  g.pickUp = PickUpReference{};
}

// A top-level section of the workspace with the given box.
ItemTreeNode* addBoxedSection(EngineContext& workspace, const char* name, int16_t number, BoundingBox box) {
  if (!workspace.root) {
    workspace.root = newNamedSectionNode("");
    workspace.currentSection.workspace = &workspace;
    workspace.currentSection.section = workspace.root;
  }
  ItemTreeNode* node = nullptr;
  insertItemInSection(&workspace, newNamedSectionItem(name, number), workspace.root, &node);
  ItemTreeNode* section = lookupSection(&workspace, workspace.root, (std::string(":") + name).c_str());
  if (section) section->box = box;
  return section;
}

// A 500 x 400 sheet from (-50, -30) and a 300 x 200 design at (10, 20):
// trims by hand 60 left, 140 right, 150 top, 50 bottom.
TEST_F(SystemValueTest, SheetValuesFromTheSheetAndTheMainLayer) {
  ws->unitFactor = 1.0f;
  // With neither sheet nor design each of these gives 0 and not an error.
  for (const int selector : {107, 143, 200}) EXPECT_EQ(number(selector), 0.0f) << selector;
  addBoxedSection(*ws, "SHEET", 100, {-50.0f, 450.0f, -30.0f, 370.0f});
  EXPECT_EQ(number(143), 0.0f);  // no design box yet
  ItemTreeNode* design = addBoxedSection(*ws, "L1", 200, {10.0f, 310.0f, 20.0f, 220.0f});
  ASSERT_NE(design, nullptr);
  // Trims are differences of the box edges: left 10 - (-50) = 60, right 450 - 310 = 140, top 370 -
  // 220 = 150, bottom 20 - (-30) = 50.
  const struct {
    int selector;
    float millimetres;
  } cases[] = {
      {103, 500.0f}, {104, 400.0f}, {107, 300.0f}, {108, 200.0f}, {143, 60.0f},
      {144, 140.0f}, {145, 150.0f}, {146, 50.0f},  {200, -50.0f}, {201, -30.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(number(c.selector), c.millimetres) << c.selector;
  ws->unitFactor = 25.4f;
  // The boxes stay in millimetres when the units change; only the pushed value is divided, so the
  // 500 wide sheet becomes 19.685 inches.
  for (const auto& c : cases) EXPECT_FLOAT_EQ(number(c.selector), c.millimetres / 25.4f) << c.selector;
  EXPECT_EQ(status(), "");
}

TEST_F(SystemValueTest, SheetMarginsAsStored) {
  ws->unitFactor = 25.4f;
  EXPECT_EQ(number(202), 0.0f);
  VariableWorkspace* store = &ws->variables.store;
  // The groups are defined from the outside in, before the four margins that sit in them.
  for (const char* group : {"LAY.", "LAY.SHT1."})
    ASSERT_EQ(defineVariable(store, engine::engineStatus().statusCode, group), 1) << group;
  const struct {
    const char* name;
    float value;
    int selector;
  } cases[] = {{"LAY.SHT1.LEFT", 0.5f, 202}, {"LAY.SHT1.RIGHT", 0.75f, 203},
               {"LAY.SHT1.TOP", 1.25f, 204}, {"LAY.SHT1.BOTTOM", 2.0f, 205}};
  for (const auto& c : cases) {
    ASSERT_EQ(defineVariable(store, engine::engineStatus().statusCode, c.name), 1) << c.name;
    ASSERT_EQ(setNumberVariable(store, engine::engineStatus().statusCode, c.name, c.value), 1) << c.name;
  }
  // No unit conversion here, unlike the sheet sizes: 0.5 comes back as 0.5 although unitFactor is
  // 25.4.
  for (const auto& c : cases) EXPECT_EQ(number(c.selector), c.value) << c.name;
  EXPECT_EQ(status(), "");
}

TEST_F(SystemValueTest, DrawingSettingsAndEngineVersion) {
  ws->unitFactor = 25.4f;
  ws->textDefaults.size = 12.7f;
  ws->textDefaults.lineType = 7;
  ws->textDefaults.pointage = 3;
  ws->textDefaults.rotation = 0.5f * 3.14159265f;
  ws->textDefaults.slant = -0.25f * 3.14159265f;
  // The text size is a length, 12.7 / 25.4 = 0.5, while line type and pointage are plain numbers.
  // The slant keeps its sign and comes out as -45, where the view's angle would be turned to 315.
  const struct {
    int selector;
    float value;
  } cases[] = {{10, 0.5f}, {12, 7.0f}, {13, 3.0f}, {15, 90.0f}, {16, -45.0f}, {34, 184.0f}};
  for (const auto& c : cases) EXPECT_NEAR(number(c.selector), c.value, 1e-4f) << c.selector;
  EXPECT_EQ(status(), "");
  ws->textDefaults = TextDefaults{};
}

TEST_F(SystemValueTest, FileOfTheLastError) {
  EXPECT_EQ(text(27), "");
  g.interpreter.recovery.errorFileName = "BOXMAKE   ";
  // systemInfoText() is called directly because the reset() in text() would lose this name. The
  // padding blanks are removed from the result.
  std::string out;
  EXPECT_TRUE(systemInfoText(g, 27, out));
  EXPECT_EQ(out, "BOXMAKE");
  g.interpreter.recovery.errorFileName.clear();
}

TEST_F(SystemValueTest, OptionSwitchesAsOnOrOff) {
  // Without a view its switches give no text; the cursor is always on.
  EXPECT_EQ(text(16), "");
  EXPECT_EQ(text(19), "ON");
  EngineView view;
  CurrentContextScope scope{ws.get(), &view};
  // This switch belongs to the workspace, the next four to the view, and the rest to the shared
  // text screen and text output.
  ws->bridgeSettings.autoOn[0] = 1;
  view.options.plotFollowing = 0;
  view.options.positionFollowing = {1, 1};
  view.options.originFollowing = {0, 0};
  view.options.complement = 1;
  TextScreen& screen = textScreen();
  // Screen and text output outlive this test, so their switches are saved and put back. The checks
  // in between are EXPECTs, which do not leave the test early and skip the restoring.
  const uint8_t keptSeed = screen.seedMenuCursor;
  const uint8_t keptPlot = screen.menuPlot;
  const uint8_t keptBell = textOutput().bellEnabled;
  screen.seedMenuCursor = 0;
  screen.menuPlot = 1;
  textOutput().bellEnabled = 0;
  const struct {
    int selector;
    const char* text;
  } cases[] = {{15, "ON"}, {16, "OFF"}, {17, "ON"}, {18, "OFF"}, {19, "ON"},
               {20, "ON"}, {21, "OFF"}, {22, "OFF"}, {26, "ON"}};
  for (const auto& c : cases) EXPECT_EQ(text(c.selector), c.text) << c.selector;
  screen.seedMenuCursor = keptSeed;
  screen.menuPlot = keptPlot;
  textOutput().bellEnabled = keptBell;
  ws->bridgeSettings.autoOn[0] = 0;
  EXPECT_EQ(status(), "");
}

TEST_F(SystemValueTest, UndoAndRedoCounts) {
  // Bare counts with no undo steps behind them, so they are set to 0 again once read.
  ws->undo.undoCount = 3;
  ws->undo.redoCount = 1;
  EXPECT_EQ(number(50), 3.0f);
  EXPECT_EQ(number(51), 1.0f);
  ws->undo.undoCount = 0;
  ws->undo.redoCount = 0;
}

// #L is the last item at or before the view's next item number; #Section
// the path of the section new items go into.
TEST_F(SystemValueTest, LastItemAndSectionOfTheView) {
  EXPECT_EQ(number(4), 0.0f);
  EXPECT_EQ(status(), "UILCUR");
  EXPECT_EQ(text(1), "");
  EXPECT_EQ(status(), "UWSCUR");
  ItemTreeNode* layer = addBoxedSection(*ws, "L1", 100, {});
  ASSERT_NE(layer, nullptr);
  for (const int16_t n : {100, 300}) {
    engine::LineItem* item = testkit::line({0.0f, 0.0f}, {10.0f, 0.0f});
    item->number = n;
    ItemTreeNode* node = nullptr;
    insertItemInSection(ws.get(), item, layer, &node);
  }
  EngineView view;
  CurrentContextScope scope{ws.get(), &view};
  setSectionCursor(ws.get(), layer, &view.targetCursor);
  const struct {
    int16_t next;
    float last;
    const char* status;
  } cases[] = {{250, 1.0f, ""}, {300, 3.0f, ""}, {3000, 3.0f, ""}, {50, 0.0f, "UIDLIN"}};
  for (const auto& c : cases) {
    view.viewItemNumber = c.next;
    EXPECT_FLOAT_EQ(number(4), c.last) << c.next;
    EXPECT_EQ(status(), c.status) << c.next;
  }
  EXPECT_EQ(text(1), ":L1");
  // The root's path is the bare colon, with no name after it.
  setSectionCursor(ws.get(), ws->root, &view.targetCursor);
  EXPECT_EQ(text(1), ":");
  EXPECT_EQ(status(), "");
}

}  // namespace system_values_test
}  // namespace
}  // namespace engine::testing
