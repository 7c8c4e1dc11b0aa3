// The defaults tree: construction, value comparisons and keywords, copying,
// finding, names, flags and removal.
#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "defaults/defaults_tree.h"
#include "defaults_fixture.h"

namespace defaults_test {
namespace {
namespace defaults_tree_test {

using namespace defaults;

// Answers every question with a fixed answer and counts them.
struct ScriptedAnswers {
  // The handler holds this object's address, so the object must not be copied or moved and has to
  // live as long as questions may come. The text is noted before the answer is given, so a
  // question answered with no is counted too.
  explicit ScriptedAnswers(bool yes) {
    setQuestionHandler([this, yes](const WText& text, const WText& caption) {
      questions.push_back(text);
      captions.push_back(caption);
      return yes;
    });
  }
  // Clears the handler instead of restoring an earlier one, so two of these must not overlap: the
  // first to end would take the other's handler away.
  ~ScriptedAnswers() { setQuestionHandler(nullptr); }
  std::vector<WText> questions;
  std::vector<WText> captions;
};

TEST(DefaultsTree, ContainerTakesKeyOrBecomesBuiltIn) {
  CDefaultSet root(nullptr, u"Root");
  EXPECT_EQ(root.key, u"Root");
  EXPECT_EQ(root.displayName, u"Root");
  EXPECT_FALSE(root.builtIn);
  EXPECT_EQ(root.originKind, 0);

  // The origin has to stand before the group is added, since the child takes it over at that
  // moment.
  root.originKind = kOriginUser;
  auto& group = root.Add<CDefaultData>(WText());
  EXPECT_TRUE(group.builtIn);
  EXPECT_TRUE(group.displayName.empty());
  EXPECT_EQ(group.originKind, kOriginUser) << "a new container takes its parent's origin";
  EXPECT_EQ(&GetRoot(group), &root);
  EXPECT_TRUE(group.IsWithin(&root));
  EXPECT_FALSE(root.IsWithin(&group));
}

TEST(DefaultsTree, DisplayTextLoadsTheLabelOnFirstUse) {
  struct Labelled : CDefaultData {
    using CDefaultData::CDefaultData;
    std::int32_t GetLabelId() const override { return kStrWarning; }
  } group(nullptr, WText());
  EXPECT_TRUE(group.displayName.empty());
  EXPECT_EQ(GetDisplayText(group), u"Warning");
  EXPECT_EQ(group.displayName, u"Warning");
}

TEST(DefaultsTree, ValueConstructorsFillCurrentAndDefault) {
  SampleGroup group(nullptr);
  EXPECT_EQ(group.flag->valueWord, 1u);
  EXPECT_EQ(group.count->defaultWord, 5u);
  // These are the bits of 9.525: the exponent field 0x82 gives a factor of 8, and the fraction
  // 0x186666 over 2 to the 23rd gives about 0.190625, so the value is 8 times 1.190625.
  EXPECT_EQ(group.length->valueWord, 0x41186666u);
  EXPECT_FLOAT_EQ(group.length->GetFloat(), 9.525f);
  EXPECT_EQ(group.text->valueText, u"Box");
  EXPECT_EQ(group.text->fileKey, u"Title");
  EXPECT_TRUE(group.text->key.empty()) << "a value's key is its file key";
  EXPECT_EQ(group.text->GetPath(), u"Options") << "a value answers its parent's path";
}

TEST(DefaultsTree, HexadecimalValueTextIsParsedStrictly) {
  struct Case {
    const char16_t* text;
    bool accepted;
    std::uint32_t word;
  } cases[] = {
      {u"41186666", true, 0x41186666u}, {u"3F000000", true, 0x3f000000u}, {u"ffffffff", true, 0xffffffffu},
      {u"1", true, 1u},                 {u"", false, 0},                  {u"123456789", false, 0},
      {u"0x1f", false, 0},              {u" 1f", false, 0},               {u"1f ", false, 0},
      {u"-1", false, 0},                {u"+1", false, 0},                {u"12g", false, 0},
  };
  for (const Case& c : cases) {
    // No accepted row has the value 7, so finding it again afterwards means that the text was
    // refused and the word left alone. The inUse flag tells the same from the other side.
    CIntegerDefault value(nullptr, u"N", 7);
    value.SetValueText(c.text);
    EXPECT_EQ(value.valueWord, c.accepted ? c.word : 7u) << U(c.text);
    EXPECT_EQ(value.inUse, c.accepted) << U(c.text);
  }
  EXPECT_EQ(formatHexWord(0x41186666u), u"41186666");
  // No leading zeros are written, but zero itself keeps one digit.
  EXPECT_EQ(formatHexWord(0), u"0");
  EXPECT_EQ(formatHexWord(static_cast<std::uint32_t>(-1)), u"ffffffff");
}

TEST(DefaultsTree, StringListTextDropsEmptyPieces) {
  CStringArrayDefault list(nullptr, u"L", {});
  list.SetValueText(u"a;;b;c;");
  EXPECT_EQ(list.stringList, (std::vector<WText>{u"a", u"b", u"c"}));
  // The text puts a semicolon after the last item too, so reading it back meets one empty piece at
  // the end, which is dropped.
  EXPECT_EQ(list.GetValueText({}), u"a;b;c;");
  list.SetValueText(u"");
  EXPECT_TRUE(list.stringList.empty());
  EXPECT_EQ(list.GetValueText({}), u"");
}

TEST(DefaultsTree, DefaultAndEqualityFollowTheValueKind) {
  CTextDefault text(nullptr, u"T", u"Box");
  text.valueText = u"BOX";
  EXPECT_TRUE(text.IsDefault()) << "texts are default without regard to case";
  CTextDefault other(nullptr, u"T", u"Box");
  EXPECT_FALSE(text.IsEqual(other)) << "but equal only with case";

  // The two zeros are equal as floats but their words differ, 0 against 0x80000000, and the words
  // are what is compared.
  CFloatDefault plus(nullptr, u"F", 0.0f), minus(nullptr, u"F", -0.0f);
  EXPECT_FALSE(plus.IsEqual(minus));
  CIntegerDefault zero(nullptr, u"I", 0);
  EXPECT_TRUE(plus.IsEqual(zero)) << "numbers compare their words";
  EXPECT_FALSE(plus.IsEqual(text));

  CBooleanDefault flag(nullptr, u"B", true);
  // 0x101 ends in the byte 01, the same as the default's. The integer further down holds the same
  // word but is compared whole, 257 against 1.
  flag.valueWord = 0x101;
  EXPECT_TRUE(flag.IsDefault()) << "booleans compare their low byte";
  CIntegerDefault integer(nullptr, u"I", 1);
  integer.valueWord = 0x101;
  EXPECT_FALSE(integer.IsDefault());

  CStringArrayDefault list(nullptr, u"L", {u"a"});
  EXPECT_FALSE(list.IsDefault()) << "a list with items is never default";
  CStringArrayDefault same(nullptr, u"L", {u"a"}), upper(nullptr, u"L", {u"A"});
  EXPECT_TRUE(list.IsEqual(same));
  EXPECT_FALSE(list.IsEqual(upper));
}

TEST(DefaultsTree, SearchKeywordsSkipTheNameDefault) {
  CTextDefault text(nullptr, u"T", u"Kraft");
  text.displayName = u"default";
  std::vector<WText> words;
  text.AddSearchKeywords(words);
  EXPECT_EQ(words, std::vector<WText>{u"Kraft"});

  CStringArrayDefault list(nullptr, u"L", {u"a", u"b"});
  list.displayName = u"Recent";
  words.clear();
  list.AddSearchKeywords(words);
  EXPECT_EQ(words, (std::vector<WText>{u"Recent", u"a", u"b"}));
}

TEST(DefaultsTree, FlagOperationsWalkTheTree) {
  SampleTree tree;
  tree.setAllInUse();
  auto* item = tree.styles->AddItem(u"A");
  item->inUse = true;
  // The clearing goes down through groups but stops at a table, so the table and its items keep
  // their flags.
  tree.root.ClearInUse();
  EXPECT_FALSE(tree.options->inUse);
  EXPECT_FALSE(tree.inner->inUse);
  EXPECT_TRUE(tree.styles->inUse) << "tables keep their flags";
  EXPECT_TRUE(item->inUse);

  tree.inner->SetChanged(true);
  EXPECT_TRUE(tree.options->changed);
  EXPECT_TRUE(tree.root.changed);
  tree.inner->SetChanged(false);
  EXPECT_FALSE(tree.inner->changed);
  EXPECT_TRUE(tree.options->changed) << "false stays with the node";

  EXPECT_EQ(tree.options->GetContentImage(true), 2);
  EXPECT_EQ(tree.options->GetContentImage(false), 3);

  tree.inner->inUse = true;
  // Setting inUse by hand marks just that node; this call carries the flag up to the root.
  tree.inner->UpdateParentInUse();
  EXPECT_TRUE(tree.options->inUse);
  EXPECT_TRUE(tree.root.inUse);
}

TEST(DefaultsTree, CopyingOntoItselfAndBetweenGroups) {
  SampleTree tree;
  // The root refuses to be its own source, while a group answers as if it had been copied. Neither
  // counts as changed.
  EXPECT_EQ(tree.root.CopyFrom(tree.root, false, false), kCopyRefused);
  EXPECT_FALSE(tree.root.changed);
  EXPECT_EQ(tree.options->CopyFrom(*tree.options, false, false), kCopyContainer);
  EXPECT_FALSE(tree.options->changed);

  SampleGroup source(nullptr);
  source.text->valueText = u"Tray";
  source.length->SetFloat(2.5f);
  source.list->stringList = {u"x"};
  // The target ends up with both of these flags on. The source's changed flag is not set here, so
  // the target's comes from the copy itself.
  source.inUse = true;
  source.loaded = true;
  EXPECT_EQ(tree.options->CopyFrom(source, false, false), kCopyContainer);
  EXPECT_EQ(tree.options->text->valueText, u"Tray");
  EXPECT_EQ(tree.options->text->defaultText, u"Box") << "defaults are not copied";
  EXPECT_FLOAT_EQ(tree.options->length->GetFloat(), 2.5f);
  EXPECT_EQ(tree.options->list->stringList, std::vector<WText>{u"x"});
  EXPECT_TRUE(tree.options->inUse && tree.options->loaded && tree.options->changed);
}

TEST(DefaultsTree, ConfirmedCopyAsksAndNoLeavesTheGroup) {
  SampleTree tree;
  tree.options->inUse = true;
  SampleGroup source(nullptr);
  source.text->valueText = u"Tray";
  {
    ScriptedAnswers no(false);
    EXPECT_EQ(tree.options->CopyFrom(source, true, false), kCopyRefused);
    ASSERT_EQ(no.questions.size(), 1u);
    EXPECT_NE(no.questions[0].find(u"Options"), WText::npos);
    EXPECT_EQ(no.captions[0], u"Warning");
  }
  EXPECT_EQ(tree.options->text->valueText, u"Box");
  EXPECT_FALSE(tree.options->changed);
  ScriptedAnswers yes(true);
  EXPECT_EQ(tree.options->CopyFrom(source, true, false), kCopyContainer);
  EXPECT_EQ(tree.options->text->valueText, u"Tray");
}

TEST(DefaultsTree, CopyingATableAppendsEveryItem) {
  CDefaultSet root(nullptr, u"R");
  auto& target = root.Add<CTableDefaults>(u"T1");
  auto& source = root.Add<CTableDefaults>(u"T2");
  target.AddItem(u"A");
  source.AddItem(u"A");
  source.AddSubTable(u"Folder")->AddItem(u"B");
  EXPECT_EQ(target.CopyFrom(source, false, false), kCopyContainer);
  ASSERT_EQ(target.children.size(), 3u);
  EXPECT_EQ(target.children[1]->GetName(), u"A") << "names are not made unique";
  EXPECT_TRUE(target.children[1]->inUse);
  auto* folder = dynamic_cast<CTableDefaults*>(target.children[2].get());
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(folder->CountItems(), 1);
  // The count takes in the table's own items and leaves out the folder: two named A, although
  // there are three children.
  EXPECT_EQ(target.CountItems(), 2);
  std::vector<CDefaultContainer*> items;
  target.CollectItems(items);
  EXPECT_EQ(items.size(), 3u);
  EXPECT_TRUE(root.changed);
}

// The three name makers number differently: a new item starts at 1, a unique name goes from the
// bare word to _2, and a copy goes from the bare text to (1). They move on to the next number
// while a child already has the name.
TEST(DefaultsTree, NewCopyAndUniqueNames) {
  CTableDefaults table(nullptr, u"T");
  EXPECT_EQ(table.MakeNewItemName(true), u"New data 1");
  table.AddItem(u"New data 1");
  EXPECT_EQ(table.MakeNewItemName(true), u"New data 2");
  EXPECT_EQ(table.MakeNewItemName(false), u"New folder 1");

  EXPECT_EQ(table.MakeUniqueName(u"Box"), u"Box");
  table.AddItem(u"Box");
  EXPECT_EQ(table.MakeUniqueName(u"Box"), u"Box_2");
  table.AddItem(u"Box_2");
  EXPECT_EQ(table.MakeUniqueName(u"Box"), u"Box_3");

  auto* box = table.FindChild(u"Box", kOriginSharedThenUser);
  auto* item = dynamic_cast<CDefaultContainer*>(box);
  EXPECT_EQ(item->MakeCopyName(), u"Copy of Box");
  table.AddItem(u"Copy of Box");
  EXPECT_EQ(item->MakeCopyName(), u"Copy of Box(1)");
  table.AddItem(u"Copy of Box(1)");
  EXPECT_EQ(item->MakeCopyName(), u"Copy of Box(2)");
}

TEST(DefaultsTree, RenameCleansAndRefusesNames) {
  CTableDefaults table(nullptr, u"T");
  CDefault* item = table.AddItem(u"Old");
  table.AddItem(u"Taken");
  auto* folder = table.AddSubTable(u"Folder");
  struct Case {
    CDefault* node;
    const char16_t* name;
    bool accepted;
    const char16_t* result;
  } cases[] = {
      {item, u"##New@@", true, u"New"},   {item, u"a#b@c", true, u"a#b@c"}, {item, u"#@", false, u"a#b@c"},
      {item, u"a\\b", false, u"a#b@c"},   {item, u"Taken", false, u"a#b@c"}, {folder, u"_", false, u"Folder"},
      {folder, u"Sub", true, u"Sub"},
  };
  // The rows run in order on the same nodes, so a refused row expects the name left by the last
  // accepted one. Leading # and trailing @ are stripped: ##New@@ becomes New, #@ ends up empty and
  // is refused, while a#b@c keeps its marks inside. A backslash is refused because it separates
  // the parts of a path, and Taken because a sibling has it.
  for (const Case& c : cases) {
    EXPECT_EQ(c.node->RenameItem(c.name), c.accepted) << U(c.name);
    EXPECT_EQ(c.node->GetName(), c.result) << U(c.name);
  }
  EXPECT_EQ(GetDisplayText(*item), u"a#b@c");
  EXPECT_EQ(table.AddSubTable(u"_"), nullptr) << "a folder named _ would close its parent's section";
  EXPECT_TRUE(table.changed);
}

TEST(DefaultsTree, RemovingAndDeleting) {
  CDefaultSet root(nullptr, u"R");
  auto& userTable = root.Add<CTableDefaults>(u"Mine");
  // The empty key makes this table built-in, which is what turns its removal into emptying.
  auto& builtInTable = root.Add<CTableDefaults>(WText());
  builtInTable.AddItem(u"A");
  builtInTable.inUse = true;
  // The answer false means that the table is still in its parent; its items and its inUse flag are
  // gone all the same.
  EXPECT_FALSE(builtInTable.RemoveFromParent());
  EXPECT_TRUE(builtInTable.children.empty());
  EXPECT_FALSE(builtInTable.inUse);

  CDefault* item = userTable.AddItem(u"A");
  // The table held this item, so the pointer must not be used after the removal.
  EXPECT_TRUE(static_cast<CDefaultContainer*>(item)->RemoveFromParent());
  EXPECT_TRUE(userTable.children.empty());

  builtInTable.AddItem(u"B");
  {
    ScriptedAnswers no(false);
    EXPECT_EQ(builtInTable.DeleteWithConfirm(), CDefaultContainer::DeleteResult::Kept);
    EXPECT_EQ(builtInTable.children.size(), 1u);
  }
  ScriptedAnswers yes(true);
  EXPECT_EQ(builtInTable.DeleteWithConfirm(), CDefaultContainer::DeleteResult::Removed);
  EXPECT_TRUE(builtInTable.children.empty());
  EXPECT_EQ(root.children.size(), 2u) << "a built-in table is emptied, not removed";
  // The built-in table has no name to put in, hence the two blanks in a row.
  EXPECT_EQ(yes.questions[0], u"Do you want to delete  and all of its contents?");

  // A named table leaves its parent altogether, so the reference to it must not be used after
  // this.
  EXPECT_EQ(userTable.DeleteWithConfirm(), CDefaultContainer::DeleteResult::Removed);
  EXPECT_EQ(root.children.size(), 1u);

  SampleGroup group(nullptr);
  group.inUse = true;
  // A group that is no table is cleared instead of removed, with a question of its own and the
  // changed flag set.
  EXPECT_EQ(group.DeleteWithConfirm(), CDefaultContainer::DeleteResult::Cleared);
  EXPECT_FALSE(group.inUse);
  EXPECT_TRUE(group.changed);
  EXPECT_EQ(yes.questions.back(), u"Do you want to delete user settings for Options?");
}

TEST(DefaultsTree, FindsByNameOriginPathAndClass) {
  SampleTree tree;
  auto* shared = tree.styles->AddItem(u"Std");
  shared->originKind = kOriginShared;
  auto* own = tree.styles->AddItem(u"Std");
  own->originKind = kOriginUser;
  EXPECT_EQ(tree.styles->FindChild(u"Std", kOriginUser), own);
  // The combined kind matches an item of either origin, and with two of the same name the first
  // one wins.
  EXPECT_EQ(tree.styles->FindChild(u"Std", kOriginSharedThenUser), shared);
  EXPECT_EQ(tree.styles->FindChild(u"std", kOriginSharedThenUser), nullptr);

  EXPECT_EQ(tree.inner->GetPath(), u"Defaults\\Options\\Inner");
  EXPECT_EQ(tree.root.FindByPath(u"Defaults\\Options\\Inner"), tree.inner);
  EXPECT_EQ(tree.root.FindByPath(u"Defaults\\Missing\\Inner"), nullptr);
  EXPECT_EQ(tree.root.FindByPath(u"Other\\Options"), nullptr);
  EXPECT_EQ(tree.root.FindByPath(u"Defaults\\Styles\\Std@x\\y"), shared)
      << "an @ in the middle: any origin, the rest ignored";
  EXPECT_EQ(tree.root.FindByPath(u"Defaults\\Styles\\Std@"), nullptr)
      << "the storage path needs every container on the way to be the user's";
  // The item is the user's already; its table has to become so too before the storage path leads
  // to it.
  tree.styles->originKind = kOriginUser;
  EXPECT_EQ(tree.root.FindByPath(own->GetStoragePath()), own);
  EXPECT_EQ(own->GetStoragePath(), u"Defaults\\Styles\\Std@");

  // The path is given from the root, although the search starts at a group. A path equal to the
  // group's own gives the group itself, and one that starts elsewhere gives nothing.
  EXPECT_EQ(FindAtPath(*tree.options, u"Defaults\\Options\\Inner"), tree.inner);
  EXPECT_EQ(FindAtPath(*tree.options, u"Defaults\\Options"), tree.options);
  EXPECT_EQ(FindAtPath(*tree.options, u"Elsewhere\\Inner"), nullptr);
  EXPECT_EQ(FindNodeOfSameClass(tree.root, *tree.styles), tree.styles);
  EXPECT_EQ(tree.root.FindByDisplayName(u"Inner"), tree.inner);
  EXPECT_EQ(tree.root.FindTableItem(u"Std"), nullptr) << "a folder does not search tables";
  EXPECT_EQ(tree.styles->FindTableItem(u"Std"), shared);
  EXPECT_EQ(findValueByKey(*tree.options, u"Gutter"), tree.options->length);
  EXPECT_EQ(findValueByKey(*tree.options, u"gutter"), nullptr);
}

TEST(DefaultsTree, RenamingClearsCachedPaths) {
  SampleTree tree;
  auto* folder = tree.styles->AddSubTable(u"F");
  auto* item = folder->AddItem(u"I");
  // This first call fills the item's path cache. The rename is done on its parent, so the clearing
  // has to reach the nodes below as well, or the old F would still stand in the item's path.
  EXPECT_EQ(item->GetPath(), u"Defaults\\Styles\\F\\I");
  ASSERT_TRUE(folder->RenameItem(u"G"));
  EXPECT_EQ(item->GetPath(), u"Defaults\\Styles\\G\\I");
}

}  // namespace defaults_tree_test
}  // namespace
}  // namespace defaults_test

namespace defaults_tree_drop_test {

// Moving a node below itself would cut that branch off from the tree and make the node its own
// ancestor. What counts is thus whether the dragged node is the target or stands above it. The
// opposite direction, a group onto its parent, is allowed, and so is a null target, which stands
// for the top.
TEST(DefaultsTreeDrop, ANodeNeverLandsOnItselfOrBelowItself) {
  defaults_test::SampleTree tree;
  auto& item = tree.styles->Add<defaults_test::BoxItem>(u"Tray");
  struct Case {
    const defaults::CDefault* dragged;
    const defaults::CDefault* target;
    bool allowed;
  };
  const Case cases[] = {
      {tree.options, tree.options, false},          // onto itself
      {tree.options, tree.inner, false},            // onto its own group
      {tree.options, tree.inner->text, false},      // onto a value deep below
      {tree.styles, &item, false},                  // a table onto its item
      {tree.inner, tree.options, true},             // a group onto its parent
      {&item, tree.options, true},                  // elsewhere in the tree
      {tree.options, nullptr, true},                // the tree's top
  };
  // The target may be null, so the failure text says "top" in that case instead of reading a key
  // through it.
  for (const Case& c : cases)
    EXPECT_EQ(defaults::CanDropOnto(*c.dragged, c.target), c.allowed)
        << defaults_test::U(c.dragged->key) << " -> " << (c.target ? defaults_test::U(c.target->key) : "top");
}

}  // namespace defaults_tree_drop_test
