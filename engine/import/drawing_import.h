#pragma once
// The import of a drawing of the foreign drawing format into a workspace:
// the empty design it starts from (the axes and the sections "S", "S:D",
// "S:U" and "S:U:U1"), the choice of the main model, and the conversion of
// its objects, layer by layer, into design items in the part groups of
// "S:U" or in layers "O<n>" made for dimensions and construction lines.
// Coordinates are scaled to millimetres (25.4 for a drawing in inches).
//
// The workspace loader runs it for a file the kind detector calls "FTYPEC";
// the start-up puts it into the engine's services for the loader.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/import/drawing_rules.h"
#include "platform/status_word.h"

namespace engine {

struct EngineContext;
struct Item;
struct ItemTreeNode;
struct BridgeLayout;
struct DimensionItem;
struct Point2D;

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

// An ellipse as the arcs that approximate it within 0.05, in a section
// node; null when it has no extent.
ItemTreeNode* convertEllipse(const ImportRules& rules, const DrawingObject& object, EngineContext* workspace,
                             double scale);
// A hatch as a section node with its outline in "OL" (1.00) and the hatch
// lines in "IL" (2.00); null without outline items.
ItemTreeNode* convertHatch(const ImportRules& rules, const DrawingObject& object, EngineContext* workspace,
                           double scale);

// Texts and annotations.
std::string importFontCode(int styleFlags);  // "TTF R", "TTF B", "TTF I", "TTF BI"
int importTextStyleCode(int style);          // 0: 10, 1: 11, 2: 7, else 0
Item* convertTextObject(const ImportRules& rules, const DrawingObject& object, EngineContext* workspace,
                        int16_t itemNumber, double scale);
ItemTreeNode* convertBalloon(const ImportRules& rules, const DrawingObject& balloon, EngineContext* workspace,
                             double scale);
ItemTreeNode* convertGdtSymbol(const ImportRules& rules, const DrawingObject& symbol, EngineContext* workspace,
                               double scale);
// DISTANCE (linear), ANGLE, RADIUS and DIAMETER; null for other classes.
Item* convertDimension(const ImportRules& rules, const DrawingObject& object, EngineContext* workspace,
                       int16_t itemNumber, double scale);

// Whether a dimension's text does not fit between the ends of its
// dimension line (radius below 0) or arc (about the centre from angle from
// to angle to); sets the lengths of the two line pieces beside the text
// (offsets; negative: drawn outside the ends).
bool fitDimensionText(DimensionItem& dim, Point2D end1, Point2D end2, Point2D centre, float radius, float from,
                      float to);
// Moves a distance dimension's text beyond the nearer end of its line when
// it does not fit between them.
void placeLinearDimensionText(DimensionItem& dim);
// Places a RADIUS or DIAMETER text relative to its leader (points: leader
// end, point on the curve, elbow, centre): with atLeader the text stays at
// the position and the leader is turned to it; outside: the text lies
// beyond the curve. The outcome is blank when placed, else "UIRSML" (radius
// too small), "UIRCEN" (text at the centre), "UIAOVL" (text too near the
// arrow or along the leader) or "UITOVL" (text over the line); the
// dimension is then left as it was laid out. The engine status is kept.
platform::StatusWord placeRadialDimensionText(Point2D textPosition, DimensionItem& dim, bool atLeader,
                                              bool outside);
// The same with the outcome given out.
void placeRadialDimensionText(Point2D textPosition, DimensionItem& dim, bool atLeader, bool outside,
                              platform::StatusWord& outcome);

// Defines the special rules (at most 39) as user line types and points the
// line-type rules that name them at their codes.
void defineSpecialRuleTypes(ImportRules& rules, EngineContext* workspace);
// The fold lines of a layer of a model as fold variables "FOLDA."; whether
// one was recorded.
bool recordFoldsFromLayer(const ImportRules& rules, const DrawingDocument& document, const std::string& modelName,
                          const std::string& layerName, EngineContext* workspace, double scale);
// "(<section path>,<number>)" of the design line (types 2, 3, 4, 5, 9, 15)
// whose ends are those of the line; empty when there is none.
std::string designLineReference(EngineContext* workspace, const Item* line);

// Reads the drawing named by the workspace into it; status is empty on
// success, else "UFANEX", "BADTUN", "FFAOPN" or "ZZSTOP". The rules path names the
// mapping file; empty: the built-in rules.
void importDrawing(EngineContext* workspace, const std::string& rulesPath, std::string& status);


}  // namespace engine
