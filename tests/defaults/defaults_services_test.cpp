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
  for (const Case& c : cases) EXPECT_EQ(MatchDefaultsFileExtension(c.written, c.path), c.result) << U(c.path);
}

TEST(DefaultsServices, MultiStringEndsWithAnExtraZero) {
  CStringArrayDefault list(nullptr, u"L", {});
  EXPECT_EQ(ToMultiString(list), WText(1, u'\0'));
  list.stringList = {u"ab", u"c"};
  EXPECT_EQ(ToMultiString(list), WText(u"ab\0c\0\0", 6));
}

TEST(DefaultsServices, SetFileNames) {
  CTableDefaults table(nullptr, u"Sets");
  Set set(&table, u"S");
  EXPECT_EQ(MakeSetFileNameWithCount(set, u"Board", 0), u"Board.zip");
  EXPECT_EQ(MakeSetFileNameWithCount(set, u"Board.ZIP", 0), u"Board.ZIP");
  EXPECT_EQ(MakeSetFileNameWithCount(set, u"Board.zip", 2), u"Board(2).zip");
  EXPECT_EQ(MakeSetFileNameWithCount(set, u"Board", 3), u"Board(3).zip");

  set.pathName->valueText = u"Sets/Board.zip";
  EXPECT_EQ(GetSetFileNameForKind(set, kOriginUser), u"Sets/Board.zip");
  set.originKind = kOriginPackage;
  EXPECT_EQ(GetSetFileNameForKind(set, kOriginUser), u"Sets_Board.zip");
  EXPECT_EQ(GetSetFileNameForKind(set, kOriginPackage), u"Sets/Board.zip");
}

TEST(DefaultsServices, ParameterSetFlagsReachTheOwnerTable) {
  CDefaultSet root(nullptr, u"R");
  auto& table = root.Add<CTableDefaults>(u"Sets");
  auto& set = static_cast<Set&>(table.Append(std::make_unique<Set>(&table, u"S")));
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
  EXPECT_TRUE(StripOwnPath(*tree.options, u"Defaults\\Options@@", rest));
  EXPECT_EQ(rest, u"");
  EXPECT_TRUE(StripOwnPath(*tree.options, u"Defaults\\Options\\Inner\\X@", rest));
  EXPECT_EQ(rest, u"Inner\\X");
  EXPECT_FALSE(StripOwnPath(*tree.options, u"Defaults\\OptionsX", rest));
  EXPECT_EQ(GetSecondChildText(*tree.options), u"") << "the second child is a number";
}

TEST(DefaultsServices, PathPartsAndVersions) {
  EXPECT_EQ(fileNamePart(u"C:\\a\\b.adf "), u"b.adf");
  EXPECT_EQ(fileNamePart(u"eri://x/y/z.zip"), u"z.zip");
  EXPECT_EQ(folderPart(u"C:\\a\\b.adf"), u"C:\\a");
  EXPECT_EQ(folderPart(u"b.adf"), u"");
  EXPECT_EQ(extensionPart(u"a.b.Zip"), u".Zip");
  EXPECT_EQ(parentFolderPart(u"b.adf"), u".\\");
  EXPECT_EQ(parentFolderPart(u"C:b.adf"), u"C:");
  EXPECT_EQ(lastPathPart(u"C:\\a/b"), u"b");
  EXPECT_EQ(stripExtension(u"a.b.zip"), u"a.b");
  EXPECT_EQ(stripExtension(u"ab"), u"ab");
  EXPECT_EQ(stripTrailingSeparators(u"a\\\\"), u"a");
  EXPECT_TRUE(isZipPath(u"x.ZIP"));
  EXPECT_TRUE(isAdfPath(u"x.Adf"));
  EXPECT_FALSE(isAdfPath(u"x.adf.zip"));

  struct Case {
    const char16_t* first;
    const char16_t* second;
    const char16_t* higher;
  } cases[] = {
      {u"26.07", u"26.10", u"26.10"}, {u"27.1", u"26.10", u"27.1"}, {u"26", u"26.1", u"26.1"},
      {u"26.1", u"26", u"26.1"},      {u"26.07", u"26.7", u"26.07"}, {u"", u"26.07", u"26.07"},
  };
  for (const Case& c : cases) EXPECT_EQ(pickHigherVersion(c.first, c.second), c.higher) << U(c.first);
}

TEST(DefaultsServices, CreatesEngineVariablesForEveryDottedPrefix) {
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
  engine::VariableWorkspace* store = &workspace->variables.store;
  createEngineVariable(workspace.get(), "STDR.P3.GRAIN");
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
