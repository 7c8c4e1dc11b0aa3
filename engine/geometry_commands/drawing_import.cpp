/*
 * Turns a drawing document into the design of a workspace. The import reads the rules and opens
 * the document first, then replaces the old design by an empty one and converts the main model
 * and, if the rules ask for it, the others. Each object gets a target section and number, then
 * becomes a line, arrow or construction item, or a group whose members take the same path again.
 * Coordinates are scaled on the way, and target layers are added when the first object needs them.
 * The status string stays empty on success.
 */
#include "engine/geometry_commands/drawing_import.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_globals.h"
#include "engine/drawing/line_types.h"
#include "engine/files/drawing_rules.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/workspace_load.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kConstructionLineType = 34;
constexpr int kAxesLineType = 31;
constexpr int kArrowLineType = 20;
constexpr int kDimensionLayerClass = 3;
constexpr int kConstructionLayerClass = 5;
constexpr int kMaxImportLayers = 99;
constexpr int kGroupClass = 1000;
constexpr int kMaxMembersInOneGroup = 29500;
// Applied to x and y separately, so points 0.004 apart on both axes still count as equal although
// they lie about 0.0057 apart.
constexpr float kPointTolerance = 0.005f;

Point2D scaled(const DrawingVector& v, double scale) {
  return Point2D{static_cast<float>(v[0] * scale), static_cast<float>(v[1] * scale)};
}

float planeDistance(Point2D a, Point2D b) { return std::hypot(b.x - a.x, b.y - a.y); }

bool near(Point2D a, Point2D b) {
  return std::fabs(a.x - b.x) <= kPointTolerance && std::fabs(a.y - b.y) <= kPointTolerance;
}

// The bridges a ".bridge" attribute asks for: "!count;gap" (equal spacing)
// or triples of a letter C, D, L or R, a position 0..1 along the line and a
// gap, separated by ";".
}  // namespace

// Returns true only when the layout holds at least one bridge. The scale applies to gaps, while
// positions are fractions of the length, which is already scaled. "!3;0.5" at scale 25.4 gives
// mode 1 with 3 bridges, each 12.7 wide.
bool parseBridgeSpec(const DrawingObject& object, double scale, float length, BridgeLayout& layout) {
  const std::string text = attributeText(&object, ".bridge", 512);
  if (text.empty()) return false;
  if (text[0] == '!') {
    const std::size_t semicolon = text.find(';', 1);
    if (semicolon == std::string::npos) return false;
    const double count = std::atof(text.substr(1, semicolon - 1).c_str());
    const double gap = std::atof(text.substr(semicolon + 1).c_str()) * scale;
    // Text that is not a number reads as 0 and is refused here, as is a count such as 2.5.
    if (count <= 0 || count != std::floor(count) || gap <= 0) return false;
    layout.mode = 1;
    // The count is capped before the cast, so a huge number cannot overflow the 16-bit field.
    layout.bridgeCount = static_cast<int16_t>(std::min(count, double(kMaxLayoutBridges)));
    layout.bridgeWidth = static_cast<float>(gap);
    return true;
  }
  if (!std::strchr("CDLRcdlr", text[0])) return false;
  std::vector<std::string> fields;
  // Empty fields are kept, since dropping one would shift the letters, positions and gaps of all
  // later triples. Starting again one past the end of the text is what stops the loop.
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find(';', at), text.size());
    fields.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  bool any = false;
  float width = 0.0f;
  // Positions beyond the capacity of the layout are dropped without an error.
  auto add = [&](float p) {
    if (layout.bridgeCount < kMaxLayoutBridges) layout.bridgePositions[layout.bridgeCount++] = p;
  };
  // An incomplete triple at the end is ignored.
  for (std::size_t k = 0; k + 2 < fields.size(); k += 3) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(fields[k].empty() ? ' ' : fields[k][0])));
    const double position = std::atof(fields[k + 1].c_str());
    const double gap = std::atof(fields[k + 2].c_str()) * scale;
    // A bad triple is passed over and the later ones still count.
    if (fields[k].size() != 1 || !std::strchr("CDLR", letter) || position < 0 || position > 1 || gap <= 0) continue;
    // The layout has one width for all bridges, so the first valid triple sets it; later gaps only
    // have to be positive.
    if (!any) {
      any = true;
      width = static_cast<float>(gap);
      layout.mode = 3;
      layout.bridgeWidth = width;
      layout.bridgeCount = 0;
    }
    // The letter says how the bridge lies at p: C centres it there, L ends it there and R starts
    // it there. D makes one on each side: with length 100, "D;0.5;2" at scale 1 gives centres 49
    // and 51.005, leaving 0.005 between the two.
    const float p = static_cast<float>(position) * length;
    switch (letter) {
      case 'C': add(p); break;
      case 'L': add(p - width / 2); break;
      case 'R': add(p + width / 2); break;
      default:
        add(p - width / 2);
        add(p + width / 2 + 0.005f);
        break;
    }
  }
  return any;
}

// A line already in mode 3 gains one more position and keeps its own width, so the width passed in
// is ignored. In any other mode the old layout is replaced by this single bridge.
void addBridgeAt(Item* line, float centre, float width) {
  BridgeLayout layout;
  lineBridgeLayout(line, layout);
  if (layout.mode == 3) {
    // With the layout full, the new position is dropped and the old layout is stored again.
    if (layout.bridgeCount < kMaxLayoutBridges) layout.bridgePositions[layout.bridgeCount++] = centre;
  } else {
    layout = BridgeLayout{};
    layout.mode = 3;
    layout.bridgeWidth = width;
    layout.bridgeCount = 1;
    layout.bridgePositions[0] = centre;
  }
  (void)setLineBridges(&layout, line);
}

namespace {

// Builds a new item and leaves the line to the caller, who still has to free it.
Item* constructionFrom(const LineItem& line, int16_t number) {
  ConItem* con = newItemOf<ConItem>();
  con->typeCode = kConstructionLineType;
  con->number = number;
  const SegmentGeom& g = line.geometry;
  // A negative radius marks a straight segment; arcs carry their real radius.
  if (g.radius < 0) {
    const float d = planeDistance(g.start, g.end);
    con->form = 0;
    con->point = g.start;
    // The direction is a unit vector: from (0,0) to (3,4) it is (0.6,0.8). A line without length
    // gets (1,0), which avoids a division by zero.
    con->vector = d > 0 ? Point2D{(g.end.x - g.start.x) / d, (g.end.y - g.start.y) / d} : Point2D{1, 0};
  } else {
    // The sign of the sweep survives only in the form, 1 or 2; the vector from centre to start
    // carries the radius as its length.
    con->form = g.sweep >= 0 ? 1 : 2;
    con->point = g.centre;
    con->vector = Point2D{g.start.x - g.centre.x, g.start.y - g.centre.y};
  }
  return con;
}

Item* arrowFrom(const DrawingObject& object, Point2D start, Point2D end, double scale) {
  ArrowItem* arrow = newItemOf<ArrowItem>();
  arrow->typeCode = kArrowLineType;
  // With an arrow at the start alone the ends are swapped. With arrows at both ends there is still
  // one item, running from start to end.
  arrow->start = object.endArrow ? start : end;
  arrow->end = object.endArrow ? end : start;
  arrow->size = static_cast<float>(object.arrowSize * 0.72 * scale);
  arrow->width = arrow->size / 12.0f;
  // A size below 0.06 would give a width under 0.005, so a fixed width is used. An arrow size of
  // 10 at scale 1 gives size 7.2 and width 0.6.
  if (arrow->width < 0.005f) arrow->width = 0.25f;
  arrow->head = object.arrowKind == 0 ? 10 : object.arrowKind == 1 ? 11 : object.arrowKind == 2 ? 7 : 0;
  return arrow;
}

// Fills the segment in scaled units but measures radius and sweep on the unscaled drawing
// coordinates, applying the scale to the radius afterwards.
void arcGeometry(const DrawingObject& object, double scale, SegmentGeom& g) {
  g.start = scaled(object.start, scale);
  g.end = scaled(object.end, scale);
  g.centre = scaled(object.centre, scale);
  DrawingVector centre = object.centre;
  // When the three points of such an arc fall together, the start is taken as the centre, both in
  // the result and in the measured copy.
  if (object.classId == kDrawArcThreePoint && near(g.start, g.end) && near(g.start, scaled(object.fifthPoint, scale))) {
    g.centre = g.start;
    centre = object.start;
  }
  // The object is const, so a copy with just the fields set here carries the corrected centre into
  // the measuring calls.
  DrawingObject measured;
  measured.classId = object.classId;
  measured.start = object.start;
  measured.end = object.end;
  measured.centre = centre;
  measured.secondAxis = object.secondAxis;
  measured.fullCircle = object.fullCircle;
  const double r = drawingArcRadius(measured);
  // An arc this flat is stored as a straight line, with radius -1 and the chord as its length.
  if (r > 1e10) {
    g.radius = -1.0f;
    g.centre = Point2D{};
    g.sweep = 0.0f;
    g.length = planeDistance(g.start, g.end);
    return;
  }
  // A full circle closes exactly on its start, whatever end point the drawing holds.
  if (object.fullCircle) g.end = g.start;
  g.radius = static_cast<float>(r * scale);
  const double degrees = drawingArcSweep(measured);
  double sweep = degrees * 0.017453292519943295;
  const double sx = object.start[0] - centre[0];
  const double sy = object.start[1] - centre[1];
  // The cross product of the start offset and the second axis gives the direction of turn. Offset
  // (1,0) with axis (0,1) gives 1 and keeps the sweep; axis (0,-1) gives -1 and negates it.
  const double turn = sx * object.secondAxis[1] - sy * object.secondAxis[0];
  if (turn < 0) sweep = -sweep;
  g.sweep = static_cast<float>(sweep);
  // The length is positive for both directions: 90 degrees at radius 10 gives about 15.71.
  g.length = std::fabs(g.sweep * g.radius);
}

ItemTreeNode* childNamed(EngineContext* workspace, ItemTreeNode* section, const std::string& name) {
  return lookupSection(workspace, section, name.c_str());
}

ItemTreeNode* defineNamed(const std::string& name, int number, ItemTreeNode* parent) {
  return defineSection(newNamedSectionNode(""), name.c_str(), static_cast<int16_t>(number), parent);
}

void convertInto(const ImportRules& rules, const DrawingObject& object, EngineContext* workspace,
                 ItemTreeNode* section, int16_t itemNumber, double scale);

// Members of a group or panel numbered into a new group node; more than
// 29,500 go into subgroups of numbers 1.00, 1.01, ... up to 295.00.
ItemTreeNode* convertGroup(const ImportRules& rules, const DrawingObject& object, EngineContext* workspace,
                           double scale) {
  // The group is built detached from the design; the caller names it and puts it in its section.
  ItemTreeNode* group = newNamedSectionNode("");
  makeUnnamedSection(group);
  const int count = static_cast<int>(object.members.size());
  if (count <= kMaxMembersInOneGroup) {
    // Numbers start at 1.00 with a step meant to fit the count below 299.00. The fallback to 1
    // still works at the limit: 29,500 members end at 29599, inside 16 bits.
    int step = chooseItemNumberStep(100, 29900, count, 100);
    if (step <= 0) step = 1;
    int number = 100;
    for (const auto& member : object.members) {
      convertInto(rules, *member, workspace, group, static_cast<int16_t>(number), scale);
      number += step;
    }
    return group;
  }
  ItemTreeNode* sub = nullptr;
  int subNumber = 0;
  int number = 100;
  // Attaches the open subgroup to the group as G1, G2 and so on, then forgets it so that the next
  // member opens a new one. Without an open subgroup it does nothing.
  auto closeSub = [&] {
    if (!sub) return;
    ++subNumber;
    char name[12];
    std::snprintf(name, sizeof name, "G%d", subNumber);
    ItemTreeNode* made = defineSection(sub, name, static_cast<int16_t>(subNumber * 100), group);
    if (made && made->record) made->record->sectionClass = kGroupClass;
    sub = nullptr;
  };
  for (const auto& member : object.members) {
    // Numbers 100 to 29500 make 29,401 members in each full subgroup.
    if (sub && number > 29500) closeSub();
    if (!sub) {
      sub = newNamedSectionNode("");
      makeUnnamedSection(sub);
      number = 100;
    }
    convertInto(rules, *member, workspace, sub, static_cast<int16_t>(number), scale);
    ++number;
  }
  // The last subgroup is still open when the members run out; without this call its items would
  // never join the group.
  closeSub();
  return group;
}

void convertInto(const ImportRules& rules, const DrawingObject& object, EngineContext* workspace,
                 ItemTreeNode* section, int16_t itemNumber, double scale) {
  if (isDrawingLineClass(object.classId) || isDrawingArcClass(object.classId)) {
    // Construction items are allowed here, so a line type of 34 yields one. A null result inserts
    // nothing.
    if (Item* item = convertCurveObject(rules, object, itemNumber, scale, true))
      insertItemInSection(workspace, item, section, nullptr);
    return;
  }
  if (object.classId == kDrawClump || object.classId == kDrawPanel) {
    // Members are converted first, through this same function, so groups may nest to any depth the
    // drawing has.
    ItemTreeNode* group = convertGroup(rules, object, workspace, scale);
    char name[12];
    std::snprintf(name, sizeof name, "G%d", itemNumber / 100);
    ItemTreeNode* made = defineSection(group, name, itemNumber, section);
    if (made && made->record) made->record->sectionClass = kGroupClass;
  }
  // Other classes make nothing in this edition.
}

bool interrupted() { return workspaceGlobals().interruptRequested != 0; }

// The fixed start of an imported design: the axes and the sections
// "S" (1.00), "S:D" (1.00), "S:U" (2.00) and "S:U:U1" (150.00).
void makeEmptyDesign(EngineContext* workspace) {
  // The old design is freed here, so the caller must have finished every check that may still
  // refuse the import.
  if (workspace->root) freeItemTree(&workspace->root);
  ItemTreeNode* root = newItemNode();
  makeUnnamedSection(root);
  workspace->root = root;
  ConItem* axis = newItemOf<ConItem>();
  axis->typeCode = kAxesLineType;
  axis->number = 10;
  axis->vector = Point2D{0, 1};
  // The copy takes over the line type; only its number and direction differ, which makes one
  // vertical and one horizontal axis.
  Item* second = copyItem(axis);
  second->number = 20;
  asCon(second)->vector = Point2D{1, 0};
  insertItemInSection(workspace, axis, root, nullptr);
  insertItemInSection(workspace, second, root, nullptr);
  ItemTreeNode* s = defineNamed("S", 100, root);
  (void)defineNamed("D", 100, s);
  ItemTreeNode* u = defineNamed("U", 200, s);
  (void)defineNamed("U1", 15000, u);
  SectionCursor cursor;
  cursor.workspace = workspace;
  cursor.section = root;
  // Target sections are later resolved from the current section, so it has to point into the new
  // tree before the first object is converted.
  workspace->currentSection = cursor;
  workspace->load.baseSection = cursor;
  workspace->load.hasDesign = 1;
  freeTypeTables(workspace);
  workspace->load.fileKind = 12;
}

bool isSkipped(const std::vector<std::string>& list, const std::string& name) {
  // Names must match exactly, case included. Empty entries are ignored, so a blank entry does not
  // skip a layer without a name.
  for (const std::string& entry : list)
    if (!entry.empty() && entry == name) return true;
  return false;
}

bool asksForArrow(const DrawingObject& object) {
  // Arcs never count here, even when their arrow flags are set.
  return isDrawingLineClass(object.classId) && (object.startArrow || object.endArrow);
}

bool isAnnotation(int classId) {
  return (classId >= kDrawDimensionFirst && classId <= kDrawDimensionLast) || classId == kDrawBalloon ||
         classId == kDrawTolerance;
}

void convertMainModel(const ImportRules& rules, const DrawingDocument& document, const DrawingModel& model,
                      EngineContext* workspace, double scale, std::string& status) {
  // 0 means the layer is not made yet. It is also what comes back when no further layer fits, and
  // the objects then go to "S:U".
  int dimensionLayer = 0;
  int constructionLayer = 0;
  // The layers form the outer loop, so items are numbered layer by layer in document order, and
  // within a layer in model order.
  for (std::size_t i = 0; i < document.layers.size(); ++i) {
    if (isSkipped(rules.mainLayerSkip, document.layers[i].name)) continue;
    for (const auto& object : model.objects) {
      if (object->layerIndex == static_cast<int>(i)) {
        int layer = 0;
        int lineType = 0;
        int pointage = 0;
        int aux = 0;
        const bool curve = isDrawingLineClass(object->classId) || isDrawingArcClass(object->classId);
        // This test comes first, so a line with an arrow goes to the dimension layer even if its
        // line type is the construction one.
        if (asksForArrow(*object) || isAnnotation(object->classId)) {
          if (dimensionLayer == 0) dimensionLayer = addImportLayer(workspace, rules.dimensionLayer, kDimensionLayerClass);
          layer = dimensionLayer;
        } else if (curve && !rules.constructionLayer.empty() &&
                   (lookupLineTypeRule(rules, *object, lineType, pointage, aux), lineType == kConstructionLineType)) {
          // The condition above calls the rule lookup just to fill the line type, and only for
          // curves when the rules name a construction layer.
          if (constructionLayer == 0)
            constructionLayer = addImportLayer(workspace, rules.constructionLayer, kConstructionLayerClass);
          layer = constructionLayer;
        }
        int16_t number = 0;
        if (ItemTreeNode* section = importTargetSection(workspace, layer, &number))
          convertDrawingObject(rules, *object, workspace, section, number, scale);
      }
      // Checked after each object, also those of other layers. What has been converted so far
      // stays in the design.
      if (interrupted()) {
        status = status::ZZSTOP.view();
        return;
      }
    }
  }
}

// The models other than the main one, when the mapping file asks for them:
// each layer of a model that has objects becomes a layer "<model> - <layer>"
// of the design, its objects numbered on from 1.00 in its part groups.
void convertOtherModels(const ImportRules& rules, const DrawingDocument& document, const DrawingModel* main,
                        EngineContext* workspace, double scale, std::string& status) {
  for (const DrawingModel& model : document.models) {
    // The main model is recognised by its address, so the pointer must lead into this document.
    // With a null pointer no model is left out on that account.
    if (&model == main || isSkipped(rules.modelSkip, model.name)) continue;
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
      const std::string& layerName = document.layers[i].name;
      if (isSkipped(rules.otherLayerSkip, layerName)) continue;
      bool first = true;
      int layer = 0;
      ItemTreeNode* section = nullptr;
      int16_t number = 0;
      for (const auto& object : model.objects) {
        if (object->layerIndex == static_cast<int>(i)) {
          // The layer is added at the first object found, so layers without objects in this model
          // leave no trace.
          if (first) {
            first = false;
            // The class follows the drawing's layer name: the rules' dimension layer gets the
            // dimension class, the others the construction class.
            layer = addImportLayer(workspace, model.name + " - " + layerName,
                                   layerName == rules.dimensionLayer ? kDimensionLayerClass : kConstructionLayerClass);
            number = 0;
            section = importTargetSection(workspace, layer, &number);
          } else if (number == 0 || number > 29500) {
            section = importTargetSection(workspace, layer, &number);
          }
          if (section) {
            convertDrawingObject(rules, *object, workspace, section, number, scale);
            // The number moves on even if the object made no item, so gaps can occur.
            number = static_cast<int16_t>(number + 100);
          }
        }
        if (interrupted()) {
          status = status::ZZSTOP.view();
          return;
        }
      }
    }
  }
}

}  // namespace

int addImportLayer(EngineContext* workspace, std::string_view name, int sectionClass) {
  const int n = layerCount(workspace) + 1;
  // The 0 returned here is no error to the callers: a layer of 0 leads to "S:U".
  if (n > kMaxImportLayers) return 0;
  char section[12];
  std::snprintf(section, sizeof section, "O%d", n);
  const int number = itemNumberAtOrBefore(workspace->root, 25101) + 100;
  ItemTreeNode* made = defineNamed(section, number, workspace->root);
  if (made && made->record) made->record->sectionClass = static_cast<int16_t>(sectionClass);
  setLayerCount(workspace, n);
  char variable[16];
  // The section itself is called just O1, O2 and so on; the readable name is kept in a string
  // variable, O3N$ for layer 3.
  std::snprintf(variable, sizeof variable, "O%dN$", n);
  (void)setStringVariable(&workspace->variables.store, variable, name);
  // Keeps a status left by the calls above from reaching later steps.
  clearStatus(engineStatus());
  return n;
}

// Finds the section for the next item and makes the missing parts of its path. Null means no
// place; the item number may already be written by then, so the caller has to test the section.
ItemTreeNode* importTargetSection(EngineContext* workspace, int layer, int16_t* itemNumber) {
  char path[16];
  if (layer > 0) std::snprintf(path, sizeof path, "O%d", layer);
  else std::snprintf(path, sizeof path, "S:U");
  SectionCursor cursor;
  platform::StatusWord status;
  // A local status word takes the errors, apart from the engine's own status.
  resolveSectionPathTo(path, static_cast<int>(std::strlen(path)), workspace->currentSection, &cursor, &status);
  if (!status.isBlank() || !cursor.section) return nullptr;
  GroupChoice choice;
  if (!chooseGroupForNewItemStatus(cursor, false, &choice, &status) || !status.isBlank()) return nullptr;
  *itemNumber = choice.itemNumber;
  char group[16];
  std::snprintf(group, sizeof group, "%c%d", choice.letter, choice.groupNumber);
  std::vector<std::string> components;
  // Splits the path at its colons, so "S:U" gives S and U; the chosen group follows as the last
  // component.
  for (const char* at = path; *at;) {
    const char* colon = std::strchr(at, ':');
    const std::size_t n = colon ? static_cast<std::size_t>(colon - at) : std::strlen(at);
    components.emplace_back(at, n);
    at += n + (colon ? 1 : 0);
  }
  components.emplace_back(group);
  ItemTreeNode* section = workspace->root;
  for (std::size_t k = 0; k < components.size(); ++k) {
    ItemTreeNode* child = childNamed(workspace, section, components[k]);
    if (!child) {
      int number = itemNumberAtOrBefore(section, 30000) + 100;
      // A new group takes the number chosen with it, if there is one. Otherwise U1 gets its fixed
      // 150.00, and any other part goes 100 beyond the number found in its parent.
      if (k + 1 == components.size() && choice.groupItemNumber > 0) number = choice.groupItemNumber;
      else if (components[k] == "U1") number = 15000;
      child = defineNamed(components[k], number, section);
      // The status is cleared even on failure; the null child alone reports it.
      clearStatus(engineStatus());
      if (!child) return nullptr;
    }
    section = child;
  }
  return section;
}

// The caller owns the result, which is a line, an arrow or a construction item; null means the
// class is neither line nor arc.
Item* convertCurveObject(const ImportRules& rules, const DrawingObject& object, int16_t itemNumber, double scale,
                         bool allowConstruction) {
  const bool line = isDrawingLineClass(object.classId);
  if (!line && !isDrawingArcClass(object.classId)) return nullptr;
  int lineType = 0;
  int pointage = 0;
  int aux = 0;
  (void)lookupLineTypeRule(rules, object, lineType, pointage, aux);
  LineItem* item = newItemOf<LineItem>();
  item->typeCode = static_cast<int16_t>(lineType);
  item->pointage = static_cast<int16_t>(pointage);
  SegmentGeom& g = item->geometry;
  if (line) {
    g.start = scaled(object.start, scale);
    g.end = scaled(object.end, scale);
    g.radius = -1.0f;
    g.length = planeDistance(g.start, g.end);
    // Arrows are settled before construction lines, so the arrow wins when both apply, and the
    // looked-up line type is lost with the line.
    if (object.startArrow || object.endArrow) {
      Item* arrow = arrowFrom(object, g.start, g.end, scale);
      // The line was only a carrier for the geometry and is freed here, through a base pointer
      // whose address can be passed.
      Item* plain = item;
      freeItem(&plain);
      arrow->number = itemNumber;
      return arrow;
    }
  } else {
    arcGeometry(object, scale, g);
  }
  // With construction items not allowed, the object stays an ordinary line that keeps type 34.
  if (lineType == kConstructionLineType && allowConstruction) {
    Item* con = constructionFrom(*item, itemNumber);
    Item* plain = item;
    freeItem(&plain);
    return con;
  }
  BridgeLayout layout;
  // Positions are fractions of the length, so the geometry must be complete by now. Arrows and
  // construction items have returned already and get no bridges.
  if (parseBridgeSpec(object, scale, g.length, layout)) (void)setLineBridges(&layout, item);
  item->number = itemNumber;
  return item;
}

void convertDrawingObject(const ImportRules& rules, const DrawingObject& object, EngineContext* workspace,
                          ItemTreeNode* section, int16_t itemNumber, double scale) {
  if (!section) return;
  convertInto(rules, object, workspace, section, itemNumber, scale);
}

void importDrawing(EngineContext* workspace, const std::string& rulesPath, std::string& status) {
  status.clear();
  // The path takes precedence; the title serves only when the path is empty.
  const std::string fileName = !workspace->filePath.empty() ? workspace->filePath : workspace->fileTitle;
  if (fileName.empty()) {
    status = status::UFANEX.view();
    return;
  }
  ImportRules rules;
  // Default rules apply only when no path is given. A rules file that cannot be read ends the
  // import and does not fall back to them.
  if (rulesPath.empty()) {
    setDefaultImportRules(rules);
  } else if (!readImportRulesFile(rulesPath, rules)) {
    status = "BADTUN";
    return;
  }
  const std::unique_ptr<DrawingDocument> document = openDrawingDocument(fileName);
  if (!document) {
    status = "FFAOPN";
    return;
  }
  // From here on the old design is gone; the failures above return with it untouched.
  makeEmptyDesign(workspace);
  VariableWorkspace* ws = &workspace->variables.store;
  if (rules.useDesignSide) {
    const int side = designSide(*document, -1);
    // A negative side means the drawing does not tell, and the variable is left alone. Side 1 is
    // stored as -1, the others as 1.
    if (side >= 0) (void)setNumberVariable(ws, "SIDE", side == 1 ? -1.0f : 1.0f);
  }
  if (rules.useDesignGrain) {
    const int grain = corrugationDirection(*document, -1);
    // Direction 1 is stored as 1 and any other known one as 2.
    if (grain >= 0) (void)setNumberVariable(ws, "GRAIN", grain == 1 ? 1.0f : 2.0f);
  }
  (void)setStringVariable(ws, "UNI$", workspace->unitFactor > 1.005f ? "I" : "M");
  clearStatus(engineStatus());
  // Drawings that are not metric are taken as inches and brought to millimetres.
  const double scale = document->metric ? 1.0 : 25.4;
  const DrawingModel* main = findMainModel(rules, *document);
  if (main) convertMainModel(rules, *document, *main, workspace, scale, status);
  // An interrupted main model has set the status, which keeps the other models from starting.
  if (status.empty() && rules.otherModels) convertOtherModels(rules, *document, main, workspace, scale, status);
}

void installDrawingImport() { installDrawingImporter(&importDrawing); }

}  // namespace engine
