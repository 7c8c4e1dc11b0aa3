#pragma once
// The board parts tree of the board information dialog: the canvas as its
// root, one node per distinct board (IsSameBoard) and, under each board, the
// parts and layouts made of it. The tree owns its list of boards; its root
// and board nodes point at entries of the list, and layout and part nodes
// carry the ordinal of their part as item data. Each fill replaces both, the
// nodes first, so no node outlives the entry it points at.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/layers/board_record.h"
#include "pal/qt_wnd/afx.h"

namespace documents {
class CQNDoc;
}

namespace views {

// One board and the ordinals that use it (0: the canvas itself), in the
// order added, each once.
struct CSelBoardData {
  engine::BoardRecord board;
  std::vector<int32_t> parts;
};

class CBoardPartsTreeCtrl : public CTreeCtrl {
 public:
  static constexpr int kCanvasImage = 0;
  static constexpr int kPartImage = 1;
  static constexpr int kBoardImage = 2;
  static constexpr int kLayoutImage = 3;

  CBoardPartsTreeCtrl() = default;
  CBoardPartsTreeCtrl(const CBoardPartsTreeCtrl&) = delete;
  CBoardPartsTreeCtrl& operator=(const CBoardPartsTreeCtrl&) = delete;

  // The boards of the manufacturing parts (and layouts when asked), then the
  // canvas's own board, each with the ordinals that use it.
  void FillBoardList(documents::CQNDoc* document, bool includeLayouts);
  // The nodes: the root named after the naming document, a board node for
  // every entry used by a part, its parts and the layouts with parts on
  // their sheets; the current ordinal's node (or its layout's) selected.
  void FillBoardPartsTree(documents::CQNDoc* namingDocument, documents::CQNDoc* partsDocument, int currentOrdinal);

  int FindBoardEntry(const engine::BoardRecord& board) const;
  int FindBoardEntryOfPart(int ordinal) const;
  static void AddPartToBoardEntry(CSelBoardData& entry, int ordinal);
  static void RemovePartFromBoardEntry(CSelBoardData& entry, int ordinal);
  // The entry of the selected board node, or of the board above a selected
  // part or layout; null without a selection.
  CSelBoardData* GetSelectedBoardEntry() const;

  const std::vector<std::shared_ptr<CSelBoardData>>& BoardList() const { return boards_; }

 private:
  std::vector<std::shared_ptr<CSelBoardData>> boards_;
};

}  // namespace views
