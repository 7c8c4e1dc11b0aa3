#pragma once
// CLayerSideSwitch: shows the inside print layers of a design view instead of
// the outside ones, or the reverse, and moves the current layer ("CUROL")
// along to the other side. Layers go by their class in groups (bleed,
// graphics, coating); a group switches only when one of its layers on the
// side being left is shown. Built for one switch; it holds the view, its
// workspace and its output object, and nothing else. (layer_side_switch.cpp)
#include <vector>

namespace engine {
struct EngineContext;
struct EngineView;
struct LayerTable;
}  // namespace engine

class CCadView;

class CLayerSideSwitch {
 public:
  explicit CLayerSideSwitch(CCadView* view);

  // Shows the inside layers (toInside) or the outside ones.
  void Switch(bool toInside);
  // The layers the current item type lists, in its order: each blank-
  // separated token (underscores read as blanks) that is a whole number
  // 0..layerCount, mapped to its layer through the workspace's layer order;
  // numbers that map below 1 are left out.
  std::vector<int> ReadTypeLayers(int layerCount);

 private:
  void moveCurrentLayer(engine::LayerTable* table, int layer);

  engine::EngineContext* workspace_ = nullptr;
  engine::EngineView* output_ = nullptr;
  CCadView* view_ = nullptr;
};
