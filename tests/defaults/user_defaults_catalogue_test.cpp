// The top of the defaults tree: the root's children and the start-up and
// design folders in their order, storage paths of groups built alone, files
// written with flat sections, the linked start-up groups' rows, and the
// single-design parameter sets with their own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "defaults/defaults_services.h"
#include "engine/plot_output/style_sets.h"
#include "frontend/plot_option_entries.h"
#include "defaults/plotting_style_table.h"
#include "defaults/property_groups.h"
#include "defaults/registry_groups.h"
#include "defaults/single_design_param_sets.h"
#include "defaults/startup_app_groups.h"
#include "defaults/startup_linked_groups.h"
#include "defaults/user_defaults_catalogue.h"
#include "defaults_fixture.h"
#include "pal/registry.h"
#include "platform/settings.h"

namespace defaults_test {
namespace {
namespace user_defaults_catalogue_test {

using namespace defaults;

// Builds the defaults tree and its groups in memory, feeds them small files from a scratch folder
// and compares the values, names and paths that come out. userFile also names the file in the
// registry, where a Load with the user origin finds it, while LoadFile is handed a path directly.
// Groups built alone need registerTree first to find their nested section. The parameter set tests
// add a second level: the user file lists sets, and a set then reads a file of its own. Question
// handlers and the save-all answer outlive the objects of a test, so the tests that set them clear
// them again.
class Catalogue : public DefaultsFilesTest {
 protected:
  // Writes the user's defaults file and names it in the registry.
  void userFile(const std::string& name, const std::string& text) {
    writeFile(name, text);
    setValue(u"USERDFLT", path(name));
  }
  // The tree is needed just while its paths are registered: top is gone when this returns, yet
  // groups built later still find their place.
  static void registerTree() {
    CTrevalnixDefaults top;
    RegisterParentPaths(top);
  }
};

// The position in the result is the child's position in the folder, which the order checks below
// rely on.
std::vector<WText> childNames(const CDefaultContainer& folder) {
  std::vector<WText> names;
  for (const auto& child : folder.children) names.push_back(child->GetName());
  return names;
}

TEST(CatalogueOrder, TheRootAndItsFoldersHoldTheirChildrenInOrder) {
  CTrevalnixUserDefaults root;
  EXPECT_EQ(root.GetName(), u"Defaults");
  EXPECT_EQ(root.GetLabelId(), 22584);
  const std::vector<WText> rootNames = childNames(root);
  // Asserted, because the loop below indexes rootNames unchecked, up to 51.
  ASSERT_EQ(rootNames.size(), root_children::kCount);
  // Chosen positions are pinned, not the whole list. With the count they still catch a shifted
  // child: one inserted before 33 would move the Subtype Catalog to 34.
  const std::pair<size_t, const char16_t*> rootExpected[] = {
      {0, u"Startup Defaults"},  {1, u"Design Defaults"},  {2, u"Property Defaults"},
      {3, u"Style catalog"},     {8, u"Outputs"},          {12, u"Plotting Style Catalog"},
      {13, u"Special rule types"}, {17, u"Single design parameter sets"}, {18, u"Bridging"},
      {24, u"Output Destination"}, {25, u"Digitizer table"}, {33, u"Subtype Catalog"},
      {36, u"Customized toolbars data"}, {51, u"Annotation Symbols"},
  };
  for (const auto& [index, name] : rootExpected) EXPECT_EQ(rootNames[index], name) << index;

  // A cast to a reference throws on a wrong class, so the test ends here instead of reading
  // another kind of folder.
  auto& startup = dynamic_cast<CStartupDefaults&>(*root.children[root_children::kStartup]);
  EXPECT_EQ(startup.GetLabelId(), 22548);
  ASSERT_EQ(startup.children.size(), CStartupDefaults::kCount);
  const std::tuple<size_t, const char16_t*, std::int32_t> startupExpected[] = {
      {0, u"Units and formatting", 22582}, {1, u"CloseUp Defaults", 22966}, {2, u"Snap Options", 22580},
      {3, u"Overrun/Underrun", 22556},     {5, u"MRU File List", 23994},    {7, u"AutoSave Options", 24034},
      {9, u"Dimension Format Table", 24308}, {23, u"PDF Options", 18574},   {26, u"Nudge options", 20081},
      {27, u"DXF DWG Options", 18605},     {31, u"Dropout Check Options", 29515},
      {32, u"Doc Name Case Option", 19458}, {34, u"Parts Management Options", 19711},
      {35, u"Canvas Layout Options", 19815}, {37, u"Tool Layer Options", 25265},
      {38, u"Rectangle From Line Options", 25278}, {44, u"Mouse Setting", 20557}, {46, u"Fill Display", 20718},
  };
  for (const auto& [index, name, label] : startupExpected) {
    EXPECT_EQ(startup.children[index]->GetName(), name) << index;
    EXPECT_EQ(startup.children[index]->GetLabelId(), label) << index;
  }

  auto& design = dynamic_cast<CStartupDesignDefaults&>(*root.children[root_children::kDesign]);
  ASSERT_EQ(design.children.size(), CStartupDesignDefaults::kCount);
  EXPECT_EQ(design.GetLabelId(), 23001);
  const std::pair<size_t, const char16_t*> designExpected[] = {
      {0, u"Screen Color"}, {1, u"Default Board"}, {2, u"Parameter sets"}, {3, u"Plotting Style"},
      {7, u"Rule labels"},  {13, u"Distribute layers"}, {15, u"Database"},
  };
  for (const auto& [index, name] : designExpected) EXPECT_EQ(design.children[index]->GetName(), name) << index;
  // A matching name does not prove the class, and another test casts this kind of child to read
  // its SingleDesign setting.
  EXPECT_NE(dynamic_cast<CDefaultParameterSets*>(design.children[CStartupDesignDefaults::kParameterSets].get()),
            nullptr);
}

TEST_F(Catalogue, GroupsBuiltAloneFindTheirPlaceOnceTheTreeIsRegistered) {
  // Has to stand before registerTree: a group without a registered place has its own name as its
  // whole path.
  EXPECT_EQ(CAutoSaveOptions().GetPath(), u"AutoSave Options");
  registerTree();
  CTrevalnixDefaults top;
  // The top folder's name is empty and adds nothing to a path, not even a separator, so paths
  // start at Defaults or Application Data.
  EXPECT_EQ(top.GetPath(), u"");
  EXPECT_EQ(CTrevalnixUserDefaults().GetPath(), u"Defaults");
  EXPECT_EQ(CAutoSaveOptions().GetPath(), u"Defaults\\Startup Defaults\\AutoSave Options");
  EXPECT_EQ(CScreenColorDefaults().GetPath(), u"Defaults\\Design Defaults\\Screen Color");
  EXPECT_EQ(CDefWindowPosInfo().GetPath(), u"Application Data\\DefWindowPosInfo");
  // The hatch group's nested placement groups share its display name; the
  // group built alone still stands in the property folder.
  EXPECT_EQ(CHatchDefaults().GetPath(), u"Defaults\\Property Defaults\\Hatch");
}

TEST_F(Catalogue, TheRootRefusesKindsItDoesNotRead) {
  // The file says 9 where a new list holds 4, so the size read below tells whether the file was
  // used.
  userFile("user.adf", "DEFAULTS\nDefaults\n\nStartup Defaults\n\nMRU File List\nMRUFileListSize=00000009\n\n_\n_\n_\n");
  CTrevalnixUserDefaults root;
  // A refused kind must leave the tree as it was made. Had one of these loads read the file, the
  // size checked next would be 9 instead of 4.
  for (std::int32_t kind : {kOriginNotLoaded, kOriginParameterSet, kOriginRefused, kOriginUserThenShared})
    EXPECT_EQ(root.Load(kind, 1), kLoadNotDone) << kind;
  auto& startup = *static_cast<CDefaultContainer*>(root.children[0].get());
  EXPECT_EQ(IntAt(*static_cast<CDefaultContainer*>(startup.children[CStartupDefaults::kMRUFileList].get()), 0), 4);
  EXPECT_EQ(root.Load(kOriginUser, 1), kLoadDone);
  EXPECT_EQ(IntAt(*static_cast<CDefaultContainer*>(startup.children[CStartupDefaults::kMRUFileList].get()), 0), 9);
}

// Files written before the groups stood in the tree hold each group as a
// section of its own at the top; they are read into the whole tree and into
// groups built alone.
TEST_F(Catalogue, FlatSectionsOfEarlierFilesStayReadable) {
  userFile("flat.adf",
           "DEFAULTS\nMRU File List\nMRUFileListSize=00000007\n\n_\nText\nFontName=Courier\n\n_\n"
           "Parameter sets\nSingleDesign=Std\n\n_\n");
  CTrevalnixUserDefaults root;
  ASSERT_EQ(root.Load(kOriginUser, 1), kLoadDone);
  // The three groups lie in three different folders, startup, design and property, so a flat
  // section has to be found from each of them.
  auto& startup = dynamic_cast<CStartupDefaults&>(*root.children[0]);
  auto& design = dynamic_cast<CStartupDesignDefaults&>(*root.children[1]);
  auto& properties = dynamic_cast<CPropertyDefaults&>(*root.children[2]);
  EXPECT_EQ(IntAt(dynamic_cast<CMRUFileList&>(*startup.children[CStartupDefaults::kMRUFileList]), 0), 7);
  EXPECT_EQ(TextAt(properties.Group<CTextDefaults>(CPropertyDefaults::kText), CTextDefaults::kFontName), u"Courier");
  EXPECT_EQ(TextAt(dynamic_cast<CDefaultParameterSets&>(*design.children[2]), CDefaultParameterSets::kSingleDesign),
            u"Std");

  // Once registered, the lone group has a nested path, but this file holds no section there. The 7
  // can therefore only come from the flat section.
  registerTree();
  CMRUFileList alone;
  ASSERT_EQ(alone.Load(kOriginUser, 1), kLoadDone);
  EXPECT_EQ(IntAt(alone, 0), 7);
}

TEST_F(Catalogue, ATablesItemsAreNeverSoughtAsSectionsOfTheirOwn) {
  // Proof is here the name of a flat section at the top and, below, of an item in the table. The
  // section must not be taken for the item's own, so IsOutputOnly stays off although the file sets
  // it to 1.
  writeFile("items.adf", "DEFAULTS\nProof\nIsOutputOnly=00000001\n\n_\n");
  CPlottingStyleTable table;
  table.AddItem(u"Proof");
  // The load counts as done even though nothing in the file belongs to the table.
  ASSERT_EQ(table.LoadFile(path("items.adf")), kLoadDone);
  EXPECT_FALSE(BoolAt(static_cast<CDefaultContainer&>(*table.children[0]), 0));
}

TEST_F(Catalogue, NestedSectionsWinOverFlatOnes) {
  // The same setting stands in both places with different values, 2 nested and 8 flat, so the
  // result shows which one was taken.
  userFile("both.adf",
           "DEFAULTS\nDefaults\n\nStartup Defaults\n\nMRU File List\nMRUFileListSize=00000002\n\n_\n_\n_\n"
           "MRU File List\nMRUFileListSize=00000008\n\n_\n");
  registerTree();
  CMRUFileList alone;
  ASSERT_EQ(alone.Load(kOriginUser, 1), kLoadDone);
  EXPECT_EQ(IntAt(alone, 0), 2);
}

TEST(LinkedStartupGroups, RowsAndDefaults) {
  CNudgeOpt nudge;
  // The child counts in this test are asserted because the reads after them index the children
  // directly, here up to 11.
  ASSERT_EQ(nudge.children.size(), 12u);
  EXPECT_TRUE(BoolAt(nudge, 0));
  EXPECT_FLOAT_EQ(FloatAt(nudge, 5), 0.0625f);
  EXPECT_FLOAT_EQ(FloatAt(nudge, 11), 1.0f);
  CStartupOurunOptions overrun;
  EXPECT_FLOAT_EQ(FloatAt(overrun, 0), 3.175f);
  EXPECT_EQ(IntAt(overrun, 3), 3);
  EXPECT_EQ(TextAt(overrun, 4), u"1/8");
  CToolLayerOptions toolLayer;
  const bool toolLayerOn[] = {true, true, false, true, false};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(BoolAt(toolLayer, i), toolLayerOn[i]) << i;
  CPDFStartupOptions pdf;
  EXPECT_FALSE(BoolAt(pdf, 0));
  EXPECT_TRUE(BoolAt(pdf, 1));
  EXPECT_FALSE(BoolAt(pdf, 2));
  CCanvasLayoutOptions canvas;
  ASSERT_EQ(canvas.children.size(), 18u);
  EXPECT_FLOAT_EQ(FloatAt(canvas, 0), 2540.0f);
  EXPECT_EQ(IntAt(canvas, CCanvasLayoutOptions::kFillDirection), 3);
  EXPECT_EQ(static_cast<CCADDefault&>(*canvas.children[11]).fileKey, u"ShowPartNamesinLayout");
  CPartsMgmtOptions parts;
  ASSERT_EQ(parts.children.size(), 19u);
  EXPECT_EQ(TextAt(parts, CPartsMgmtOptions::kPartsAutogenerateSeperator), u"^");
  EXPECT_EQ(IntAt(parts, CPartsMgmtOptions::kPartsAutogenerateDigits), 2);
}

TEST(LinkedStartupGroups, PartFrameDisplayCutsTheOptions) {
  CPartsMgmtOptions parts;
  // Never filled, so it keeps the record's own initial values for comparison.
  PartFrameDisplayRecord fresh;
  PartFrameDisplayRecord record;
  FillPartFrameDisplay(parts, record);
  // With the options untouched, the frame text colour stays at the record's initial value, while
  // the active frame colour is filled with 16750899.
  EXPECT_EQ(record.frameTextColour, fresh.frameTextColour);
  EXPECT_EQ(record.activeFrameColour, 16750899u);
  static_cast<CNumDefault&>(*parts.children[CPartsMgmtOptions::kFrameTextColor]).valueWord = 0x123456;
  // The border option is cut to its low 16 bits, so 0x12345 arrives as 0x2345. The colour set
  // above it passes whole, as 0x123456 needs more than 16 bits.
  static_cast<CNumDefault&>(*parts.children[CPartsMgmtOptions::kPartFrameBorderOption]).valueWord = 0x12345;
  FillPartFrameDisplay(parts, record);
  EXPECT_EQ(record.frameTextColour, 0x123456u);
  EXPECT_EQ(record.frameBorderOption, 0x2345);
  // An option that was not set leaves its field at the initial value, even when the same record is
  // filled a second time.
  EXPECT_EQ(record.inactiveFrameColour, fresh.inactiveFrameColour);
}

TEST(LinkedStartupGroups, TheFontMapTableKeepsOneItem) {
  CDxfDwgOptionsDef dxf;
  auto& table = dynamic_cast<CDxfDwgFontMapData&>(*dxf.children[1]);
  EXPECT_EQ(table.GetName(), u"FontMapDef");
  ASSERT_EQ(table.children.size(), 1u);
  auto& item = dynamic_cast<CParameterSetTableData&>(*table.children[0]);
  EXPECT_EQ(item.GetName(), u"FontMap");
  // The item's current path text differs from the built-in text of its setting: FontMap.xml
  // against Parameters.zip.
  EXPECT_EQ(item.GetPathNameText(), u"FontMap.xml");
  EXPECT_EQ(item.GetPathNameSetting()->defaultText, u"Parameters.zip");
  // Asking for another name gives back the one item there is, so a caller cannot assume that the
  // returned item bears the name it passed.
  EXPECT_EQ(table.AddItem(u"Other"), &item);
  EXPECT_EQ(table.children.size(), 1u);
}

// ---- parameter sets ----

TEST_F(Catalogue, SetFilePathsStayInTheirKindsFolder) {
  // The file needs no content: a set's path is formed beside the user file, so its place is what
  // counts.
  userFile("user.adf", "DEFAULTS\n");
  CSingleDesignParamSetItem set;
  set.GetPathNameSetting()->valueText = u"Corrugated.adf";
  EXPECT_EQ(GetSetFilePath(set, kOriginUser), path("Corrugated.adf"));
  // For a tree that was not loaded there is no folder to add, and the stored name comes back as it
  // stands. The parameter set kind gives an empty path instead.
  EXPECT_EQ(GetSetFilePath(set, kOriginNotLoaded), u"Corrugated.adf");
  EXPECT_EQ(GetSetFilePath(set, kOriginParameterSet), u"");
  // Saving beside a written file matches the name's form to that file.
  set.GetPathNameSetting()->valueText = u"Corrugated.adf";
  // Corrugated.adf turns into Corrugated.zip because the written file is copy.zip, and the folder
  // is the one that file lies in.
  EXPECT_EQ(GetSetFileSavePath(set, kOriginUserFile, path("copy.zip")), path("Corrugated.zip"));
  EXPECT_EQ(GetSetFileSavePath(set, kOriginExample, path("copy.zip")), u"");
  // These names are refused for reading and for saving alike, with an empty path as the answer:
  // steps to the parent with either separator, a bare .., a drive prefix, and an empty name.
  for (const char16_t* name : {u"..\\x.adf", u"../x.adf", u"..", u"C:x.adf", u""}) {
    set.GetPathNameSetting()->valueText = name;
    EXPECT_EQ(GetSetFilePath(set, kOriginUser), u"") << platform::wstringToUtf8(name);
    EXPECT_EQ(GetSetFileSavePath(set, kOriginUserFile, path("copy.adf")), u"") << platform::wstringToUtf8(name);
  }
}

class ParameterSets : public Catalogue {
 protected:
  // A user file naming "Std" as the default single-design set and holding
  // two sets, "Std" (its own file gives side 2) and "Lost" (no file).
  void writeSets() {
    // Tables that a test builds alone find the nested section of the sets through these registered
    // paths.
    registerTree();
    // SingleDesign holds the set's whole path from Defaults down, not the bare name Std. The #
    // marks the two sets as items of the table.
    userFile("user.adf",
             "DEFAULTS\nDefaults\n\nDesign Defaults\n\nParameter sets\n"
             "SingleDesign=Defaults\\Single design parameter sets\\Std\n\n_\n_\n"
             "Single design parameter sets\n\n#Std\nPathName=Std.adf\n\n_\n#Lost\nPathName=Lost.adf\n\n_\n_\n_\n");
    // A set file has its own head line, PARAMETERS, and its own root section, Parameters. Side is
    // 2 here where a set that has read nothing holds 1, so the tests can tell whether this file
    // was used.
    writeFile("Std.adf", "PARAMETERS\nParameters\n\nStartup defaults\n\nSide defaults\nSide=00000002\nWarn=00000001\n\n_\n"
                         "Bridging formulae\nBriFormulaRegKey=Bridging\\Corrugated\n\n_\n_\n_\n");
  }
  // The cast is unchecked, so index must be one of the positions of CSingleDesignStartupDefaults,
  // whose children are read here as containers.
  static const CDefaultContainer& group(CSingleDesignParamSetItem& item, size_t index) {
    return static_cast<const CDefaultContainer&>(*item.Content().Startup()->children[index]);
  }
};

TEST_F(ParameterSets, ASetReadsItsOwnFileOnce) {
  writeSets();
  CSingleDesignParamSets table;
  ASSERT_EQ(table.Load(kOriginUser, 1), kLoadDone);
  ASSERT_EQ(table.children.size(), 2u);
  auto& set = dynamic_cast<CSingleDesignParamSetItem&>(*table.children[0]);
  // Loading the table reads the sets' entries from the user file and no more. A set's own file
  // waits until that set is loaded with kOriginParameterSet.
  EXPECT_FALSE(set.content->loaded);
  EXPECT_EQ(set.Load(kOriginParameterSet, 1), kLoadDone);
  EXPECT_EQ(set.originKind, kOriginUser) << "reading its file keeps the set's origin";
  EXPECT_TRUE(set.content->loaded);
  EXPECT_EQ(IntAt(group(set, CSingleDesignStartupDefaults::kSide), CSideDefaultsSD::kSide), 2);
  EXPECT_EQ(TextAt(group(set, CSingleDesignStartupDefaults::kBridging), 0), u"Bridging\\Corrugated");

  auto& lost = dynamic_cast<CSingleDesignParamSetItem&>(*table.children[1]);
  // Lost.adf is never written, so this load fails. The entry stays in the table but is marked
  // neither loaded nor in use.
  EXPECT_EQ(lost.Load(kOriginParameterSet, 1), kLoadNotDone);
  EXPECT_FALSE(lost.content->loaded);
  EXPECT_FALSE(lost.inUse);
}

// Looks for the table by class, so it does not depend on its index among the root's children. The
// table belongs to root, which must outlive the reference; a tree without one throws and ends the
// test.
CSingleDesignParamSets& setTable(CTrevalnixUserDefaults& root) {
  for (auto& child : root.children)
    if (auto* table = dynamic_cast<CSingleDesignParamSets*>(child.get())) return *table;
  throw std::runtime_error("no single-design table");
}

// Gives the live setting, so writing to it changes the set in memory. The const group() above is
// for reading.
CDefault& sideValue(CSingleDesignParamSetItem& set) {
  auto& side = static_cast<CDefaultContainer&>(*set.Content().Startup()->children[CSingleDesignStartupDefaults::kSide]);
  return *side.children[CSideDefaultsSD::kSide];
}

// Saving the user defaults writes each set's own file beside them, without
// asking, and a fresh tree reads back what was saved.
TEST_F(ParameterSets, SavingTheUserDefaultsWritesTheSetFilesAndReadsBack) {
  writeSets();
  {
    CTrevalnixUserDefaults root;
    ASSERT_EQ(root.Load(kOriginUser, 1), kLoadDone);
    auto& stdSet = dynamic_cast<CSingleDesignParamSetItem&>(*setTable(root).children[0]);
    ASSERT_EQ(stdSet.Load(kOriginParameterSet, 1), kLoadDone);
    // The text is in the stored form, eight digits, and replaces the 2 that was read from Std.adf.
    sideValue(stdSet).SetValueText(u"00000003");
    // Set by hand, so that the check after the save can show the flag being cleared.
    root.changed = true;
    setSetSaveQuestionHandler([](const WText&, const WText&) -> SetSaveAnswer {
      ADD_FAILURE() << "the user defaults' own sets are saved without asking";
      return SetSaveAnswer::Skip;
    });
    ASSERT_EQ(root.SaveWithVersion(path("user.adf"), kOriginUser, false), kLoadDone);
    // Without this the handler would stay installed after the test and answer later saves.
    setSetSaveQuestionHandler(nullptr);
    EXPECT_FALSE(root.changed);
    EXPECT_EQ(root.filePath, path("user.adf"));
  }
  // The first tree was destroyed with its block, so from here on the values can only come from the
  // files. Searching backwards from position 0 matches at the very start alone, so a result of 0
  // means the set file still opens with its head line.
  EXPECT_EQ(readFile("Std.adf").rfind("PARAMETERS\n", 0), 0u);
  CTrevalnixUserDefaults again;
  ASSERT_EQ(again.Load(kOriginUser, 1), kLoadDone);
  auto& stdSet = dynamic_cast<CSingleDesignParamSetItem&>(*setTable(again).children[0]);
  ASSERT_EQ(stdSet.Load(kOriginParameterSet, 1), kLoadDone);
  EXPECT_EQ(IntAt(group(stdSet, CSingleDesignStartupDefaults::kSide), CSideDefaultsSD::kSide), 3);
  // A setting that was not touched has to survive the save along with the changed one.
  EXPECT_EQ(TextAt(group(stdSet, CSingleDesignStartupDefaults::kBridging), 0), u"Bridging\\Corrugated");
}

// A save elsewhere asks once per set; "all" writes the rest without asking,
// beside the written file, with the set's file name matched to its form.
TEST_F(ParameterSets, ASaveElsewhereAsksAndAllAnswersTheRest) {
  writeSets();
  // The save needs an existing folder; AFailedSaveKeepsTheTreeChangedAndSaysWhy shows it failing
  // without one.
  std::filesystem::create_directories(std::filesystem::path(platform::wstringToUtf8(path("copy"))));
  CTrevalnixUserDefaults root;
  ASSERT_EQ(root.Load(kOriginUser, 1), kLoadDone);
  std::vector<WText> asked;
  // The handler holds asked by reference, so it has to be removed before asked goes out of scope.
  setSetSaveQuestionHandler([&](const WText& name, const WText& file) {
    asked.push_back(name + u"|" + file);
    return SetSaveAnswer::WriteAll;
  });
  ASSERT_EQ(root.SaveWithVersion(path("copy/saved.zip"), kOriginUserFile, false), kLoadDone);
  setSetSaveQuestionHandler(nullptr);
  // The table holds two sets, yet one question was put, for Std. The answer stands afterwards in
  // saveAllParameterSets, as checked below.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], u"Std|" + path("copy/Std.zip"));
  EXPECT_TRUE(saveAllParameterSets());
  EXPECT_FALSE(readFile("copy/Std.zip").empty());
  auto& stdSet = dynamic_cast<CSingleDesignParamSetItem&>(*setTable(root).children[0]);
  // The new name is also put into the tree in memory, not just into the written copy.
  EXPECT_EQ(stdSet.GetPathNameText(), u"Std.zip");

  // Reload clears the answer and reads the tree from where it came.
  root.originKind = kOriginUserFile;
  // Origin and path are set by hand so that Reload reads the saved copy; with the user origin it
  // would go back to the user's file.
  root.filePath = path("copy/saved.zip");
  // Taken before Reload and read after it, so this relies on Reload keeping the item object in
  // place.
  auto& stdSet2 = dynamic_cast<CSingleDesignParamSetItem&>(*setTable(root).children[0]);
  EXPECT_EQ(root.Reload(), kLoadDone);
  EXPECT_FALSE(saveAllParameterSets());
  EXPECT_EQ(stdSet2.GetPathNameText(), u"Std.zip");
}

TEST_F(ParameterSets, AFailedSaveKeepsTheTreeChangedAndSaysWhy) {
  writeSets();
  CTrevalnixUserDefaults root;
  ASSERT_EQ(root.Load(kOriginUser, 1), kLoadDone);
  root.changed = true;
  // The folder is never created, so the write cannot succeed.
  const WText target = path("missing/user.adf");
  EXPECT_EQ(root.SaveWithVersion(target, kOriginUser, false), kLoadNotDone);
  // The flag has to stay set after a failure, or the unsaved change would pass for a saved one.
  EXPECT_TRUE(root.changed);
  EXPECT_NE(lastDefaultsErrorText().find(target), WText::npos);
  EXPECT_EQ(root.SaveToFile(WText(), 0), kLoadNotDone) << "no target chosen";
}

// Reload drops what was changed in memory since the tree was read.
TEST_F(ParameterSets, ReloadReadsTheUserFileAgain) {
  userFile("user.adf", "DEFAULTS\nDefaults\n\nStartup Defaults\n\nMRU File List\nMRUFileListSize=00000006\n\n_\n_\n_\n");
  CTrevalnixUserDefaults root;
  ASSERT_EQ(root.Load(kOriginUser, 1), kLoadDone);
  // This reference is also used after Reload, which therefore has to refill the existing groups
  // and not replace them.
  auto& mru = *static_cast<CDefaultContainer*>(
      static_cast<CDefaultContainer*>(root.children[0].get())->children[CStartupDefaults::kMRUFileList].get());
  ASSERT_EQ(IntAt(mru, 0), 6);
  // Changes memory alone. The file still says 6, and that is what Reload has to bring back.
  mru.children[0]->SetValueText(u"00000002");
  ASSERT_EQ(IntAt(mru, 0), 2);
  // Set by hand to show that Reload drops a standing save-all answer.
  setSaveAllParameterSets(true);
  EXPECT_EQ(root.Reload(), kLoadDone);
  EXPECT_FALSE(saveAllParameterSets());
  EXPECT_EQ(IntAt(mru, 0), 6);
  // Reload goes by the tree's own origin, and a refused one leaves it nothing to read.
  root.originKind = kOriginRefused;
  EXPECT_EQ(root.Reload(), kLoadNotDone);
}

TEST_F(ParameterSets, TheStartupSetIsAppliedByNameOrByDefault) {
  writeSets();
  CSingleDesignParamSets table;
  CSingleDesignParamSetItem item;
  // The empty name leads to the default set, found through GetDefaultSingleDesignParamSet, and so
  // to Std and its Side of 2. The test does not load the table beforehand; the call sees to that
  // itself.
  item.LoadFromNamedSet(table, GetDefaultSingleDesignParamSet, WText());
  EXPECT_EQ(IntAt(group(item, CSingleDesignStartupDefaults::kSide), CSideDefaultsSD::kSide), 2);
  EXPECT_TRUE(BoolAt(group(item, CSingleDesignStartupDefaults::kSide), CSideDefaultsSD::kWarn));

  CSingleDesignParamSets other;
  CSingleDesignParamSetItem unknown;
  // A name that is given but not found does not fall back to the default set: Std would have given
  // Side 2, and the item keeps its initial 1.
  unknown.LoadFromNamedSet(other, GetDefaultSingleDesignParamSet, u"Defaults\\Single design parameter sets\\None");
  EXPECT_EQ(IntAt(group(unknown, CSingleDesignStartupDefaults::kSide), CSideDefaultsSD::kSide), 1);
  // The default set is an entry of another class than the new one: it is left as made.
  struct OtherKind : CSingleDesignParamSetItem {
    using CSingleDesignParamSetItem::CSingleDesignParamSetItem;
  };
  // OtherKind adds nothing to its base, so its class is the only difference from the first case.
  // That Side stays 1 shows that being derived from the set's class is not enough.
  OtherKind otherKind;
  CSingleDesignParamSets again;
  loadFromNamedSet(otherKind, again, GetDefaultSingleDesignParamSet, WText());
  EXPECT_EQ(IntAt(group(otherKind, CSingleDesignStartupDefaults::kSide), CSideDefaultsSD::kSide), 1);

  // A new set of the table starts as a copy of the default one.
  CSingleDesignParamSets target;
  // The caller owns the new item. Its content already counts as loaded without a Load here,
  // because the default set's file was read for the copy.
  std::unique_ptr<CDefaultContainer> fresh = target.CreateItem(u"Mine");
  auto& made = dynamic_cast<CSingleDesignParamSetItem&>(*fresh);
  EXPECT_TRUE(made.content->loaded);
  EXPECT_EQ(IntAt(group(made, CSingleDesignStartupDefaults::kSide), CSideDefaultsSD::kSide), 2);
  EXPECT_TRUE(target.children.empty()) << "a new item is not appended";
}


// ---- plotting styles ----

const CPlottingStyleLineType* entryOf(const CPlottingStyleTableItem& item, std::int32_t lineType) {
  for (const auto& child : item.children)
    if (auto* entry = dynamic_cast<const CPlottingStyleLineType*>(child.get()); entry && IntAt(*entry, 0) == lineType)
      return entry;
  return nullptr;
}

TEST(PlottingStyles, ANewStyleHoldsTheStandardLineTypes) {
  CPlottingStyleTable table;
  std::unique_ptr<CDefaultContainer> made = table.CreateItem(u"Proof");
  auto& item = dynamic_cast<CPlottingStyleTableItem&>(*made);
  // Three fixed settings and 273 line types, 0 to 272, make 276 children. Line type n therefore
  // stands at child n + 3, as the next two lines check at both ends.
  ASSERT_EQ(item.children.size(), 276u);
  EXPECT_EQ(item.children[3]->GetName(), u"LineType0");
  EXPECT_EQ(item.children[275]->GetName(), u"LineType272");
  const std::pair<std::int32_t, std::array<std::int32_t, 4>> cases[] = {
      {1, {1, 4, 0, 0}},   {2, {2, 4, 2, 0}},   {12, {4, 4, 0, 0}},  {99, {0, 4, 0, 0}}, {148, {1, 12, 0, 0}},
      {146, {1, 8, 0, 0}}, {35, {23, 4, 1, 0}}, {170, {4, 4, 2, 0}}, {0, {4, 4, 2, 0}}, {272, {4, 4, 2, 0}},
  };
  for (const auto& [lineType, numbers] : cases) {
    std::array<std::int32_t, 4> found{};
    ASSERT_TRUE(item.LookupLineType(lineType, found)) << lineType;
    EXPECT_EQ(found, numbers) << lineType;
  }
  // Line type 300 lies past the last one, 272. The sevens show that a failed lookup leaves the
  // caller's array alone, so its result has to be checked before the numbers are used.
  std::array<std::int32_t, 4> untouched{7, 7, 7, 7};
  EXPECT_FALSE(item.LookupLineType(300, untouched));
  EXPECT_EQ(untouched, (std::array<std::int32_t, 4>{7, 7, 7, 7}));
}

TEST_F(Catalogue, ReadStylesResetTheirEntriesAndResolveInheritance) {
  // Numbers are stored in hexadecimal, so LineTypeID 0000000C is line type 12. The three styles
  // differ in kind: Only12 lists a single entry, Adv announces two advanced entries but also holds
  // a LineType5, and AdvZero is advanced without giving a count.
  writeFile("styles.adf",
            "DEFAULTS\nPlotting Style Catalog\n\n"
            "#Only12\n\n#LineType12\nLineTypeID=0000000C\nLineSel=LAYER 3\nLineAttr=3 8 0 5\n_\n_\n"
            "#Adv\nIsAdvanced=00000001\nNumAdvanced=00000002\n\n#LineType1\nLineSel=TYPE 2\n_\n"
            "#LineType5\nLineSel=LAYER 9\n_\n_\n"
            "#AdvZero\nIsAdvanced=00000001\n_\n_\n");
  CPlottingStyleTable table;
  ASSERT_EQ(table.LoadFile(path("styles.adf")), kLoadDone);
  ASSERT_EQ(table.children.size(), 3u);
  auto& only12 = dynamic_cast<CPlottingStyleTableItem&>(*table.children[0]);
  // One entry came from the file. The other 272 are there because reading first resets the style
  // to its standard entries.
  EXPECT_EQ(only12.children.size(), 276u);
  // None of these line types is in the file. They take over both the numbers and the selection of
  // line type 12, which is.
  for (std::int32_t lineType : {170, 174, 179, 194, 202}) {
    const CPlottingStyleLineType* entry = entryOf(only12, lineType);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Attributes(), (std::array<std::int32_t, 4>{3, 8, 0, 5})) << lineType;
    EXPECT_EQ(TextAt(*entry, 1), u"LAYER 3") << lineType;
  }
  // Line types 186 and 175 inherit from ones the file does not mention, so they end up with
  // standard numbers and not with those of line type 12.
  EXPECT_EQ(entryOf(only12, 186)->Attributes(), (std::array<std::int32_t, 4>{1, 4, 0, 0})) << "from line type 1";
  EXPECT_EQ(entryOf(only12, 175)->Attributes(), (std::array<std::int32_t, 4>{5, 4, 2, 0})) << "from line type 95";

  auto& advanced = dynamic_cast<CPlottingStyleTableItem&>(*table.children[1]);
  ASSERT_EQ(advanced.children.size(), 5u) << "an entry the reset did not make is not read";
  // LineType0 is not in the file and keeps the selection that the reset gave it. LineType1 is in
  // the file, so TYPE 2 replaces its selection.
  EXPECT_EQ(TextAt(static_cast<CDefaultContainer&>(*advanced.children[3]), 1), u"(Remainder)");
  EXPECT_EQ(TextAt(static_cast<CDefaultContainer&>(*advanced.children[4]), 1), u"TYPE 2");

  auto& advancedZero = dynamic_cast<CPlottingStyleTableItem&>(*table.children[2]);
  // Without a count of advanced entries the style gets the full standard set, although it is
  // flagged as advanced.
  EXPECT_EQ(advancedZero.children.size(), 276u);
  // These are the standard numbers of line type 12. A style that was just made holds 4 4 2 0 for
  // line type 170, so inheritance is resolved when a style is read, not when it is created.
  EXPECT_EQ(entryOf(advancedZero, 170)->Attributes(), (std::array<std::int32_t, 4>{4, 4, 0, 0}));
}


TEST(PlottingStyles, AnAddedLineTypeHoldsItsRecordAndItsNumbersSetOneByOne) {
  CPlottingStyleTableItem item(nullptr, u"Direct");
  EXPECT_EQ(item.children.size(), 3u) << "built directly: the three fixed settings only";
  PlotStyleLineTypeSeed record(5);
  EXPECT_FALSE(record.named);
  EXPECT_EQ(record.numbers, (std::array<std::int32_t, 4>{1, 4, 0, 0}));
  record.name = u"LAYER 2";
  record.numbers = {3, 8, 1, -1};
  // The entry's name and its line type are independent: this one is called LineType0 and holds
  // number 5.
  CPlottingStyleLineType& entry = item.AddLineType(u"LineType0", record);
  ASSERT_EQ(item.children.size(), 4u);
  EXPECT_EQ(item.children.back().get(), &entry);
  EXPECT_TRUE(entry.inUse);
  const auto& id = dynamic_cast<const CCADDefault&>(*entry.children[0]);
  const auto& selection = dynamic_cast<const CCADDefault&>(*entry.children[1]);
  const auto& attributes = dynamic_cast<const CCADDefault&>(*entry.children[2]);
  EXPECT_EQ(id.valueWord, 5u);
  // The record goes into the current values, while the defaults stay zero or empty.
  EXPECT_EQ(id.defaultWord, 0u);
  EXPECT_EQ(selection.valueText, u"LAYER 2");
  EXPECT_EQ(attributes.valueText, u"3 8 1 -1");
  EXPECT_TRUE(selection.defaultText.empty() && attributes.defaultText.empty());

  // Replaces one number inside the stored text: index 1 turns 3 8 1 -1 into 3 12 1 -1.
  entry.SetAttribute(1, 12);
  EXPECT_EQ(attributes.valueText, u"3 12 1 -1");
  // Indexes run from 0 to 3. Index 4 is ignored and the text stays as it was.
  entry.SetAttribute(4, 9);
  EXPECT_EQ(attributes.valueText, u"3 12 1 -1");
  EXPECT_EQ(entry.Attribute(3), -1);

  // A text is read with the four-number format: what it does not hold reads as 0.
  const std::pair<const char16_t*, std::array<std::int32_t, 4>> texts[] = {
      {u"", {0, 0, 0, 0}}, {u"3 8", {3, 8, 0, 0}}, {u"7 x 2 2", {7, 0, 0, 0}}, {u"1 2 3 4 5", {1, 2, 3, 4}}};
  // Reading stops at the first part that is not a number: in "7 x 2 2" the x ends it, and both 2s
  // are lost. A fifth number is left unread.
  for (const auto& [text, numbers] : texts) {
    static_cast<CTextDefault&>(*entry.children[2]).valueText = text;
    EXPECT_EQ(entry.Attributes(), numbers) << U(text);
  }

  const PlotStyleLineTypeSeed advanced(WText(u"(Remainder)"));
  EXPECT_TRUE(advanced.named);
  EXPECT_EQ(advanced.lineType, 0);
  PlotStyleLineTypeSeed crease(2);
  // Fills in the standard numbers of line type 2, the same 2 4 2 0 that a new style holds for it.
  ApplyStandardLineType(crease);
  EXPECT_EQ(crease.numbers, (std::array<std::int32_t, 4>{2, 4, 2, 0}));
}

// Answers the copy's question No and keeps its text.
struct AnswerNo {
  // The handler captures this, so the object must stay where it was built and must not be copied
  // while the handler is installed.
  AnswerNo() {
    setQuestionHandler([this](const WText& text, const WText&) {
      asked.push_back(text);
      return false;
    });
  }
  // Runs before asked is destroyed, so the handler never writes into a list that is gone.
  ~AnswerNo() { setQuestionHandler(nullptr); }
  std::vector<WText> asked;
};

TEST(PlottingStyles, ACopyTakesEveryEntryOfItsSourceAndItsOwnName) {
  CPlottingStyleTable table;
  auto* standard = dynamic_cast<CPlottingStyleTableItem*>(table.AddItem(u"Proof"));
  auto* advanced = dynamic_cast<CPlottingStyleTableItem*>(table.AddItem(u"Adv"));
  ASSERT_TRUE(standard && advanced);
  // Makes the style advanced by hand: first the flag, then the count, then SetAdvancedLineTypes,
  // which replaces the standard entries with two at children 3 and 4.
  static_cast<CNumDefault&>(*advanced->children[1]).valueWord = 1;
  static_cast<CNumDefault&>(*advanced->children[2]).valueWord = 2;
  advanced->SetAdvancedLineTypes(2);
  auto& second = static_cast<CDefaultContainer&>(*advanced->children[4]);
  static_cast<CTextDefault&>(*second.children[1]).valueText = u"TYPE 2";
  advanced->inUse = true;
  advanced->changed = false;

  CPlottingStyleTable copies;
  auto* target = dynamic_cast<CPlottingStyleTableItem*>(copies.AddItem(u"Target"));
  // Copying a style onto itself is accepted and answers like a finished copy.
  EXPECT_EQ(target->CopyFrom(*target, false, true), kCopyContainer);
  ASSERT_EQ(target->CopyFrom(*advanced, false, true), kCopyContainer);
  ASSERT_EQ(target->children.size(), 5u);
  EXPECT_EQ(target->children[4]->GetName(), u"LineType1");
  EXPECT_EQ(TextAt(static_cast<CDefaultContainer&>(*target->children[4]), 1), u"TYPE 2");
  EXPECT_TRUE(BoolAt(*target, 1));
  EXPECT_TRUE(target->inUse);
  EXPECT_FALSE(target->changed);

  // A standard style onto the advanced one gives back all 273 entries.
  ASSERT_EQ(target->CopyFrom(*standard, false, true), kCopyContainer);
  // Entries are replaced, not merged: the target goes from 5 children back to the full 276.
  EXPECT_EQ(target->children.size(), 276u);
  std::array<std::int32_t, 4> crease{};
  ASSERT_TRUE(target->LookupLineType(2, crease));
  EXPECT_EQ(crease, (std::array<std::int32_t, 4>{2, 4, 2, 0}));

  // A target in use is asked about first; No leaves it as it is.
  target->inUse = true;
  AnswerNo no;
  // The second argument turns the question on. The copy before this one passed false and went
  // through, though the target was in use then as well.
  EXPECT_EQ(target->CopyFrom(*advanced, true, true), kCopyRefused);
  ASSERT_EQ(no.asked.size(), 1u);
  EXPECT_NE(no.asked[0].find(u"Target"), WText::npos);
  EXPECT_EQ(target->children.size(), 276u);

  EXPECT_EQ(standard->MakeCopyName(), u"Copy_of_Proof");
  table.AddItem(u"Copy_of_Proof");
  // The plain copy name is taken by the item just added, so a number is appended.
  EXPECT_EQ(standard->MakeCopyName(), u"Copy_of_Proof(1)");
}

// The catalogue's styles by name, nested tables in place: a style of the
// user's level takes the place of a listed one of its name, one of the
// shared level does not.
TEST(PlottingStyles, EachNameIsListedOnceAndTheUsersStyleWins) {
  CPlottingStyleTable table;
  // The origin is set directly in place of a load. Child 0 is the output-only flag, used here to
  // tell styles of the same name apart.
  auto add = [](CTableDefaults& into, const char16_t* name, std::int32_t origin, bool outputOnly) {
    CDefaultContainer* item = into.AddItem(name);
    item->originKind = origin;
    static_cast<CNumDefault&>(*item->children[0]).valueWord = outputOnly ? 1 : 0;
  };
  add(table, u"Proof", kOriginShared, false);
  CTableDefaults* nested = table.AddSubTable(u"More");
  ASSERT_NE(nested, nullptr);
  add(*nested, u"Mono", kOriginShared, false);
  add(table, u"Proof", kOriginUser, true);
  add(table, u"Mono", kOriginShared, true);
  // Four styles share two names. The user's Proof takes the shared one's place at index 0, and the
  // second Mono is dropped because it is of the shared level.
  EngineStyleList list = table.PlottingStyleList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]->name, "Proof");
  EXPECT_TRUE(list[0]->outputOnly) << "the user's style";
  EXPECT_EQ(list[1]->name, "Mono");
  EXPECT_FALSE(list[1]->outputOnly) << "the shared one listed first stays";
  // Freeing the listed styles is left to the caller; the rule pool is released after the last of
  // them.
  for (engine::StyleSet* style : list) engine::engineFreePlottingStyle(style);
  engine::freeStyleRulePool();
}

// The engine style's entries of a style: pen code first + 100 x third
// number, width second x 1/400 inch in millimetres, the fourth number as it
// stands; "(Remainder)" selects what "TYPE 0.." selects; entry 99 last, but
// not for an advanced style.
TEST(PlottingStyles, TheEngineStyleTakesEachEntrysPenWidthAndSelection) {
  // Flattens a rule's filter into rows of category, low and high. Categories are chained through
  // nextCategory, and each category's node is also the first of its own chain of ranges.
  auto ranges = [](const engine::StyleRule& rule) {
    std::vector<std::tuple<std::int32_t, int, int>> out;
    for (const engine::RangeNode* c = rule.filter.categories; c; c = c->nextCategory)
      for (const engine::RangeNode* r = c; r; r = r->nextRange) out.emplace_back(r->category, r->low, r->high);
    return out;
  };
  CPlottingStyleTable table;
  auto* style = dynamic_cast<CPlottingStyleTableItem*>(table.AddItem(u"Proof"));
  ASSERT_NE(style, nullptr);
  // AddItem has already filled in the standard entries. They are removed so that the rows below
  // are the only ones.
  style->RemoveLineTypes();
  struct Row {
    std::int32_t lineType;
    std::array<std::int32_t, 4> numbers;
    int pen;
    float widthMM;
  };
  // For line type 3 the pen is 7 + 100 x 12 = 1207 and the width 40/400 inch, which is 2.54 mm.
  // For line type 2 the pen is 2 + 100 x 2 = 202 and the width 1/400 inch, or 0.0635 mm.
  const Row rows[] = {{1, {1, 4, 0, 0}, 1, 0.254f}, {2, {2, 1, 2, 5}, 202, 0.0635f}, {3, {7, 40, 12, -1}, 1207, 2.54f},
                      {4, {0, 0, 0, 0}, 0, 0.0f}};
  for (const Row& row : rows) {
    PlotStyleLineTypeSeed record(row.lineType);
    record.numbers = row.numbers;
    // Appends a single digit, which is enough for the line types 1 to 4 used here; a number above
    // 9 would not come out as digits.
    style->AddLineType(u"LineType" + WText(1, char16_t(u'0' + row.lineType)), record);
  }
  PlotStyleLineTypeSeed rest(WText(u"(Remainder)"));
  style->AddLineType(u"LineType5", rest);

  engine::StyleSet* made = style->MakeEngineStyle();
  std::vector<const engine::StyleRule*> rules;
  for (const engine::StyleRule* rule = made->rules; rule; rule = rule->next) rules.push_back(rule);
  // The style's default entry of the user line types comes first.
  ASSERT_EQ(rules.size(), 1 + std::size(rows) + 2);
  // The default rule is at index 0, the four rows follow at 1 to 4, the remainder is at 5 and
  // entry 99 at 6.
  for (size_t k = 0; k < std::size(rows); ++k) {
    EXPECT_EQ(rules[1 + k]->pen, rows[k].pen) << "line type " << rows[k].lineType;
    EXPECT_NEAR(rules[1 + k]->width, rows[k].widthMM, 1e-6) << "line type " << rows[k].lineType;
    EXPECT_EQ(rules[1 + k]->pattern, rows[k].numbers[3]) << "line type " << rows[k].lineType;
  }
  using Ranges = std::vector<std::tuple<std::int32_t, int, int>>;
  EXPECT_EQ(ranges(*rules[1]), (Ranges{{engine::kCatTypes, 1, 1}}));
  EXPECT_EQ(ranges(*rules[5]), (Ranges{{engine::kCatTypes, 0, engine::kOpenHigh}})) << "every line type";
  // The remainder's record was left at its initial numbers, which give pen 1 + 100 x 0.
  EXPECT_EQ(rules[5]->pen, 1);
  EXPECT_EQ(ranges(*rules.back()), (Ranges{{engine::kCatTypes, 99, 99}}));
  EXPECT_EQ(rules.back()->pen, 0);
  EXPECT_EQ(rules.back()->width, 0.0f);
  engine::engineFreePlottingStyle(made);

  // Advanced with its entries: no entry 99.
  static_cast<CNumDefault&>(*style->children[1]).valueWord = 1;
  // The count says 1 while five entries stand in the style, and all five still become rules. With
  // the default rule that makes 6, one fewer than before, as entry 99 is gone.
  static_cast<CNumDefault&>(*style->children[2]).valueWord = 1;
  made = style->MakeEngineStyle();
  int count = 0;
  for (const engine::StyleRule* rule = made->rules; rule; rule = rule->next) ++count;
  EXPECT_EQ(count, static_cast<int>(1 + std::size(rows) + 1));
  engine::engineFreePlottingStyle(made);
  engine::freeStyleRulePool();
}

TEST(GroupNames, TheTopFolderAndTheSetContentAnswerTheirFixedNames) {
  EXPECT_EQ(CTrevalnixDefaults(nullptr).GetName(), u"");
  EXPECT_EQ(CTrevalnixDefaults(nullptr, u"Mine").GetName(), u"Mine");
  EXPECT_EQ(CTrevalnixUserDefaults(nullptr).GetName(), u"Defaults");
  // The key passed in is ignored. Parameters is also the root section of the set files written
  // above.
  EXPECT_EQ(CSingleDesignDefaults(nullptr, u"Mine").GetName(), u"Parameters") << "whatever its key";
}

}  // namespace user_defaults_catalogue_test
}  // namespace
}  // namespace defaults_test
