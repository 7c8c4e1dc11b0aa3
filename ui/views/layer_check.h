#pragma once
// The layer check before a drawing tool starts in a 2D design view: when the
// current layer does not suit the current line type (and does not already
// carry it), the layer warning asks how to go on; a refusal selects the
// stage's default tool instead. User-interface thread only.
class CCadView;

namespace views {

// The drawing tools that the check covers: lines, arcs, circle, ellipse,
// rectangle, curves, Bezier curve, arc through a point, line offset, blends,
// tangent arc and angled line.
bool IsLayerCheckedDrawingTool(int toolId);

// True when the tool may start. For a design view and a drawing tool it runs
// the layer warning for the current line type; when that refuses and the
// view has a stage, the stage's default tool is selected and false returned.
bool CheckLayerForTool(CCadView* view, int toolId);

// True when drawing line type lineType on the current layer may go on: no
// view, no application, warnings switched off, a layer that already holds
// the line type, or a line type that suits the layer's class; otherwise the
// warning dialog decides. offerLineType offers the suiting line type.
bool WarnUnsuitableLayer(CCadView* view, int lineType, bool offerLineType);

}  // namespace views
