// The view's selection record: filling it from an item-list text and writing
// it back, counting what it holds, clearing it with a redraw of what it held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/selection_entries.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "pal/gdi/recording_dc.h"
#include "platform/status_codes.h"
#include "tests/ui/viewcore/keeper_view.h"

namespace {
namespace selection_record_test {

// A view on a workspace whose root section holds lines 1.00 to 5.00 and
// 7.00 (6.00 is missing) and a sub-section SUB numbered 9.00.
struct SelectionFixture {
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
  engine::EngineViewPtr output{engine::newEngineView()};
  KeeperView view;
  // Refers to the record inside the view, so it has to be declared after view. Changes made
  // through it are changes to the view's own selection.
  CSelectionRecord& selection = *view.GetSelection();

  SelectionFixture() {
    engine::EngineContext& w = *workspace;
    w.root = engine::newNamedSectionNode("");
    w.currentSection.workspace = &w;
    w.currentSection.section = w.root;
    // Item numbers are stored as hundredths: 300 is item 3.00, a line from (3, 0) to (4, 1).
    for (int16_t n : {100, 200, 300, 400, 500, 700}) {
      engine::Item* line = engine::makeLine({n / 100.0f, 0.0f}, {n / 100.0f + 1, 1.0f});
      line->number = n;
      engine::insertItemInSection(&w, line, w.root, nullptr);
    }
    engine::insertItemInSection(&w, engine::newNamedSectionItem("SUB", 900), w.root, nullptr);
    view.workspace = &w;
    view.plotContext = output.get();
    // Without an owner the record ignores selecting, clearing and drawing, so it has to be bound
    // before a test uses it.
    selection.owner = &view;
  }
  // Release does its work only while owner is set. A test that unbinds the record must set owner
  // again or empty the record itself, or the items stay behind.
  ~SelectionFixture() { selection.Release(); }

  // Returns the numbers in list order, as hundredths, so that tests can check the order as well as
  // the contents.
  std::vector<int> selectedNumbers() const {
    std::vector<int> out;
    for (const engine::Item* i = selection.items; i; i = i->next) out.push_back(i->number);
    return out;
  }
  // The highlight marks sit in the engine view's marker items, not in the selection, so they are
  // counted separately from the selected items.
  int highlightMarks() const { return engine::countItems(output->markerItems); }
};

TEST(SelectionRecord, ItemListTextsSelectTheItemsOfTheirRanges) {
  struct Case {
    const char* text;
    std::vector<int> expected;
  };
  // An open range runs to the last item, so "4.." also takes the sub-section 9.00. In "1,2.. 7"
  // the space ends the range, which leaves 2.00 to the end plus a separate 7 that is already in
  // it. Item 7.00 is still selected only once.
  const Case cases[] = {
      {"2", {200}},
      {"(:,1..3,5)", {100, 200, 300, 500}},
      {"..2", {100, 200}},
      {"4..", {400, 500, 700, 900}},
      {"1,2.. 7", {200, 300, 400, 500, 700, 900, 100}},
      {"6", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SelectionFixture f;
    f.selection.SelectByText(c.text, nullptr);
    std::vector<int> expected = c.expected;
    // Only the expected numbers are sorted. The selection itself must come out in ascending order,
    // whatever the order in the text.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(f.selectedNumbers(), expected) << c.text;
  }
}

TEST(SelectionRecord, SelectionTextRoundTripsInBothForms) {
  SelectionFixture f;
  f.selection.SelectByText("1..3 5 7", nullptr);
  std::string full, shortForm;
  // toolFlag picks the form: 1 writes the bracketed text starting with "(:,", 0 writes the bare
  // runs.
  f.view.toolFlag = 1;
  f.selection.FormatAsText(full);
  // 5.00 and 7.00 follow one another in the section: 6.00 does not exist.
  EXPECT_EQ(full, "(:,1.00..3.00,5.00..7.00)");
  f.view.toolFlag = 0;
  f.selection.FormatAsText(shortForm);
  EXPECT_EQ(shortForm, "1.00..3.00,5.00..7.00");
  // Each form is read into a fresh fixture, so the result cannot come from the selection that
  // produced the text.
  for (const std::string& text : {full, shortForm}) {
    SelectionFixture again;
    again.selection.SelectByText(text, nullptr);
    EXPECT_EQ(again.selectedNumbers(), (std::vector<int>{100, 200, 300, 500, 700})) << text;
  }
  std::string range;
  // A range is written in the bracketed form even though toolFlag is 0 by now.
  f.selection.FormatRangeAsText(range, 2, 3);
  EXPECT_EQ(range, "(:,2.00..3.00)");
}

TEST(SelectionRecord, LongTextsKeepWholeRunsOnly) {
  SelectionFixture f;
  f.selection.SelectByText("1..3 5 7", nullptr);
  struct Case {
    int maximum;
    const char* expected;
    int count;
  };
  // The full text is 3 + 10 + 1 + 10 + 1 = 25 characters, so it just fits in 25. With 24 the
  // second run goes as a whole, leaving 14 characters, and 13 is too short even for that. The
  // count returned covers only the items written: 5, 3 or 0.
  const Case cases[] = {{25, "(:,1.00..3.00,5.00..7.00)", 5}, {24, "(:,1.00..3.00)", 3}, {13, "", 0}};
  for (const Case& c : cases) {
    std::string text;
    EXPECT_EQ(engine::engineFormatSelection(&*f.workspace, f.output.get(), f.selection.items, 0, 0, c.maximum, &text),
              c.count)
        << c.maximum;
    EXPECT_EQ(text, c.expected) << c.maximum;
  }
}

TEST(SelectionRecord, EmptySelectionWritesNoText) {
  SelectionFixture f;
  for (int toolFlag : {0, 1}) {
    f.view.toolFlag = toolFlag;
    // Starts with old contents to show that the text is replaced, not left alone or appended to.
    std::string text = "stale";
    f.selection.FormatAsText(text);
    EXPECT_EQ(text, "") << "tool flag " << toolFlag;
  }
}

TEST(SelectionRecord, EmptyTextLeavesAnEmptySelectionAndClearsTheFlags) {
  SelectionFixture f;
  f.selection.SelectByText("1..7", nullptr);
  // The flags are set by hand because plain lines would leave them at 0, and the reset below would
  // then show nothing.
  f.selection.hasDimensions = 1;
  f.selection.hasUserTypeRules = 1;
  f.selection.single906Section = 1;
  f.selection.textCount = 3;
  f.selection.SelectByText("", nullptr);
  EXPECT_TRUE(f.selection.IsEmpty());
  EXPECT_FALSE(f.selection.HasDimensions());
  EXPECT_EQ(f.selection.hasUserTypeRules, 0);
  EXPECT_EQ(f.selection.single906Section, 0);
  EXPECT_EQ(f.selection.textCount, 0);
}

TEST(SelectionRecord, TextNamingAnotherSectionIsRefused) {
  SelectionFixture f;
  // Something is selected first, so the empty check below shows that a refused text also drops the
  // earlier selection.
  f.selection.SelectByText("1", nullptr);
  // The status is cleared first so that the code read below can only come from the refused text,
  // and again at the end so that it does not reach later tests.
  engine::clearStatus(engine::engineStatus());
  f.selection.SelectByText("(SUB,1..5)", nullptr);
  EXPECT_TRUE(f.selection.IsEmpty());
  EXPECT_EQ(engine::engineStatus().statusCode, platform::StatusWord(status::UILNEX));
  engine::clearStatus(engine::engineStatus());
}

TEST(SelectionRecord, CountsGiveTheFlags) {
  struct Case {
    const char* what;
    std::vector<std::pair<engine::ItemKind, int16_t>> items;  // kind and type code
    int dimensions, texts, userTypeRules, single906;
  };
  // The section flag needs exactly one section of class 906: a 910 beside it does not matter, but
  // a second 906 puts the flag back to 0.
  const Case cases[] = {
      {"a dimension and two texts", {{engine::ItemKind::Radius, 0}, {engine::ItemKind::Text, 0}, {engine::ItemKind::Text, 0}}, 1, 2, 0, 0},
      {"line types 40 and 80 count, 39 and 81 not",
       {{engine::ItemKind::Line, 39}, {engine::ItemKind::Line, 40}, {engine::ItemKind::Line, 81}},
       0, 0, 1, 0},
      {"one section of class 906", {{engine::ItemKind::Section, 906}, {engine::ItemKind::Section, 910}}, 0, 0, 0, 1},
      {"two sections of class 906", {{engine::ItemKind::Section, 906}, {engine::ItemKind::Section, 906}}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SelectionFixture f;
    for (const auto& [kind, code] : c.items) {
      engine::Item* item = nullptr;
      ASSERT_TRUE(engine::newItem(&item, static_cast<int32_t>(kind)));
      item->typeCode = code;
      // Appending straight to the list bypasses SelectByText, so the counts are not current until
      // UpdateCounts is called.
      engine::appendItem(&f.selection.items, item);
    }
    f.selection.UpdateCounts();
    EXPECT_EQ(f.selection.hasDimensions, c.dimensions) << c.what;
    EXPECT_EQ(f.selection.textCount, c.texts) << c.what;
    EXPECT_EQ(f.selection.hasUserTypeRules, c.userTypeRules) << c.what;
    EXPECT_EQ(f.selection.single906Section, c.single906) << c.what;
  }
}

TEST(SelectionRecord, SelectingRedrawsTheOldAndNewSelectionInOneUpdate) {
  SelectionFixture f;
  f.selection.SelectByText("1..2", nullptr);
  ASSERT_EQ(f.view.updates, 1);
  EXPECT_EQ(f.view.sent[0].boxes.size(), 2u);
  EXPECT_EQ(f.highlightMarks(), 2);  // kinds below 51 are highlighted
  f.selection.SelectByText("5", nullptr);
  ASSERT_EQ(f.view.updates, 2);
  // The old highlight (two items, plotted again) and the new item's box.
  EXPECT_EQ(f.view.sent[1].itemCount, 2);
  // Two boxes for the items that leave the selection and one for the item that enters it.
  EXPECT_EQ(f.view.sent[1].boxes.size(), 3u);
  EXPECT_EQ(f.highlightMarks(), 1);
}

TEST(SelectionRecord, SelectingIntoAGivenHintSendsNothing) {
  SelectionFixture f;
  // Kinds below 51 are highlighted, so 60 must leave no marks in the engine view.
  f.selection.listKind = 60;  // not highlighted
  CQNPlotHint hint(&f.view);
  // When a hint is passed in, the boxes are only collected in it and the update is left to the
  // caller.
  f.selection.SelectByText("1..3", &hint);
  EXPECT_EQ(f.view.updates, 0);
  EXPECT_EQ(hint.GetData()->boxes.size(), 3u);
  EXPECT_EQ(f.highlightMarks(), 0);
}

TEST(SelectionRecord, ClearingRedrawsWhatItHeldAndKeepsTheTextCount) {
  SelectionFixture f;
  f.selection.SelectByText("1..3", nullptr);
  f.selection.textCount = 2;
  f.selection.SetHasDimensions(true);
  // Clearing with true sends one update with the boxes of the three items it held. The dimension
  // flag is dropped but textCount stays, unlike selecting an empty text, which resets both.
  f.selection.Clear(true);
  EXPECT_TRUE(f.selection.IsEmpty());
  EXPECT_FALSE(f.selection.HasDimensions());
  EXPECT_EQ(f.selection.textCount, 2);
  ASSERT_EQ(f.view.updates, 2);
  EXPECT_EQ(f.view.sent[1].boxes.size(), 3u);
  EXPECT_EQ(f.highlightMarks(), 0);

  f.selection.SelectByText("1", nullptr);
  f.selection.Clear(false);
  EXPECT_TRUE(f.selection.IsEmpty());
  // Selecting "1" made the third update, so Clear(false) emptied the record without sending one.
  EXPECT_EQ(f.view.updates, 3);
}

TEST(SelectionRecord, DrawingPlotsTheSelectedItemsAndResetsTheDeviceContext) {
  SelectionFixture f;
  pal::RecordingDc dc(1000, 1000);
  f.selection.Draw(&f.view, &dc);
  EXPECT_TRUE(dc.calls.empty());  // nothing selected
  f.selection.SelectByText("1..3", nullptr);
  f.selection.Draw(&f.view, &dc);
  EXPECT_FALSE(dc.calls.empty());
  // Drawing points the view's area at the given device context, and afterwards the area must be
  // back at its value for outside a draw.
  EXPECT_EQ(f.view.area().dc, engine::DeviceArea::outsideDraw());
  const size_t drawn = dc.calls.size();
  f.selection.owner = nullptr;  // an unbound record draws nothing
  f.selection.Draw(&f.view, &dc);
  EXPECT_EQ(dc.calls.size(), drawn);
  // The owner is set again so that the fixture's destructor can release the three items.
  f.selection.owner = &f.view;
}

TEST(SelectionRecord, UnboundRecordChangesNothingButReleaseFreesNothingTwice) {
  SelectionFixture f;
  f.selection.SelectByText("1..3", nullptr);
  f.selection.owner = nullptr;
  f.selection.Clear(true);
  f.selection.SelectByText("5", nullptr);
  EXPECT_EQ(f.selectedNumbers(), (std::vector<int>{100, 200, 300}));
  f.selection.Release();  // unbound: keeps the items
  EXPECT_FALSE(f.selection.IsEmpty());
  // ReleaseBound empties the record even without an owner, which Release does not. The
  // destructor's Release then has nothing left to free.
  f.selection.ReleaseBound();
  EXPECT_TRUE(f.selection.IsEmpty());
}

}  // namespace selection_record_test
}  // namespace
