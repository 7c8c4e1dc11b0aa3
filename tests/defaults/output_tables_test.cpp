// The tables of output definitions: their names, the items and folders they
// make, the groups of both kinds of item in their order, the names the
// editor proposes, the search by identifier and a round trip through a
// defaults package.
#include "defaults/output_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defaults/defaults_formats.h"
#include "defaults/user_defaults_catalogue.h"
#include "defaults_fixture.h"

namespace defaults_test {
namespace {
namespace output_tables_test {

using namespace defaults;

// Builds output tables and checks the tree they make: an item is added to a table or folder, its
// groups are reached by enum index into children, and values are read or set through casts to the
// concrete class. The helper here flattens one node's direct children into strings, taking fileKey
// for a setting and GetName() for a container, so one list can check both kinds and their order.
// The tests end with a tree written to a package and loaded into a second tree holding the same
// two tables.
std::vector<std::string> names(const CDefaultContainer& node) {
  std::vector<std::string> out;
  for (const auto& child : node.children) {
    auto* value = dynamic_cast<const CCADDefault*>(child.get());
    out.push_back(value ? U(value->fileKey) : U(child->GetName()));
  }
  return out;
}

// Checks what a table answers right after construction, before anything is added to it, and then
// where the full catalogue keeps the two tables.
TEST(OutputTables, NamesDisplayNamesAndPlacesInTheUserDefaults) {
  struct Case {
    // The case owns its node, so a case can't be copied and the loop below has to take each by
    // reference.
    std::unique_ptr<CDefaultContainer> node;
    const char16_t* name;
    std::int32_t label;
    const char16_t* display;
  };
  // Name and display text are separate answers: the third node is named Destination Options but
  // displays as Output Destination. The last case passes its own name, which changes the name and
  // the display text while the label stays 22741 as for the plain table.
  Case cases[] = {
      {std::make_unique<COutputsTable>(), u"Outputs", 22741, u"Outputs"},
      {std::make_unique<C3DOutputsTable>(), u"Outputs-3D", 18249, u"Outputs-3D"},
      {std::make_unique<CDestinationOptionsDef>(), u"Destination Options", 22625, u"Output Destination"},
      {std::make_unique<COutputsTable>(nullptr, u"Plotters"), u"Plotters", 22741, u"Plotters"},
  };
  for (Case& c : cases) {
    EXPECT_EQ(c.node->GetName(), c.name);
    EXPECT_EQ(c.node->GetLabelId(), c.label) << U(c.name);
    EXPECT_EQ(GetDisplayText(*c.node), c.display) << U(c.name);
    EXPECT_TRUE(c.node->children.empty()) << U(c.name);
  }
  // The positions are part of what is checked: child 8 of the catalogue is the 2D table and child
  // 9 the 3D one. The identifier test below reaches the tables by the same two indexes.
  const CTrevalnixUserDefaults root;
  EXPECT_NE(dynamic_cast<COutputsTable*>(root.children[8].get()), nullptr);
  EXPECT_NE(dynamic_cast<C3DOutputsTable*>(root.children[9].get()), nullptr);
}

// A folder is a table of the same class; items are the table's own kind.
TEST(OutputTables, FoldersAndItemsOfEachTable) {
  COutputsTable outputs;
  EXPECT_TRUE(outputs.IsPackageEntry());
  EXPECT_EQ(outputs.GetNodeType(), "CAD:CADOutput");
  CTableDefaults* folder = outputs.AddSubTable(u"Plotters");
  // AddSubTable returns the base type, so only the cast shows which class was made. ASSERT is used
  // because the lines after it dereference the folder.
  ASSERT_NE(dynamic_cast<COutputsTable*>(folder), nullptr);
  EXPECT_EQ(folder->GetNodeType(), "CAD:CADOutput");
  EXPECT_EQ(folder->parent, &outputs);
  // The item is added to the folder, not to the top table, which shows that a folder makes the
  // same kind of item as its table.
  auto* item = dynamic_cast<COutputsTableItem*>(folder->AddItem(u"Cutter"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(GetDisplayText(*item), u"Cutter");

  C3DOutputsTable outputs3d;
  EXPECT_TRUE(outputs3d.IsPackageEntry());
  // The two tables differ here: the 2D one answers CAD:CADOutput and the 3D one CAD:CADDefaults.
  EXPECT_EQ(outputs3d.GetNodeType(), "CAD:CADDefaults");
  CTableDefaults* folder3d = outputs3d.AddSubTable(u"Pictures");
  ASSERT_NE(dynamic_cast<C3DOutputsTable*>(folder3d), nullptr);
  auto* item3d = dynamic_cast<C3DOutputsTableItem*>(folder3d->AddItem(u"Shaded"));
  ASSERT_NE(item3d, nullptr);
  EXPECT_EQ(item3d->GetName(), u"Shaded");
  EXPECT_EQ(GetDisplayText(*item3d), u"Shaded");
}

// The 21 groups of a 2D item: the device, position and files groups built
// whole, each group under its built-in name.
TEST(OutputTables, A2DItemOwnsItsGroupsInOrder) {
  COutputsTable table;
  auto& item = dynamic_cast<COutputsTableItem&>(*table.AddItem(u"Cutter"));
  EXPECT_EQ(names(item),
            (std::vector<std::string>{"Device", "Position", "Forms", "Sample Making", "Directories", "View",
                                      "Print Sample", "Print Sample Position", "Optimization", "HLD Link",
                                      "Tiling Data", "Information Filter", "Send to", "Group", "Advanced Data",
                                      "Counter parameter sets", "Sequencing", "Rubber Sheet Data", "PDF Options",
                                      "U3D Options", "BOM Options"}));
  // The labels run parallel to the names above, so a group that is moved must be moved in both
  // lists. Index 10, for example, is Tiling Data with label 23779.
  const std::int32_t labels[] = {22792, 22742, 22768, 23639, 22773, 22762, 22933, 23087, 23375, 23775, 23779,
                                 26844, 26845, 23785, 23803, 23939, 18135, 18278, 18440, 25209, 18624};
  for (size_t i = 0; i < item.children.size(); ++i) {
    EXPECT_EQ(item.children[i]->GetLabelId(), labels[i]) << i;
    EXPECT_EQ(item.children[i]->parent, &item) << i;
  }
  ASSERT_NE(item.Device(), nullptr);
  // Rows are used as indexes into the device's children, so the number built has to match
  // kRowCount.
  EXPECT_EQ(item.Device()->children.size(), size_t{COutputDevice::kRowCount});
  ASSERT_NE(item.Position(), nullptr);
  ASSERT_NE(item.Files(), nullptr);
  EXPECT_NE(dynamic_cast<C2DU3DOptions*>(item.children[COutputsTableItem::kU3DOptions].get()), nullptr);
}

// Places 0..10 read the device's list flags; place 9 needs two of them.
TEST(OutputTables, AnItemIsOfferedInTheListsItsDeviceNames) {
  COutputsTable table;
  auto& item = dynamic_cast<COutputsTableItem&>(*table.AddItem(u"Cutter"));
  // Returns a reference to the stored word, so assigning to the result changes the device itself.
  // The written return type is needed: without it the lambda would return a copy and the
  // assignments below wouldn't compile. A row that isn't a boolean makes the reference cast throw.
  auto flag = [&](COutputDevice::Row row) -> std::uint32_t& {
    return dynamic_cast<CBooleanDefault&>(*item.Device()->children[row]).valueWord;
  };
  std::vector<int> shown;
  // The loop goes one step past both ends of the range, so -1 and 11 are also shown to be refused.
  for (int place = -1; place <= 11; ++place)
    if (item.IsShownIn(place)) shown.push_back(place);
  EXPECT_EQ(shown, std::vector<int>{0});  // a new output: the output list only
  // The flags add up from here on and are not reset. With only this one set, place 7 is offered
  // while place 9 is still refused.
  flag(COutputDevice::kShownInBrowser) = 1;
  EXPECT_TRUE(item.IsShownIn(7));
  EXPECT_FALSE(item.IsShownIn(9));
  flag(COutputDevice::kShownInCanvasBOM) = 1;
  flag(COutputDevice::kShownInQ9) = 1;
  EXPECT_TRUE(item.IsShownIn(8));
  EXPECT_TRUE(item.IsShownIn(9));
  EXPECT_TRUE(item.IsShownIn(10));
  // Place 11 stays refused even with all these flags set, because it lies beyond the last list.
  EXPECT_FALSE(item.IsShownIn(11));
}

// A 3D item mixes two kinds of children: five single settings come first and twelve groups follow.
// The test checks their order, then the starting values of the settings, then the classes of some
// groups.
TEST(OutputTables, A3DItemsSettingsAndGroups) {
  C3DOutputsTable table;
  auto& item = dynamic_cast<C3DOutputsTableItem&>(*table.AddItem(u"Shaded"));
  EXPECT_EQ(names(item),
            (std::vector<std::string>{"OutputType", "AutoOpen", "OutputDirectory", "VirtKey", "ShortCut",
                                      "Destination Options", "Bitmap Options", "U3D Options", "VRML Options",
                                      "SLDWRKS Options", "Animation Options", "Plot Options", "PDF Options",
                                      "Movie Options", "Collada Options", "3D Export Options", "glTF Options"}));
  // Gives the child at a row as a setting, or null when the child there is a group, so it is meant
  // for the first five rows only.
  auto setting = [&](C3DOutputsTableItem::Child row) { return dynamic_cast<CCADDefault*>(item.children[row].get()); };
  EXPECT_EQ(dynamic_cast<CIntegerDefault&>(*setting(C3DOutputsTableItem::kOutputType)).GetInt(), 1);
  EXPECT_TRUE(dynamic_cast<CBooleanDefault&>(*setting(C3DOutputsTableItem::kAutoOpen)).GetBool());
  EXPECT_EQ(setting(C3DOutputsTableItem::kOutputDirectory)->valueText, u"");
  EXPECT_EQ(dynamic_cast<CIntegerDefault&>(*setting(C3DOutputsTableItem::kVirtKey)).GetInt(), 0);
  EXPECT_EQ(dynamic_cast<CIntegerDefault&>(*setting(C3DOutputsTableItem::kShortCut)).GetInt(), 0);
  // The five settings share one label, 22614, and have no legacy name, so only their file key and
  // their row tell them apart. A new item must also report each of them as still at its default.
  for (auto row : {C3DOutputsTableItem::kOutputType, C3DOutputsTableItem::kAutoOpen,
                   C3DOutputsTableItem::kOutputDirectory, C3DOutputsTableItem::kVirtKey,
                   C3DOutputsTableItem::kShortCut}) {
    EXPECT_TRUE(setting(row)->GetLegacyName().empty()) << row;
    EXPECT_EQ(setting(row)->GetLabelId(), 22614) << row;
    EXPECT_TRUE(setting(row)->IsDefault()) << row;
  }
  // The destination group is present but has no children of its own. The reference cast also
  // proves that it is a container, since it would throw otherwise.
  EXPECT_TRUE(dynamic_cast<CDefaultContainer&>(*item.children[C3DOutputsTableItem::kDestination]).children.empty());
  EXPECT_NE(dynamic_cast<CBitmapOptionsDef*>(item.children[C3DOutputsTableItem::kBitmap].get()), nullptr);
  EXPECT_NE(dynamic_cast<CMovieOptionsDef*>(item.children[C3DOutputsTableItem::kMovie].get()), nullptr);
  EXPECT_NE(dynamic_cast<CGltfOptionsDef*>(item.children[C3DOutputsTableItem::kGltf].get()), nullptr);
}

// "New data %d" with the smallest count no direct child has as its name.
TEST(OutputTables, TheProposedItemNameTakesTheSmallestFreeCount) {
  C3DOutputsTable table;
  EXPECT_EQ(table.MakeNewItemName(true), u"New data 1");
  table.AddItem(u"New data 1");
  table.AddItem(u"New data 2");
  EXPECT_EQ(table.MakeNewItemName(true), u"New data 3");
  // Detaching the first child frees count 1 while count 2 is still taken. The next proposal is
  // therefore 1 again: the gap is filled, and the count doesn't simply go on from the highest.
  EXPECT_NE(table.Detach(table.children[0].get()), nullptr);
  EXPECT_EQ(table.MakeNewItemName(true), u"New data 1");
  table.AddItem(u"new data 1");  // another case is another name
  EXPECT_EQ(table.MakeNewItemName(true), u"New data 1");
  // Folder names are built on a different text, so the items already in the table use up none of
  // their counts and the folder starts at 1.
  EXPECT_EQ(table.MakeNewItemName(false), u"New folder 1");
}

// Both tables and a 2D item answer their identifier word by its low 32
// bits; a fresh table answers 0.
TEST(OutputTables, TheSearchByIdentifierFindsTheTables) {
  CTrevalnixUserDefaults root;
  auto& outputs = dynamic_cast<COutputsTable&>(*root.children[8]);
  auto& outputs3d = dynamic_cast<C3DOutputsTable&>(*root.children[9]);
  EXPECT_EQ(outputs.identifier, 0u);
  EXPECT_EQ(outputs3d.identifier, 0u);
  // The value is wider than 32 bits on purpose: its upper half is 1 and its low half 4711, so the
  // search for 4711 below succeeds only if the upper half is ignored.
  outputs.identifier = 0x100000000ull + 4711;
  outputs3d.identifier = 4712;
  auto* item = dynamic_cast<COutputsTableItem*>(outputs.AddItem(u"Cutter"));
  ASSERT_NE(item, nullptr);
  item->identifier = 4713;
  EXPECT_EQ(root.FindByGroupId(4711), &outputs);
  EXPECT_EQ(root.FindByGroupId(4712), &outputs3d);
  // The item sits one level below its table, so the search from the root has to go down into the
  // table's children.
  EXPECT_EQ(root.FindByGroupId(4713), item);
}

// Read back from a package, items and folders come back as the table's own
// kinds with their values.
class OutputTablesFiles : public ScratchTest {};

TEST_F(OutputTablesFiles, ItemsAndFoldersComeBackFromAPackage) {
  // The roots own the tables, and the pointers handed back only refer to them. The same steps
  // prepare the written tree and the one read into, so both have the same two tables in the same
  // order. The return type is spelled out because a braced list alone can't be deduced as a pair.
  auto build = [](CTrevalnixUserDefaults& root) -> std::pair<COutputsTable*, C3DOutputsTable*> {
    auto& outputs = root.Add<COutputsTable>(WText());
    auto& outputs3d = root.Add<C3DOutputsTable>(WText());
    return {&outputs, &outputs3d};
  };
  CTrevalnixUserDefaults written(CTrevalnixUserDefaults::NoCatalogue{});
  auto [outputs, outputs3d] = build(written);
  // The containers on the way to each changed value are marked in use: root, table, folder, item
  // and group. The changed values themselves get no mark here.
  written.inUse = outputs->inUse = outputs3d->inUse = true;
  CTableDefaults* folder = outputs->AddSubTable(u"Plotters");
  folder->inUse = true;
  auto* cutter = dynamic_cast<COutputsTableItem*>(folder->AddItem(u"Cutter"));
  cutter->inUse = cutter->Device()->inUse = true;
  dynamic_cast<CIntegerDefault&>(*cutter->Device()->children[COutputDevice::kNumCopies]).valueWord = 3;
  auto* shaded = dynamic_cast<C3DOutputsTableItem*>(outputs3d->AddItem(u"Shaded"));
  shaded->inUse = true;
  dynamic_cast<CTextDefault&>(*shaded->children[C3DOutputsTableItem::kOutputDirectory]).valueText = u"pictures";
  auto& bitmap = dynamic_cast<CBitmapOptionsDef&>(*shaded->children[C3DOutputsTableItem::kBitmap]);
  bitmap.inUse = true;
  dynamic_cast<CIntegerDefault&>(*bitmap.children[CBitmapOptionsDef::kBitmapWidth]).valueWord = 640;
  // Zero means success for the writer and for LoadFile below. Both are asserted because the later
  // checks need the file and the loaded tree.
  ASSERT_EQ(writeDefaultsFile(written, path("outputs.zip")), 0);

  CTrevalnixUserDefaults read(CTrevalnixUserDefaults::NoCatalogue{});
  // Only the two empty tables exist before the load, so the folder and the items found afterwards
  // must come from the package.
  auto [outputsBack, outputs3dBack] = build(read);
  ASSERT_EQ(read.LoadFile(path("outputs.zip")), 0);
  ASSERT_EQ(outputsBack->children.size(), 1u);
  auto* folderBack = dynamic_cast<COutputsTable*>(outputsBack->children[0].get());
  ASSERT_NE(folderBack, nullptr);
  ASSERT_EQ(folderBack->children.size(), 1u);
  auto* cutterBack = dynamic_cast<COutputsTableItem*>(folderBack->children[0].get());
  ASSERT_NE(cutterBack, nullptr);
  EXPECT_EQ(cutterBack->GetName(), u"Cutter");
  // The number written as a raw word is read back through GetInt(), which checks the stored value
  // and its conversion together.
  EXPECT_EQ(dynamic_cast<CIntegerDefault&>(*cutterBack->Device()->children[COutputDevice::kNumCopies]).GetInt(), 3);
  ASSERT_EQ(outputs3dBack->children.size(), 1u);
  auto* shadedBack = dynamic_cast<C3DOutputsTableItem*>(outputs3dBack->children[0].get());
  ASSERT_NE(shadedBack, nullptr);
  EXPECT_EQ(dynamic_cast<CTextDefault&>(*shadedBack->children[C3DOutputsTableItem::kOutputDirectory]).valueText,
            u"pictures");
  // This value lies one level deeper than the output directory, in a group of the item, so it
  // shows that nested groups are filled as well.
  auto& bitmapBack = dynamic_cast<CBitmapOptionsDef&>(*shadedBack->children[C3DOutputsTableItem::kBitmap]);
  EXPECT_EQ(dynamic_cast<CIntegerDefault&>(*bitmapBack.children[CBitmapOptionsDef::kBitmapWidth]).GetInt(), 640);
}

}  // namespace output_tables_test
}  // namespace
}  // namespace defaults_test
