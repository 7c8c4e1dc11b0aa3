#pragma once
// The front end's entries of the overlay properties: exchanging the drawing
// places of two layers, a layer's class, the item numbers of the layers'
// sections and a view's display filter kept on the same layers after their
// sections moved. Each takes the engine lock for the call.
#include <array>
#include <cstdint>

#include "engine/layers/layer_table.h"

namespace engine {

struct EngineContext;
struct EngineView;

// The item number of each layer's section in the root (layer 0: "S"); -1
// for a layer without section and for every slot above the layer count.
using LayerSectionNumbers = std::array<int32_t, kLayerSlots>;

// Exchanges the item numbers (the drawing places) of the two layers'
// sections; the item types' layer lists follow. Nothing when either section
// is missing or both share a place.
void engineSwapLayerOrder(EngineContext* workspace, EngineView* view, int layerA, int layerB);

// Stores the class in the section of the layer (1..250) and in the
// workspace's recorded HIDELAYER and SHOWLAYER commands of that layer. False,
// with nothing changed, for layer 0 or a layer without section.
bool engineSetLayerClass(EngineContext* workspace, int layer, int layerClass);

void engineGetLayerSections(EngineContext* workspace, EngineView* view, LayerSectionNumbers* numbers);

// Rebuilds the layer part of the view's filter so that it shows the layers
// it showed when their sections had the numbers given (taken before a move).
// A filter without a layer part shows every layer and stays as it is.
void engineRemapLayerFilter(EngineContext* workspace, EngineView* view, const LayerSectionNumbers& before);

}  // namespace engine
