/*
 * Groups the parts of a canvas by the board they use and shows them as a tree: the document at the
 * root, boards below it, parts and layouts below their board. FillBoardList builds the entries and
 * must run before FillBoardPartsTree, which turns them into items. Root and board items hold plain
 * pointers into that list, while part and layout items hold ordinals, and an item's image tells
 * which kind it is. Refilling the list makes the pointers in an existing tree stale, so the tree
 * has to be filled again afterwards.
 */
#include "ui/views/board_parts_tree.h"

#include <algorithm>
#include <string>

#include "frontend/canvas_entries.h"
#include "frontend/canvas_settings_entries.h"
#include "frontend/canvas_sheet_entries.h"
#include "frontend/part_entries.h"
#include "pal/qt_wnd/icon_resources.h"
#include "ui/app/ui_helpers.h"
#include "ui/documents/qn_doc.h"
#include "ui/views/canvas_queries.h"
#include "ui/views/parts_tree.h"
#include "ui/views/parts_tree_ctrl.h"

namespace views {

namespace {

constexpr UINT kNoNameText = 24871;
constexpr UINT kLayoutText = 19807;
constexpr int kNameWithoutExtension = 2;
// Loaded into the image list in this order, so moving an entry changes the picture behind an image
// index.
constexpr int kBitmaps[] = {12862, 12863, 12866, 12872};

engine::BoardRecord boardOf(engine::EngineContext* workspace, int ordinal) {
  engine::BoardRecord board;
  (void)engine::engineGetPartBoard(workspace, ordinal, &board);
  return board;
}

bool hasParts(documents::CQNDoc* document) {
  return document != nullptr && engine::engineCountLiveParts(&document->workspace, nullptr) > 0;
}

}  // namespace

int CBoardPartsTreeCtrl::FindBoardEntry(const engine::BoardRecord& board) const {
  for (size_t i = 0; i < boards_.size(); ++i)
    if (IsSameBoard(boards_[i]->board, board)) return static_cast<int>(i);
  return -1;
}

int CBoardPartsTreeCtrl::FindBoardEntryOfPart(int ordinal) const {
  // Ordinal 0 is valid and stands for the canvas itself; just negative values are refused. A part
  // found in several entries gives the first.
  if (ordinal < 0) return -1;
  for (size_t i = 0; i < boards_.size(); ++i) {
    const auto& parts = boards_[i]->parts;
    if (std::find(parts.begin(), parts.end(), ordinal) != parts.end()) return static_cast<int>(i);
  }
  return -1;
}

void CBoardPartsTreeCtrl::AddPartToBoardEntry(CSelBoardData& entry, int ordinal) {
  // Keeps an ordinal from appearing twice, which lets RemovePartFromBoardEntry stop after one
  // match.
  if (std::find(entry.parts.begin(), entry.parts.end(), ordinal) == entry.parts.end()) entry.parts.push_back(ordinal);
}

void CBoardPartsTreeCtrl::RemovePartFromBoardEntry(CSelBoardData& entry, int ordinal) {
  const auto at = std::find(entry.parts.begin(), entry.parts.end(), ordinal);
  if (at != entry.parts.end()) entry.parts.erase(at);
}

void CBoardPartsTreeCtrl::FillBoardList(documents::CQNDoc* document, bool includeLayouts) {
  boards_.clear();
  if (!hasParts(document)) return;
  engine::EngineContext* workspace = &document->workspace;
  const int count = engine::engineCountLiveParts(workspace, nullptr);
  std::vector<engine::BoardRecord> boards;
  (void)ListBoardsWithCanvas(workspace, boards);
  for (const engine::BoardRecord& board : boards) {
    std::shared_ptr<CSelBoardData> entry;
    const int found = FindBoardEntry(board);
    if (found >= 0) {
      // A board equal to one already listed adds its parts to that entry instead of making a
      // second one.
      entry = boards_[static_cast<size_t>(found)];
    } else {
      entry = std::make_shared<CSelBoardData>();
      entry->board = board;
    }
    // Runs from 0 to count inclusive, because parts are numbered from 1 and 0 is the canvas: three
    // parts mean ordinals 0 to 3. The canvas is considered whatever its type, type 4 (layouts)
    // just on request.
    for (int i = 0; i <= count; ++i) {
      const int type = GetCanvasPartType(workspace, i);
      if ((type == 1 || (type == 4 && includeLayouts) || i == 0) && IsSameBoard(boardOf(workspace, i), board))
        AddPartToBoardEntry(*entry, i);
    }
    // Entries live on the heap behind shared pointers, so growth of the vector does not move them
    // and the tree can keep their addresses.
    if (found < 0) boards_.push_back(std::move(entry));
  }
}

void CBoardPartsTreeCtrl::FillBoardPartsTree(documents::CQNDoc* namingDocument, documents::CQNDoc* partsDocument,
                                             int currentOrdinal) {
  if (!hasParts(namingDocument) || !hasParts(partsDocument)) return;
  EnableRedraw(FALSE);
  (void)DeleteAllItems();
  std::string label = namingDocument->GetDisplayName(kNameWithoutExtension);
  if (label.empty()) label = LoadResourceString(kNoNameText);
  std::vector<HICON> images;
  for (int id : kBitmaps) images.push_back(pal::LoadIconResource(static_cast<UINT>(id)));
  SetImageList(images);
  if (label.empty()) {
    // Redraw was switched off above, so this early exit has to switch it on again; the tree stays
    // empty.
    EnableRedraw(TRUE);
    return;
  }
  HTREEITEM root = InsertItem(label, TVI_ROOT, TVI_LAST);
  (void)SetItemImage(root, kCanvasImage);
  if (const int own = FindBoardEntryOfPart(0); own >= 0)
    (void)SetItemData(root, reinterpret_cast<DWORD_PTR>(boards_[static_cast<size_t>(own)].get()));
  (void)SetItemBold(root, TRUE);
  HTREEITEM selected = root;
  engine::EngineContext* workspace = &partsDocument->workspace;
  int layouts = 0;
  for (const auto& entry : boards_) {
    // A board used by the canvas alone gets no item of its own, as the root already carries that
    // entry.
    if (entry->parts.size() == 1 && entry->parts.front() == 0) continue;
    HTREEITEM boardItem = InsertItem(FormatBoardLabel(entry->board.code, entry->board.description), root, TVI_LAST);
    (void)SetItemImage(boardItem, kBoardImage);
    (void)SetItemData(boardItem, reinterpret_cast<DWORD_PTR>(entry.get()));
    int lastLayout = 0;
    const std::vector<int32_t> parts = entry->parts;
    for (int32_t f : parts) {
      if (f <= 0) continue;
      if (GetCanvasPartType(workspace, f) == 4) {
        std::vector<int32_t> members;
        if (engine::engineLayoutSheetParts(workspace, f, &members) == 0) continue;
        std::string name;
        (void)engine::engineGetPartLayoutName(workspace, f, &name);
        if (name.empty()) {
          // Filling the tree also names unnamed layouts in the document. The number counts the
          // layouts listed so far under all boards, so after two of them the proposed name ends in
          // 3.
          name = MakeUniqueLayoutName(partsDocument, f, LoadResourceString(kLayoutText) + " " +
                                                            std::to_string(layouts + 1));
          (void)engine::engineSetPartLayoutName(workspace, f, name);
        }
        HTREEITEM layoutItem = InsertItem(name, boardItem, TVI_LAST);
        (void)SetItemImage(layoutItem, kLayoutImage);
        (void)SetItemData(layoutItem, static_cast<DWORD_PTR>(f));
        ++layouts;
        // A current part that lies in a layout selects the layout's item. The last match wins, and
        // the root stays selected if there is none.
        if (std::find(members.begin(), members.end(), currentOrdinal) != members.end()) selected = layoutItem;
        lastLayout = f;
      } else {
        HTREEITEM partItem = InsertItem(FormatPartLabel(GetPartName(workspace, f), 1), boardItem, TVI_LAST);
        (void)SetItemImage(partItem, kPartImage);
        (void)SetItemData(partItem, static_cast<DWORD_PTR>(f));
        if (f == currentOrdinal) selected = partItem;
      }
    }
    if (lastLayout > 0) {
      std::vector<int32_t> members;
      (void)engine::engineLayoutSheetParts(workspace, lastLayout, &members);
      // The layout stands for its members in the entry: parts 0, 1, 2, 3 with layout 3 holding 1
      // and 2 become 0 and 3. The items already inserted remain, but the entry has changed, so
      // call FillBoardList before filling the tree again.
      for (int32_t member : members)
        if (member != lastLayout) RemovePartFromBoardEntry(*entry, member);
    }
    (void)Expand(boardItem, TVE_EXPAND);
  }
  (void)Expand(root, TVE_EXPAND);
  (void)SelectItem(selected);
  EnableRedraw(TRUE);
  Invalidate(TRUE);
}

CSelBoardData* CBoardPartsTreeCtrl::GetSelectedBoardEntry() const {
  HTREEITEM item = GetSelectedItem();
  if (item == nullptr) return nullptr;
  const int image = GetItemImage(item);
  // Part and layout items hold an ordinal, which must not be read as a pointer, so the board item
  // above them is used. The returned entry still belongs to the list.
  if (image == kPartImage || image == kLayoutImage) item = GetParentItem(item);
  return item != nullptr ? reinterpret_cast<CSelBoardData*>(GetItemData(item)) : nullptr;
}

}  // namespace views
