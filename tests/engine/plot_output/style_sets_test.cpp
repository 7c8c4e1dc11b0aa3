/*
 * Checks how a style set turns an item into the pen, pattern and width it is drawn with, and how
 * sets are registered, selected and replaced. The lookup tests build a private set, add rules to
 * it and ask itemOutputStyle, which goes by the line type, the item kind and, when a walk is
 * given, the workspace behind it. Answers can be kept in the cache of the set, so a new rule has
 * to empty it. The registered sets, the rule pool and the engine status are shared, so what one
 * test leaves there is seen by the next.
 */
#include <gtest/gtest.h>

#include "engine/base/colour_model.h"
#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "engine/plot_output/style_sets.h"

namespace engine {
namespace {
namespace style_sets_test {

// A set owned by the test, freed afterwards with the pooled rules.
struct OwnedSet {
  StyleSet* set;
  explicit OwnedSet(StyleSet* s) : set(s) {}
  ~OwnedSet() {
    freeStyleSet(&set);
    freeStyleRulePool();
  }
};

LineItem lineOfType(int16_t code, int16_t pointage = 0) {
  LineItem line;
  line.kind = ItemKind::Line;
  line.typeCode = code;
  line.pointage = pointage;
  line.geometry.start = {0, 0};
  line.geometry.end = {10, 0};
  line.geometry.length = 10.0f;
  return line;
}

// A slot counts as used once its rule pointer is set.
int cachedEntries(const StyleSet& set) {
  int n = 0;
  for (const StyleCacheEntry& e : set.cache) n += e.rule ? 1 : 0;
  return n;
}

TEST(StyleSets, NamedSetGivesTheUserTypeRule) {
  OwnedSet s(newNamedStyleSet("PLOT"));
  const LineItem user = lineOfType(45);
  const OutputStyle a = itemOutputStyle(&user, nullptr, s.set);
  EXPECT_EQ(a.pen, kUserLineTypePen);
  EXPECT_EQ(a.pattern, 1);
  // Type 1 falls back to pen 1 with pattern 0, while a null item gives pattern 1.
  const LineItem plain = lineOfType(1);
  const OutputStyle b = itemOutputStyle(&plain, nullptr, s.set);
  EXPECT_EQ(b.pen, 1);
  EXPECT_EQ(b.pattern, 0);
  EXPECT_FLOAT_EQ(b.width, 0.0f);
  // No item, images and file windows: pen 1, pattern 1.
  EXPECT_EQ(itemOutputStyle(nullptr, nullptr, s.set).pattern, 1);
}

TEST(StyleSets, RulesByLineTypeAndTheirPatterns) {
  OwnedSet s(newStyleSet());
  // The style digit is added to the pen in hundreds: style 1 with pen 7 reads back as 7 + 100 =
  // 107.
  addStyleRule(s.set, "", 20, 7, 1, 0.5f, 3);
  addStyleRule(s.set, "", 150, 4, 0, 0.0f, 2);
  TextItem text;
  text.kind = ItemKind::Text;
  text.typeCode = 45;  // a font: looked up as type 20
  const OutputStyle t = itemOutputStyle(&text, nullptr, s.set);
  EXPECT_EQ(t.pen, 107);
  EXPECT_FLOAT_EQ(t.width, 0.5f);
  EXPECT_EQ(t.pattern, 3);
  const LineItem patterned = lineOfType(150);
  EXPECT_EQ(itemOutputStyle(&patterned, nullptr, s.set).pattern, 11);
  EXPECT_EQ(s.set->rules->next->pattern, 11) << "a rule for code 150 takes pattern 11";
}

TEST(StyleSets, CacheHitsAndClearing) {
  OwnedSet s(newStyleSet());
  addStyleRule(s.set, "", 3, 2, 0, 0.0f, 1);
  const LineItem line = lineOfType(3, 2);
  itemOutputStyle(&line, nullptr, s.set);
  itemOutputStyle(&line, nullptr, s.set);
  EXPECT_EQ(cachedEntries(*s.set), 1) << "the second lookup hits the cache";
  // The new rule is for type 4, yet the entry for type 3 goes too: the cache is emptied as a
  // whole.
  addStyleRule(s.set, "", 4, 2, 0, 0.0f, 1);
  EXPECT_EQ(cachedEntries(*s.set), 0);
}

TEST(StyleSets, KindRestrictedRuleDisablesCaching) {
  OwnedSet s(newStyleSet());
  // Type 0 leaves the line type open, so a line of type 3 matches by its kind. Such an answer
  // depends on more than the type code and is not cached.
  addStyleRule(s.set, "LINes", 0, 5, 0, 0.0f, 1);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  const LineItem line = lineOfType(3);
  EXPECT_EQ(itemOutputStyle(&line, nullptr, s.set).pen, 5);
  EXPECT_EQ(cachedEntries(*s.set), 0);
}

TEST(StyleSets, HiddenPrintSidePens) {
  WorkspacePtr ws = makeWorkspace(engine::engineServices());
  VariableWorkspace* vars = &ws->variables.store;
  defineVariable(vars, engine::engineStatus().statusCode, "SIDE");
  setNumberVariable(vars, engine::engineStatus().statusCode, "SIDE", -1.0f);
  ItemWalk walk;
  walk.workspace = ws.get();
  OwnedSet s(newStyleSet());
  // Types 300 and 301 both take this rule for type 19. With SIDE at -1, 301 gets 300 added to its
  // pen: 12 + 300 = 312.
  addStyleRule(s.set, "", 19, 12, 0, 0.0f, 1);
  const LineItem front = lineOfType(300);
  const LineItem back = lineOfType(301);
  EXPECT_EQ(itemOutputStyle(&front, &walk, s.set).pen, 12);
  EXPECT_EQ(itemOutputStyle(&back, &walk, s.set).pen, 312);
}

TEST(StyleSets, DecodePenCodes) {
  const struct {
    int32_t code;
    // The last two digits times ten give the pen: 1512 gives 120, then 5 and 1 from its hundreds
    // and thousands. In 203 the hundreds digit joins the pen instead: 30 + 2 = 32.
    DecodedPen expected;
  } cases[] = {{203, {32, 0, 0}}, {1512, {120, 5, 1}}, {7, {70, 0, 0}}};
  for (const auto& c : cases) {
    const DecodedPen d = decodePenCode(c.code);
    EXPECT_EQ(d.pen, c.expected.pen) << c.code;
    EXPECT_EQ(d.second, c.expected.second) << c.code;
    EXPECT_EQ(d.third, c.expected.third) << c.code;
  }
}

TEST(StyleSets, RegisterFindSelectAndReplace) {
  StyleSet* a = newNamedStyleSet("SCREEN");
  StyleSet* b = newNamedStyleSet("PLOT");
  a->number = 1;
  b->number = 2;
  // Null means that no set of that name was displaced. From here on the list owns the set.
  EXPECT_EQ(registerStyleSet(a), nullptr);
  EXPECT_EQ(registerStyleSet(b), nullptr);
  int32_t number = 0;
  EXPECT_EQ(findStyleSet("screen", number), a);
  EXPECT_EQ(number, 1);
  EXPECT_EQ(findStyleSet("NONE", number), nullptr);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(engineStatus().statusCode, "UIDSTY");
  engineStatus().statusCode.clear();

  StyleSelection& app = applicationStyleSelection();
  selectStyleSet(app, "SCREEN");
  EXPECT_EQ(app.set, a);
  selectStyleSet(app, "");
  EXPECT_EQ(app.set, a) << "an empty name does nothing";
  StyleSelection view;
  selectStyleSet(view, "MISSING");
  EXPECT_EQ(view.set, b) << "the first set of the list";

  StyleSet* a2 = newNamedStyleSet("SCREEN");
  // A name already in the list hands the displaced set back, and the caller must free it.
  StyleSet* old = registerStyleSet(a2);
  EXPECT_EQ(old, a);
  // The selection has to move to a2 before the old set is freed, or app.set would point at freed
  // memory.
  EXPECT_TRUE(replaceCurrentStyleSet(old, a2));
  EXPECT_EQ(app.set, a2);
  freeStyleSet(&old);
  // The application uses a2, not b, so nothing is replaced.
  EXPECT_FALSE(replaceCurrentStyleSet(b, nullptr));
  // With no replacement given, the selection falls back to the first listed set and takes its name
  // as well.
  EXPECT_TRUE(replaceCurrentStyleSet(a2, nullptr));
  EXPECT_EQ(app.set, b);
  EXPECT_EQ(app.name, "PLOT");
  freeStyleSets();
  freeStyleRulePool();
  EXPECT_EQ(firstStyleSet(), nullptr);
}

TEST(StyleSets, ScreenColourOfALineType) {
  EXPECT_EQ(lineTypeScreenColour(nullptr, 1, false), 0u);
  initPenPalette(false);
  OwnedSet s(newStyleSet());
  addStyleRule(s.set, "", 3, 2, 0, 0.0f, 1);
  const pal::COLORREF pen2 = colourCubeEntry(cubeEntryOfSubset(penSubsetIndex(2)));
  EXPECT_EQ(lineTypeScreenColour(s.set, 104, false), pen2) << "104 is taken as 3";
  EXPECT_EQ(lineTypeScreenColour(s.set, 3, true), pen2);
}

TEST(StyleSets, SelectionTextThatDoesNotParseGivesItsMessage) {
  std::string message;
  EXPECT_FALSE(parseSelectFilter(nullptr, "NOSUCHOPTION 3", false, message));
  EXPECT_FALSE(message.empty());
  // The failure is told by the return value and the message alone; the engine status stays blank.
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

}  // namespace style_sets_test
}  // namespace
}  // namespace engine
