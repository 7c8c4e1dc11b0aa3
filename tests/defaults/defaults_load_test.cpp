// Loading the defaults by origin kind: the registry's file names, the
// combined kinds, the caches, error texts and label paths.
#include <gtest/gtest.h>

#include "defaults/defaults_formats.h"
#include "defaults/defaults_services.h"
#include "defaults/defaults_tree.h"
#include "defaults/startup_plotting_style.h"
#include "defaults_fixture.h"
#include "pal/registry.h"
#include "platform/settings.h"

namespace defaults_test {
namespace {
namespace defaults_load_test {

using namespace defaults;

// Checks how a load picks its file: the registry names the shared and the user file, the origin
// kind decides which are read and in what order, and the nodes of a sample tree remember where
// their values came from. A load answers 0 when it went through, 2 when the registry lookup failed
// and 13 when the file or the kind gave nothing to read.
class DefaultsLoad : public DefaultsFilesTest {
 protected:
  // Shared and user files with a title each and a table item each.
  void writeSharedAndUser(const char* shared, const char* user) {
    // Gutter is a float written as the hexadecimal form of its bits: 3f000000 is 0.5. A line
    // holding a lone _ closes the innermost open section, so the three at the end close Std,
    // Styles and Defaults.
    writeFile(shared, "DEFAULTS\nDefaults\n\nOptions\nTitle=Shared\nGutter=3f000000\n\n_\n"
                      "Styles\n\n#Std\nBoard=Shared\n\n_\n_\n_\n");
    writeFile(user, "DEFAULTS\nDefaults\n\nOptions\nTitle=User\n\n_\n"
                    "Styles\n\n#Std\nBoard=User\n\n_\n_\n_\n");
    setValue(u"SYSTEMDFLT", path(shared));
    setValue(u"USERDFLT", path(user));
  }
};

TEST_F(DefaultsLoad, SharedThenUserLaysTheUsersValuesOverTheShared) {
  writeSharedAndUser("shared.adf", "user.adf");
  SampleTree tree;
  EXPECT_EQ(tree.root.Load(kOriginSharedThenUser, 0), 0);
  EXPECT_EQ(tree.root.originKind, kOriginUser);
  EXPECT_EQ(tree.options->text->valueText, u"User");
  EXPECT_EQ(tree.options->text->originKind, kOriginUser);
  // The 0.5 comes from the shared file. The user file says nothing about Gutter, so both the value
  // and its shared origin survive the second pass.
  EXPECT_EQ(tree.options->length->GetFloat(), 0.5f);
  EXPECT_EQ(tree.options->length->originKind, kOriginShared);
  ASSERT_EQ(tree.styles->children.size(), 2u) << "table items of both files stay side by side";
  EXPECT_EQ(tree.styles->children[0]->originKind, kOriginShared);
  EXPECT_EQ(tree.styles->children[1]->originKind, kOriginUser);
  EXPECT_EQ(static_cast<BoxItem*>(tree.styles->children[1].get())->board->valueText, u"User");
  EXPECT_TRUE(tree.root.inUse && tree.root.loaded);
  // Two items are now called Std. The path search gives the first, which is the shared one because
  // that file was read first.
  EXPECT_EQ(tree.root.FindByPath(u"Defaults\\Styles\\Std"), tree.styles->children[0].get());
}

TEST_F(DefaultsLoad, UserThenSharedEndsWithTheShared) {
  writeSharedAndUser("shared9.adf", "user9.adf");
  SampleTree tree;
  // The user defaults root reads no kind 9 of its own: a group does.
  EXPECT_EQ(tree.options->Load(kOriginUserThenShared, 0), 0);
  EXPECT_EQ(tree.options->originKind, kOriginShared);
  EXPECT_EQ(tree.options->text->valueText, u"Shared");
}

TEST_F(DefaultsLoad, AMissingUserFileLeavesTheSharedValues) {
  writeFile("only-shared.adf", "DEFAULTS\nDefaults\n\nOptions\nTitle=Shared\n\n_\n_\n");
  setValue(u"SYSTEMDFLT", path("only-shared.adf"));
  setValue(u"USERDFLT", path("absent.adf"));
  // A marker text, so that the later comparison notices a message being cleared as well as one
  // being written.
  setDefaultsErrorMessage(u"before");
  SampleTree tree;
  EXPECT_EQ(tree.root.Load(kOriginSharedThenUser, 0), 0);
  EXPECT_EQ(tree.options->text->valueText, u"Shared");
  EXPECT_EQ(tree.root.originKind, kOriginUser);
  EXPECT_EQ(lastDefaultsErrorText(), u"before") << "an unreadable user file leaves no message";
  EXPECT_EQ(tree.root.Load(kOriginUser, 0), 13);
}

TEST_F(DefaultsLoad, AMissingSharedFileLeavesItsMessage) {
  setValue(u"SYSTEMDFLT", path("nowhere.zip"));
  SampleTree tree;
  EXPECT_EQ(tree.options->Load(kOriginShared, 0), 13);
  EXPECT_EQ(lastDefaultsErrorText(), u"Unable to restore defaults from file " + path("nowhere.zip") +
                                         u"(Defaults\\Options). Verify that the pathname is correct.");
  // The flags are set although the load gave 13, unlike the refused kind, which leaves inUse off.
  EXPECT_TRUE(tree.options->inUse && tree.options->loaded);
}

TEST_F(DefaultsLoad, RefusedKindReadsNothing) {
  // Both files exist and are registered, so the 13 below comes from the kind and not from a failed
  // lookup.
  writeSharedAndUser("shared7.adf", "user7.adf");
  SampleTree tree;
  EXPECT_EQ(tree.options->Load(kOriginRefused, 0), 13);
  EXPECT_TRUE(tree.options->loaded);
  EXPECT_FALSE(tree.options->inUse);
  EXPECT_EQ(tree.options->text->valueText, u"Box");
}

TEST_F(DefaultsLoad, ThePlottingStyleGroupReadsByPositionWithItsBuiltInValuesUnderTheStored) {
  using namespace defaults;
  {
    // Nothing to load: the built-in values of the group stand.
    setValue(u"SYSTEMDFLT", path("none.adf"));
    setValue(u"USERDFLT", path("none-either.adf"));
    CStartupDefaultPlottingStyle group(nullptr);
    (void)LoadStartupPlottingStyle(group);
    ASSERT_EQ(group.children.size(), 25u);
    EXPECT_TRUE(group.Switch(kPsFillStrokes));
    EXPECT_FALSE(group.Switch(kPsBridges));
    EXPECT_TRUE(group.Switch(kPsAxes));
    EXPECT_TRUE(group.Switch(kPsPartFrames));
    EXPECT_FALSE(group.Switch(kPsHighGraphics));
    EXPECT_TRUE(group.Switch(kPsDisplayScrollBars));
    EXPECT_EQ(group.Number(kPsLayersDisplayed), 0);
    EXPECT_EQ(group.Number(kPsMfgLayersDisplayed), 1);
    EXPECT_EQ(group.Text(kPsName), "");
    EXPECT_EQ(group.GetName(), u"Plotting Style");
    EXPECT_EQ(group.GetLabelId(), kStrDefaultViewMode);
    // A position of another kind, or outside the group, answers nothing.
    EXPECT_FALSE(group.Switch(kPsLayersDisplayed));
    // FillStrokes is on, so a 0 here comes from the mismatch of kinds and not from the stored
    // word.
    EXPECT_EQ(group.Number(kPsFillStrokes), 0);
    EXPECT_EQ(group.Text(99), "");
  }
  // The four words differ from the built-in values: Bridges and HighGraphics go on,
  // DisplayScrollBars goes off, LayersDisplayed goes from 0 to 1. The section stands directly
  // under DEFAULTS, matching a group built without a parent.
  writeFile("style.adf", "DEFAULTS\nPlotting Style\nBridges=00000001\nHighGraphics=00000001\n"
                         "DisplayScrollBars=00000000\nLayersDisplayed=00000001\nName=Export\n\n_\n");
  writeFile("style-user.adf", "DEFAULTS\nPlotting Style\nName=Mine\n\n_\n");
  setValue(u"SYSTEMDFLT", path("style.adf"));
  setValue(u"USERDFLT", path("style-user.adf"));
  // The block above has already looked up both values and got paths to files that do not exist.
  // The reset drops them, so that the new registry values are looked up.
  resetResolvedDefaultsPaths();
  CStartupDefaultPlottingStyle group(nullptr);
  ASSERT_TRUE(LoadStartupPlottingStyle(group));
  EXPECT_TRUE(group.Switch(kPsBridges));
  EXPECT_TRUE(group.Switch(kPsHighGraphics));
  EXPECT_FALSE(group.Switch(kPsDisplayScrollBars));
  EXPECT_EQ(group.Number(kPsLayersDisplayed), 1);
  EXPECT_EQ(group.Text(kPsName), "Mine");
  EXPECT_TRUE(group.Switch(kPsFillStrokes));
}

TEST_F(DefaultsLoad, RegistryFaultsAnswerTwoUntilTheValueIsThere) {
  SampleTree tree;
  // Set by hand so that the check after the load shows the failed lookup switching it off.
  tree.root.inUse = true;
  EXPECT_EQ(tree.root.Load(kOriginUser, 0), 2) << "no key";
  EXPECT_FALSE(tree.root.inUse);
  // One call sets up two faults: the key now exists while USERDFLT is still missing, and
  // SYSTEMDFLT is there but empty.
  setValue(u"SYSTEMDFLT", u"");
  EXPECT_EQ(tree.root.Load(kOriginUser, 0), 2) << "no value";
  EXPECT_EQ(tree.root.Load(kOriginShared, 0), 2) << "an empty value";

  writeFile("late.adf", "DEFAULTS\nDefaults\n\nOptions\nTitle=Late\n\n_\n_\n");
  setValue(u"USERDFLT", path("late.adf"));
  EXPECT_EQ(tree.root.Load(kOriginUser, 0), 0) << "a failed lookup is tried again";
  EXPECT_EQ(tree.options->text->valueText, u"Late");
}

TEST_F(DefaultsLoad, ResolvingThrowsTheFrameworksMessages) {
  struct Case {
    std::int32_t kind;
    void (*prepare)(DefaultsLoad&);
    std::int32_t id;
    const char16_t* argument;
  } cases[] = {
      {kOriginShared, [](DefaultsLoad&) {}, kStrCannotOpenKey, u"Software\\Trevan\\Zoreza"},
      {kOriginShared, [](DefaultsLoad& t) { t.setValue(u"USERDFLT", u"x.adf"); }, kStrSharedValueNotSet,
       u"Software\\Trevan\\Zoreza\\SYSTEMDFLT"},
      {kOriginUser, [](DefaultsLoad& t) { t.setValue(u"USERDFLT", u""); }, kStrUserValueEmpty,
       u"Software\\Trevan\\Zoreza\\USERDFLT"},
  };
  // The rows build on each other, as registry values stay from one to the next. The second row's
  // USERDFLT creates the key, which moves the shared lookup on from a missing key to a missing
  // value; the third overwrites it with an empty text.
  for (const Case& c : cases) {
    c.prepare(*this);
    try {
      resolveDefaultsFile(c.kind);
      ADD_FAILURE() << c.id;
    } catch (const CDefaultsException& e) {
      EXPECT_EQ(e.messageId(), c.id);
      EXPECT_EQ(e.argument(), c.argument);
    }
  }
  CDefaultsException notSet(kStrSharedValueNotSet, u"K\\SYSTEMDFLT");
  // The first 44 characters reach just past the joint of two sentences: 39 up to the full stop,
  // then the 5 of "The v", with no blank between.
  EXPECT_EQ(notSet.GetMessage().substr(0, 44), u"Registry value K\\SYSTEMDFLT is not set.The v");
  EXPECT_EQ(resolveDefaultsFile(kOriginPackage), u"") << "no repository connection";
}

TEST_F(DefaultsLoad, OwnFileKindsAndThePackage) {
  SampleTree tree;
  EXPECT_EQ(tree.root.Load(kOriginExample, 0), 13) << "no own file";
  EXPECT_EQ(tree.root.Load(kOriginPackage, 0), 13) << "no repository";
  writeFile("own.adf", "DEFAULTS\nDefaults\n\nOptions\nTitle=Own\n\n_\n_\n");
  tree.root.filePath = path("own.adf");
  EXPECT_EQ(tree.root.Load(kOriginUserFile, 0), 0);
  EXPECT_EQ(tree.options->text->valueText, u"Own");
  EXPECT_EQ(tree.options->originKind, kOriginUserFile);
}

TEST_F(DefaultsLoad, AFileIsReadFromDiskOnce) {
  writeFile("once.adf", "DEFAULTS\nDefaults\n\nOptions\nTitle=First\n\n_\n_\n");
  SampleTree first;
  first.root.LoadFile(path("once.adf"));
  writeFile("once.adf", "DEFAULTS\nDefaults\n\nOptions\nTitle=Second\n\n_\n_\n");
  SampleTree second;
  // On a file system that tells case apart there is no file of this name, so the text can only
  // come from the cache entry made under the lower-case name.
  second.root.LoadFile(path("ONCE.adf"));
  EXPECT_EQ(second.options->text->valueText, u"First") << "the cache is searched without regard to case";

  SampleTree saved;
  saved.setAllInUse();
  saved.options->text->valueText = u"Saved";
  ASSERT_EQ(writeDefaultsFile(saved.root, path("once.adf")), 0);
  SampleTree third;
  third.root.LoadFile(path("once.adf"));
  EXPECT_EQ(third.options->text->valueText, u"Saved") << "a save refreshes the cache";
}

TEST_F(DefaultsLoad, AMissingSectionKeepsTheBuiltInValues) {
  writeFile("nosection.adf", "DEFAULTS\nDefaults\n\nOther\nTitle=No\n\n_\n_\n");
  SampleTree tree;
  EXPECT_EQ(tree.options->LoadFile(path("nosection.adf")), 0);
  EXPECT_EQ(tree.options->text->valueText, u"Box");
}

TEST_F(DefaultsLoad, AGroupBuiltOnItsOwnFindsItsSectionByLabel) {
  struct Labelled : SampleGroup {
    explicit Labelled(CDefaultContainer* parent) : SampleGroup(parent, u"Labelled") {}
    std::int32_t GetLabelId() const override { return 4242; }
  };
  SampleTree tree;
  tree.root.Add<Labelled>();
  writeFile("label.adf", "DEFAULTS\nDefaults\n\nLabelled\nTitle=Found\n\n_\n_\n");
  Labelled alone(nullptr);
  EXPECT_EQ(alone.GetPath(), u"Labelled");
  // The call above has cached the bare name, which has to go before the indexed path can be seen.
  alone.ClearPathCache();
  IndexLabelPaths(tree.root);
  EXPECT_EQ(alone.GetPath(), u"Defaults\\Labelled");
  alone.filePath = path("label.adf");
  EXPECT_EQ(alone.Load(kOriginExample, 0), 0);
  EXPECT_EQ(alone.text->valueText, u"Found");
}

}  // namespace defaults_load_test
}  // namespace
}  // namespace defaults_test
