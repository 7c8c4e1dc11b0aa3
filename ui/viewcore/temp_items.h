#pragma once
// CTempItemKeeper: a view's keeper of temporarily displayed engine items by
// kind (the highlighted selection, the item under the cursor, coloured groups,
// marked points and short texts). It owns what it holds and redraws the part
// of the view that changes when a list is added or cleared, through a plot
// hint sent with the view's update of all views. (temp_items.cpp)
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pal/qt_wnd/afx.h"
#include "ui/app/coord_values.h"

namespace engine {
struct Item;
struct DeviceArea;
}

class CCadView;
class CQNPlotHint;

// A keyed item list of kinds 14 and 15: the key is the colour it is drawn in.
struct ColouredItemList {
  ColouredItemList* next = nullptr;
  int32_t key = 0;
  engine::Item* items = nullptr;
};

// Points drawn in the key's colour.
struct PointGroup {
  int32_t key = 0;
  std::vector<std::unique_ptr<CCoord>> points;
  PointGroup* next = nullptr;
};

// A temporary text with its design position and colour.
struct TempText {
  std::string text;
  CCoord position;
  COLORREF colour = 0;
};

class CTempItemKeeper {
 public:
  explicit CTempItemKeeper(CCadView* owner);
  ~CTempItemKeeper();
  CTempItemKeeper(const CTempItemKeeper&) = delete;
  CTempItemKeeper& operator=(const CTempItemKeeper&) = delete;

  void SetView(CCadView* view) { owner_ = view; }
  void SetItems(int kind, engine::Item* items, int key);
  engine::Item* GetItems(int kind, int key);
  ColouredItemList* GetColouredLists(int kind);
  ColouredItemList* GetColouredLists2(int kind);
  void AddItems(int kind, engine::Item* items, int single, int key);
  void ClearItems(int kind);
  std::vector<std::unique_ptr<CCoord>>* GetPoints(int group, int key);
  std::vector<std::unique_ptr<TempText>>* GetTexts() { return &texts_; }
  PointGroup* GetPointGroups(int group);
  void AddPoint(int group, const CCoord& point, int key);
  void ClearPoints(int group, CQNPlotHint* hint);
  void SetHighlightColour(COLORREF colour) { highlightColour_ = colour; }
  COLORREF GetHighlightColour() const { return highlightColour_; }
  // The square is sized for the given device area (a close-up's), else the
  // owner view's.
  void AddPointToHint(const CCoord& point, CQNPlotHint* hint, const engine::DeviceArea* area = nullptr);
  void ClearTexts();
  // Empties the keeper in the order the view's destructor needs.
  void ClearAllForViewClose();

 private:
  ColouredItemList** chainOf(int kind);
  ColouredItemList* findNode(int kind, int key, bool create);
  void addToHint(CQNPlotHint* hint, const engine::Item* items);
  void sendHint(CQNPlotHint* hint);
  void appendCopies(engine::Item* items, bool single);
  void clearTogether();
  void clearChain(int kind);
  void clearSlot(int kind);
  void redrawPoint(const CCoord& point);

  CCadView* owner_ = nullptr;
  engine::Item* lists_[14] = {};  // kinds 0-13 (kind 5 has no list of its own)
  COLORREF highlightColour_ = 0;
  ColouredItemList* coloured14_ = nullptr;
  ColouredItemList* coloured15_ = nullptr;
  std::vector<std::unique_ptr<CCoord>> pointMarks_;
  std::vector<std::unique_ptr<TempText>> texts_;
  PointGroup* pointGroups_ = nullptr;
};
