#pragma once
// The rules that tie line types to layer classes: which classes of layer
// accept a line type, which line type suits a class, the current line type
// of a view, and making a layer the current layer of a view. The layer
// dialogs and the drawing-tool layer check apply them. User-interface
// thread only.
#include <array>
#include <cstdint>
#include <string>

class CCadView;

namespace engine {
struct EngineContext;
struct EngineView;
struct LayerTable;
}  // namespace engine

namespace views {

inline constexpr int kLayerClassCount = 26;
using AllowedClasses = std::array<int32_t, kLayerClassCount>;

// Fills the 26 flags (one per layer class 0..25) of the classes whose layers
// accept the line type; class 11 (diagram) accepts every line type. The art
// classes 23..25 accept the annotation line types only when asked.
void AllowedLayerClasses(int lineType, bool includeArtClasses, AllowedClasses& out);

// The line type itself when it may be drawn on a layer of the class, else the
// line type that suits the class. Classes outside 0..25, and the diagram,
// output and glue classes (11, 13, 22), never change it. For activation the
// annotation line types on the design classes become cut (1).
int SuitableLineType(CCadView* view, int lineType, int layerClass, bool forActivation);

// The display text of a layer class (0..25 from the resource library; 99,
// a deleted layer, string 18387); empty for any other class.
std::string LayerClassText(int layerClass);

// The current line type of the view (the application's when there is no
// view): the low 16 bits, sign-extended.
int GetCurrentLineType(CCadView* view);

// The name of a suggested line type (text 32000 + code); empty above 300 or
// when the resource library has no such text.
std::string LineTypeChoiceText(CCadView* view, int lineType);

// Makes the layer the current layer of the view's workspace. For a design
// view with adjustLineType the line type that suits the layer's class is
// worked out and handed to the main frame, which keeps the line type as it is.
void ActivateLayer(CCadView* view, int layer, bool adjustLineType);

// Rebuilds the output object's display filter so that it shows the table's
// shown layers: the filter is read as the filter dialogs hold it (every
// category of the mask 0xFFF0, the values present in the shown layers) and
// built again from that, with the restrict request.
void ApplyLayerTableToView(engine::EngineContext* workspace, engine::EngineView* output,
                           const engine::LayerTable& table);

}  // namespace views
