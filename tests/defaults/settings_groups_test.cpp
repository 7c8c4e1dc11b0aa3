// The conventions every settings group keeps: its internal and display
// names, rows found by their exact key, radio choices and unit scales, and
// the copy of its values into a workspace under the engine names composed
// up the tree. Then the start-up and property folders and the plotting
// style, units and dimension-format groups as a caller builds them alone.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "defaults/dimension_format_defaults.h"
#include "defaults/property_groups.h"
#include "defaults/startup_app_groups.h"
#include "defaults/startup_closeup_defaults.h"
#include "defaults/startup_plotting_style.h"
#include "defaults/user_defaults_catalogue.h"
#include "defaults_fixture.h"
#include "engine/context/workspace.h"
#include "frontend/app_entries.h"

namespace defaults_test {
namespace {
namespace settings_groups_test {

using namespace defaults;

// A wrong row number or a row of another type throws here, through at() or the cast to a
// reference, and so fails the test instead of reading a wrong object.
CNumDefault& number(CDefaultContainer& group, size_t row) { return dynamic_cast<CNumDefault&>(*group.children.at(row)); }

// Every row of two containers, depth first, equal in value.
void expectSameValues(CDefaultContainer& a, CDefaultContainer& b, const std::string& where) {
  // The assertion leaves this call when the counts differ, which keeps the loop from indexing past
  // the end of the shorter container. It leaves only this level; a caller further up goes on with
  // its next child.
  ASSERT_EQ(a.children.size(), b.children.size()) << where;
  for (size_t i = 0; i < a.children.size(); ++i) {
    auto* rowA = dynamic_cast<CCADDefault*>(a.children[i].get());
    auto* rowB = dynamic_cast<CCADDefault*>(b.children[i].get());
    if (rowA != nullptr && rowB != nullptr) {
      EXPECT_TRUE(rowA->IsEqual(*rowB)) << where << " row " << i;
    } else {
      // Reached when at least one side is no value row. Both must then be containers; a row facing
      // a container fails here before either pointer is used.
      auto* groupA = dynamic_cast<CDefaultContainer*>(a.children[i].get());
      auto* groupB = dynamic_cast<CDefaultContainer*>(b.children[i].get());
      ASSERT_TRUE(groupA != nullptr && groupB != nullptr) << where << " child " << i;
      // The path grows with each level, so a failure deep in the tree names the containers leading
      // to it.
      expectSameValues(*groupA, *groupB, where + "/" + U(groupA->GetName()));
    }
  }
}

// ---- names ----

TEST(GroupNames, BuiltAloneAGroupAnswersItsOwnNamesAndWithAKeyTheKey) {
  // The groups have different types, so each case carries a function that builds one from a key.
  // An empty key stands for a group built without a name of its own.
  struct Case {
    std::function<std::unique_ptr<CDefaultContainer>(const WText&)> make;
    const char16_t* name;
    std::int32_t label;
    const char16_t* display;
  };
  // The internal and the display name are separate columns because they may differ by more than
  // case: "Plotting Style" is shown as "Default View Mode".
  const Case cases[] = {
      {[](const WText& k) { return std::make_unique<CStartupDefaults>(nullptr, k); }, u"Startup Defaults", 22548,
       u"Startup defaults"},
      {[](const WText& k) { return std::make_unique<CPropertyDefaults>(nullptr, k); }, u"Property Defaults", 22545,
       u"Property defaults"},
      {[](const WText& k) { return std::make_unique<CStartupDefaultPlottingStyle>(nullptr, k); }, u"Plotting Style",
       22955, u"Default View Mode"},
      {[](const WText& k) { return std::make_unique<CUnitsFormatDefaults>(nullptr, k); }, u"Units and formatting",
       22582, u"Units and formatting"},
      {[](const WText& k) { return std::make_unique<CDimensionFormatDefaults>(nullptr, k); },
       u"Dimension Format Table", 24308, u"Dimension Format Override"},
      {[](const WText& k) { return std::make_unique<CStartupCloseUpDefaults>(nullptr, k); }, u"CloseUp Defaults",
       22966, u"View tools options"},
      {[](const WText& k) { return std::make_unique<CMRUFileList>(nullptr, k); }, u"MRU File List", 23994,
       u"Most Recently Used File List"},
  };
  for (const Case& c : cases) {
    // Without a key the group counts as built in and answers the fixed name, label and display
    // text of its type.
    std::unique_ptr<CDefaultContainer> alone = c.make(WText());
    EXPECT_TRUE(alone->key.empty()) << U(c.name);
    EXPECT_TRUE(alone->builtIn) << U(c.name);
    EXPECT_EQ(alone->GetName(), c.name);
    EXPECT_EQ(alone->GetDisplayNameId(), c.label) << U(c.name);
    EXPECT_EQ(GetDisplayText(*alone), c.display) << U(c.name);

    // A key takes the place of both the internal name and the display text, and the group no
    // longer counts as built in.
    std::unique_ptr<CDefaultContainer> named = c.make(u"Mine");
    EXPECT_EQ(named->GetName(), u"Mine");
    EXPECT_EQ(GetDisplayText(*named), u"Mine");
    EXPECT_FALSE(named->builtIn);
  }
  // The folders of the start-up, design and item-property settings are
  // entries of the package; their groups are not.
  EXPECT_TRUE(CStartupDefaults().IsPackaged());
  EXPECT_TRUE(CStartupDesignDefaults().IsPackaged());
  EXPECT_TRUE(CPropertyDefaults().IsPackaged());
  EXPECT_FALSE(CUnitsFormatDefaults().IsPackaged());
}

// ---- rows ----

TEST(GroupRows, RadioChoicesUnitScalesAndNumbers) {
  CToolDefaults3D tools;
  // The choices are a list of ids, while the row's value is a small number of its own: it answers
  // 1, not 24865 or 24866.
  auto& intersect = dynamic_cast<CRadioButtonDefault&>(*tools.children[CToolDefaults3D::kIntersectOption]);
  EXPECT_EQ(intersect.choices, (std::vector<std::int32_t>{24865, 24866}));
  EXPECT_EQ(intersect.GetInt(), 1);

  CDefaultData group(nullptr, u"Rows");
  auto& length = group.Add<CLengthDefault>(u"Gap", 25.4f);
  auto& area = group.Add<CInchAreaDefault>(u"Patch", 645.16f);
  auto& plain = group.Add<CFloatDefault>(u"Factor", 2.5f);
  auto& flag = group.Add<CBooleanDefault>(u"On", true);
  auto& count = group.Add<CIntegerDefault>(u"Count", -7);
  EXPECT_TRUE(length.usesEditorFormat);
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
  workspace->unitFactor = 1.0f;
  // A length follows the workspace's unit factor and falls back to 25.4 without a workspace. The
  // inch area keeps 645.16, the square of 25.4, even where the factor is 1, and a plain float is
  // not scaled.
  EXPECT_EQ(length.GetUnitScale(nullptr), 25.4f);
  EXPECT_EQ(length.GetUnitScale(workspace.get()), 1.0f);
  EXPECT_EQ(area.GetUnitScale(workspace.get()), 645.16f);
  EXPECT_EQ(plain.GetUnitScale(workspace.get()), 1.0f);
  EXPECT_EQ(flag.GetFloat(), 1.0f);
  EXPECT_EQ(count.GetFloat(), -7.0f);
  // Storing a float in an integer row cuts off the fraction rather than rounding: 3.9 becomes 3.
  count.SetFloat(3.9f);
  EXPECT_EQ(count.GetInt(), 3);
  // A value out of range is held at 2147483520, which is 2^31 - 128, the largest float that still
  // fits a signed 32-bit integer; 2147483647 itself has no exact float.
  count.SetFloat(1e20f);
  EXPECT_EQ(count.GetInt(), 2147483520);
}

class GroupFiles : public DefaultsFilesTest {};

// A stored value reaches the row whose key is exactly its name; names that
// match no row, or match only without regard to case, change nothing.
TEST_F(GroupFiles, AValueGoesToTheRowOfExactlyItsName) {
  // Two lines are meant to find no row: an unknown name, and "decimalplacesmm" in the wrong case.
  // Neither may make the load fail, as the result is still kLoadDone.
  writeFile("units.adf",
            "DEFAULTS\nUnits and formatting\nNoSuchRow=00000009\ndecimalplacesmm=00000005\nDecimalPlacesIn=00000003\n"
            "SixteenthChar=-\n\n_\n");
  CUnitsFormatDefaults units;
  ASSERT_EQ(units.LoadFile(path("units.adf")), kLoadDone);
  // An untouched group gives the built-in values, so the loop can check that each row other than
  // the two named ones was left as it was.
  CUnitsFormatDefaults fresh;
  for (size_t row = 0; row < units.children.size(); ++row) {
    auto& value = static_cast<CCADDefault&>(*units.children[row]);
    const auto& before = static_cast<CCADDefault&>(*fresh.children[row]);
    if (row == CUnitsFormatDefaults::kDecimalPlacesIn) {
      EXPECT_EQ(IntAt(units, row), 3);
    } else if (row == CUnitsFormatDefaults::kSixteenthChar) {
      EXPECT_EQ(TextAt(units, row), u"-");
    } else {
      EXPECT_TRUE(value.IsEqual(before)) << U(value.fileKey);
    }
  }
  EXPECT_TRUE(units.inUse);
}

// ---- the copy into a workspace ----

// "mstrp.auto." > ".pins." (rows ".dist", the full "mstrp.auto.knoff", an
// unnamed one, the list ".nam") > "^" (row ".cln").
struct MirrorTree {
  MirrorTree() {
    // The dot ending the parent's name and the one starting ".pins." merge into one, giving
    // "mstrp.auto.pins.".
    pins = &top.Add<CDefaultData>(u"Pins", ".pins.");
    dist = &pins->Add<CLengthDefault>(u"Dist", 25.4f, ".dist");
    // A name without a leading dot is taken as complete, so the parents add nothing to it.
    knoff = &pins->Add<CIntegerDefault>(u"KnockOff", 4, "mstrp.auto.knoff");
    unnamed = &pins->Add<CFloatDefault>(u"Free", 9.0f);
    names = &pins->Add<CStringArrayDefault>(u"Names", std::vector<WText>{u"Left", u"Right", u"Ümlaut"}, ".nam");
    // "^" stands for the parent's own name. The rows below are therefore named as if they sat
    // directly in the pins group.
    wood = &pins->Add<CDefaultData>(u"Wood", "^");
    centre = &wood->Add<CRadioButtonDefault>(u"CenterLineType", 2, ".cln");
    // With this factor lengths are divided by 25.4 on their way into the workspace, so the 25.4 of
    // the first row arrives as 1.
    workspace->unitFactor = 25.4f;
  }
  float numberOf(const char* name) {
    // Starts at a value none of the tests expects, so a variable that is not there fails the
    // caller's comparison too.
    float value = -1.0f;
    EXPECT_TRUE(engine::engineGetNumberVariable(workspace.get(), name, value)) << name;
    return value;
  }
  // The tree and the workspace are members with initialisers, so both exist before the
  // constructor's body fills them. The pointers refer to rows inside this tree and hold only as
  // long as it does.
  CDefaultData top{nullptr, u"Auto", "mstrp.auto."};
  CDefaultData* pins;
  CDefaultData* wood;
  CLengthDefault* dist;
  CIntegerDefault* knoff;
  CFloatDefault* unnamed;
  CStringArrayDefault* names;
  CRadioButtonDefault* centre;
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
};

TEST(EngineNames, NamesComposeUpTheTree) {
  MirrorTree tree;
  EXPECT_EQ(tree.pins->GetEngineVariableName(), "mstrp.auto.pins.");
  EXPECT_EQ(tree.dist->GetEngineVariableName(), "mstrp.auto.pins.dist");
  EXPECT_EQ(tree.knoff->GetEngineVariableName(), "mstrp.auto.knoff");
  // A row built without an engine name stays nameless instead of taking on its parent's name.
  EXPECT_EQ(tree.unnamed->GetEngineVariableName(), "");
  EXPECT_EQ(tree.wood->GetEngineVariableName(), "mstrp.auto.pins.");
  EXPECT_EQ(tree.centre->GetEngineVariableName(), "mstrp.auto.pins.cln");
  // Without a parent the parent's part is empty.
  CLengthDefault alone(nullptr, u"Gap", 1.0f, ".gap");
  // With nothing in front, the leading dot is dropped as well: ".gap" becomes "gap".
  EXPECT_EQ(alone.GetEngineVariableName(), "gap");
}

TEST(EngineNames, WritingCreatesTheVariablesInTheWorkspacesUnits) {
  MirrorTree tree;
  // The workspace defines none of these names yet, so a write without force creates them all.
  ASSERT_EQ(tree.top.WriteToEngine(tree.workspace.get(), false), kEngineWriteDone);
  EXPECT_EQ(tree.numberOf("mstrp.auto.pins.dist"), 1.0f) << "25.4 mm in inches";
  EXPECT_EQ(tree.numberOf("mstrp.auto.knoff"), 4.0f);
  EXPECT_EQ(tree.numberOf("mstrp.auto.pins.cln"), 2.0f);
  // A list has no variable under its bare name. Each item gets one, numbered from 1 and ending in
  // "$" for a text, so ".nam" yields "nam1$" to "nam3$". The UTF-16 "Ü" arrives as the two UTF-8
  // bytes C3 9C.
  const char* items[][2] = {{"mstrp.auto.pins.nam1$", "Left"}, {"mstrp.auto.pins.nam2$", "Right"},
                            {"mstrp.auto.pins.nam3$", "\xC3\x9Cmlaut"}};
  for (const auto& [name, text] : items) {
    std::string value;
    ASSERT_TRUE(engine::engineGetStringVariable(tree.workspace.get(), name, value)) << name;
    EXPECT_EQ(value, text);
  }
  // One past the last item: the numbering stops with the list.
  EXPECT_FALSE(engine::engineIsVariableDefined(tree.workspace.get(), "mstrp.auto.pins.nam4$"));
}

TEST(EngineNames, DefinedVariablesAreKeptUnlessForced) {
  MirrorTree tree;
  engine::EngineContext* ws = tree.workspace.get();
  // Defines one plain row and the bare name of the list, both with a 7 that no row holds, so an
  // overwritten value can be told from a kept one.
  for (const char* name : {"mstrp.auto.pins.dist", "mstrp.auto.pins.nam"}) {
    ASSERT_TRUE(engine::engineCreateVariable(ws, name));
    ASSERT_TRUE(engine::engineSetNumberVariable(ws, name, 7.0f));
  }
  // Skipping names that are already defined counts as success, not as a refusal.
  ASSERT_EQ(tree.top.WriteToEngine(ws, false), kEngineWriteDone);
  EXPECT_EQ(tree.numberOf("mstrp.auto.pins.dist"), 7.0f);
  // The list's own name defined keeps every item out.
  EXPECT_FALSE(engine::engineIsVariableDefined(ws, "mstrp.auto.pins.nam1$"));
  // The check is made for each variable on its own, so a row whose name was still free is written.
  EXPECT_EQ(tree.numberOf("mstrp.auto.knoff"), 4.0f);

  // Force replaces the 7 by the row's 1 and also lifts the block that the bare name put on the
  // items.
  ASSERT_EQ(tree.top.WriteToEngine(ws, true), kEngineWriteDone);
  EXPECT_EQ(tree.numberOf("mstrp.auto.pins.dist"), 1.0f);
  EXPECT_TRUE(engine::engineIsVariableDefined(ws, "mstrp.auto.pins.nam3$"));
}

TEST(EngineNames, ARefusedValueFailsTheWriteButTheOthersAreWritten) {
  MirrorTree tree;
  // A text needs a name ending in "$".
  tree.pins->Add<CTextDefault>(u"Label", u"Pin", ".label");
  // Added after the row that is refused, so finding its 6 in the workspace proves that the write
  // went on past the failure and only remembered it for the result.
  tree.pins->Add<CIntegerDefault>(u"After", 6, ".after");
  EXPECT_EQ(tree.top.WriteToEngine(tree.workspace.get(), true), kEngineWriteRefused);
  EXPECT_EQ(tree.numberOf("mstrp.auto.pins.after"), 6.0f);
  EXPECT_EQ(tree.numberOf("mstrp.auto.pins.dist"), 1.0f);
  EXPECT_EQ(tree.top.WriteToEngine(nullptr, true), kEngineWriteRefused) << "no workspace";
}

// ---- the folders and groups built alone ----

// With neither file there, a folder keeps what its groups were built with.
TEST_F(GroupFiles, AFolderWithNothingToReadKeepsItsConstructionValues) {
  // Both settings name files that do not exist, so a load of shared and then user values finds
  // neither.
  setValue(u"SYSTEMDFLT", path("none.adf"));
  setValue(u"USERDFLT", path("none-either.adf"));
  CStartupDefaults startup;
  (void)startup.Load(kOriginSharedThenUser, 0);
  // The load's own result is left unchecked; what counts is that the children and their values
  // match a folder that never tried to load.
  ASSERT_EQ(startup.children.size(), CStartupDefaults::kCount);
  CStartupDefaults freshStartup;
  expectSameValues(startup, freshStartup, "Startup Defaults");

  CPropertyDefaults properties;
  (void)properties.Load(kOriginSharedThenUser, 0);
  ASSERT_EQ(properties.children.size(), 11u);
  // The numbered positions must hold groups of these types, since callers pick a child by its
  // position and cast it.
  EXPECT_NE(dynamic_cast<CDimensionDefaults*>(properties.children[CPropertyDefaults::kDimension].get()), nullptr);
  EXPECT_NE(dynamic_cast<CGeometryDefaults*>(properties.children[CPropertyDefaults::kGeometry].get()), nullptr);
  EXPECT_NE(dynamic_cast<CTextDefaults*>(properties.children[CPropertyDefaults::kText].get()), nullptr);
  EXPECT_NE(dynamic_cast<CDimensionDefaults3D*>(properties.children[CPropertyDefaults::kDimension3D].get()), nullptr);
  CPropertyDefaults freshProperties;
  expectSameValues(properties, freshProperties, "Property Defaults");
}

TEST(GroupsAlone, WithoutTheApplicationTheUnitsAndFormatsAreTheCatalogues) {
  // The values below hold only while no application is linked, so the test stops here if an
  // earlier one left a link behind.
  ASSERT_EQ(GetApplicationLink(), nullptr);
  CUnitsFormatDefaults units;
  using R = CUnitsFormatDefaults;
  EXPECT_EQ(FloatAt(units, R::kUnits), 25.4f);
  EXPECT_EQ(IntAt(units, R::kDecimalPlacesIn), 4);
  EXPECT_EQ(IntAt(units, R::kDecimalPlacesMM), 2);
  EXPECT_EQ(IntAt(units, R::kFractionsIn), 1);
  EXPECT_EQ(IntAt(units, R::kFractionsMM), 0);
  EXPECT_EQ(TextAt(units, R::kSixteenthChar), u"`");
  // The row holding the unit factor is a plain float. As a length it would itself be scaled by the
  // factor when copied into a workspace.
  EXPECT_NE(dynamic_cast<CFloatDefault*>(units.children[R::kUnits].get()), nullptr);
  EXPECT_EQ(dynamic_cast<CLengthDefault*>(units.children[R::kUnits].get()), nullptr) << "never converted";

  // The inch rows are in force within 0.005 of 25.4.
  for (const auto& [factor, inches] : {std::pair{25.4f, true}, {25.404f, true}, {25.396f, true}, {25.41f, false},
                                       {1.0f, false}, {0.0f, false}})
    EXPECT_EQ(isInchUnitScale(factor), inches) << factor;
}

TEST(GroupsAlone, TheDimensionFormatOverrideAndItsRecord) {
  CDimensionFormatDefaults format;
  engine::DimFormatOverride record;
  // False says that the override is not in force, but the record is filled in all the same, here
  // with the built-in values.
  EXPECT_FALSE(GetDimensionFormatRecord(format, record));
  EXPECT_EQ(record.inchFormat, 'D');
  EXPECT_EQ(record.inchDecimals, 3);
  EXPECT_EQ(record.mmDecimals, 3);
  EXPECT_EQ(record.trailingZeros, 1);
  EXPECT_FALSE(format.ConsistentDimensions());
  EXPECT_FALSE(format.WarnRoundedDimensions());

  number(format, 0).valueWord = 1;
  number(format, 1).valueWord = 0x12345;  // the unit type is 16 bits
  dynamic_cast<CTextDefault&>(*format.children[2]).valueText = u"fq";
  number(format, 5).valueWord = 0;
  number(format, 6).valueWord = 2;
  EXPECT_TRUE(GetDimensionFormatRecord(format, record));
  // Only the low 16 bits are kept, so 0x12345 comes out as 0x2345.
  EXPECT_EQ(record.unitType, 0x2345);
  // The record has room for one letter, so of the text "fq" just the first is taken.
  EXPECT_EQ(record.inchFormat, 'f');
  EXPECT_EQ(record.trailingZeros, 0);
  EXPECT_EQ(record.rounding, 2);
}

TEST_F(GroupFiles, ThePlottingStyleKeepsItsListsEmptyAndWritesNoVariable) {
  CStartupDefaultPlottingStyle style(nullptr);
  for (int position : {23, 24, 25}) {
    // The positions count from 1 and the children from 0, so position 23 is child 22.
    auto& list = dynamic_cast<CStringArrayDefault&>(*style.children[static_cast<size_t>(position - 1)]);
    EXPECT_TRUE(list.stringList.empty()) << position;
  }
  style.SetInUse();
  ASSERT_EQ(style.SaveToFile(path("style.adf"), kOriginUserFile), kLoadDone);
  const std::string text = readFile("style.adf");
  // An empty list is still saved, as its key with nothing after the equals sign. The line breaks
  // around each text make it match a whole line.
  for (const char* line : {"\nDefMfgPredLayers=\n", "\nDefUserPredLayers=\n", "\nOneupClasses=\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;

  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
  // No row has an engine name, so even a forced write has nothing to do, and that counts as done.
  EXPECT_EQ(style.WriteToEngine(workspace.get(), true), kEngineWriteDone);
  for (const auto& row : style.children) EXPECT_EQ(row->GetEngineVariableName(), "");
}

}  // namespace settings_groups_test
}  // namespace
}  // namespace defaults_test
