/*
 * Turns an opened drawing into a design tree. importDrawing loads the rules and the drawing,
 * replaces the workspace's tree with an empty design, defines the line types of the rules and then
 * converts the models object by object. For each object a target section and item number are
 * chosen first; then one dispatcher either inserts a single item or hangs a finished subtree
 * there, calling itself for the members of groups. Lengths are multiplied by one scale factor on
 * the way. Fold recording comes last, because it looks up fold lines among the lines already in
 * the tree. The engine's status word is shared by these steps and is cleared between them, so that
 * one failed object does not stop the rest.
 */
#include "engine/import/drawing_import.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_globals.h"
#include "engine/drawing/line_types.h"
#include "engine/drawing/user_line_types.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/import/drawing_rules.h"
#include "engine/kernel/hatching.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/workspace_load.h"
#include "platform/status_codes.h"
#include "platform/strings.h"

namespace engine {
namespace {

constexpr int kConstructionLineType = 34;
constexpr int kAxesLineType = 31;
constexpr int kArrowLineType = 20;
constexpr int kDimensionLayerClass = 3;
constexpr int kConstructionLayerClass = 5;
// When this many layers exist addImportLayer returns 0, and importTargetSection reads layer 0 as
// the path "S:U", so further objects go there.
constexpr int kMaxImportLayers = 99;
constexpr int kGroupClass = 1000;
constexpr int kHatchClass = 903;
// Gaps closed while finding the regions of a hatch outline.
constexpr float kHatchGap = 0.254f;
constexpr int kLabelClass = 906;
// Up to this count one group is enough: even with step 1 the last member gets 100 + 29499 = 29599,
// which still fits an int16_t.
constexpr int kMaxMembersInOneGroup = 29500;

// Drops z and w. The product is formed in double and narrowed to float afterwards.
Point2D scaled(const DrawingVector& v, double scale) {
  return Point2D{static_cast<float>(v[0] * scale), static_cast<float>(v[1] * scale)};
}

// Compares each axis on its own, so the tolerance is a square around the point and not a circle; a
// difference equal to the tolerance still counts as near.
bool near(Point2D a, Point2D b) {
  return std::fabs(a.x - b.x) <= kPointTolerance && std::fabs(a.y - b.y) <= kPointTolerance;
}

// The bridges a ".bridge" attribute asks for: "!count;gap" (equal spacing)
// or triples of a letter C, D, L or R, a position 0..1 along the line and a
// gap, separated by ";".
}  // namespace

// Fills the layout and returns true when the attribute holds a usable request; on false the layout
// is untouched, because it is written only after the checks have passed. Gaps are in drawing units
// and get scaled, while length must already be in design units. With scale 25.4, "!3;2" gives mode
// 1, three bridges and a width of 50.8.
bool parseBridgeSpec(const DrawingObject& object, double scale, float length, BridgeLayout& layout) {
  const std::string text = attributeText(&object, ".bridge", 512);
  if (text.empty()) return false;
  if (text[0] == '!') {
    const std::size_t semicolon = text.find(';', 1);
    if (semicolon == std::string::npos) return false;
    const double count = std::atof(text.substr(1, semicolon - 1).c_str());
    const double gap = std::atof(text.substr(semicolon + 1).c_str()) * scale;
    // The count must be a positive whole number. It is clamped in double before the cast, so a
    // huge count cannot overflow int16_t.
    if (count <= 0 || count != std::floor(count) || gap <= 0) return false;
    layout.mode = 1;
    layout.bridgeCount = static_cast<int16_t>(std::min(count, double(kMaxLayoutBridges)));
    layout.bridgeWidth = static_cast<float>(gap);
    return true;
  }
  if (!std::strchr("CDLRcdlr", text[0])) return false;
  std::vector<std::string> fields;
  // Splits at each semicolon and keeps empty fields, so that the triples stay aligned. The last
  // field ends at text.size(), which makes at one larger than the size and ends the loop.
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find(';', at), text.size());
    fields.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  bool any = false;
  // A layout has one width for all its positions: the first valid triple sets it, and the gaps of
  // later triples are only checked for being positive.
  float width = 0.0f;
  // Positions past the capacity of the layout are dropped silently. The array is fixed in size, so
  // this test must stay in front of the write.
  auto add = [&](float p) {
    if (layout.bridgeCount < kMaxLayoutBridges) layout.bridgePositions[layout.bridgeCount++] = p;
  };
  // Writing the bound as k + 2 ignores an incomplete triple at the end and avoids an unsigned
  // underflow when there are fewer than three fields.
  for (std::size_t k = 0; k + 2 < fields.size(); k += 3) {
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(fields[k].empty() ? ' ' : fields[k][0])));
    const double position = std::atof(fields[k + 1].c_str());
    const double gap = std::atof(fields[k + 2].c_str()) * scale;
    // A bad triple is passed over and the others still count; the result is false only when no
    // triple was valid.
    if (fields[k].size() != 1 || !std::strchr("CDLR", letter) || position < 0 || position > 1 || gap <= 0) continue;
    if (!any) {
      any = true;
      width = static_cast<float>(gap);
      layout.mode = 3;
      layout.bridgeWidth = width;
      layout.bridgeCount = 0;
    }
    const float p = static_cast<float>(position) * length;
    // Stored positions are bridge centres. On a line of length 100 with position 0.5 and width 4,
    // C stores 50, L stores 48 so that the bridge ends at the point, and R stores 52 so that it
    // starts there. D stores both 48 and 52, the second moved on by the point tolerance so that
    // the two bridges do not touch.
    switch (letter) {
      case 'C': add(p); break;
      case 'L': add(p - width / 2); break;
      case 'R': add(p + width / 2); break;
      default:
        add(p - width / 2);
        add(p + width / 2 + engine::kPointTolerance);
        break;
    }
  }
  return any;
}

// Adds one bridge to what the line already has. A line with a position list (mode 3) gets the
// centre appended and keeps its width, so the width argument counts only for the first bridge; a
// layout of another mode is replaced. With a full list nothing is added.
void addBridgeAt(Item* line, float centre, float width) {
  BridgeLayout layout;
  lineBridgeLayout(line, layout);
  if (layout.mode == 3) {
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

// Builds a new item from the geometry and leaves the line alone, so the caller still has to free
// it. A negative radius marks a straight segment throughout this code.
Item* constructionFrom(const LineItem& line, int16_t number) {
  ConItem* con = newItemOf<ConItem>();
  con->typeCode = kConstructionLineType;
  con->number = number;
  const SegmentGeom& g = line.geometry;
  if (g.radius < 0) {
    const float d = hypotLength(g.end - g.start);
    // The direction is normalised: from (0,0) to (3,4) it becomes (0.6, 0.8). A segment of no
    // length would divide by zero and takes the x direction instead.
    con->form = 0;
    con->point = g.start;
    con->vector = d > 0 ? Point2D{(g.end.x - g.start.x) / d, (g.end.y - g.start.y) / d} : Point2D{1, 0};
  } else {
    // The sign of the sweep is kept in the form. The radius is not stored by itself but is the
    // length of the vector from the centre to the start point.
    con->form = g.sweep >= 0 ? 1 : 2;
    con->point = g.centre;
    con->vector = g.start - g.centre;
  }
  return con;
}

// The arrowed point goes into the item's end, so a line with just a start arrow is turned round.
// endArrow is asked first and decides when both flags are set.
Item* arrowFrom(const DrawingObject& object, Point2D start, Point2D end, double scale) {
  ArrowItem* arrow = newItemOf<ArrowItem>();
  arrow->typeCode = kArrowLineType;
  arrow->start = object.endArrow ? start : end;
  arrow->end = object.endArrow ? end : start;
  arrow->size = static_cast<float>(object.arrowSize * 0.72 * scale);
  // A size of 10 at scale 1 gives 7.2 and a width of 0.6. A size near zero would leave practically
  // no width, so 0.25 is used then.
  arrow->width = arrow->size / 12.0f;
  if (arrow->width < engine::kPointTolerance) arrow->width = 0.25f;
  arrow->head = object.arrowKind == 0 ? 10 : object.arrowKind == 1 ? 11 : object.arrowKind == 2 ? 7 : 0;
  return arrow;
}

// Fills the geometry of an arc in design units. Radius and sweep are measured on the unscaled
// drawing values; only the results are scaled, and the angle needs no scaling.
void arcGeometry(const DrawingObject& object, double scale, SegmentGeom& g) {
  g.start = scaled(object.start, scale);
  g.end = scaled(object.end, scale);
  g.centre = scaled(object.centre, scale);
  DrawingVector centre = object.centre;
  // A three-point arc whose points all coincide has no centre of its own, so the start point
  // serves as one, both in the result and for the measuring below.
  if (object.classId == kDrawArcThreePoint && near(g.start, g.end) && near(g.start, scaled(object.fifthPoint, scale))) {
    g.centre = g.start;
    centre = object.start;
  }
  // Measuring works on a small copy with just the fields that matter, so the replaced centre can
  // be used without changing the caller's object.
  DrawingObject measured;
  measured.classId = object.classId;
  measured.start = object.start;
  measured.end = object.end;
  measured.centre = centre;
  measured.secondAxis = object.secondAxis;
  measured.fullCircle = object.fullCircle;
  const double r = drawingArcRadius(measured);
  // Such a radius, in drawing units, is practically a straight line. The segment takes the
  // straight form with radius -1, which later code such as constructionFrom tests for.
  if (r > 1e10) {
    g.radius = -1.0f;
    g.centre = Point2D{};
    g.sweep = 0.0f;
    g.length = hypotLength(g.end - g.start);
    return;
  }
  // Start and end of a full circle are made exactly equal, whatever end point the drawing holds.
  if (object.fullCircle) g.end = g.start;
  g.radius = static_cast<float>(r * scale);
  const double degrees = drawingArcSweep(measured);
  double sweep = degrees * 0.017453292519943295;
  const double sx = object.start[0] - centre[0];
  const double sy = object.start[1] - centre[1];
  // The cross product of the start direction and the second axis gives the sense of rotation.
  // Start direction (1,0) with second axis (0,1) gives 1 and keeps the sweep positive
  // (counterclockwise); second axis (0,-1) gives -1 and negates it.
  const double turn = sx * object.secondAxis[1] - sy * object.secondAxis[0];
  if (turn < 0) sweep = -sweep;
  g.sweep = static_cast<float>(sweep);
  // The length is positive for both senses: a half circle of radius 10 has sweep 3.1416 or -3.1416
  // and length 31.416. Bridge positions are later computed from it.
  g.length = std::fabs(g.sweep * g.radius);
}

ItemTreeNode* childNamed(EngineContext* workspace, ItemTreeNode* section, const std::string& name) {
  return lookupSection(workspace, section, name.c_str());
}

ItemTreeNode* defineNamed(const std::string& name, int number, ItemTreeNode* parent) {
  return defineSection(newNamedSectionNode(""), name.c_str(), static_cast<int16_t>(number), parent);
}

// Declared ahead because convertGroup and convertInto call each other: a group can hold further
// groups.
void convertInto(const ImportRules& rules, const DrawingObject& object, EngineContext* workspace,
                 ItemTreeNode* section, int16_t itemNumber, double scale);

// Members of a group or panel numbered into a new group node; more than
// 29,500 go into subgroups of numbers 1.00, 1.01, ... up to 295.00.
ItemTreeNode* convertGroup(const ImportRules& rules, const DrawingObject& object, EngineContext* workspace,
                           double scale) {
  ItemTreeNode* group = newNamedSectionNode("");
  makeUnnamedSection(group);
  const int count = static_cast<int>(object.members.size());
  if (count <= kMaxMembersInOneGroup) {
    int step = chooseItemNumberStep(100, 29900, count, 100);
    // A step of zero or less would give all members the same number.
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
  // Hangs the pending subgroup under the group, the first as "G1" with number 100 and the second
  // as "G2" with 200. Clearing sub makes the loop start a fresh one for the next member; without a
  // pending subgroup the call does nothing.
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
    // One subgroup takes the numbers 100 to 29500, which is 29401 members. A group of 29501
    // members therefore becomes a subgroup of 29401 and one of 100.
    if (sub && number > 29500) closeSub();
    if (!sub) {
      sub = newNamedSectionNode("");
      makeUnnamedSection(sub);
      number = 100;
    }
    convertInto(rules, *member, workspace, sub, static_cast<int16_t>(number), scale);
    ++number;
  }
  // The loop closes a subgroup only when another member follows, so the last one has to be closed
  // here or it would be lost.
  closeSub();
  return group;
}

// Names a finished subtree and hangs it into the section. The format needs exactly one %d, which
// takes the item number without its hundredths: 1200 with "EL%d" gives "EL12". A null node means
// the conversion made nothing and is ignored; a negative class leaves the record's class as it is.
void defineClassed(ItemTreeNode* node, const char* format, int16_t itemNumber, int sectionClass,
                   ItemTreeNode* section) {
  if (!node) return;
  char name[16];
  std::snprintf(name, sizeof name, format, itemNumber / 100);
  ItemTreeNode* made = defineSection(node, name, itemNumber, section);
  if (made && made->record && sectionClass >= 0) made->record->sectionClass = static_cast<int16_t>(sectionClass);
  clearStatus(engineStatus());
}

// The Bezier pieces of a spline in a group, numbered 1.00, 2.00, ...; a
// piece takes the spline's ".linetype".
ItemTreeNode* convertSpline(const ImportRules& rules, const DrawingObject& spline, EngineContext* workspace,
                            double scale) {
  std::vector<DrawingObject> pieces = splineToBeziers(spline);
  ItemTreeNode* group = newNamedSectionNode("");
  makeUnnamedSection(group);
  const bool typed = hasAttribute(&spline, ".linetype");
  const std::string lineType = attributeText(&spline, ".linetype", 64);
  int number = 100;
  for (DrawingObject& piece : pieces) {
    // convertCurveObject sees just the piece and not its spline, so the line type has to travel on
    // the piece. A type the piece already has wins.
    if (typed && !hasAttribute(&piece, ".linetype")) piece.attributes.push_back({".linetype", lineType});
    if (Item* item = convertCurveObject(rules, piece, static_cast<int16_t>(number), scale, true))
      insertItemInSection(workspace, item, group, nullptr);
    // The number stops at 29900 to stay within int16_t, so pieces after the 299th share that
    // number. It also advances when a piece gave no item.
    if (number < 29900) number += 100;
  }
  return group;
}

// Sends an object to its converter by class. Lines, arcs, Beziers, texts and dimensions become one
// item under the given number; the compound classes come back as a subtree that is named from the
// same number. A converter that returns null leaves the section unchanged.
void convertInto(const ImportRules& rules, const DrawingObject& object, EngineContext* workspace,
                 ItemTreeNode* section, int16_t itemNumber, double scale) {
  const int id = object.classId;
  if (isDrawingLineClass(id) || isDrawingArcClass(id) || id == kDrawBezier) {
    if (Item* item = convertCurveObject(rules, object, itemNumber, scale, true))
      insertItemInSection(workspace, item, section, nullptr);
    return;
  }
  switch (id) {
    case kDrawEllipse:
    case kDrawBridgedEllipse:
      defineClassed(convertEllipse(rules, object, workspace, scale), "EL%d", itemNumber, -1, section);
      return;
    case kDrawSpline:
    case kDrawBridgedSpline:
      defineClassed(convertSpline(rules, object, workspace, scale), "G%d", itemNumber, kGroupClass, section);
      return;
    case kDrawHatch:
      defineClassed(convertHatch(rules, object, workspace, scale), "HAT%d", itemNumber, kHatchClass, section);
      return;
    case kDrawText:
      if (Item* item = convertTextObject(rules, object, workspace, itemNumber, scale))
        insertItemInSection(workspace, item, section, nullptr);
      clearStatus(engineStatus());
      return;
    case kDrawBalloon:
      defineClassed(convertBalloon(rules, object, workspace, scale), "LTL%d", itemNumber, kLabelClass, section);
      return;
    case kDrawTolerance:
      defineClassed(convertGdtSymbol(rules, object, workspace, scale), "G%d", itemNumber, kGroupClass, section);
      return;
    default:
      break;
  }
  if (isDrawingDimensionClass(id)) {
    if (Item* item = convertDimension(rules, object, workspace, itemNumber, scale))
      insertItemInSection(workspace, item, section, nullptr);
    clearStatus(engineStatus());
    return;
  }
  // The recursion: convertGroup calls back into this function for its members, so nested groups
  // become nested sections, each with its own numbering from 100.
  if (object.classId == kDrawClump || object.classId == kDrawPanel) {
    ItemTreeNode* group = convertGroup(rules, object, workspace, scale);
    char name[12];
    std::snprintf(name, sizeof name, "G%d", itemNumber / 100);
    ItemTreeNode* made = defineSection(group, name, itemNumber, section);
    if (made && made->record) made->record->sectionClass = kGroupClass;
  }
  // Other classes make nothing in this edition.
}

// The conversion loops ask this after each object, so an import can be stopped between two objects
// but not inside one.
bool interrupted() { return workspaceGlobals().interruptRequested != 0; }

// The fixed start of an imported design: the axes and the sections
// "S" (1.00), "S:D" (1.00), "S:U" (2.00) and "S:U:U1" (150.00).
void makeEmptyDesign(EngineContext* workspace) {
  // The old tree must be released before root is overwritten, since root is what this code reaches
  // it by.
  if (workspace->root) freeItemTree(&workspace->root);
  ItemTreeNode* root = newItemNode();
  makeUnnamedSection(root);
  workspace->root = root;
  // The two axes differ in number and direction only, hence the copy. Their numbers 10 and 20 lie
  // below 100, so they come before the first section.
  ConItem* axis = newItemOf<ConItem>();
  axis->typeCode = kAxesLineType;
  axis->number = 10;
  axis->vector = Point2D{0, 1};
  Item* second = copyItem(axis);
  second->number = 20;
  asCon(second)->vector = Point2D{1, 0};
  insertItemInSection(workspace, axis, root, nullptr);
  insertItemInSection(workspace, second, root, nullptr);
  ItemTreeNode* s = defineNamed("S", 100, root);
  (void)defineNamed("D", 100, s);
  ItemTreeNode* u = defineNamed("U", 200, s);
  (void)defineNamed("U1", 15000, u);
  // The cursor is set to the root because importTargetSection resolves its paths from
  // currentSection.
  SectionCursor cursor;
  cursor.workspace = workspace;
  cursor.section = root;
  workspace->currentSection = cursor;
  workspace->load.baseSection = cursor;
  workspace->load.hasDesign = 1;
  freeTypeTables(workspace);
  workspace->load.fileKind = 12;
}

// Names and texts of a drawing are in the system's code page.
std::string drawingNameUtf8(const std::string& name) {
  // Layer and model names pass through here before they are compared with the names in the rules,
  // which are UTF-8; recordFoldsFromLayer converts in the opposite direction.
  return name.empty() ? std::string() : platform::codePageCharsToUtf8(name.data(), static_cast<int>(name.size()), 0);
}

// The whole name has to match, with the same case. Empty entries are passed over, so a layer or
// model without a name cannot be skipped by the list.
bool isSkipped(const std::vector<std::string>& list, const std::string& name) {
  for (const std::string& entry : list)
    if (!entry.empty() && entry == name) return true;
  return false;
}

// Must agree with the arrow test in convertCurveObject, so that the objects that turn into arrows
// there are the ones put on the dimension layer here.
bool asksForArrow(const DrawingObject& object) {
  return isDrawingLineClass(object.classId) && (object.startArrow || object.endArrow);
}

bool isAnnotation(int classId) {
  return (classId >= kDrawDimensionFirst && classId <= kDrawDimensionLast) || classId == kDrawBalloon ||
         classId == kDrawTolerance;
}

// Walks the layers outside and the objects inside, so objects are converted in layer order, and
// one whose layerIndex matches no layer is left out. The two extra layers are created at their
// first use, so an import that needs neither gets no empty layer.
void convertMainModel(const ImportRules& rules, const DrawingDocument& document, const DrawingModel& model,
                      EngineContext* workspace, double scale, std::string& status) {
  int dimensionLayer = 0;
  int constructionLayer = 0;
  for (std::size_t i = 0; i < document.layers.size(); ++i) {
    if (isSkipped(rules.mainLayerSkip, drawingNameUtf8(document.layers[i].name))) continue;
    for (const auto& object : model.objects) {
      if (object->layerIndex == static_cast<int>(i)) {
        // Layer 0 stands for the section "S:U". The dimension test comes first, so an arrow goes
        // to the dimension layer even when its rule gives the construction type. The comma
        // expression below runs the rule lookup for its effect on lineType and then tests that
        // value.
        int layer = 0;
        int lineType = 0;
        int pointage = 0;
        int aux = 0;
        const bool curve = isDrawingLineClass(object->classId) || isDrawingArcClass(object->classId);
        if (asksForArrow(*object) || isAnnotation(object->classId)) {
          if (dimensionLayer == 0) dimensionLayer = addImportLayer(workspace, rules.dimensionLayer, kDimensionLayerClass);
          layer = dimensionLayer;
        } else if (curve && !rules.constructionLayer.empty() &&
                   (lookupLineTypeRule(rules, *object, lineType, pointage, aux), lineType == kConstructionLineType)) {
          if (constructionLayer == 0)
            constructionLayer = addImportLayer(workspace, rules.constructionLayer, kConstructionLayerClass);
          layer = constructionLayer;
        }
        int16_t number = 0;
        // Target and number are asked for anew for each object, because the objects before it have
        // filled the groups. When no target is found the object is left out.
        if (ItemTreeNode* section = importTargetSection(workspace, layer, &number))
          convertDrawingObject(rules, *object, workspace, section, number, scale);
      }
      // What has been converted so far stays in the design; the status text tells importDrawing to
      // leave out the remaining steps.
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
    const std::string modelName = drawingNameUtf8(model.name);
    // The main model is recognised by its address, so main must point into document.models. A null
    // main equals none of them, and then all models not skipped by name are converted.
    if (&model == main || isSkipped(rules.modelSkip, modelName)) continue;
    for (std::size_t i = 0; i < document.layers.size(); ++i) {
      const std::string layerName = drawingNameUtf8(document.layers[i].name);
      if (isSkipped(rules.otherLayerSkip, layerName)) continue;
      bool first = true;
      int layer = 0;
      ItemTreeNode* section = nullptr;
      int16_t number = 0;
      for (const auto& object : model.objects) {
        if (object->layerIndex == static_cast<int>(i)) {
          // The layer is made at the first matching object, so a layer without objects in this
          // model uses up none of the limited import layers.
          if (first) {
            first = false;
            layer = addImportLayer(workspace, modelName + " - " + layerName,
                                   layerName == rules.dimensionLayer ? kDimensionLayerClass : kConstructionLayerClass);
            number = 0;
            section = importTargetSection(workspace, layer, &number);
          } else if (number == 0 || number > 29500) {
            section = importTargetSection(workspace, layer, &number);
          }
          if (section) {
            convertDrawingObject(rules, *object, workspace, section, number, scale);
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

// Returns the new layer's number, or 0 when the table is full. The number ties three things
// together: the third layer is the section "O3", its display name is in the variable "O3N$", and
// the layer count is 3.
int addImportLayer(EngineContext* workspace, std::string_view name, int sectionClass) {
  const int n = layerCount(workspace) + 1;
  if (n > kMaxImportLayers) return 0;
  char section[16];
  std::snprintf(section, sizeof section, "O%d", n);
  // The section goes 100 behind the number found in the root up to 25101; a result of 100 gives
  // 200.
  const int number = itemNumberAtOrBefore(workspace->root, 25101) + 100;
  ItemTreeNode* made = defineNamed(section, number, workspace->root);
  if (made && made->record) made->record->sectionClass = static_cast<int16_t>(sectionClass);
  setLayerCount(workspace, n);
  char variable[16];
  std::snprintf(variable, sizeof variable, "O%dN$", n);
  (void)setStringVariable(&workspace->variables.store, engineStatus().statusCode, variable, name);
  clearStatus(engineStatus());
  return n;
}

// Finds the part group for the next item of a layer and creates the sections that are missing on
// the way. Returns null on failure. *itemNumber is written once a group has been chosen, so after
// an earlier failure it keeps the caller's value, which convertOtherModels relies on.
ItemTreeNode* importTargetSection(EngineContext* workspace, int layer, int16_t* itemNumber) {
  char path[16];
  if (layer > 0) std::snprintf(path, sizeof path, "O%d", layer);
  else std::snprintf(path, sizeof path, "S:U");
  SectionCursor cursor;
  // A status word of its own keeps a failed lookup here apart from the shared engine status.
  platform::StatusWord status;
  resolveSectionPathTo(path, static_cast<int>(std::strlen(path)), workspace->currentSection, &cursor, &status);
  if (!status.isBlank() || !cursor.section) return nullptr;
  GroupChoice choice;
  if (!chooseGroupForNewItemStatus(cursor, false, &choice, &status) || !status.isBlank()) return nullptr;
  *itemNumber = choice.itemNumber;
  char group[16];
  std::snprintf(group, sizeof group, "%c%d", choice.letter, choice.groupNumber);
  std::vector<std::string> components;
  // Cuts the path at the colons and appends the group: "S:U" with letter U and number 1 becomes
  // "S", "U", "U1".
  for (const char* at = path; *at;) {
    const char* colon = std::strchr(at, ':');
    const std::size_t n = colon ? static_cast<std::size_t>(colon - at) : std::strlen(at);
    components.emplace_back(at, n);
    at += n + (colon ? 1 : 0);
  }
  components.emplace_back(group);
  // The walk starts at the root and creates a child only where the lookup finds none, so repeated
  // calls reuse the same sections.
  ItemTreeNode* section = workspace->root;
  for (std::size_t k = 0; k < components.size(); ++k) {
    ItemTreeNode* child = childNamed(workspace, section, components[k]);
    if (!child) {
      // A new section normally goes 100 behind the last one found. The group itself takes the
      // number that came with the choice; lacking one, "U1" gets 15000, the same place as in
      // makeEmptyDesign.
      int number = itemNumberAtOrBefore(section, 30000) + 100;
      if (k + 1 == components.size() && choice.groupItemNumber > 0) number = choice.groupItemNumber;
      else if (components[k] == "U1") number = 15000;
      child = defineNamed(components[k], number, section);
      clearStatus(engineStatus());
      if (!child) return nullptr;
    }
    section = child;
  }
  return section;
}

// Makes one item that is not yet in any section and that the caller must insert or free. Null
// means another class or a Bezier with fewer than four control points. With allowConstruction
// false a line of the construction type stays a line, which convertHatch needs for its outline.
Item* convertCurveObject(const ImportRules& rules, const DrawingObject& object, int16_t itemNumber, double scale,
                         bool allowConstruction) {
  const bool line = isDrawingLineClass(object.classId);
  // These start at 0 because the result of the rule lookup is not checked: values it does not set
  // go into the item as 0.
  int lineType = 0;
  int pointage = 0;
  int aux = 0;
  if (object.classId == kDrawBezier) {
    if (object.controlPoints.size() < 4) return nullptr;
    (void)lookupLineTypeRule(rules, object, lineType, pointage, aux);
    BezierItem* bezier = newItemOf<BezierItem>();
    bezier->typeCode = static_cast<int16_t>(lineType);
    bezier->pointage = static_cast<int16_t>(pointage);
    bezier->start = scaled(object.controlPoints[0], scale);
    bezier->control1 = scaled(object.controlPoints[1], scale);
    bezier->control2 = scaled(object.controlPoints[2], scale);
    bezier->end = scaled(object.controlPoints[3], scale);
    bezier->number = itemNumber;
    return bezier;
  }
  if (!line && !isDrawingArcClass(object.classId)) return nullptr;
  (void)lookupLineTypeRule(rules, object, lineType, pointage, aux);
  LineItem* item = newItemOf<LineItem>();
  item->typeCode = static_cast<int16_t>(lineType);
  item->pointage = static_cast<int16_t>(pointage);
  SegmentGeom& g = item->geometry;
  if (line) {
    g.start = scaled(object.start, scale);
    g.end = scaled(object.end, scale);
    g.radius = -1.0f;
    g.length = hypotLength(g.end - g.start);
    // An arrow replaces the line item, which is freed. It returns before the construction and
    // bridge steps, so an arrow gets neither, and its type code is the fixed one rather than that
    // of the rule.
    if (object.startArrow || object.endArrow) {
      Item* arrow = arrowFrom(object, g.start, g.end, scale);
      Item* plain = item;
      freeItem(&plain);
      arrow->number = itemNumber;
      return arrow;
    }
  } else {
    arcGeometry(object, scale, g);
  }
  // Has to follow the geometry step, since the construction item is derived from the finished
  // segment.
  if (lineType == kConstructionLineType && allowConstruction) {
    Item* con = constructionFrom(*item, itemNumber);
    Item* plain = item;
    freeItem(&plain);
    return con;
  }
  BridgeLayout layout;
  // Comes last because relative bridge positions need the final length: 0.5 on a length of 80 is
  // 40.
  if (parseBridgeSpec(object, scale, g.length, layout)) (void)setLineBridges(&layout, item);
  item->number = itemNumber;
  return item;
}

// Entry for a single object at the top level. The result is inserted directly, so the caller gets
// nothing back; a null section makes the call do nothing.
void convertDrawingObject(const ImportRules& rules, const DrawingObject& object, EngineContext* workspace,
                          ItemTreeNode* section, int16_t itemNumber, double scale) {
  if (!section) return;
  convertInto(rules, object, workspace, section, itemNumber, scale);
}

// An empty status on return means that the import ran through. The rules and the drawing are read
// before the workspace is touched, so a failure in either leaves the present design as it was.
void importDrawing(EngineContext* workspace, const std::string& rulesPath, std::string& status) {
  status.clear();
  const std::string fileName = !workspace->filePath.empty() ? workspace->filePath : workspace->fileTitle;
  if (fileName.empty()) {
    status = status::UFANEX.view();
    return;
  }
  ImportRules rules;
  if (rulesPath.empty()) {
    setDefaultImportRules(rules);
  } else if (!readImportRulesFile(rulesPath, rules)) {
    status = status::BADTUN.view();
    return;
  }
  const std::unique_ptr<DrawingDocument> document = openDrawingDocument(fileName);
  if (!document) {
    status = status::FFAOPN.view();
    return;
  }
  makeEmptyDesign(workspace);
  VariableWorkspace* ws = &workspace->variables.store;
  if (rules.useDesignSide) {
    // The -1 passed in is handed back when the drawing does not tell, and then the variable is not
    // set. Side 1 is stored as -1 and other sides as 1.
    const int side = designSide(*document, -1);
    if (side >= 0) (void)setNumberVariable(ws, engineStatus().statusCode, "SIDE", side == 1 ? -1.0f : 1.0f);
  }
  if (rules.useDesignGrain) {
    const int grain = corrugationDirection(*document, -1);
    if (grain >= 0) (void)setNumberVariable(ws, engineStatus().statusCode, "GRAIN", grain == 1 ? 1.0f : 2.0f);
  }
  (void)setStringVariable(ws, engineStatus().statusCode, "UNI$", workspace->unitFactor > 1.005f ? "I" : "M");
  clearStatus(engineStatus());
  // The design is in millimetres: a drawing in inches is multiplied by 25.4, so 2 becomes 50.8.
  const double scale = document->metric ? 1.0 : 25.4;
  // Has to run before any object is converted, because it writes the new type codes into the rules
  // that the line type lookup uses. This is also why rules is not const.
  defineSpecialRuleTypes(rules, workspace);
  const DrawingModel* main = findMainModel(rules, *document);
  if (main) convertMainModel(rules, *document, *main, workspace, scale, status);
  // A status set by an interrupt in the main model keeps this step and the fold step from
  // starting.
  if (status.empty() && rules.otherModels) convertOtherModels(rules, *document, main, workspace, scale, status);
  // Needs the converted lines in the tree, since folds are stored as references to them. The pairs
  // of model and layer are tried in order, and the first that records a fold ends the search.
  if (status.empty() && rules.foldUp) {
    for (std::size_t i = 0; i < foldupSearchCount(rules); ++i)
      if (recordFoldsFromLayer(rules, *document, rules.foldupModels[i], rules.foldupLayers[i], workspace, scale)) break;
  }
  clearStatus(engineStatus());
}

namespace {

constexpr int kMaxBridges = kMaxLayoutBridges;

float itemLength(const Item* item) {
  const LineItem* line = asLine(item);
  return line ? line->geometry.length : 0.0f;
}

// The bridges of an ellipse placed along its arcs: a bridge that does not
// fit on its arc is cut there and goes on at the start of the next.
void placeEllipseBridges(const DrawingObject& object, double scale, Item* arcs) {
  // Positions are measured along the whole chain, so the total of all arc lengths plays the part
  // of the line length in the bridge text.
  float total = 0.0f;
  for (const Item* a = arcs; a; a = a->next) total += itemLength(a);
  BridgeLayout layout;
  if (!parseBridgeSpec(object, scale, total, layout)) return;
  std::vector<float> positions;
  std::vector<float> widths;
  if (layout.mode == 1) {
    const int count = std::min<int>(layout.bridgeCount, kMaxBridges);
    for (int k = 1; k <= count; ++k) {
      // Divides the chain into count + 1 equal parts: three bridges on a length of 100 are centred
      // at 25, 50 and 75.
      positions.push_back(static_cast<float>(k) / static_cast<float>(count + 1) * total);
      widths.push_back(layout.bridgeWidth);
    }
  } else {
    for (int k = 0; k < layout.bridgeCount; ++k) {
      positions.push_back(layout.bridgePositions[k]);
      widths.push_back(layout.bridgeWidth);
    }
  }
  // Runs by index and copies the width, because the body appends to both vectors and references
  // into them could become invalid.
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const float w = widths[i];
    const float q = positions[i] - w / 2;
    // A bridge that would begin at or before the start of the chain is left out.
    if (q <= 0) continue;
    float sum = 0.0f;
    for (Item* a = arcs; a; a = a->next) {
      const float length = itemLength(a);
      if (q >= sum && q < sum + length) {
        const float u = q - sum;
        if (u + w <= length) {
          addBridgeAt(a, u + w / 2, w);
        } else {
          // With arcs of length 10, a bridge of width 4 centred at 10 starts at 8. The first arc
          // gets a bridge of width 2 centred at 9, and the other 2 are queued with centre 11 plus
          // the tolerance. The tolerance moves the rest past the joint, so rounding cannot bring
          // it back to the first arc. A rest beyond the last arc finds no place and is dropped.
          const float v = length - u;
          addBridgeAt(a, u + v / 2, v);
          if (positions.size() < static_cast<std::size_t>(kMaxBridges)) {
            positions.push_back(sum + length + (w - v) / 2 + engine::kPointTolerance);
            widths.push_back(w - v);
          }
        }
        break;
      }
      sum += length;
    }
  }
}

// The images of the unit vectors are (a,c) and (b,d); the offset is added last.
Point2D apply(const Transform2D& t, Point2D p) {
  return Point2D{t.a * p.x + t.b * p.y + t.ox, t.c * p.x + t.d * p.y + t.oy};
}

}  // namespace

// Draws a circle of radius |axis1| and maps it so that angle 0 falls on centre + axis1 and a
// quarter turn on centre + axis2. With axis1 (10,0) and axis2 (0,5) the circle point (0,10)
// becomes (0,5). The curve is approximated by a chain of arcs. Null is returned when the axes span
// no area.
ItemTreeNode* convertEllipse(const ImportRules& rules, const DrawingObject& object, EngineContext* workspace,
                             double scale) {
  (void)workspace;
  int lineType = 0;
  int pointage = 0;
  int aux = 0;
  (void)lookupLineTypeRule(rules, object, lineType, pointage, aux);
  const double ax = object.axis1[0] * scale, ay = object.axis1[1] * scale;
  const double bx = object.axis2[0] * scale, by = object.axis2[1] * scale;
  const double r = std::hypot(ax, ay);
  if (r <= 0) return nullptr;
  const double sweep = object.endAngle - object.startAngle;
  Transform2D t;
  t.a = static_cast<float>(ax / r);
  t.b = static_cast<float>(bx / r);
  t.c = static_cast<float>(ay / r);
  t.d = static_cast<float>(by / r);
  t.ox = static_cast<float>(object.centre[0] * scale);
  t.oy = static_cast<float>(object.centre[1] * scale);
  // The square root of the area factor is the mean scale of the mapping, about 0.707 for axes of
  // 10 and 5. It is 0 for parallel axes or a zero second axis, and the test below must come before
  // the division by it.
  const float stretch = std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
  if (stretch <= 0) return nullptr;
  float step = 0.0f;
  int n = 0;
  arcStepCount(static_cast<float>(r), static_cast<float>(sweep), 1.0f / stretch, stretch, 0.05f, step, n);
  if (n <= 0) return nullptr;
  n = std::min(n, 29900);
  Item* arcs = nullptr;
  Item** tail = &arcs;
  for (int i = 0; i < n; ++i) {
    // The angles are computed from the index and not added up, so rounding errors do not grow, and
    // the end of one arc is the same point as the start of the next. The middle angle gives the
    // third point the arc runs through.
    const double a0 = object.startAngle + sweep * i / n;
    const double a1 = object.startAngle + sweep * (i + 0.5) / n;
    const double a2 = object.startAngle + sweep * (i + 1) / n;
    auto on = [&](double a) { return apply(t, Point2D{static_cast<float>(r * std::cos(a)), static_cast<float>(r * std::sin(a))}); };
    LineItem* arc = newItemOf<LineItem>();
    arc->typeCode = static_cast<int16_t>(lineType);
    arc->pointage = static_cast<int16_t>(pointage);
    arc->number = 100;
    arcThroughThreePoints(on(a0), on(a1), on(a2), arc->geometry);
    *tail = arc;
    tail = &arc->next;
  }
  // Must happen while the arcs are still one linked list, because the next step hands that list to
  // the tree.
  placeEllipseBridges(object, scale, arcs);
  ItemTreeNode* node = nullptr;
  buildItemTree(&arcs, 0, &node);
  return node;
}

// Returns a section with two parts: "OL" with the outline items and "IL" with the hatch lines.
// Without any usable outline member the result is null and nothing is added to the design.
ItemTreeNode* convertHatch(const ImportRules& rules, const DrawingObject& object, EngineContext* workspace,
                           double scale) {
  Item* outline = nullptr;
  Item** tail = &outline;
  int number = 100;
  for (const auto& member : object.members) {
    // Construction items are not allowed here, so an outline line of that type remains a line that
    // can bound a region.
    if (Item* item = convertCurveObject(rules, *member, static_cast<int16_t>(number), scale, false)) {
      *tail = item;
      tail = &item->next;
    }
    if (number < 29900) number += 100;
  }
  if (!outline) return nullptr;
  // A hatch without a pattern is looked up under "*"; longer names are cut to 79 characters.
  const std::string pattern = object.pattern ? object.pattern->styleName.substr(0, 79) : std::string("*");
  const HatchChoice choice = lookupHatchRule(rules, pattern);
  ItemTreeNode* hatch = newNamedSectionNode("");
  makeUnnamedSection(hatch);
  // The hatching works on trees of copies of the outline.
  auto outlineTree = [&] {
    Item* copy = copyItemList(outline);
    ItemTreeNode* tree = nullptr;
    buildItemTreeIn(workspace, &copy, 0, &tree);
    return tree;
  };
  // The copies have to be taken before the outline goes into its subsection below, which unlinks
  // the items from one another. A cross hatch gets a second copy, so each pass has its own tree.
  ItemTreeNode* fill = outlineTree();
  ItemTreeNode* crossFill = choice.cross ? outlineTree() : nullptr;
  // The items of a list, each on its own, into a new subsection.
  auto subsection = [&](Item* list) {
    ItemTreeNode* node = newNamedSectionNode("");
    makeUnnamedSection(node);
    for (Item* item = list; item;) {
      // The link is read before the item is detached; afterwards the rest of the list could not be
      // reached.
      Item* next = item->next;
      item->next = nullptr;
      insertItemInSection(workspace, item, node, nullptr);
      item = next;
    }
    return node;
  };
  ItemTreeNode* outlineNode = subsection(outline);
  // Starts empty; both hatch passes put their lines into this one section.
  ItemTreeNode* lines = subsection(nullptr);
  HatchStyle style;
  style.lineType = static_cast<int16_t>(choice.lineType);
  style.pointage = static_cast<int16_t>(choice.pointage);
  hatchSectionRegionsDefault(workspace, choice.spacing, choice.angle, kHatchGap, &fill, lines, choice.inherit, style);
  clearStatus(engineStatus());
  if (crossFill) {
    hatchSectionRegions(workspace, choice.spacing, choice.crossAngle, kHatchGap, &crossFill, lines, true,
                        choice.inherit, style);
    clearStatus(engineStatus());
  }
  (void)defineSection(outlineNode, "OL", 100, hatch);
  (void)defineSection(lines, "IL", 200, hatch);
  clearStatus(engineStatus());
  return hatch;
}

// Defines the first 39 special rules as user line types and writes the resulting codes back into
// the rules. A rule that fails is passed over, and the line type rules that name it keep the
// output type they had.
void defineSpecialRuleTypes(ImportRules& rules, EngineContext* workspace) {
  const std::size_t count = std::min<std::size_t>(rules.specialRules.size(), 39);
  for (std::size_t i = 0; i < count; ++i) {
    const SpecialRule& rule = rules.specialRules[i];
    const int code = defineUserLineType(workspace, rule.name, "", rule.generalType, rule.definitions[0],
                                        rule.definitions[1], rule.definitions[2], rule.label, "", -1);
    if (!engineStatus().statusCode.isBlank()) {
      clearStatus(engineStatus());
      continue;
    }
    if (code > 40)
      for (LineTypeRule& r : rules.lineTypes)
        if (r.specialRule == rule.name) r.outType = code;
  }
}

namespace {

// Bridged lines have a class id of their own and do not count. A line without the attribute reads
// as type 0 and is no fold line either.
bool isFoldLine(const DrawingObject& object) {
  if (object.classId != kDrawLine) return false;
  const int type = attributeIntOr(&object, ".linetype", 0);
  return type >= 102 && type <= 107;
}

// The name of a section cut at its first blank.
std::string shortName(const SectionRecord& record) {
  std::string name(record.name.begin(), record.name.end());
  const std::size_t blank = name.find(' ');
  return blank == std::string::npos ? name : name.substr(0, blank);
}

bool isDesignLineType(int type) {
  return type == 2 || type == 3 || type == 4 || type == 5 || type == 9 || type == 15;
}

// Accepts both directions, since the same line may run from either end.
bool sameEnds(const SegmentGeom& a, const SegmentGeom& b) {
  return (near(a.start, b.start) && near(a.end, b.end)) || (near(a.start, b.end) && near(a.end, b.start));
}

// The line at the wanted place among the content of a section and the
// sections below it (each under the path grown by its name).
bool findDesignLineIn(const ItemTreeNode* content, const std::string& path, const SegmentGeom& wanted,
                      std::string& out) {
  bool found = false;
  forEachEntry(content, [&](const SectionEntry& entry) {
    if (entry.section) {
      const std::string name = shortName(*entry.section->record);
      found = findDesignLineIn(entry.section, path.empty() ? name : path + ":" + name, wanted, out);
      return !found;
    }
    const LineItem* line = asLine(entry.item);
    if (line && line->geometry.radius < 0 && isDesignLineType(line->typeCode) && sameEnds(line->geometry, wanted) &&
        !path.empty()) {
      char text[128];
      std::snprintf(text, sizeof text, "(%s,%.2lf)", path.c_str(), line->number / 100.0);
      out = text;
      found = true;
    }
    return !found;
  });
  return found;
}

// Takes the last number of a list separated by blanks or semicolons and returns its supplement to
// 180 degrees in radians: "30;135" gives 45 degrees, or 0.785. Without a number list the fold is a
// right angle.
float foldAngle(const DrawingObject& object) {
  const std::string text = attributeText(&object, "FoldAngle", 128);
  std::string last;
  std::string token;
  // The blank added at the end closes the last token, which would otherwise not be taken over.
  for (char c : text + " ") {
    if (c == ' ' || c == ';') {
      if (!token.empty()) last = token;
      token.clear();
    } else {
      token.push_back(c);
    }
  }
  if (last.empty()) return 1.5707964f;
  return static_cast<float>((180.0 - std::atof(last.c_str())) * 0.01745329);
}

// The counter is kept as a float variable, hence the rounding to the nearest whole number.
int foldCount(VariableWorkspace* ws) {
  float n = 0.0f;
  (void)getNumberVariable(ws, engineStatus().statusCode, "FOLDA.NFOLDS", n);
  clearStatus(engineStatus());
  return static_cast<int>(std::lround(n));
}

}  // namespace

// Compares end points with the lines of the design and returns the reference text, or an empty
// string when no line lies there. The item itself need not be in the tree, so a temporary one will
// do.
std::string designLineReference(EngineContext* workspace, const Item* line) {
  const LineItem* item = asLine(line);
  if (!workspace || !item) return {};
  std::string out;
  if (workspace->root) (void)findDesignLineIn(workspace->root, "", item->geometry, out);
  return out;
}

// Works in two passes. The first gives each fold line found in the design a number n and stores
// its angle and reference under that number. The second looks at the fold lines of the panels of
// level 1 and lists the numbers of the matching folds. False tells the caller to try the next
// layer.
bool recordFoldsFromLayer(const ImportRules& rules, const DrawingDocument& document, const std::string& modelName,
                          const std::string& layerName, EngineContext* workspace, double scale) {
  // Names of the rules are looked up in the drawing's code page.
  const DrawingModel* model = modelByName(document, platform::utf8ToCodePage(modelName.c_str(), 0));
  const int layer = layerIndexByName(&document, platform::utf8ToCodePage(layerName.c_str(), 0));
  if (!model || layer < 0) return false;
  VariableWorkspace* ws = &workspace->variables.store;
  bool recorded = false;
  for (const auto& object : model->objects) {
    if (object->layerIndex != layer || !isFoldLine(*object)) continue;
    // A temporary item that supplies the end points. It must be made with the scale used for the
    // design, or no line would match.
    Item* item = convertCurveObject(rules, *object, 1, scale, true);
    // The rules may turn the line into a construction item or an arrow; such a fold cannot be
    // looked up and is left out.
    if (!asLine(item)) {
      freeItem(&item);
      continue;
    }
    const std::string reference = designLineReference(workspace, item);
    freeItem(&item);
    if (reference.empty()) continue;
    const float angle = foldAngle(*object);
    (void)defineVariable(ws, engineStatus().statusCode, "FOLDA.");
    // The next number comes from the stored counter, which is raised at the end of each round. The
    // third fold uses "FOLDA.A3" and "FOLDA.I3$".
    const int n = foldCount(ws) + 1;
    char name[32];
    std::snprintf(name, sizeof name, "FOLDA.A%d", n);
    (void)defineVariable(ws, engineStatus().statusCode, name);
    (void)setNumberVariable(ws, engineStatus().statusCode, name, angle);
    std::snprintf(name, sizeof name, "FOLDA.I%d$", n);
    (void)defineVariable(ws, engineStatus().statusCode, name);
    (void)setStringVariable(ws, engineStatus().statusCode, name, reference);
    (void)defineVariable(ws, engineStatus().statusCode, "FOLDA.NFOLDS");
    (void)setNumberVariable(ws, engineStatus().statusCode, "FOLDA.NFOLDS", static_cast<float>(n));
    clearStatus(engineStatus());
    recorded = true;
  }
  if (!recorded) return false;
  for (const auto& object : model->objects) {
    if (object->layerIndex != layer || object->classId != kDrawPanel || attributeIntOr(object.get(), "PanelLevel", 0) != 1)
      continue;
    for (const auto& member : object->members) {
      if (!isFoldLine(*member)) continue;
      Item* item = convertCurveObject(rules, *member, 1, scale, true);
      // The reference is a string of its own, so the item can be freed before the reference is
      // used.
      const std::string reference = asLine(item) ? designLineReference(workspace, item) : std::string();
      freeItem(&item);
      if (reference.empty()) continue;
      const int folds = foldCount(ws);
      for (int k = 1; k <= folds; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "FOLDA.I%d$", k);
        std::string value;
        (void)getStringVariableStd(ws, engineStatus().statusCode, name, value);
        // Both references were made by the same search, so equal text means the same design line
        // and yields the fold's number.
        if (value != reference) continue;
        std::string base;
        (void)getStringVariableStd(ws, engineStatus().statusCode, "FOLDA.BASEF$", base);
        // The numbers are separated by blanks: folds 2 and 5 give "2 5".
        base += (base.empty() ? "" : " ") + std::to_string(k);
        (void)defineVariable(ws, engineStatus().statusCode, "FOLDA.BASEF$");
        (void)setStringVariable(ws, engineStatus().statusCode, "FOLDA.BASEF$", base);
        break;
      }
      clearStatus(engineStatus());
    }
  }
  return true;
}

}  // namespace engine
