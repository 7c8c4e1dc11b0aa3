/*
 * Gives one part's board and die side to another part, spreading the board over the master's
 * sheets when the target is a layout.
 */
#include "engine/layers/board_copies.h"

#include <vector>

#include "engine/layers/board_record.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"

namespace engine {

void copyPartBoard(EngineContext* workspace, EngineView* view, int a, int b) {
  if (!workspace || b <= 0) return;
  BoardRecord board;
  getPartBoard(workspace, a, &board);
  if (getPartType(workspace, b) == kPartTypeLayout) {
    const int master = getPartMaster(workspace, b);
    if (master > 0)
      for (int sheet : listMasterSheets(workspace, master)) setPartBoard(workspace, view, sheet, board);
  } else {
    setPartBoard(workspace, view, b, board);
  }
  // Comes last because setPartBoard may derive a die side from the flute.
  setDieSide(workspace, b, boardSideCode(workspace, a) != 0);
}

}  // namespace engine
