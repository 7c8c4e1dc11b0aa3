// Services of the defaults framework: file names, extensions, path parts,
// versions, multi-strings and the engine variables of legacy names.
#include <gtest/gtest.h>

#include "defaults/defaults_services.h"
#include "defaults/defaults_tree.h"
#include "defaults_fixture.h"
#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"

namespace defaults_test {
namespace {
namespace defaults_services_test {

using namespace defaults;

// A parameter set reduced to one setting, its file name, which is handed out as text and as a node
// through the two overrides. Add puts the setting among the set's children; pathName merely points
// at it and lives no longer than the set.
struct Set : CParameterSetTableData {
  Set(CTableDefaults* owner, const WText& name) : CParameterSetTableData(owner, name) {
    pathName = &Add<CTextDefault>(u"PathName", u"Parameters.zip");
  }
  WText GetPathNameText() const override { return pathName->valueText; }
  CTextDefault* GetPathNameSetting() override { return pathName; }
  CTextDefault* pathName;
};

TEST(DefaultsServices, MatchesFileExtensionsToTheFileWritten) {
  struct Case {
    const char16_t* written;
    const char16_t* path;
    const char16_t* result;
  } cases[] = {
      {u"d.zip", u"a\\b.adf", u"a\\b.zip"}, {u"d.ZIP", u"a\\b.ADF", u"a\\b.zip"}, {u"d.adf", u"b.Zip", u"b.adf"},
      {u"d.adf", u"b.ADF", u"b.ADF"},       {u"d.zip", u"b.zip", u"b.zip"},        {u"d.txt", u"b.adf", u"b.adf"},
      {u"d.zip", u"noext", u"noext"},
  };
  // The result takes the written file's extension in lower case, but just where the two differ by
  // more than case: b.ADF stays as it is next to d.adf. A written .txt, or a path without an
  // extension, changes nothing.
  for (const Case& c : cases) EXPECT_EQ(MatchDefaultsFileExtension(c.written, c.path), c.result) << U(c.path);
}

TEST(DefaultsServices, MultiStringEndsWithAnExtraZero) {
  CStringArrayDefault list(nullptr, u"L", {});
  EXPECT_EQ(ToMultiString(list), WText(1, u'\0'));
  list.stringList = {u"ab", u"c"};
  // Two letters, a zero, one letter, a zero and the closing zero make 6. The length has to be
  // given, as a plain literal would end at the first zero.
  EXPECT_EQ(ToMultiString(list), WText(u"ab\0c\0\0", 6));
}

TEST(DefaultsServices, SetFileNames) {
  CTableDefaults table(nullptr, u"Sets");
  Set set(&table, u"S");
  EXPECT_EQ(MakeSetFileNameWithCount(set, u"Board", 0), u"Board.zip");
  EXPECT_EQ(MakeSetFileNameWithCount(set, u"Board.ZIP", 0), u"Board.ZIP");
  // The number goes in front of the extension, and a count of 0 adds none.
  EXPECT_EQ(MakeSetFileNameWithCount(set, u"Board.zip", 2), u"Board(2).zip");
  EXPECT_EQ(MakeSetFileNameWithCount(set, u"Board", 3), u"Board(3).zip");

  set.pathName->valueText = u"Sets/Board.zip";
  EXPECT_EQ(GetSetFileNameForKind(set, kOriginUser), u"Sets/Board.zip");
  // With the set coming from a package, the slash becomes an underscore for a user file, which
  // gives one flat file name. Asked for the package kind, the name stays whole.
  set.originKind = kOriginPackage;
  EXPECT_EQ(GetSetFileNameForKind(set, kOriginUser), u"Sets_Board.zip");
  EXPECT_EQ(GetSetFileNameForKind(set, kOriginPackage), u"Sets/Board.zip");
}

TEST(DefaultsServices, ParameterSetFlagsReachTheOwnerTable) {
  CDefaultSet root(nullptr, u"R");
  auto& table = root.Add<CTableDefaults>(u"Sets");
  auto& set = static_cast<Set&>(table.Append(std::make_unique<Set>(&table, u"S")));
  // This works in both directions: the call reaches the content below the set and the table and
  // root above it.
  set.SetChanged(true);
  EXPECT_TRUE(set.content->changed);
  EXPECT_TRUE(table.changed && root.changed);
  set.content->inUse = true;
  set.UpdateParentInUse();
  EXPECT_TRUE(set.inUse && table.inUse && root.inUse);
  set.ClearInUse();
  EXPECT_FALSE(set.content->inUse);
  EXPECT_EQ(set.GetParameterSet(), &set);
  EXPECT_EQ(set.content->GetParameterSet(), &set);
  EXPECT_EQ(set.Load(kOriginParameterSet, 0), 13) << "set files are not read by this build";
}

TEST(DefaultsServices, StripOwnPath) {
  SampleTree tree;
  WText rest = u"unchanged";
  // The variable starts with a text of its own, so an empty result shows that it was written and
  // not left alone.
  EXPECT_TRUE(StripOwnPath(*tree.options, u"Defaults\\Options@@", rest));
  EXPECT_EQ(rest, u"");
  EXPECT_TRUE(StripOwnPath(*tree.options, u"Defaults\\Options\\Inner\\X@", rest));
  EXPECT_EQ(rest, u"Inner\\X");
  // The node's path has to match in whole parts; a longer name with the same beginning is no
  // match.
  EXPECT_FALSE(StripOwnPath(*tree.options, u"Defaults\\OptionsX", rest));
  EXPECT_EQ(GetSecondChildText(*tree.options), u"") << "the second child is a number";
}

TEST(DefaultsServices, PathPartsAndVersions) {
  EXPECT_EQ(fileNameOfPath(u"C:\\a\\b.adf "), u"b.adf");
  EXPECT_EQ(fileNameOfPath(u"eri://x/y/z.zip"), u"z.zip");
  EXPECT_EQ(folderOfPath(u"C:\\a\\b.adf"), u"C:\\a");
  EXPECT_EQ(folderOfPath(u"b.adf"), u"");
  EXPECT_EQ(extensionOfPath(u"a.b.Zip"), u".Zip");
  EXPECT_EQ(directoryOfPath(u"b.adf"), u".\\");
  EXPECT_EQ(directoryOfPath(u"C:b.adf"), u"C:");
  EXPECT_EQ(nameAfterSeparator(u"C:\\a/b"), u"a/b") << "the last backslash comes first";
  EXPECT_EQ(nameAfterSeparator(u"C:a/b"), u"b");
  EXPECT_EQ(nameAfterSeparator(u"@lib:x/y\\z"), u"x/y\\z") << "a path beginning @ is cut at its last colon first";
  EXPECT_EQ(nameAfterSeparator(u"@x/y\\z"), u"y\\z");
  EXPECT_EQ(nameAfterSeparator(u"plain"), u"plain");
  EXPECT_EQ(directoryOfPath(u"b.adf", true), u"");
  EXPECT_EQ(directoryOfPath(u"a/b:c"), u"a/") << "the last slash before the last colon";
  // The last dot of the whole path counts, even one in a folder name, so a file without an
  // extension can yield the tail of its path.
  EXPECT_EQ(extensionOfPath(u"C:\\v.1\\file"), u".1\\file");
  EXPECT_EQ(fileNameOfPath(u"eri://r/a\\b/c d\t"), u"c d");
  EXPECT_EQ(withoutExtension(u"a.b.zip"), u"a.b");
  EXPECT_EQ(withoutExtension(u"ab"), u"ab");
  EXPECT_EQ(withoutTrailingSeparators(u"a\\\\"), u"a");
  EXPECT_TRUE(hasZipExtension(u"x.ZIP"));
  EXPECT_TRUE(hasADFExtension(u"x.Adf"));
  EXPECT_FALSE(hasADFExtension(u"x.adf.zip"));

  struct Case {
    const char16_t* first;
    const char16_t* second;
    const char16_t* higher;
  } cases[] = {
      {u"26.07", u"26.10", u"26.10"}, {u"27.1", u"26.10", u"27.1"}, {u"26", u"26.1", u"26.1"},
      {u"26.1", u"26", u"26.1"},      {u"26.07", u"26.7", u"26.07"}, {u"", u"26.07", u"26.07"},
      {u"27.0", u"26.9", u"27.0"},    {u"26.x", u"26.0", u"26.x"},
  };
  // Parts compare as numbers, so 26.10 beats 26.07 because 10 is more than 7. On a tie the first
  // argument stands, as with 26.07 against 26.7.
  for (const Case& c : cases) EXPECT_EQ(pickHigherVersion(c.first, c.second), c.higher) << U(c.first);
}

TEST(DefaultsServices, VersionTriplesUnitScalesAndLabelMarks) {
  struct Triple {
    const char16_t* text;
    bool read;
    std::uint16_t major, minor, build;
  } triples[] = {
      {u"3.5", true, 3, 5, 0},      {u"x.5", false, 0, 0, 0},  {u"26.07.1234.9", true, 26, 7, 1234},
      {u"7.y.3", true, 7, 0, 0},    {u"", false, 0, 0, 0},     {u"70000.1", true, 4464, 1, 0},
  };
  for (const Triple& t : triples) {
    // Starting at 9 shows that the parts are written even when the text is refused. Reading stops
    // at the first bad part, so 7.y.3 gives 7, 0, 0, and a part is cut to 16 bits: 70000 - 65536 =
    // 4464.
    std::uint16_t major = 9, minor = 9, build = 9;
    EXPECT_EQ(parseVersionTriple(t.text, major, minor, build), t.read) << U(t.text);
    EXPECT_EQ(std::vector<int>({major, minor, build}), std::vector<int>({t.major, t.minor, t.build})) << U(t.text);
  }
  EXPECT_TRUE(isInchUnitScale(25.404f));
  EXPECT_FALSE(isInchUnitScale(25.41f));
  EXPECT_TRUE(isMillimetreUnitScale(1.004f));
  EXPECT_FALSE(isMillimetreUnitScale(1.006f));
  EXPECT_TRUE(isKnownUnitScale(25.4f));
  EXPECT_FALSE(isKnownUnitScale(10.0f));
  // The mark is the top bit, which makes the signed id negative; the cast lets it be compared as
  // 0x80000000 + 26500.
  EXPECT_EQ(static_cast<std::uint32_t>(markLabelId(true, 26500)), 0x80000000u + 26500u);
  EXPECT_EQ(markLabelId(false, 26500), 26500);
  EXPECT_EQ(registryValueName(1), u"SYSTEMDFLT");
  EXPECT_EQ(registryValueName(2), u"USERDFLT");
  EXPECT_EQ(registryValueName(8), u"");
  EXPECT_EQ(programRegistryKey(u"26.07"), u"Software\\Trevan\\Zoreza");
}

TEST(DefaultsServices, WarningsPutTheArgumentInLiterally) {
  std::vector<std::pair<WText, WText>> shown;
  setDefaultsWarningHandler([&](const WText& text, const WText& caption) { shown.emplace_back(text, caption); });
  showDefaultsMessage(kStrCannotSave, u"C:\\100%s%d%n.adf");
  showDefaultsMessage(0, u"plain %s");
  // The handler holds a reference to the local list, so it has to be taken out before that list
  // goes. The warning that follows is then not recorded, which keeps the count at 2.
  setDefaultsWarningHandler(nullptr);
  showDefaultsWarning(u"not shown");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].first, u"Unable to save settings in file C:\\100%s%d%n.adf.\nTry using a different filename.");
  EXPECT_EQ(shown[0].second, u"Warning");
  EXPECT_EQ(shown[1].first, u"plain %s");
}

TEST(DefaultsServices, CreatesEngineVariablesForEveryDottedPrefix) {
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
  engine::VariableWorkspace* store = &workspace->variables.store;
  createEngineVariable(workspace.get(), "STDR.P3.GRAIN");
  // Prefixes are stored with their trailing dot, as entries beside the full name: STDR. and
  // STDR.P3. next to STDR.P3.GRAIN.
  EXPECT_TRUE(engine::isVariableDefined(store, engine::engineStatus().statusCode, "STDR."));
  EXPECT_TRUE(engine::isVariableDefined(store, engine::engineStatus().statusCode, "STDR.P3."));
  EXPECT_TRUE(engine::isVariableDefined(store, engine::engineStatus().statusCode, "STDR.P3.GRAIN"));
  createEngineVariable(workspace.get(), "PLAIN");
  EXPECT_TRUE(engine::isVariableDefined(store, engine::engineStatus().statusCode, "PLAIN"));
  createEngineVariable(workspace.get(), "STDR.P3.GRAIN");
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank()) << "existing entries leave no status";
}

}  // namespace defaults_services_test
}  // namespace
}  // namespace defaults_test
