/*
 * Fills closed outlines with hatch lines or with a repeated pattern drawing and stores the result
 * in sections. The command reads its options into one struct, gathers outline pieces from a traced
 * panel or from the selection, and then hatches straight into a section, builds a new hatch group
 * or regenerates existing groups; makeHatchGroup builds such a group from a specification instead.
 * A group keeps its outline in "OL", its lines in "IL", hidden texts in "TEXT" and an area fill in
 * "GFX", and regeneration starts from "OL". Lists and trees are owned through raw pointers: the
 * hatching functions consume the loop trees they get, so callers pass copies of an outline they
 * still need.
 */
#include "engine/workspace_commands/loop_hatch_command.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/type_params.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/geometry_commands/panel_outlines.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/hatching.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/loops.h"
#include "engine/report_commands/target_section.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/change_notices.h"
#include "engine/undo/undo_records.h"
#include "engine/workspace/design_file.h"
#include "engine/workspace_commands/paint_commands.h"
#include "platform/file_unit.h"
#include "platform/search_path.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Given to the parameter texts and to an outline that is switched off, so both stay in the group
// as data.
constexpr int16_t kHatchHiddenType = 99;
// Line type of fill outlines, and of hatch lines once a stroke or stroke width is given.
constexpr int16_t kHatchPlainType = 14;
constexpr int16_t kHatchTextPen = 6;
constexpr float kHatchTextHeight = 0.0001f;
constexpr int16_t kGfxNumber = 40;  // 0.40
// Largest number of pattern items handed to the clipper in one call.
constexpr int kClipChunk = 29900;
// Degrees to radians, for the angles of a hatch specification.
constexpr float kHatchDegree = 0.01745329f;
constexpr float kDefaultHatchGap = 0.254f;
constexpr int kDescriptionLimit = 131;

// Turns about the origin by an angle in radians. The first two values are the shift, here zero, so
// turning by -angle and later by angle brings items back to their place.
Transform2D rotation(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return Transform2D{0.0f, 0.0f, c, -s, s, c};
}

bool isHatchPiece(const Item* item) { return item->kind == ItemKind::Line || item->kind == ItemKind::Bezier; }

// The first item's box is taken over whole, since a void box must not enter the union. An empty
// list gives a void box.
BoundingBox hatchListBox(const Item* list) {
  BoundingBox box;
  for (const Item* item = list; item; item = item->next) {
    BoundingBox b;
    itemBox(item, &b);
    if (boxIsVoid(box)) box = b;
    else unionBox(b, &box);
  }
  return box;
}

// Entries are numbered in steps of 100: after 300 comes 400. The minimum is taken as int, before
// the cast, so the sum cannot overflow int16_t.
int16_t afterLast(const ItemTreeNode* section) {
  return static_cast<int16_t>(std::min<int>(lastEntryNumber(section) + 100, kLastItemNumber));
}

// The named section directly in the section, or null.
ItemTreeNode* childNamed(ItemTreeNode* section, const char* name) {
  // Record names are compared up to their first blank, so a name padded with blanks still matches.
  // Returning false from the callback ends the walk at the first match.
  const std::string wanted(name);
  ItemTreeNode* found = nullptr;
  forEachSectionEntry(section, [&](ItemTreeNode* child) {
    std::string text(child->record->name.data(), child->record->name.size());
    text = text.substr(0, text.find(' '));
    if (text != wanted) return true;
    found = child;
    return false;
  });
  return found;
}

// A new empty named section at the number.
ItemTreeNode* newChild(ItemTreeNode* parent, const char* name, int16_t number) {
  ItemTreeNode* node = newItemNode();
  node->kind = kGroupNode;
  return defineSection(node, name, number, parent);
}

// The list (consumed) as a named section after the parent's last entry.
ItemTreeNode* storeAs(ItemTreeNode* parent, const char* name, Item** list, int16_t number = 0) {
  // Number 0 stands for "after the last entry". An empty list still gives an empty section of that
  // name, so later lookups find it.
  if (number == 0) number = afterLast(parent);
  ItemTreeNode* tree = nullptr;
  if (*list) buildItemTree(list, 0, &tree);
  if (!tree) return newChild(parent, name, number);
  return defineSection(tree, name, number, parent);
}

// The copies belong to the caller; the section itself is left unchanged. Items such as texts are
// passed over.
Item* copiesBelow(const ItemTreeNode* node) {
  Item* out = nullptr;
  forEachItemBelow(node, [&](Item* item) {
    if (isHatchPiece(item)) appendItemChain(copyItem(item), &out);
  });
  return out;
}

void setLineTypeKeepPen(Item* list, int16_t type) {
  for (Item* item = list; item; item = item->next) item->typeCode = type;
}

// Changes the line type alone; pen and subtype of the items stay.
void setItemsLineType(ItemTreeNode* section, int16_t type) {
  forEachItemBelow(section, [&](Item* item) { item->typeCode = type; });
}

// Line type and subtype go to each item, the pen just to lines and curves.
void setAttributes(Item* list, const HatchLines& h) {
  for (Item* item = list; item; item = item->next) {
    item->typeCode = h.lineType;
    item->subtype = h.subtype;
    if (LineItem* line = asLine(item)) line->pointage = h.pen;
    else if (BezierItem* curve = asBezier(item)) curve->pointage = h.pen;
  }
}

// The text serves as storage for parameters: the width factor and the angle carry numbers, while
// the hidden type and the tiny height keep it out of the drawing.
TextItem* hiddenText(const std::string& text, Point2D at, float widthFactor, float angle) {
  TextItem* item = newItemOf<TextItem>();
  item->number = 100;
  item->typeCode = kHatchHiddenType;
  item->pen = kHatchTextPen;
  item->justification = 6;
  item->placement.size = kHatchTextHeight;
  item->placement.angle = angle;
  item->placement.position = at;
  item->expand = widthFactor;
  item->widthScale = 1.0f;
  packStdString(text, &item->text);
  return item;
}

// The stroke is kept in fields of the section record named for other things: the colour code in
// sectionClass, the stroke code in marginMode and the width in margin.
void recordStroke(ItemTreeNode* section, int16_t colourCode, int16_t stroke, float width) {
  if (!section || !section->record) return;
  section->record->sectionClass = colourCode;
  section->record->marginMode = stroke;
  section->record->margin = width;
}

// The area fill of a hatch group: a "FILL" of the outline's loops in "GFX".
void storeAreaFill(ItemTreeNode* group, const Item* outline, float gap, int16_t colourCode) {
  // An existing "GFX" is emptied and used again, so a repeated call replaces the fill instead of
  // adding a second one.
  ItemTreeNode* gfx = childNamed(group, "GFX");
  if (gfx) clearItemNode(gfx);
  else gfx = newChild(group, "GFX", kGfxNumber);
  // The fill gets its own copy because type and pen are changed, while the caller goes on using
  // the outline.
  Item* copy = copyItemList(outline);
  for (Item* item = copy; item; item = item->next) {
    item->typeCode = kHatchPlainType;
    if (LineItem* line = asLine(item)) line->pointage = 0;
  }
  ItemTreeNode* fill = storeAs(gfx, "FILL", &copy);
  if (fill) {
    storeSectionLoops(gap, fill);
    fill->record->sectionClass = colourCode;
    fill->record->marginMode = 10;
  }
  refreshNodePath(gfx);
}

// Consumes the list: what buildItemTree leaves of it is freed here. An empty list gives null,
// which the hatching functions take as "no loops".
ItemTreeNode* treeOf(Item* list) {
  ItemTreeNode* tree = nullptr;
  if (list) buildItemTree(&list, 0, &tree);
  freeItemList(&list);
  return tree;
}

}  // namespace

// Stores the hatch parameters as hidden texts in "TEXT", replacing earlier ones. A parameter that
// is switched off gets no entry, so the presence of "HATANG" or "CRSANG" itself tells that this
// direction is on.
bool writeHatchText(EngineContext* workspace, const Item* outline, ItemTreeNode* group, const std::string& description,
                    const std::string& patternFile, bool noHatch, float angle, bool crossOn, float crossAngle,
                    float scale) {
  (void)workspace;
  if (!outline || !group) return false;
  Point2D centre;
  // The texts need some position, so the origin is used when no centre can be found.
  if (!listCentrePoint(outline, &centre)) centre = Point2D{};
  ItemTreeNode* text = childNamed(group, "TEXT");
  if (text) clearItemNode(text);
  else text = newChild(group, "TEXT", afterLast(group));
  if (!text) return false;
  // Numbers follow the entries really written: with neither description nor pattern file, "HATANG"
  // gets 100 and "CRSANG" 200.
  int16_t number = 100;
  auto add = [&](const char* name, const std::string& value, float widthFactor, float a) {
    Item* item = hiddenText(value, centre, widthFactor, a);
    (void)storeAs(text, name, &item, number);
    number = static_cast<int16_t>(number + 100);
  };
  if (!description.empty()) add("NAME", description.substr(0, kDescriptionLimit), 1.0f, 0.0f);
  if (!patternFile.empty()) add("PFILE", patternFile, 1.0f, 0.0f);
  // The value sits in the placement, not in the text: the angle of the item is the hatch angle and
  // its width factor is the scale.
  if (!noHatch) add("HATANG", "HATANG", scale, angle);
  if (crossOn) add("CRSANG", "CRSANG", 1.0f, crossAngle);
  refreshNodePath(text);
  return true;
}

// Hatches the loops at the main angle, then the cross loops at the cross angle. Both trees are
// consumed, also when a direction is not hatched, and the callers' pointers must not be used as
// trees afterwards.
void hatchLoopsPair(EngineContext* workspace, const HatchLines& h, ItemTreeNode** loops, ItemTreeNode* target,
                    ItemTreeNode** crossLoops) {
  const HatchStyle style{h.lineType, h.pen, 0};
  if (loops && *loops)
    hatchSectionRegions(workspace, h.spacing, h.angle, h.gap, loops, target, false, !h.takeAttributes, style);
  if (h.crossOn && crossLoops && *crossLoops)
    hatchSectionRegions(workspace, h.spacing, h.crossAngle, h.gap, crossLoops, target, true, !h.takeAttributes, style);
  if (loops && *loops) freeItemTree(loops);
  if (crossLoops && *crossLoops) freeItemTree(crossLoops);
}

// Chooses between pattern, plain hatching and nothing. On each path both loop trees are freed, so
// the caller has nothing left to release.
void hatchOrPattern(EngineContext* workspace, const HatchLines& h, ItemTreeNode** loops, ItemTreeNode* target,
                    ItemTreeNode** crossLoops) {
  if (h.usePattern) {
    // The cross pass runs first, so "CROSSL" gets a lower number than "HATL". It falls back on the
    // main loops when there are no cross loops, which is why neither tree may be freed before both
    // passes are done.
    if (h.crossOn) {
      const ItemTreeNode* source = crossLoops && *crossLoops ? *crossLoops : (loops ? *loops : nullptr);
      patternFill(workspace, h, h.crossAngle, copiesBelow(source), target, true);
    }
    if (h.hatchOn && loops && *loops) patternFill(workspace, h, h.angle, copiesBelow(*loops), target, false);
    if (loops && *loops) freeItemTree(loops);
    if (crossLoops && *crossLoops) freeItemTree(crossLoops);
    return;
  }
  if (h.hatchOn || h.crossOn) {
    // Plain hatching applies the scale to the line spacing: spacing 3 at scale 2 gives 6. A copy
    // is changed so that the caller's spacing is not scaled again by a second call.
    HatchLines scaled = h;
    scaled.spacing = h.scale * h.spacing;
    hatchLoopsPair(workspace, scaled, loops, target, crossLoops);
    return;
  }
  if (loops && *loops) freeItemTree(loops);
  if (crossLoops && *crossLoops) freeItemTree(crossLoops);
}

// Turns the loops by -angle, covers their box with upright rows and columns of the pattern, clips
// the tiles to the loops and turns the result back. That way tiling needs no slanted grid. The
// loop items are consumed.
void patternFill(EngineContext* workspace, const HatchLines& h, float angle, Item* loopItems, ItemTreeNode* target,
                 bool cross) {
  if (!loopItems) return;
  HatchLines style = h;
  // The style comes from the first loop item and must be read now, because findLoops takes the
  // list below. If that item is no line, the pen of the given style stays.
  if (h.takeAttributes) {
    style.lineType = loopItems->typeCode;
    style.subtype = loopItems->subtype;
    if (const LineItem* line = asLine(loopItems)) style.pen = line->pointage;
  }
  transformItemList(rotation(-angle), loopItems);
  // Measured after the turn, since the tiles are laid in the turned position, and before findLoops
  // takes the items.
  const BoundingBox box = hatchListBox(loopItems);
  LoopSearch found;
  (void)findLoops(0, h.gap, &loopItems, &found);
  freeItemList(&loopItems);
  freeItemList(&found.gapLines);
  mergeFollowingLoops(found.loops);
  auto done = [&] { freeLoopList(&found.loops); };
  Item* pattern = openDesignFile(h.patternFile.c_str(), kDesignCurves);
  if (!pattern || !found.loops) {
    freeItemList(&pattern);
    return done();
  }
  // A missing or tiny scale counts as 1; it would otherwise shrink the tile to nothing.
  const float scale = h.scale >= kPointTolerance ? h.scale : 1.0f;
  transformItemList(Transform2D{0.0f, 0.0f, scale, 0.0f, 0.0f, scale}, pattern);
  // The box is measured while the frame is still in the list, so the frame sets the tile size,
  // including blank space around the drawing. The shift then puts the tile's upper left corner at
  // the origin.
  const BoundingBox pbox = hatchListBox(pattern);
  transformItemList(Transform2D{-pbox.xmin, -pbox.ymax, 1.0f, 0.0f, 0.0f, 1.0f}, pattern);
  // Line type 0 marks the pattern's frame, not its drawing.
  for (Item** slot = &pattern; *slot;) {
    if ((*slot)->typeCode == 0) {
      Item* frame = *slot;
      *slot = frame->next;
      freeItem(&frame);
    } else {
      slot = &(*slot)->next;
    }
  }
  const float tileWidth = pbox.xmax - pbox.xmin, tileHeight = pbox.ymax - pbox.ymin;
  int k = 0;
  for (const Item* item = pattern; item; item = item->next) ++k;
  // Without drawing items or with a flat tile the divisions below would divide by zero.
  if (k == 0 || tileWidth < kPointTolerance || tileHeight < kPointTolerance) {
    freeItemList(&pattern);
    return done();
  }
  // The cast rounds down, so one is added to cover the rest: a box 100 high with tiles 30 high
  // needs 3 + 1 = 4 rows.
  const int rowsNeeded = static_cast<int>((box.ymax - box.ymin) / tileHeight) + 1;
  const int columnsNeeded = static_cast<int>((box.xmax - box.xmin) / tileWidth) + 1;
  // Keeps the copies within kPatternItemLimit. If that limit were 120, 5 columns of a 10-item
  // pattern would get 120 / 50 = 2 rows, and 120 / 20 = 6 leaves the 5 columns as they are. Rows
  // can come out as 0, hence the test before the second division.
  const int rows = std::min(rowsNeeded, kPatternItemLimit / (columnsNeeded * k));
  const int columns = rows > 0 ? std::min(columnsNeeded, kPatternItemLimit / (k * rows)) : columnsNeeded;
  Item* copies = nullptr;
  Item* tail = nullptr;
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      Item* tile = copyItemList(pattern);
      // Tiles start at the upper left corner of the box; columns go right and rows go down. With
      // xmin 10 and width 20, column 2 starts at 50.
      transformItemList(Transform2D{box.xmin + i * tileWidth, box.ymax - j * tileHeight, 1, 0, 0, 1}, tile);
      setAttributes(tile, style);
      for (Item* item = tile; item;) {
        // The next item is remembered first, because the link is cut before the item moves to the
        // common list.
        Item* next = item->next;
        item->next = nullptr;
        appendWithTail(item, &copies, &tail);
        item = next;
      }
    }
  }
  freeItemList(&pattern);
  Item* kept = nullptr;
  while (copies) {
    // Cuts the next chunk off the front: 70000 copies are clipped as 29900, 29900 and 10200. The
    // link behind the chunk must be cut, or the clipper would get the whole rest.
    Item* chunk = copies;
    Item* last = chunk;
    for (int n = 1; n < kClipChunk && last->next; ++n) last = last->next;
    copies = last->next;
    last->next = nullptr;
    // The clipper gets a fresh copy of the loops for each chunk, and what is left of it is freed,
    // so the found loops remain usable for the next chunk.
    Loop* loops = nullptr;
    for (const Loop* l = found.loops; l; l = l->next) {
      Loop* copy = newLoop();
      copy->items = loopItemCopies(*l);
      copy->kind = l->kind;
      copy->rank = l->rank;
      appendLoop(copy, &loops);
    }
    ItemListPtr pieces = clipListToLoops(&loops, ItemListPtr(chunk));
    freeLoopList(&loops);
    appendItemChain(pieces.release(), &kept);
  }
  done();
  if (!kept) return;
  // Back to the real direction. The loops were turned about the same origin, so the clipped pieces
  // land inside the original outline.
  transformItemList(rotation(angle), kept);
  ItemTreeNode* tree = buildLargeItemTree(workspace, &kept);
  freeItemList(&kept);
  if (!tree) return;
  (void)defineSection(tree, cross ? "CROSSL" : "HATL", afterLast(target), target);
  refreshNodePath(target);
  advanceViewItemNumber(target);
}

// Builds the contents of a hatch group from a specification. The loop items are consumed in each
// case, even when a missing argument makes it answer false.
bool makeHatchGroup(const HatchSpec* spec, float scale, float gap, Item* loopItems, ItemTreeNode* group,
                    EngineContext* workspace) {
  if (!workspace || !spec || !loopItems || !group) {
    freeItemList(&loopItems);
    return false;
  }
  if (scale < kPointTolerance) scale = 1.0f;
  // The trees are made from copies, because the loop items are still needed for the fill, the
  // texts and finally the outline.
  ItemTreeNode* hatchLoops = spec->noHatch ? nullptr : treeOf(copyItemList(loopItems));
  ItemTreeNode* crossLoops = spec->crossHatch ? treeOf(copyItemList(loopItems)) : nullptr;
  // Without an area fill an empty "GFX" is still created, so the group has the same sections
  // either way.
  if (spec->fillOption == 1) {
    // The colour number is folded into 1000 to 1999 for the section record: 5 and 2005 both give
    // 1005.
    const int colour = findOrAddColour(workspace, float(spec->fillCmyk[0]), float(spec->fillCmyk[1]),
                                       float(spec->fillCmyk[2]), float(spec->fillCmyk[3]));
    markUndoGroupChanged(workspace);
    storeAreaFill(group, loopItems, gap, static_cast<int16_t>(colour % 1000 + 1000));
  } else {
    (void)newChild(group, "GFX", kGfxNumber);
  }
  (void)writeHatchText(workspace, loopItems, group, spec->name, spec->patternFile, spec->noHatch != 0,
                       spec->angle * kHatchDegree, spec->crossHatch != 0, spec->crossAngle * kHatchDegree,
                       scale * spec->scale);
  // Takes the loop items over, so steps that read them must come before this line.
  ItemTreeNode* outline = storeAs(group, "OL", &loopItems);
  HatchLines h;
  // Both scales multiply: 2 times a specified 1.5 gives 3, and a spacing of 4 then becomes 12 in
  // plain hatching.
  h.scale = scale * spec->scale;
  h.hatchOn = spec->noHatch == 0;
  h.crossOn = spec->crossHatch != 0;
  h.spacing = spec->spacing;
  h.angle = spec->angle * kHatchDegree;
  h.crossAngle = spec->crossAngle * kHatchDegree;
  h.gap = gap;
  h.patternFile = spec->patternFile;
  h.usePattern = spec->patternOption == 1;
  // With a pattern, line type and subtype come from the first loop item instead of the values set
  // below.
  h.takeAttributes = true;
  // A text that does not start with a number gives line type 0.
  h.lineType = static_cast<int16_t>(std::atoi(spec->lineType.c_str()));
  h.pen = spec->pen;
  h.subtype = static_cast<uint8_t>(spec->subtype);
  ItemTreeNode* lines = newChild(group, "IL", afterLast(group));
  hatchOrPattern(workspace, h, &hatchLoops, lines, &crossLoops);
  if (lines) refreshNodePath(lines);
  // The outline is hidden, not removed, because a later update regenerates the hatch from it.
  if (!spec->outlineOn && outline) setItemsLineType(outline, kHatchHiddenType);
  if (spec->strokeType == 1) {
    const int colour = findOrAddColour(workspace, float(spec->strokeCmyk[0]), float(spec->strokeCmyk[1]),
                                       float(spec->strokeCmyk[2]), float(spec->strokeCmyk[3]));
    const int16_t code = static_cast<int16_t>(colour % 1000 + 1000);
    // End cap and join are packed into one code: cap 2 with join 1 gives 2 * 3 + 1 + 1 = 8, and
    // cap 0 with join 0 gives 1. With joins 0 to 2 the codes do not overlap.
    const int16_t stroke = static_cast<int16_t>(spec->endCap * 3 + spec->join + 1);
    // The stroke width follows the scale argument but not the specification's own scale.
    recordStroke(lines, code, stroke, scale * spec->strokeWidth);
    if (spec->outlineOn) recordStroke(outline, code, stroke, scale * spec->strokeWidth);
  }
  refreshNodePath(group);
  return true;
}

// -------------------------------------------------------------- LOOPHATCH

namespace {

// What one LOOPHATCH command asked for. The flags tell which options were given; "lines" is filled
// at the end of reading and is the form the hatching functions take.
struct HatchOptions {
  // Width also switches the main hatch on, finish the cross hatch, and off hides the outline.
  bool width = false, finish = false, keep = false, from = false, group = false, itemRef = false, update = false,
       off = false, cmyk = false, fcmyk = false, include = false, attributes = false, strokeGiven = false,
       widthGiven = false, offset = false;
  float spacing = 0.0f, angle = 0.0f, crossAngle = 0.0f, scale = 1.0f, gap = kDefaultHatchGap;
  float offset1 = 0.0f, offset2 = 0.0f, strokeWidth = 1.0f;
  int16_t stroke = 1;
  // Stays 0 when no colour is given; codes made from a nonnegative colour number are 1000 or more.
  int16_t colourCode = 0, fillCode = 0;
  std::string pattern, description;
  Point2D point;
  HatchLines lines;
};

bool given(EngineGlobals& g, const char* option) { return optionGivenBySpelling(g, option); }
int opt(const char* option) { return optionKeywordNumber(option); }

// Answers false as soon as an option cannot be read, and the command then ends before it has
// touched a section. Colours are defined while reading, so they may already exist at that point.
bool readHatchOptions(EngineGlobals& g, EngineContext* workspace, HatchOptions& o) {
  // Without a usable unit factor, lengths are taken as they are.
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  o.width = given(g, "WIDth");
  o.finish = given(g, "FINish");
  o.keep = given(g, "KEEp");
  o.from = given(g, "FROm");
  o.group = given(g, "GROUP");
  o.itemRef = given(g, "ITEMREF");
  o.update = given(g, "UPDate");
  o.off = given(g, "OFF");
  // INClude is written the same as another option; LOOPHATCH takes the
  // second of the two.
  const int include = optionPresent(g, opt("INClude") + 1) ? opt("INClude") + 1 : opt("INClude");
  o.include = optionPresent(g, include);
  if (o.width && !getLengthParam(g, opt("WIDth"), unit, o.spacing)) return false;
  if (given(g, "AT") && !getAngleParam(g, opt("AT"), 1.0f, o.angle)) return false;
  if (o.finish && !getAngleParam(g, opt("FINish"), 1.0f, o.crossAngle)) return false;
  if (given(g, "SCAle")) {
    o.scale = numberAt(g, parameterSlot(g, opt("SCAle")).firstNumber);
    if (o.scale < kPointTolerance) o.scale = 1.0f;
  }
  if (given(g, "GAP")) {
    if (!getLengthParam(g, opt("GAP"), unit, o.gap)) return false;
    // Loop finding gets at least the point tolerance, even for a gap of 0.
    o.gap = std::max(o.gap, kPointTolerance);
  }
  if (o.include) {
    getTextParamAsString(g, include, o.pattern);
    std::string path = o.pattern;
    // A pattern file is used where the text says if it exists there. Otherwise the bare name is
    // looked up along the workspace search path: "dir/sub/a.dat" is searched as "a.dat".
    if (!platform::fileExists(path)) {
      const size_t cut = o.pattern.find_last_of("\\/]:");
      const std::string bare = cut == std::string::npos ? o.pattern : o.pattern.substr(cut + 1);
      std::string found;
      if (!platform::findFileAlongSearchPath(bare, platform::kSearchWorkspace, found) || found.empty()) {
        g.statusCode.set(status::UIFWSP);
        return false;
      }
      o.pattern = found;
    }
  }
  if (given(g, "DESC")) {
    getTextParamAsString(g, opt("DESC"), o.description);
    if (o.description.size() > kDescriptionLimit) o.description.resize(kDescriptionLimit);
  }
  if (given(g, "CMYK")) {
    o.cmyk = true;
    o.colourCode = static_cast<int16_t>(defineColourParam(workspace) % 1000 + 1000);
    markUndoGroupChanged(workspace);
  }
  if (given(g, "FCMYK")) {
    o.fcmyk = true;
    o.fillCode = static_cast<int16_t>(defineFillColourParam() % 1000 + 1000);
    markUndoGroupChanged(workspace);
  }
  // The colour definitions have no answer that tells of an error, so the status is tested once
  // here for them.
  if (!g.statusCode.isBlank()) return false;
  if (o.from && !getPointParam(g, opt("FROm"), unit, o.point)) return false;
  HatchLines& h = o.lines;
  // Line attributes count with KEEp or UPDate; without these the options below are ignored.
  if (o.keep || o.update) {
    int16_t value = 0;
    // Both spellings are tried, and TYPes wins when both are given because it is read last.
    for (const char* type : {"TYPe", "TYPes"}) {
      if (!given(g, type)) continue;
      if (!getSignedIntParam(g, opt(type), 1.0f, value)) return false;
      h.lineType = value;
      o.attributes = true;
    }
    if (given(g, "POIntage")) {
      if (!getSignedIntParam(g, opt("POIntage"), 1.0f, value)) return false;
      h.pen = value;
      o.attributes = true;
    }
    if (given(g, "SUBTYPE")) {
      if (!getSignedIntParam(g, opt("SUBTYPE"), 1.0f, value)) return false;
      h.subtype = static_cast<uint8_t>(value);
    }
    if (given(g, "STROKE")) {
      if (!getSignedIntParam(g, opt("STROKE"), 1.0f, o.stroke)) return false;
      o.strokeGiven = o.attributes = true;
      // Replaces a line type read above, so STROKE and SWIDth win over TYPe and must stay after
      // it.
      h.lineType = kHatchPlainType;
    }
    if (given(g, "SWIDth")) {
      if (!getLengthParam(g, opt("SWIDth"), unit, o.strokeWidth)) return false;
      o.widthGiven = o.attributes = true;
      h.lineType = kHatchPlainType;
    }
  }
  if (given(g, "OFFset")) {
    o.offset = true;
    if (!getLengthParam(g, opt("OFFset"), unit, o.offset1)) return false;
    // One distance serves for both sides until OFFSET2 overrides the second, so OFFset has to be
    // read first.
    o.offset2 = o.offset1;
  }
  if (given(g, "OFFSET2")) {
    o.offset = true;
    if (!getLengthParam(g, opt("OFFSET2"), unit, o.offset2)) return false;
  }
  // Copied at the end, when each option has its final value; a change to the options after this
  // line would not reach the hatching.
  h.takeAttributes = o.attributes;
  h.spacing = o.spacing;
  h.angle = o.angle;
  h.crossAngle = o.crossAngle;
  h.crossOn = o.finish;
  h.hatchOn = o.width;
  h.gap = o.gap;
  h.scale = o.scale;
  h.patternFile = o.pattern;
  h.usePattern = o.include;
  return true;
}

// Copies of the lines, arcs and curves the command selects: its item
// references, else everything in the target section.
Item* selectedPieces(const CommandCall& call, ItemTreeNode* target) {
  // With references the target section is not walked, so the selection replaces it and does not
  // add to it. The copies belong to the caller, also when the status is set.
  ItemListEntry* refs = nullptr;
  if (!commandReferences(call, &refs)) return nullptr;
  Item* out = nullptr;
  GroupWalkVisitor v;
  v.item = [&](Item* item, ItemTreeNode*, int16_t) {
    if (isHatchPiece(item)) appendItemChain(copyItem(item), &out);
    return true;
  };
  walkGraphicGroups(refs ? nullptr : target, refs, v);
  releaseItemList(&refs);
  return out;
}

// The closed loops of the selection, offset, slivers dropped, joined into one
// list; null with "UIKNON" when nothing is left.
Item* hatchOutline(EngineGlobals& g, const HatchOptions& o, Item* pieces) {
  // Consumes the pieces. The loop search runs with the point tolerance here, not with the GAP
  // option.
  LoopSearch found;
  const int mode = chainHasGap(pieces) ? 8 : 7;
  (void)findLoops(mode, kPointTolerance, &pieces, &found);
  freeItemList(&pieces);
  freeItemList(&found.gapLines);
  // Loops lying inside a clockwise loop are dropped.
  std::vector<Loop*> loops;
  // These are pointers into the found list, which must therefore stay alive until the comparison
  // below is done. Open loops cannot be filled and are left out.
  for (Loop* l = found.loops; l; l = l->next)
    if (l->kind != kLoopOpen) loops.push_back(l);
  std::vector<Item*> kept;
  // Each loop is compared with each other loop, so the time grows with the square of their number.
  for (Loop* l : loops) {
    bool enclosed = false;
    for (Loop* other : loops)
      if (other != l && itemListSignedArea(other->items) < 0.0 && loopInsideLoop(*l, *other)) enclosed = true;
    if (enclosed) continue;
    Item* items = loopItemCopies(*l);
    if (o.offset && items) {
      if (std::fabs(o.offset1 - o.offset2) > kPointTolerance) {
        freeItemList(&items);
        for (Item*& k : kept) freeItemList(&k);
        freeLoopList(&found.loops);
        // Two offset distances about a point are not built here.
        g.statusCode.set(status::UICSYS);
        return nullptr;
      }
      // A loop that cannot be offset ends the whole command, and the outlines kept so far are
      // freed with it.
      ItemListPtr offset = offsetListSafe(-o.offset1, 0, 0, items);
      freeItemList(&items);
      items = offset.release();
      if (!items) {
        for (Item*& k : kept) freeItemList(&k);
        freeLoopList(&found.loops);
        g.statusCode.set(status::UIKNON);
        return nullptr;
      }
    }
    // Has to come before the loops are joined, since the hatch trees are later copied from this
    // outline with its attributes.
    if (o.attributes && items) setAttributes(items, o.lines);
    // Drops slivers by area against length: a strip 100 by 0.01 has area 1 and a limit of about 2,
    // so it goes; a square of 10 has area 100 against 0.4 and stays.
    if (items && std::fabs(itemListSignedArea(items)) < 0.01 * double(itemListLength(items))) {
      freeItemList(&items);
      continue;
    }
    if (items) kept.push_back(items);
  }
  freeLoopList(&found.loops);
  Item* all = nullptr;
  for (Item* k : kept) appendItemChain(k, &all);
  if (!all) g.statusCode.set(status::UIKNON);
  return all;
}

// The change is noted in the parent under the group's own number, so the group must already stand
// in its parent section.
void noteHatchGroup(EngineContext* workspace, ItemTreeNode* group) {
  if (group && group->record && group->record->parentSection)
    noteElementChanged(workspace, group->record->parentSection, sectionEntryNumber(group));
}

// Builds a new "HAT" group from the pieces, which are consumed. No group is created when the
// pieces give no usable outline.
void createHatchGroup(const CommandCall& call, EngineContext* workspace, HatchOptions& o, Item* pieces) {
  EngineGlobals& g = engineGlobals();
  Item* outline = hatchOutline(g, o, pieces);
  if (!outline) return;
  ItemTreeNode* hatchLoops = treeOf(copyItemList(outline));
  ItemTreeNode* crossLoops = o.finish ? treeOf(copyItemList(outline)) : nullptr;
  ItemTreeNode* group = createNumberedSection("HAT");
  // The trees already exist here, so this early way out has to free them along with the outline.
  if (!group || !g.statusCode.isBlank()) {
    freeItemList(&outline);
    freeItemTree(&hatchLoops);
    freeItemTree(&crossLoops);
    return;
  }
  // This class is what UPDate looks for when it collects hatch groups.
  group->record->sectionClass = kHatchGroupClass;
  // "OL" gets a copy because the texts and the area fill still need the outline afterwards.
  Item* olItems = copyItemList(outline);
  ItemTreeNode* ol = storeAs(group, "OL", &olItems);
  (void)writeHatchText(workspace, outline, group, o.description, o.include ? o.pattern : std::string(), !o.width,
                       o.angle, o.finish, o.crossAngle, o.scale);
  ItemTreeNode* il = newChild(group, "IL", afterLast(group));
  hatchOrPattern(workspace, o.lines, &hatchLoops, il, &crossLoops);
  if (il) refreshNodePath(il);
  if (o.off && ol) setItemsLineType(ol, kHatchHiddenType);
  // Without CMYK the stroke is recorded with colour code 0. A hidden outline gets no stroke.
  if (o.strokeGiven || o.widthGiven) {
    const int16_t code = o.cmyk ? o.colourCode : int16_t(0);
    recordStroke(il, code, o.stroke, o.strokeWidth);
    if (!o.off) recordStroke(ol, code, o.stroke, o.strokeWidth);
  }
  if (o.fcmyk) storeAreaFill(group, outline, o.gap, o.fillCode);
  freeItemList(&outline);
  refreshNodePath(group);
  noteHatchGroup(workspace, group);
  growPendingRedraw(group, 0.0f);
  repaintPendingInView(call.view);
}

// The GROUP form: the selected groups' items kept as they are as the
// outline ("OL" at 1.00) and hatched into "IL" at 2.00 with their own
// attributes.
void hatchGroupsAsGroup(const CommandCall& call, EngineContext* workspace, HatchOptions& o, Item* pieces) {
  EngineGlobals& g = engineGlobals();
  if (!pieces) return;
  ItemTreeNode* group = createNumberedSection("HAT");
  if (!group || !g.statusCode.isBlank()) return freeItemList(&pieces);
  group->record->sectionClass = kHatchGroupClass;
  // Copied first, because storing "OL" below takes the pieces themselves.
  ItemTreeNode* loops = treeOf(copyItemList(pieces));
  ItemTreeNode* crossLoops = o.finish ? treeOf(copyItemList(pieces)) : nullptr;
  ItemTreeNode* ol = storeAs(group, "OL", &pieces, 100);
  ItemTreeNode* il = newChild(group, "IL", 200);
  HatchLines h = o.lines;
  h.takeAttributes = false;
  // Goes straight to plain hatching, so the scale and a pattern file play no part in this form.
  hatchLoopsPair(workspace, h, &loops, il, &crossLoops);
  if (il) refreshNodePath(il);
  if (o.off && ol) setItemsLineType(ol, kHatchHiddenType);
  refreshNodePath(group);
  noteHatchGroup(workspace, group);
  growPendingRedraw(group, 0.0f);
  repaintPendingInView(call.view);
}

// Regenerates a hatch group from its outline.
void updateHatchGroup(EngineContext* workspace, HatchOptions& o, ItemTreeNode* group) {
  const int16_t n = sectionEntryNumber(group);
  // The old state has to be recorded before the first change to the group.
  if (group->record->parentSection) recordUndoSectionOld(workspace, group->record->parentSection, n, n);
  ItemTreeNode* ol = childNamed(group, "OL");
  // Works on copies, since the stored outline may be changed or hidden below. A group without an
  // outline is left as it was.
  Item* outline = ol ? copiesBelow(ol) : nullptr;
  if (!outline) return;
  HatchLines h = o.lines;
  // New attributes go to the working copy, which the hatch is made from, and to the stored outline
  // as well.
  if (o.attributes) {
    setAttributes(outline, h);
    forEachItemBelow(ol, [&](Item* item) {
      item->typeCode = h.lineType;
      if (LineItem* line = asLine(item)) line->pointage = h.pen;
    });
  } else {
    const Item* source = outline;
    ItemTreeNode* oldLines = childNamed(group, "IL");
    Item* first = nullptr;
    // A hidden outline has lost its visible line type, so the style is read from the first old
    // hatch line instead; this must happen before "IL" is emptied below. Without such a line the
    // outline's own values are used.
    if (source->typeCode == kHatchHiddenType && oldLines) first = copiesBelow(oldLines);
    const Item* from = first ? first : source;
    h.lineType = from->typeCode;
    h.subtype = from->subtype;
    if (const LineItem* line = asLine(from)) h.pen = line->pointage;
    h.takeAttributes = true;
    freeItemList(&first);
    setAttributes(outline, h);
    // Unless OFF is given, the stored outline takes the style too, which makes a hidden outline
    // visible again.
    if (!o.off) forEachItemBelow(ol, [&](Item* item) {
        item->typeCode = h.lineType;
        if (LineItem* line = asLine(item)) line->pointage = h.pen;
      });
  }
  // Built after the attributes are set, so the loops carry them into the hatching.
  ItemTreeNode* hatchLoops = treeOf(copyItemList(outline));
  ItemTreeNode* crossLoops = o.finish ? treeOf(copyItemList(outline)) : nullptr;
  ItemTreeNode* il = childNamed(group, "IL");
  if (il) clearItemNode(il);
  else il = newChild(group, "IL", afterLast(group));
  (void)writeHatchText(workspace, outline, group, o.description, o.include ? o.pattern : std::string(), !o.width,
                       o.angle, o.finish, o.crossAngle, o.scale);
  hatchOrPattern(workspace, h, &hatchLoops, il, &crossLoops);
  refreshNodePath(il);
  if (o.off) setItemsLineType(ol, kHatchHiddenType);
  // Type or pen given without a stroke means plain lines, so an earlier stroke record is reset to
  // zeros. With neither, no new stroke is recorded for the lines.
  const bool typesRead = o.attributes && !o.strokeGiven && !o.widthGiven;
  if (o.strokeGiven || o.widthGiven) recordStroke(il, o.cmyk ? o.colourCode : int16_t(0), o.stroke, o.strokeWidth);
  else if (typesRead) recordStroke(il, 0, 0, 0.0f);
  if ((o.strokeGiven || o.widthGiven) && !o.off) recordStroke(ol, o.cmyk ? o.colourCode : int16_t(0), o.stroke, o.strokeWidth);
  else if (o.off || typesRead) recordStroke(ol, 0, 0, 0.0f);
  // Without FCMYK an earlier area fill is removed, while its "GFX" section stays for later use.
  if (o.fcmyk) {
    storeAreaFill(group, outline, o.gap, o.fillCode);
  } else if (ItemTreeNode* gfx = childNamed(group, "GFX")) {
    clearItemNode(gfx);
  }
  freeItemList(&outline);
  refreshNodePath(group);
  noteHatchGroup(workspace, group);
}

}  // namespace

// Reads the options, finds the target section and then takes one of four ways: update groups,
// hatch straight into a section, hatch selected groups as one group, or build a new group from an
// outline.
void loopHatchCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  if (!workspace || !call.view) return (void)g.statusCode.set(status::UWSCUR);
  HatchOptions o;
  if (!readHatchOptions(g, workspace, o)) return;
  SectionCursor target;
  if (!getTargetSection(g, true, target)) return;
  ItemTreeNode* section = target.section;
  releaseTargetSection(target);
  if (o.update) {
    // The hatch groups among the references, else in the target section.
    ItemListEntry* refs = nullptr;
    if (!commandReferences(call, &refs)) return;
    // Groups are collected first and updated after the walk, because an update empties and
    // rebuilds sections the walk could be passing through.
    std::vector<ItemTreeNode*> groups;
    GroupWalkVisitor v;
    v.enter = [&](ItemTreeNode* node, int16_t) {
      if (node->record->sectionClass != kHatchGroupClass) return GroupVisit::Enter;
      groups.push_back(node);
      // A hatch group is not entered, so its own parts are not searched for further groups.
      return GroupVisit::Skip;
    };
    walkGraphicGroups(refs ? nullptr : section, refs, v);
    releaseItemList(&refs);
    for (ItemTreeNode* group : groups) updateHatchGroup(workspace, o, group);
    plotGlobals().redrawPending = 0;
    return;
  }
  Item* pieces = nullptr;
  if (o.keep && o.from) {
    pieces = tracePanelAtPoint(workspace, section, o.point, nullptr);
    if (!pieces) {
      // A status set by the tracing itself is kept, as it tells more than the general one.
      if (g.statusCode.isBlank()) g.statusCode.set(status::UINPTH);
      return;
    }
  } else {
    pieces = selectedPieces(call, section);
    if (!g.statusCode.isBlank()) return freeItemList(&pieces);
  }
  // Without ITEMREF no group is made, and the hatch lines go into the section as they are. Pattern
  // file and scale are not used on this way, since it calls the plain hatching directly.
  if (!o.itemRef) {
    // Straight into the view's section, after its last item.
    ItemTreeNode* into = call.view->targetCursor.section ? call.view->targetCursor.section : section;
    ItemTreeNode* loops = treeOf(copyItemList(pieces));
    ItemTreeNode* crossLoops = o.finish ? treeOf(copyItemList(pieces)) : nullptr;
    freeItemList(&pieces);
    HatchLines h = o.lines;
    h.crossOn = o.finish;
    hatchLoopsPair(workspace, h, &loops, into, &crossLoops);
    return;
  }
  // KEEp wins over GROUP: with both given, the outline is built from loops as for a normal new
  // group.
  if (o.group && !o.keep) return hatchGroupsAsGroup(call, workspace, o, pieces);
  createHatchGroup(call, workspace, o, pieces);
}

void addLoopHatchCommandHandler(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("LOOPHATCH")), &loopHatchCommand);
}

}  // namespace engine
