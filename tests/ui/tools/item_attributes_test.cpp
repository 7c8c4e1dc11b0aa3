// The attribute texts of a line or arc: pointage, subtype with the names of
// the subtype catalogs, the bridge and nick width lists and crease cutbacks.
#include <gtest/gtest.h>

#include "engine/base/bridge_layout.h"
#include "engine/base/item.h"
#include "frontend/measure_entries.h"
#include "pal/resources/lingpak_loader.h"
#include "ui/app/qn_app.h"
#include "ui/app/ui_helpers.h"
#include "ui/tools/item_attributes.h"

namespace {
namespace item_attributes_test {

using defaults::CSubtypeItem;
using defaults::CSubtypeItemData;

// The fixture gives the width formatter fixed decimals before each test, so literals such as
// "5.00" do not depend on stored settings. Metric gets two decimals and inch four. The texts
// expected below, that of the 25.4 factor included, have two.
class ItemAttributes : public ::testing::Test {
 protected:
  void SetUp() override {
    UnitsFormat units;
    units.metric = {2, 0, 'D'};
    units.inch = {4, 0, 'D'};
    app.ExchangeUnitsFormat(units, kStore);
  }
  CQNApp app;  // number formats of the width texts
};

// A catalog with one item naming the given subtypes.
struct Catalog {
  // Builds one item, Map, with an entry per pair, keyed E0, E1 and so on. The key has room for one
  // character after the E, so more than ten names would run past the digit 9. An empty list still
  // adds the item, only without entries.
  explicit Catalog(std::initializer_list<std::pair<int, const char16_t*>> names) {
    CSubtypeItem& item = static_cast<CSubtypeItem&>(*catalog.AddItem(u"Map"));
    int n = 0;
    for (const auto& [number, name] : names) {
      auto& entry = item.Add<CSubtypeItemData>(u"E" + std::u16string(1, char16_t(u'0' + n++)));
      defaults::findValueByKey(entry, u"Subtype")->valueWord = static_cast<uint32_t>(number);
      // The key has to be spelled exactly like this to find the name's value. The result of the
      // lookup is used without a null check, so a changed key in the entry type would crash here
      // and not fail an expectation.
      defaults::findValueByKey(entry, u"SuntypeName")->valueText = name;
    }
  }
  CSubtypeCatalog catalog{nullptr, u""};
};

TEST_F(ItemAttributes, PointageAndSubtypeTexts) {
  // 255 is a code, not a count of points: it prints as 1.5, while 2 prints as the plain number.
  EXPECT_EQ(FormatPointageText(255), "1.5");
  EXPECT_EQ(FormatPointageText(2), "2");

  Catalog user({{3, u"Score"}});
  Catalog shared({{3, u"Shared score"}, {7, u"Perforation"}});
  Catalog emptyUser({});
  struct Case {
    const char* what;
    const CSubtypeCatalog* user;
    const CSubtypeCatalog* shared;
    int subtype;
    const char* text;
  } cases[] = {
      {"named by neither catalog", &emptyUser.catalog, nullptr, 3, "3"},
      {"the user catalog wins", &user.catalog, &shared.catalog, 3, "3   Score"},
      {"the shared catalog fills in", &user.catalog, &shared.catalog, 7, "7   Perforation"},
      {"without the shared catalog", &user.catalog, nullptr, 7, "7"},
      {"a catalog without items names nothing", nullptr, &emptyUser.catalog, 3, "3"},
  };
  // The lookup asks the user's catalog first, then the shared one, and either may be null. Subtype
  // 3 is in both, so "Score" hides "Shared score"; 7 is only in the shared one. A name follows the
  // number after three spaces, and without a name the number stands alone.
  for (const Case& c : cases) {
    EXPECT_EQ(FormatSubtypeText(c.subtype, LookupSubtypeName(c.user, c.shared, c.subtype)), c.text) << c.what;
  }
}

// A width joins a group when it is less than 0.005 from the group's first width, and the group
// prints that first width. So 8, 6, 8.003, 6.0049 give two groups of two, 8 ahead of 6 because it
// came first. The own widths count only with perWidth set and more than one bridge: a single
// bridge of 9 prints the common 5.00. The four spaces after the width stay even when no count
// follows.
TEST_F(ItemAttributes, BridgeWidthsGroupByTheFirstWidthOfEachGroup) {
  engine::BridgeLayout layout;
  layout.bridgeWidth = 5.0f;
  struct Case {
    const char* what;
    int16_t count;
    int16_t perWidth;
    std::vector<float> widths;
    std::vector<std::string> texts;
  } cases[] = {
      {"no bridges", 0, 1, {}, {}},
      {"one bridge: the common width, no count", 1, 1, {9.0f}, {"5.00    "}},
      {"common width", 3, 0, {6.0f, 7.0f, 8.0f}, {"5.00    x3"}},
      {"own widths", 3, 1, {6.0f, 6.004f, 8.0f}, {"6.00    x2", "8.00    "}},
      {"groups in order of first appearance", 4, 1, {8.0f, 6.0f, 8.003f, 6.0049f}, {"8.00    x2", "6.00    x2"}},
      {"0.005 apart is another group", 2, 1, {6.0f, 6.0051f}, {"6.00    ", "6.01    "}},
  };
  for (const Case& c : cases) {
    layout.bridgeCount = c.count;
    layout.perWidth = c.perWidth;
    // The layout is shared by the cases and the copy overwrites only the leading entries, so
    // widths of earlier cases remain behind them. Each case therefore lists exactly as many widths
    // as its count.
    std::copy(c.widths.begin(), c.widths.end(), layout.bridgeWidths.begin());
    EXPECT_EQ(BuildBridgeList(layout, 1.0f), c.texts) << c.what;
  }
}

TEST_F(ItemAttributes, CreaseCutbacksAreTheNicksAtTheEndsOfACreaseRule) {
  engine::BridgeLayout layout;
  layout.nickCount = 4;
  layout.perWidth = 1;
  layout.nickWidth = 1.0f;
  // Nicks at the start (position below half the width), inside, and at the
  // end of a rule of length 100.
  layout.nickPositions = {0.9f, 40.0f, 60.0f, 99.5f};
  // Half of each end nick's width is 1. The first lies 0.9 from the start and the last 0.5 from
  // the end at 100, so both reach over an end. The inner two differ by 0.001 and fall into one
  // group.
  layout.nickWidths = {2.0f, 3.0f, 3.001f, 2.0f};
  std::vector<std::string> nicks, cutbacks;

  BuildNickLists(layout, 100.0f, true, 1.0f, nicks, cutbacks);
  EXPECT_EQ(nicks, (std::vector<std::string>{"3.00    x2"}));
  EXPECT_EQ(cutbacks, (std::vector<std::string>{"2.00", "2.00"}));

  // The same layout on a rule that is no crease: the end nicks join the ordinary ones and group as
  // 2.00, although they are first and last in the array. The cutbacks left by the call before must
  // be cleared, not added to.
  BuildNickLists(layout, 100.0f, false, 1.0f, nicks, cutbacks);
  EXPECT_EQ(nicks, (std::vector<std::string>{"2.00    x2", "3.00    x2"}));
  EXPECT_TRUE(cutbacks.empty());

  // A first nick further in than half its width is an ordinary nick.
  layout.nickPositions[0] = 1.1f;
  // 1.1 is beyond the half width of 1, so the first nick moves to the nick list and only the one
  // at 99.5 remains a cutback. Cutbacks are listed one by one, without the padding or count of a
  // group.
  BuildNickLists(layout, 100.0f, true, 1.0f, nicks, cutbacks);
  EXPECT_EQ(nicks, (std::vector<std::string>{"2.00    ", "3.00    x2"}));
  EXPECT_EQ(cutbacks, (std::vector<std::string>{"2.00"}));

  // Without own widths: the common width and the count.
  layout.perWidth = 0;
  // The common width of 1 now replaces the own widths, and the count takes in all four nicks,
  // wherever they lie.
  BuildNickLists(layout, 100.0f, true, 1.0f, nicks, cutbacks);
  EXPECT_EQ(nicks, (std::vector<std::string>{"1.00    x4"}));
  layout.nickCount = 1;
  BuildNickLists(layout, 100.0f, true, 1.0f, nicks, cutbacks);
  EXPECT_EQ(nicks, (std::vector<std::string>{"1.00    "}));
}

TEST_F(ItemAttributes, WidthsOfAnInchViewAreDividedBy25_4) {
  EXPECT_EQ(FormatAttributeWidth(3.0f, 25.4f), FormatLength(3.0 / 25.4, -1));
  EXPECT_EQ(FormatAttributeWidth(3.0f, 25.4f), "0.12");
  // A factor this close to 1 counts as no conversion. Dividing would give 2.988 and print 2.99.
  EXPECT_EQ(FormatAttributeWidth(3.0f, 1.004f), "3.00");
}

TEST_F(ItemAttributes, CountsBeyondTheLayoutArraysAreClamped) {
  engine::BridgeLayout layout;
  layout.perWidth = 1;
  layout.bridgeCount = 32000;
  layout.nickCount = 32000;
  // Widths a whole unit apart never share a group, so the size of the list equals the number of
  // array entries read.
  for (int i = 0; i < engine::kMaxLayoutBridges; ++i) layout.bridgeWidths[i] = float(i);
  for (int i = 0; i < engine::kMaxLayoutNicks; ++i) layout.nickWidths[i] = float(i);
  EXPECT_EQ(BuildBridgeList(layout, 1.0f).size(), size_t(engine::kMaxLayoutBridges));
  std::vector<std::string> nicks, cutbacks;
  // The rule is passed as no crease, so no nick can leave the list as a cutback and spoil the
  // count.
  BuildNickLists(layout, 1000.0f, false, 1.0f, nicks, cutbacks);
  EXPECT_EQ(nicks.size(), size_t(engine::kMaxLayoutNicks));
  layout.bridgeCount = -5;
  EXPECT_TRUE(BuildBridgeList(layout, 1.0f).empty());
}

// A line that carries its bridges and nicks in a stored bridge set: the
// texts come from the layout the engine expands for it.
TEST_F(ItemAttributes, TextsOfALineWithStoredBridgesAndNicks) {
  engine::BridgeLayout stored;
  stored.mode = 3;
  stored.bridgeCount = 2;
  stored.bridgeWidth = 6.0f;
  stored.bridgePositions[0] = 20.0f;
  stored.bridgePositions[1] = 80.0f;
  stored.nickCount = 1;
  stored.nickWidth = 0.5f;
  stored.nickPositions[0] = 50.0f;
  engine::LineItem line;
  line.kind = engine::ItemKind::Line;
  line.typeCode = 2;
  line.pointage = 255;
  line.geometry.length = 100.0f;
  line.geometry.end = {100.0f, 0.0f};
  ASSERT_NE(engine::setLineBridges(&stored, &line), nullptr);

  engine::BridgeLayout layout;
  engine::engineLineBridgeLayout(&line, layout);
  ItemAttributeValues values;
  values.typeName = "Crease";
  values.pointage = line.pointage;
  values.subtype = 0;
  values.length = line.geometry.length;
  // Type 2 counts as a crease here, yet the nick at 50 on a length of 100 is far from both ends,
  // so it must show up under nicks and leave the cutbacks empty.
  values.creaseRule = engine::engineIsReservedLineType(nullptr, line.typeCode);
  EXPECT_TRUE(values.creaseRule);
  const ItemAttributeTexts texts = BuildItemAttributeTexts(values, layout, nullptr, nullptr);
  EXPECT_EQ(texts.type, "Crease");
  EXPECT_EQ(texts.pointage, "1.5");
  EXPECT_EQ(texts.subtype, "0");
  EXPECT_EQ(texts.bridges, (std::vector<std::string>{"6.00    x2"}));
  EXPECT_EQ(texts.nicks, (std::vector<std::string>{"0.50    "}));
  EXPECT_TRUE(texts.cutbacks.empty());
  // The bridges were attached to a local item, so they are taken off while that item still exists.
  engine::setLineBridges(nullptr, &line);
}

}  // namespace item_attributes_test
}  // namespace
