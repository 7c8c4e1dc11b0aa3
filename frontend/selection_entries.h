#pragma once
// The front end's selection entries: what a view asks of the engine about its
// selection. A view's selection is an item-list kind and a list of copies of
// the selected design items, taken from the workspace's current section and
// owned by the view's selection record; the entries fill, empty, count and
// write it, and add what changed to a redraw record (hint_record.h).
//
// The item-list text read and written here names the items of one section:
// "(" the section's absolute path "," the item numbers ")", each number the
// item number / 100 with two decimals, runs of items that follow one another
// in the section written as first..last. The short form leaves out the
// parentheses and the path (the workspace's current section is meant).
#include <cstdint>
#include <string>

#include "engine/context/hint_record.h"

namespace engine {

struct EngineContext;
struct EngineView;
struct Item;

// The longest selection text the user interface asks for.
inline constexpr int kSelectionTextLength = 1600;

// Under the engine lock, with the workspace and view current: frees the
// selected items (their boxes join the record's boxes when one is given) and
// forgets the view's highlight. The highlight is kept as the view's own
// temporary marks of kind 2 (see engineRemoveOutputMarks).
void engineClearSelection(EngineContext* workspace, EngineView* view, Item** selection, HintRecord* hint);

// Under the engine lock: the items the view shows highlighted are added to
// the record (their boxes and copies for plotting). Without a record nothing.
void engineRefreshHighlight(EngineContext* workspace, EngineView* view, HintRecord* hint);

// Empties the selection and fills it from an item-list text (either form):
// every item of the workspace's current section whose number lies in one of
// the text's ranges, in number order. An empty text leaves the selection
// empty. False with "UILNEX" when the text names a section other than the
// workspace's current section or cannot be read; the selection then stays
// empty.
[[nodiscard]] bool engineSelectByText(EngineContext* workspace, EngineView* view, Item** selection,
                                      const std::string& text);

// The boxes of the selected items join the record's boxes.
void engineAddSelectionToHint(EngineContext* workspace, EngineView* view, HintRecord* hint, const Item* selection);

// Under the engine lock: when the selection has items (of list kind 20, or
// any item that is drawn: every kind but END), copies of them replace the
// view's highlight marks and the record's highlight flag is set.
void engineHighlightSelection(EngineContext* workspace, EngineView* view, HintRecord* hint, int32_t listKind,
                              const Item* selection);

// The selection as a full item-list text of at most maximum characters:
// the selected items from position first to position last (1-based, both
// included; first 0 from the start, last 0 to the end). Answers the number of
// items written; 0 and an empty text for an empty selection or range.
int engineFormatSelection(EngineContext* workspace, EngineView* view, const Item* selection, int first, int last,
                          int maximum, std::string* out);

// The short item-list text of the whole selection, at most 1600 characters.
// Answers 4, with an empty text, when there is nothing to write; else 0.
int engineFormatSelectionShort(EngineContext* workspace, EngineView* view, const Item* selection, std::string* out);

// What a selection holds, counted by engineSelectionCounts.
struct SelectionCounts {
  int32_t dimensions = 0;       // item kinds 5-8
  const Item* lastDimension = nullptr;
  int32_t texts = 0;            // item kind 3
  int32_t userTypeLines = 0;    // lines and arcs whose line type lies in 40-80
  int32_t sections906 = 0;      // sections of class 906
  int32_t sections910 = 0;      // sections of class 910
  int32_t fileWindows9 = 0;     // file windows of type 9
};

// Walks the selected items and counts them. False, with every count 0, for
// an empty selection.
bool engineSelectionCounts(EngineContext* workspace, EngineView* view, const Item* selection, SelectionCounts* counts);

}  // namespace engine
