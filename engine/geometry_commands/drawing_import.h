#pragma once
// The import of a drawing of the foreign drawing format into a workspace:
// the empty design it starts from (the axes and the sections "S", "S:D",
// "S:U" and "S:U:U1"), the choice of the main model, and the conversion of
// its objects, layer by layer, into design items in the part groups of
// "S:U" or in layers "O<n>" made for dimensions and construction lines.
// Coordinates are scaled to millimetres (25.4 for a drawing in inches).
//
// The workspace loader runs it for a file the kind detector calls "FTYPEC";
// installDrawingImport hands it to the loader.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files/drawing_rules.h"

namespace engine {

struct EngineContext;
struct Item;
struct ItemTreeNode;
struct BridgeLayout;

// The next layer "O<n>" of the workspace (n = layer count + 1) with its class
// and "O<n>N$" set to the name; 0 when the workspace has 99 layers.
int addImportLayer(EngineContext* workspace, std::string_view name, int sectionClass);
// The section that receives the next object of a layer (0: "S:U") and the
// item number for it; null when it cannot be resolved or made.
ItemTreeNode* importTargetSection(EngineContext* workspace, int layer, int16_t* itemNumber);

// The bridges of the object's ".bridge" attribute for a line of that length:
// "!count;gap" gives equal spacing (mode 1); triples of a letter C, D, L or
// R, a position 0..1 and a gap, separated by ";", give explicit positions
// (mode 3). Whether any were found.
bool parseBridgeSpec(const DrawingObject& object, double scale, float length, BridgeLayout& layout);
// One explicit bridge at the centre position: appended to a line already of
// mode 3 (the width is then not used), else the line's only bridge.
void addBridgeAt(Item* line, float centre, float width);

// One curve object as an item (line, arc, arrow, construction), or null.
Item* convertCurveObject(const ImportRules& rules, const DrawingObject& object, int16_t itemNumber, double scale,
                         bool allowConstruction);
// Converts the object and inserts the result into the section.
void convertDrawingObject(const ImportRules& rules, const DrawingObject& object, EngineContext* workspace,
                          ItemTreeNode* section, int16_t itemNumber, double scale);

// Reads the drawing named by the workspace into it; status is empty on
// success, else "UFANEX", "FFAOPN" or "ZZSTOP". The rules path names the
// mapping file; empty: the built-in rules.
void importDrawing(EngineContext* workspace, const std::string& rulesPath, std::string& status);

// Gives importDrawing to the workspace loader.
void installDrawingImport();

}  // namespace engine
