#pragma once
// Section items put into reading order by position: in rows or in columns,
// starting from a chosen corner, optionally turning back at every row
// (serpentine), as canvas parts are numbered.
#include "engine/base/item.h"

namespace engine {

// Corners the order starts from.
inline constexpr int kRowsFromLowerLeft = 1;
inline constexpr int kRowsFromLowerRight = 2;
inline constexpr int kRowsFromUpperLeft = 3;
inline constexpr int kRowsFromUpperRight = 4;
// Layouts: rows, columns, serpentine rows, serpentine columns.
inline constexpr int kLayoutRows = 1;
inline constexpr int kLayoutColumns = 2;
inline constexpr int kLayoutSerpentineRows = 3;
inline constexpr int kLayoutSerpentineColumns = 4;

// Relinks the list of SECTION items (their boxes give the positions) into
// reading order. Row by row (or column by column) from the corner: the seed
// is the item whose edge towards the start side is nearest it (the first in
// list order on a tie); its row holds every item whose near edge lies within
// the seed's middle (0.005 allowed); a row runs by the items' centres along
// it (centres within 0.005 count as equal and keep the row's order, the
// reverse of list order with the seed last). Items of other kinds count by
// an empty box. A corner or layout code outside 1 to 4 leaves the list.
void orderByRows(int corner, int layout, Item** list);

}  // namespace engine
