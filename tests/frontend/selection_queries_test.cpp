// The selection queries that enable commands: one dimension alone, curves,
// and parallel dimensions, over flat selections with their sections.
#include "frontend/selection_queries.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"

namespace engine {
namespace {
namespace selection_queries_test {

// A flat selection built item by item; freed with the fixture.
class Selection {
 public:
  Selection() = default;
  // Copying is deleted because the destructor frees the chain behind first_; a copy would free the
  // same items a second time.
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  ~Selection() { freeItemList(&first_); }
  Selection& line(int16_t type = 1) { return add(newItemOf<LineItem>(), type); }
  Selection& text() { return add(newItemOf<TextItem>(), 1); }
  Selection& bezier() { return add(newItemOf<BezierItem>(), 1); }
  Selection& section(int16_t sectionClass) { return add(newItemOf<SectionItem>(), sectionClass); }
  // Closes the section opened before it. The list is flat, so a section's contents are simply the
  // items standing between its section item and this end item.
  Selection& end() {
    Item* item = nullptr;
    EXPECT_TRUE(newItem(&item, static_cast<int32_t>(ItemKind::End)));
    return add(item, 0);
  }
  // The first point is the origin, so dx and dy are the direction itself: distance(-4, 0) runs
  // level but points left.
  Selection& distance(float dx, float dy) {
    DimensionItem* d = newDimensionItem(ItemKind::Distance);
    d->points[0] = Point2D{0.0f, 0.0f};
    d->points[1] = Point2D{dx, dy};
    return add(d, 0);
  }
  const Item* items() const { return first_; }

 private:
  // Hangs the item at the tail, so the order of the calls is the order of the list, and the
  // fixture owns it from here on. For a section the type code holds its class.
  Selection& add(Item* item, int16_t type) {
    item->typeCode = type;
    // Walking the links rather than the items lets an empty list take its first item without a
    // special case.
    Item** slot = &first_;
    while (*slot) slot = &(*slot)->next;
    *slot = item;
    return *this;
  }
  Item* first_ = nullptr;
};

TEST(SelectionQueries, SummaryKeepsACounterOnlyForASelectionOfItsOwnClass) {
  // One counts object serves all the calls, so each call has to overwrite what the last one left:
  // dimensions goes from 1 back to 0 for the mixed selection.
  SelectionCounts counts;
  EXPECT_FALSE(summariseSelection(nullptr, nullptr, nullptr, &counts));

  Selection one;
  one.distance(10, 0);
  EXPECT_TRUE(summariseSelection(nullptr, nullptr, one.items(), &counts));
  EXPECT_EQ(counts.dimensions, 1);
  EXPECT_EQ(counts.lastDimension, one.items());

  Selection mixed;  // a dimension and a text: neither counter stays
  mixed.distance(10, 0).text();
  EXPECT_FALSE(summariseSelection(nullptr, nullptr, mixed.items(), &counts));
  EXPECT_EQ(counts.dimensions, 0);
  EXPECT_EQ(counts.texts, 0);

  Selection special;  // special lines inside an ordinary section
  special.section(5).line(40).line(80).end();
  EXPECT_FALSE(summariseSelection(nullptr, nullptr, special.items(), &counts));
  // The answer is false, yet the two lines inside the section stay counted here.
  EXPECT_EQ(counts.userTypeLines, 2);

  Selection marker;  // the contents of a marker section are not counted
  marker.section(906).text().distance(1, 0).end();
  EXPECT_FALSE(summariseSelection(nullptr, nullptr, marker.items(), &counts));
  EXPECT_EQ(counts.sections906, 1);
  EXPECT_EQ(counts.texts, 0);
  EXPECT_EQ(counts.dimensions, 0);

  Selection texts;
  texts.text().text().line(1);
  EXPECT_FALSE(summariseSelection(nullptr, nullptr, texts.items(), &counts));
  EXPECT_EQ(counts.texts, 0);
}

TEST(SelectionQueries, CurvesAndOnlyCurves) {
  struct Case {
    const char* what;
    Selection selection;
    int32_t noCurves, onlyCurves;
  };
  // The selections start empty and are filled below, since a Selection can be neither copied nor
  // moved into the array.
  Case cases[] = {
      {"lines and a curve", {}, 0, 1},
      {"a text", {}, 1, 0},
      {"lines in a closed section", {}, 1, 0},
      {"a line beside a text", {}, 0, 0},
  };
  cases[0].selection.line().section(5).bezier().end();
  cases[1].selection.text();
  cases[2].selection.section(1500).line().end();
  // Both queries answer 0 for this mixture, so neither is the negation of the other.
  cases[3].selection.line().text();
  for (const Case& c : cases) {
    EXPECT_EQ(selectionHasNoCurves(nullptr, nullptr, c.selection.items()), c.noCurves) << c.what;
    EXPECT_EQ(selectionOnlyCurves(nullptr, nullptr, c.selection.items()), c.onlyCurves) << c.what;
  }
  EXPECT_EQ(selectionHasNoCurves(nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(selectionOnlyCurves(nullptr, nullptr, nullptr), 0);
  // A status code left standing makes the query answer 0 for the text that gave 1 above, and the
  // query blanks the code.
  engineStatus().statusCode.set(platform::StatusCode{"UIDVAL"});
  EXPECT_EQ(selectionHasNoCurves(nullptr, nullptr, cases[1].selection.items()), 0);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST(SelectionQueries, ParallelDimensions) {
  Selection parallel, crossing, withText, sectionsOnly;
  // Opposite directions still count as parallel: 10 * 0 - 0 * -4 = 0. The second dimension is
  // found inside its section.
  parallel.distance(10, 0).section(5).distance(-4, 0).end();
  crossing.distance(10, 0).distance(0, 3);
  withText.distance(10, 0).text();
  sectionsOnly.section(5).end();
  EXPECT_EQ(selectionDimensionsParallel(nullptr, nullptr, parallel.items()), 1);
  // Crossing dimensions answer 255 and not 0, so a nonzero answer alone does not mean parallel.
  EXPECT_EQ(selectionDimensionsParallel(nullptr, nullptr, crossing.items()), 255);
  EXPECT_EQ(selectionDimensionsParallel(nullptr, nullptr, withText.items()), 0);
  EXPECT_EQ(selectionDimensionsParallel(nullptr, nullptr, sectionsOnly.items()), 0);
  EXPECT_EQ(selectionDimensionsParallel(nullptr, nullptr, nullptr), 0);
}

}  // namespace selection_queries_test
}  // namespace
}  // namespace engine
