// The entries of files and engine settings: file kinds from a short buffer,
// the search-path walks by entry kind, the unit formats chosen by factor and
// the output names cut to their field.
#include "frontend/workspace_file_entries.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/hint_record.h"
#include "engine/context/workspace.h"
#include "engine/sections/paste_section.h"
#include "engine/sections/section_names.h"
#include "engine/session/engine_globals.h"
#include "engine/session/engine_defaults.h"
#include "engine/standard_designs/design_rebuild.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "platform/search_path.h"
#include "testkit/geometry_kit.h"
#include "testkit/scratch_folder.h"
#include "tests/engine/undo/history_fixture.h"

namespace engine {
namespace {
namespace workspace_file_entries_test {

namespace fs = std::filesystem;

TEST(WorkspaceFileEntries, FileKindsOfShortBuffersAndExtensions) {
  const std::string pdf = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n";
  const std::string hpgl = "IN;SP1;PU0,0;PD100,0,100,100,0,100,0,0;PU;SP0;";
  const std::string text = "A carton with a tuck flap.\n";
  struct Case {
    const std::string* bytes;
    int kind;
  };
  for (const Case& c : {Case{&pdf, 13}, Case{&hpgl, 7}, Case{&text, 0}}) {
    // The bytes go into a vector that the call could write to, and the second copy shows whether
    // it did.
    std::vector<std::uint8_t> bytes(c.bytes->begin(), c.bytes->end());
    const std::vector<std::uint8_t> kept = bytes;
    EXPECT_EQ(engineFileKind(bytes.data(), bytes.size()), c.kind) << *c.bytes;
    EXPECT_EQ(bytes, kept);  // the caller's bytes are not the scratch
  }
  // A null buffer of length 0 gives the same answer as unrecognised text.
  EXPECT_EQ(engineFileKind(nullptr, 0), 0);
  // The extension is matched whatever its case: .WRL is in capitals here, .gltf below in small
  // letters.
  EXPECT_EQ(engineForeign3DFileKind("C:\\models\\box.WRL"), 31);
  EXPECT_EQ(engineForeign3DFileKind("scene.gltf"), 79);
  EXPECT_EQ(engineForeign3DFileKind("carton.xrq"), 0);
}

TEST(WorkspaceFileEntries, TheTwoSearchesWalkTextAndWorkspaceEntries) {
  // The search path is shared by the whole process, so it is saved here and put back at the end of
  // the test.
  const std::vector<platform::SearchPathEntry> kept = platform::getSearchPath();
  const fs::path dir = testkit::testScratchFolder("wsfe");
  fs::create_directories(dir / "text");
  fs::create_directories(dir / "designs");
  std::ofstream(dir / "designs" / "box.xrq") << "x";
  // The entry carries its own trailing separator, since the paths expected below are the folder
  // and the file name joined with nothing between them.
  const std::string text = (dir / "text").string() + "\\";
  const std::string designs = (dir / "designs").string() + "\\";
  // The file lies only in the second folder, whose entry is of the workspace kind. A search that
  // ignored the kinds would find it from either entry function.
  platform::setSearchPath({{text, "", platform::kSearchText, 0}, {designs, "", platform::kSearchWorkspace, 0}});
  std::string out;
  // A miss returns 0 yet still fills the output, so callers must go by the return value and not by
  // whether the string is empty.
  EXPECT_EQ(engineFindFileOnPath("box.xrq", out), 0);
  EXPECT_EQ(out, text + "box.xrq");  // the last path tried
  EXPECT_EQ(engineFindFileOnPathAlt("box.xrq", out), 1);
  EXPECT_EQ(out, designs + "box.xrq");

  // An entry added once, found, then removed by its folder in other letters.
  std::ofstream(dir / "text" / "notes.txt") << "x";
  // notes.txt stays on disk while its entry is gone, so the miss on the next line shows that only
  // listed folders are searched.
  EXPECT_TRUE(engineRemoveSearchPathEntry(text, platform::kSearchText));
  EXPECT_EQ(engineFindFileOnPath("notes.txt", out), 0);
  ASSERT_TRUE(engineAddSearchPathEntry(text, platform::kSearchText));
  // Adding the same folder and kind again reports success but makes no second entry: the designs
  // entry and this one make 2.
  ASSERT_TRUE(engineAddSearchPathEntry(text, platform::kSearchText));
  EXPECT_EQ(platform::getSearchPath().size(), 2u);
  EXPECT_EQ(engineFindFileOnPath("notes.txt", out), 1);
  std::string upper = text;
  // The cast matters because toupper is undefined for negative char values, which bytes above 127
  // can be.
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(engineRemoveSearchPathEntry(upper, platform::kSearchText));
  // The upper-case removal already took the entry, so there is nothing left to remove and the
  // answer is false.
  EXPECT_FALSE(engineRemoveSearchPathEntry(text, platform::kSearchText));
  platform::setSearchPath(kept);
}

TEST(WorkspaceFileEntries, SettingsReachTheEngineDefaults) {
  // This is a copy, while engineDefaults() gives access to the live settings; assigning the copy
  // back at the end undoes the changes made here.
  const EngineDefaults kept = engineDefaults();
  // The factor only selects which format is set. 1.004 still counts as 1, meaning inches, while
  // 1.006 further down does not, so the limit lies between them.
  engineSetUnitFormat(1.004f, 'D', 4);
  EXPECT_EQ(engineDefaults().inchFormat.letter, 'D');
  EXPECT_EQ(engineDefaults().inchFormat.decimals, 4);
  engineSetUnitFormat(25.4f, 'F', 1);
  EXPECT_EQ(engineDefaults().metricFormat.letter, 'F');
  EXPECT_EQ(engineDefaults().metricFormat.decimals, 1);
  // Setting the metric format must leave the inch format as it was, still with 4 decimals.
  EXPECT_EQ(engineDefaults().inchFormat.decimals, 4);
  engineSetUnitFormat(1.006f, 'E', 2);  // outside the tolerance: metric
  EXPECT_EQ(engineDefaults().metricFormat.letter, 'E');

  const std::string longName(70, 'n');
  engineSetOutputNames(longName, "Sample");
  // Of the 70 characters 49 are kept, followed by the terminating zero that strlen relies on.
  EXPECT_EQ(std::strlen(engineDefaults().outputName1.data()), 49u);
  EXPECT_STREQ(engineDefaults().outputName2.data(), "Sample");

  engineSetAppDataValue(-7);
  engineSetDimensionFormatFlags(0x21);
  // The middle value differs from its neighbours, so swapping it with either of them would show in
  // the checks below.
  engineSetPdfStartupOptions(true, false, true);
  EXPECT_EQ(engineGetAppDataValue(), -7);
  EXPECT_EQ(engineGetDimensionFormatFlags(), 0x21);
  EXPECT_EQ(engineDefaults().pdfHonourRotation, 1);
  EXPECT_EQ(engineDefaults().pdfOutlineMissingChars, 0);
  EXPECT_EQ(engineDefaults().pdfExportRgb, 1);
  engineDefaults() = kept;
}

// GoogleTest names a suite after its fixture class, so this empty class gives the tests below a
// suite of their own on the history fixture.
class ClearHistoryTest : public HistoryTest {};

TEST_F(ClearHistoryTest, TheWorkspacesHistoryGoesAndItsDesignStays) {
  VariableWorkspace* vars = &workspace.variables.store;
  // Two steps are run so that there is undo history to clear.
  step({"LINE 0,0 10,0"});
  step({"LINE 0,0 0,10"});
  ASSERT_NE(makeRebuildSection(&workspace), nullptr);
  ASSERT_NE(newPasteEntry(&workspace, 100), nullptr);
  ASSERT_EQ(defineVariable(vars, engineStatus().statusCode, "CFN."), 1);
  ASSERT_EQ(defineVariable(vars, engineStatus().statusCode, "CFN.STD."), 1);
  // This name lies outside the CFN. group and must survive the clearing, which shows that the
  // variables are not simply all dropped.
  ASSERT_EQ(defineVariable(vars, engineStatus().statusCode, "KEEP"), 1);
  // The section has to exist now, or finding none after the clearing would prove nothing.
  ASSERT_NE(child("REBUILD", workspace.root), nullptr);
  engineClearWorkspaceHistory(&workspace);
  EXPECT_EQ(workspace.undo.undoList, nullptr);
  EXPECT_EQ(workspace.undo.redoList, nullptr);
  EXPECT_EQ(workspace.undo.undoCount, 0);
  EXPECT_EQ(pasteSection(&workspace), nullptr);
  EXPECT_EQ(child("REBUILD", workspace.root), nullptr);
  EXPECT_FALSE(isVariableDefined(vars, engineStatus().statusCode, "CFN."));
  EXPECT_TRUE(isVariableDefined(vars, engineStatus().statusCode, "KEEP"));
  // Again, with nothing left to clear: no status is left behind.
  engineClearWorkspaceHistory(&workspace);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

// The copy owns what it holds: releasing it leaves the source's design and
// variables (the address sanitiser sees a shared tree freed twice).
TEST_F(ClearHistoryTest, AWorkspaceCopyIsIndependentOfItsSource) {
  VariableWorkspace* vars = &workspace.variables.store;
  step({"LINE 0,0 10,0"});
  ASSERT_EQ(setNumberVariable(vars, engineStatus().statusCode, "L", 120.0f), 1);
  setWorkspaceFileName(&workspace, "/designs/CARTON.XRQ");
  workspace.designSettings[6][15] = 7;
  WorkspacePtr copy = makeWorkspace(*workspace.services);
  copy->root = newNamedSectionNode("OLD");  // what the target held goes
  // The copy returns its target, which already holds a root of its own at this point.
  ASSERT_EQ(copyWorkspaceFields(copy.get(), &workspace), copy.get());
  ASSERT_NE(copy->root, nullptr);
  // Different root pointers mean that the tree was duplicated and not shared, which the release of
  // the copy below depends on.
  EXPECT_NE(copy->root, workspace.root);
  EXPECT_EQ(copy->fileTitle, "CARTON.XRQ");
  EXPECT_EQ(copy->designSettings[6][15], 7);
  float length = 0.0f;
  EXPECT_EQ(getNumberVariable(&copy->variables.store, engineStatus().statusCode, "L", length), 1);
  EXPECT_EQ(length, 120.0f);
  EXPECT_EQ(copy->undo.undoList, nullptr) << "the history is not shared";
  // The copy is released before the source is read again, so anything the two still shared would
  // be gone by then.
  copy.reset();
  EXPECT_NE(workspace.root, nullptr);
  EXPECT_EQ(getNumberVariable(vars, engineStatus().statusCode, "L", length), 1);
  // Onto itself: the texts stay.
  EXPECT_EQ(copyWorkspaceFields(&workspace, &workspace), &workspace);
  // A copy that emptied its target before reading the source would lose these texts when both are
  // the same workspace.
  EXPECT_EQ(workspace.filePath, "/designs/CARTON.XRQ");
  EXPECT_EQ(workspace.fileTitle, "CARTON.XRQ");
}

TEST(WorkspaceFileEntries, AHintRecordStartsEmptyInModeTwo) {
  HintRecord record;
  // Each field checked below first gets a value other than the expected one, so a field the
  // initialiser skipped would show.
  record.items = testkit::line({0, 0}, {5, 0});
  record.boxes.push_back(BoundingBox{0, 1, 0, 1});
  record.fullRedraw = record.highlight = 1;
  record.mode = 7;
  initPlotHintRecord(&record);
  EXPECT_EQ(record.items, nullptr);
  EXPECT_TRUE(record.boxes.empty());
  EXPECT_EQ(record.fullRedraw, 0);
  EXPECT_EQ(record.highlight, 0);
  EXPECT_EQ(record.mode, 2);
}

TEST(WorkspaceFileEntries, ApplicationSwitchesComeBackAsStored) {
  engineSetStartupSwitchB(3);
  engineSetEngineSwitch(1);
  engineSetPartsOptions({1, 2, 3, 4, 5, 6, 7});
  engineSetUserDefaultsBlock({0.5f, 1.5f, 2.5f, 3.5f}, 1);
  engineSetLayoutOption(9);
  // This is a reference into the globals, so the checks through it must come before the reset
  // below, which would turn its values back to the defaults.
  const ApplicationSettingSwitches& s = engineGlobals().applicationSwitches;
  EXPECT_EQ(engineGetStartupSwitchB(), 3);
  // Only switch B was set; A must still be 0, which shows that the two are stored apart.
  EXPECT_EQ(engineGetStartupSwitchA(), 0);
  EXPECT_EQ(s.engineSwitch, 1);
  // The last elements are checked, here index 6 of seven, so an array copied short would be
  // noticed.
  EXPECT_EQ(s.partsOptions[6], 7);
  EXPECT_EQ(s.userDefaults[3], 3.5f);
  EXPECT_EQ(s.userDefaultsSwitch, 1);
  EXPECT_EQ(s.layoutOption, 9);
  engineGlobals().applicationSwitches = ApplicationSettingSwitches{};
  int marker = 0;
  EXPECT_EQ(engineSetGraphicPointer(&marker), &marker);
  EXPECT_EQ(engineGraphicPointer(), &marker);
  // The marker is a local variable, so the stored pointer has to be cleared before the test
  // returns and leaves it dangling.
  engineSetGraphicPointer(nullptr);
}

}  // namespace workspace_file_entries_test
}  // namespace
}  // namespace engine
