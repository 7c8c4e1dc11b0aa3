#pragma once
// Restoring a view's display state from its workspace's "STATE." variables,
// as the design was last shown: which layers the view shows, the cursor
// position and the plot style.
#include <cstdint>

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemListEntry;
struct LayerTable;

// Sets the view's layer filter, cursor and plot style from the workspace:
//  - the layer list: always led by the two base layers "0.1,0.2". With
//    designOnly, layer 0's number is added when the item 0.1 exists (else the
//    list is empty); otherwise the text "STATE.OVSON$" when it exists ("0.1,
//    0.2," put in front unless it holds "0.1,0.2"; empty becomes "0.1,0.2");
//    otherwise the numbers of layers 0..the layer count, provided no status
//    is pending and the item 0.1 exists (else the list is empty). An empty
//    list becomes "0..290". The list, as item numbers, goes in front of the
//    view's filter categories.
//  - "STATE.CURX" and "STATE.CURY", when both exist, become the view's
//    current point;
//  - the registered plot style named exactly "STATE.PSTYL$" becomes the
//    view's, with its name;
//  - the boxes of the canvas parts are refreshed.
// 1, or 0 when a status code was pending at the end (it is then cleared).
int restoreViewState(EngineContext* workspace, EngineView* view, bool designOnly);

// Writes the view's state into the workspace's "STATE." variables:
// "STATE.OVSON$" the whole item numbers of the root sections the filter shows
// (comma separated; a filter without item ranges first gets those of its
// shown layers, "0.." in kind 6), "STATE.OVCLS$" the shown classes (sheet
// layouts), "STATE.OVSLK$" the locked slots, "STATE.CURX"/"STATE.CURY" the
// current point and "STATE.PSTYL$" the name of the view's plot style (empty
// for none); the layer and item-type counts take their split forms. False
// when some write left a status (it is then cleared).
bool saveViewState(EngineContext* workspace, EngineView* view);
// Clears the table's shown flags, then sets those of the layers whose root
// sections the entries' paths begin with.
void markLayersOfItemList(EngineContext* workspace, const ItemListEntry* list, LayerTable* table);
// The layer count, with the 22 further named slots of kinds 3 and 6.
int32_t layerSlotCount(EngineContext* workspace);
// The whole item numbers of the root's sections that the view's filter
// shows, its item ranges bounded to 1.00..251.00 (that one range when it has
// none), joined by single blanks into "STATE.OVSON$".
void storeShownOverlays(EngineContext* workspace, const EngineView* view);
// One entry (its section, its number) per item of the entries' sections and
// number ranges, in walk order; sections, end marks and the content of
// external sections give none. Mode 1 takes fills and strokes only, other
// modes every kind. The caller releases the list.
ItemListEntry* itemEntriesOfRanges(int mode, const ItemListEntry* ranges);

}  // namespace engine
