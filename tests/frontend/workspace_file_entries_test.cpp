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
#include "engine/sections/paste_section.h"
#include "engine/session/engine_defaults.h"
#include "engine/standard_designs/design_rebuild.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "platform/search_path.h"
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
    std::vector<std::uint8_t> bytes(c.bytes->begin(), c.bytes->end());
    const std::vector<std::uint8_t> kept = bytes;
    EXPECT_EQ(engineFileKind(bytes.data(), bytes.size()), c.kind) << *c.bytes;
    EXPECT_EQ(bytes, kept);  // the caller's bytes are not the scratch
  }
  EXPECT_EQ(engineFileKind(nullptr, 0), 0);
  EXPECT_EQ(engineForeign3DFileKind("C:\\models\\box.WRL"), 31);
  EXPECT_EQ(engineForeign3DFileKind("scene.gltf"), 79);
  EXPECT_EQ(engineForeign3DFileKind("carton.xrq"), 0);
}

TEST(WorkspaceFileEntries, TheTwoSearchesWalkTextAndWorkspaceEntries) {
  const std::vector<platform::SearchPathEntry> kept = platform::getSearchPath();
  const fs::path dir = testkit::testScratchFolder("wsfe");
  fs::create_directories(dir / "text");
  fs::create_directories(dir / "designs");
  std::ofstream(dir / "designs" / "box.xrq") << "x";
  const std::string text = (dir / "text").string() + "\\";
  const std::string designs = (dir / "designs").string() + "\\";
  platform::setSearchPath({{text, "", platform::kSearchText, 0}, {designs, "", platform::kSearchWorkspace, 0}});
  std::string out;
  EXPECT_EQ(engineFindFileOnPath("box.xrq", out), 0);
  EXPECT_EQ(out, text + "box.xrq");  // the last path tried
  EXPECT_EQ(engineFindFileOnPathAlt("box.xrq", out), 1);
  EXPECT_EQ(out, designs + "box.xrq");

  // An entry added once, found, then removed by its folder in other letters.
  std::ofstream(dir / "text" / "notes.txt") << "x";
  EXPECT_TRUE(engineRemoveSearchPathEntry(text, platform::kSearchText));
  EXPECT_EQ(engineFindFileOnPath("notes.txt", out), 0);
  ASSERT_TRUE(engineAddSearchPathEntry(text, platform::kSearchText));
  ASSERT_TRUE(engineAddSearchPathEntry(text, platform::kSearchText));
  EXPECT_EQ(platform::getSearchPath().size(), 2u);
  EXPECT_EQ(engineFindFileOnPath("notes.txt", out), 1);
  std::string upper = text;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(engineRemoveSearchPathEntry(upper, platform::kSearchText));
  EXPECT_FALSE(engineRemoveSearchPathEntry(text, platform::kSearchText));
  platform::setSearchPath(kept);
}

TEST(WorkspaceFileEntries, SettingsReachTheEngineDefaults) {
  const EngineDefaults kept = engineDefaults();
  engineSetUnitFormat(1.004f, 'D', 4);
  EXPECT_EQ(engineDefaults().inchFormat.letter, 'D');
  EXPECT_EQ(engineDefaults().inchFormat.decimals, 4);
  engineSetUnitFormat(25.4f, 'F', 1);
  EXPECT_EQ(engineDefaults().metricFormat.letter, 'F');
  EXPECT_EQ(engineDefaults().metricFormat.decimals, 1);
  EXPECT_EQ(engineDefaults().inchFormat.decimals, 4);
  engineSetUnitFormat(1.006f, 'E', 2);  // outside the tolerance: metric
  EXPECT_EQ(engineDefaults().metricFormat.letter, 'E');

  const std::string longName(70, 'n');
  engineSetOutputNames(longName, "Sample");
  EXPECT_EQ(std::strlen(engineDefaults().outputName1.data()), 49u);
  EXPECT_STREQ(engineDefaults().outputName2.data(), "Sample");

  engineSetAppDataValue(-7);
  engineSetDimensionFormatFlags(0x21);
  engineSetPdfStartupOptions(true, false, true);
  EXPECT_EQ(engineGetAppDataValue(), -7);
  EXPECT_EQ(engineGetDimensionFormatFlags(), 0x21);
  EXPECT_EQ(engineDefaults().pdfHonourRotation, 1);
  EXPECT_EQ(engineDefaults().pdfOutlineMissingChars, 0);
  EXPECT_EQ(engineDefaults().pdfExportRgb, 1);
  engineDefaults() = kept;
}

class ClearHistoryTest : public HistoryTest {};

TEST_F(ClearHistoryTest, TheWorkspacesHistoryGoesAndItsDesignStays) {
  VariableWorkspace* vars = &workspace.variables.store;
  step({"LINE 0,0 10,0"});
  step({"LINE 0,0 0,10"});
  ASSERT_NE(makeRebuildSection(&workspace), nullptr);
  ASSERT_NE(newPasteEntry(&workspace, 100), nullptr);
  ASSERT_EQ(defineVariable(vars, engineStatus().statusCode, "CFN."), 1);
  ASSERT_EQ(defineVariable(vars, engineStatus().statusCode, "CFN.STD."), 1);
  ASSERT_EQ(defineVariable(vars, engineStatus().statusCode, "KEEP"), 1);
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

}  // namespace workspace_file_entries_test
}  // namespace
}  // namespace engine
