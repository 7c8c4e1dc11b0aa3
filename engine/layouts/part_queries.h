#pragma once
// Small questions about the parts of a canvas that the canvas view, the plot
// code and the part commands ask: which parts are shown, whether a part is
// empty or hidden by its document-plot layers (and the layer that shows it), what kind of document-plot
// material it holds, its locks, its design dimensions, and where its
// sections lie in the layers.
//
// Layer 0's work section is ":S:U", layer k's ":O<k>" (engine/layers
// layer_table); part n's items lie in the sub-sections "P<n>" of them.
// Layer sections of class 11 and 13 hold document-plot material.
//
// Nothing here reports an error: missing sections, variables and parts give
// the neutral answers stated with each function.
#include <cstdint>
#include <vector>

namespace engine {

struct EngineContext;
struct EngineView;
struct ItemFilter;
struct ItemListEntry;
struct ItemTreeNode;

inline constexpr int16_t kDocumentPlotLayerClass = 11;
inline constexpr int16_t kDocumentPlotTextLayerClass = 13;

// Design dimensions with a found flag each.
struct Dimensions {
  float length = 0.0f;
  float width = 0.0f;
  float depth = 0.0f;
  bool lengthFound = false;
  bool widthFound = false;
  bool depthFound = false;
};

// flags is resized to the part count + 1; flags[i] = 1 when part i is shown:
// its cached box is not empty, it is not deleted or hidden, it lies in the
// active part set, it is not the selected part while the selection mode is 0,
// and it is no document plot hidden by its layers.
void shownPartFlags(EngineContext* workspace, const EngineView* view, std::vector<uint8_t>* flags);

// Over layers 1..count whose "P<n>" sub-section exists and is not empty:
// true only when at least one of them is a class-11 layer the view does not
// show, none is a class-11 layer it shows, and none is of another class.
bool partHiddenByLayers(EngineContext* workspace, const EngineView* view, int n);

// Makes the view show the first layer 1..count of class 11 whose "P<n>"
// sub-section exists and is not empty (layer 0 and class-13 layers never);
// true when one was found.
bool showDocPlotLayerOfPart(EngineContext* workspace, EngineView* view, int n);

// The document-plot code of the layers (1 for class 11, 2 for class 13)
// that part n (n > 0), any layer (n < 0), or the layers of the code wanted
// by the part type (n = 0: 1 for types 6 and 2, 2 for type 3) hold material
// in; the last layer that holds some wins; starts as 1 for type 6, else 0.
int16_t documentPlotKind(EngineContext* workspace, int n, int type);

// Whether part k (a live index) holds nothing on layers 0..count; k <= 0
// asks about the design outside the parts (in a workspace with parts only
// the sections of ordinary parts count).
bool isPartEmpty(EngineContext* workspace, int k);

// n <= 0: the workspace's own lock flag of the layer; else part n's.
int partLockOnLayer(EngineContext* workspace, int n, int layer);

// "STDR.P<n>.L", ".W", ".D" for n > 0, "L", "W", "D" for n <= 0; the number
// found. A missing variable reads 0 with its flag clear.
int getPartDimensions(EngineContext* workspace, int n, Dimensions* out);
// For a layout part: the dimensions common (within 0.01) to the parts placed
// on it; 0 with all flags clear without a "LAYOUT" section or placed parts.
// Other parts: getPartDimensions.
int getLayoutDimensions(EngineContext* workspace, int n, Dimensions* out);

// Part n's sections across the layers (root entries 0.90..289.99 that the
// filter selects; sections of class 3 and 4 only with the filter's class
// mode set), one entry each; null for n <= 0 or when there is none. The
// caller releases the list.
ItemListEntry* partItemsList(EngineContext* workspace, const ItemFilter* filter, int n);

// Part n's section in a layer section (for ":S" its "U"), made when missing:
// numbered 150.00 while the layer's last number is below 149.90, else 0.10
// above it. Null for a missing layer or part number below 1.
ItemTreeNode* partSectionInLayer(EngineContext* workspace, ItemTreeNode* layer, int n);

// The unit section holding the section: its ancestor two levels below the
// layer's user section (":S:U" or ":S:D" for layer 0, ":O<k>" otherwise) or
// below the root; the section itself when it lies at most two levels below.
ItemTreeNode* groupSectionOf(EngineContext* workspace, ItemTreeNode* section);

// True in a workspace with parts when construction items (type not 31) lie
// outside the parts (type not 35 there) and none lie inside a part.
bool hasLooseConstructionOnly(EngineContext* workspace);

}  // namespace engine
