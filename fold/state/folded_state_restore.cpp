// The restore of a workspace's folded designs from its file's 3D part, its
// older fold variables or another workspace's scene.
#include "fold/state/folded_state_restore.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/scene3d.h"
#include "engine/context/scene_records.h"
#include "engine/context/workspace.h"
#include "engine/files/type_merge.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/closures/closure_search.h"
#include "fold/copies/design_copies.h"
#include "fold/creases/fold_order.h"
#include "fold/extents/scene_extents.h"
#include "fold/extents/scene_settings.h"
#include "fold/faces/face_mates.h"
#include "fold/hardware/hardware_positions.h"
#include "fold/hardware/unaligned_hardware.h"
#include "fold/history/design_configurations.h"
#include "fold/mates/mate_connect.h"
#include "fold/mates/mate_folds.h"
#include "fold/mates/mate_release.h"
#include "fold/mesh/face_vertices.h"
#include "fold/model/display_release.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "fold/outlines/arc_tessellation.h"
#include "fold/placement/face_placement.h"
#include "fold/placement/mate_geometry.h"
#include "fold/scene/copy_links.h"
#include "fold/scene/design_moves.h"
#include "fold/scene/fold_sections.h"
#include "fold/solids/solid_loading.h"
#include "fold/solver/placement_passes.h"
#include "fold/state/folded_scene_restore.h"
#include "fold/state/restored_animations.h"
#include "fold/state/restored_mates.h"
#include "fold/state/restored_models.h"
#include "fold/state/scene_merge.h"
#include "platform/status_codes.h"

namespace fold {

using engine::kPointTolerance;

namespace {

using engine::EngineContext;
using engine::ItemTreeNode;
using engine::Point2D;
using engine::Point3D;

constexpr float kFrameRange = 1e9f;
constexpr float kModelRange = 1e10f;
constexpr int16_t kBrokenFold = 1;
constexpr int16_t kStepForRenumbering = 10;
constexpr int32_t kHighestNumberAtStepTen = 29900;
constexpr float kBendFlat = 3.1415927f;
// Designs with more folds than this are analysed for closures before a
// restored mate is applied.
constexpr int16_t kFoldsForClosures = 9;
// The side code of a mate whose partner is searched on its own design.
constexpr int16_t kSideOfOwnPartner = 4;
constexpr int32_t kSettleSidesMode = 5;
// Mates of these kinds and up act along an axis of their element chain.
constexpr int16_t kFirstAxisMateKind = 4;
constexpr int16_t kGlueMateKind = 2;

bool blankStatus(const engine::StatusLoan& loan) { return loan.words().statusCode.isBlank(); }

// ---- faces and fold lines ----

Face* makeFaces(int32_t count) {
  Face* first = nullptr;
  Face** tail = &first;
  for (int32_t k = 0; k < count; ++k) {
    Face* face = newFace();
    face->frame = engine::Frame3D{};
    *tail = face;
    tail = &face->nextFace;
  }
  return first;
}

// The face at a 1-based index; none for 0, a negative index or one past the
// end of the list.
Face* faceAt(SceneDesign* design, int32_t index) {
  return index >= 1 ? getNthFace(design->faces, index) : nullptr;
}

struct Segment {
  Point2D start;
  Point2D end;
};

template <class Visit>
void forEachStraightEdge(const Face* face, Visit&& visit) {
  for (const engine::Item* item = face ? face->outline : nullptr; item; item = item->next)
    if (const engine::LineItem* line = engine::asLine(item); line && line->geometry.radius < 0.0f)
      visit(Segment{line->geometry.start, line->geometry.end});
}

// The part of the near face's edge a to b that lies along an edge of the far
// face; false when none of it does.
bool overlapWithFace(const Segment& edge, const Face* far, Segment* out) {
  bool found = false;
  forEachStraightEdge(far, [&](const Segment& other) {
    if (found) return;
    float t0 = 0.0f;
    float t1 = 0.0f;
    // Both ends of the other edge on the line through the near edge.
    const float length = engine::hypotLength(edge.end - edge.start);
    if (length < kPointTolerance) return;
    const auto offLine = [&](Point2D p, float* t) {
      const float cross = (edge.end.x - edge.start.x) * (p.y - edge.start.y) -
                          (edge.end.y - edge.start.y) * (p.x - edge.start.x);
      engine::segmentDistance(p, edge.start, edge.end, t);
      return std::fabs(cross) / length > kPointTolerance;
    };
    if (offLine(other.start, &t0) || offLine(other.end, &t1)) return;
    const float low = std::fmax(0.0f, std::fmin(t0, t1));
    const float high = std::fmin(1.0f, std::fmax(t0, t1));
    if ((high - low) * length < kPointTolerance) return;
    const auto at = [&](float t) {
      return Point2D{edge.start.x + t * (edge.end.x - edge.start.x),
                     edge.start.y + t * (edge.end.y - edge.start.y)};
    };
    *out = Segment{at(low), at(high)};
    found = true;
  });
  return found;
}

Point2D boxCentre(const Face* face) {
  float xmin = 1e30f, xmax = -1e30f, ymin = 1e30f, ymax = -1e30f;
  forEachStraightEdge(face, [&](const Segment& s) {
    for (const Point2D& p : {s.start, s.end}) {
      xmin = std::fmin(xmin, p.x);
      xmax = std::fmax(xmax, p.x);
      ymin = std::fmin(ymin, p.y);
      ymax = std::fmax(ymax, p.y);
    }
  });
  return Point2D{(xmin + xmax) * 0.5f, (ymin + ymax) * 0.5f};
}

// The fold's line along the edge its faces share, the one through the
// reference point when several do (else the longest), directed so that the
// near face lies on its left: a fold of less than pi then turns the far face
// up, toward the flat design's inside, and the print side (the underside)
// stays outside. False when the faces share no edge.
bool lineFromSharedEdge(Fold* fold, Point2D reference) {
  bool found = false;
  bool throughReference = false;
  Segment best{};
  float bestLength = 0.0f;
  forEachStraightEdge(fold->nearFace, [&](const Segment& edge) {
    Segment shared{};
    if (!overlapWithFace(edge, fold->farFace, &shared)) return;
    const bool through = engine::segmentDistance(reference, shared.start, shared.end, nullptr) <= kPointTolerance;
    const float length = engine::hypotLength(shared.end - shared.start);
    if (found && (throughReference && !through)) return;
    if (found && through == throughReference && length <= bestLength) return;
    best = shared;
    bestLength = length;
    throughReference = through;
    found = true;
  });
  if (!found) return false;
  const Point2D centre = boxCentre(fold->nearFace);
  const float side = (best.end.x - best.start.x) * (centre.y - best.start.y) -
                     (best.end.y - best.start.y) * (centre.x - best.start.x);
  if (side < 0.0f) std::swap(best.start, best.end);
  fold->start = best.start;
  fold->end = best.end;
  fold->middle = engine::midPoint(best.start, best.end);
  return true;
}

void setFoldDirection(Fold* fold) {
  const float dx = fold->end.x - fold->start.x;
  const float dy = fold->end.y - fold->start.y;
  const float length = std::hypot(dx, dy);
  fold->direction = length < kPointTolerance ? Point2D{} : Point2D{dx / length, dy / length};
}

// ---- the file form ----

// The records taken from the source, freed when the restore ends or a fold
// fault unwinds it.
struct RecordsOwner {
  engine::Scene3DLists* lists = nullptr;
  ~RecordsOwner() { engine::freeScene3DLists(&lists); }
};

engine::Scene3DLists* takeFileRecords(EngineContext* source) {
  if (source->sceneLists && !source->sceneLists->designs.empty()) {
    engine::Scene3DLists* lists = source->sceneLists;
    source->sceneLists = nullptr;
    return lists;
  }
  engine::Scene3DCore* scene = source->scene3d;
  if (scene && scene->restored && !scene->restored->designs.empty()) {
    engine::Scene3DLists* lists = scene->restored;
    scene->restored = nullptr;
    return lists;
  }
  return nullptr;
}

bool outsideFrameRange(float v) {
  return !(v > -kFrameRange && v < kFrameRange);
}

// A translation that is not a number or lies 1e10 or more out.
bool wildTranslation(const engine::Point3D& t) {
  return !(std::fabs(t.x) < kModelRange && std::fabs(t.y) < kModelRange && std::fabs(t.z) < kModelRange);
}

SceneDesign* designFromRecord(const engine::DesignRecord& record, const std::vector<SolidModel*>& models) {
  SceneDesign* design = newDesign3D();
  if (record.solidModel >= 0 && static_cast<size_t>(record.solidModel) < models.size()) {
    // A design of a solid model stands where the model's frame puts it.
    design->solidModel = models[size_t(record.solidModel)];
    design->modelFrame = record.frame;
    if (wildTranslation(design->modelFrame.translation)) design->modelFrame.translation = engine::Point3D{};
    design->frame = engine::Frame3D{};
  }
  design->caliper = record.caliper;
  // A design of a solid model has no faces of its own.
  design->faceCount = record.faceCount > 0 && record.solidModel < 0 ? record.faceCount : 0;
  design->baseFaceNumber = record.code;
  if (!design->solidModel)
    design->frame = record.frame;  // the stored base frame until the base face takes it
  copyMaterial(record.front, &design->outsideMaterial);
  copyMaterial(record.back, &design->insideMaterial);
  design->faces = makeFaces(design->faceCount);
  Fold** tail = &design->folds;
  for (const engine::FoldRecord& r : record.folds) {
    Fold* fold = newFold();
    fold->design = design;
    fold->angle = r.angle;
    fold->broken = r.foldByte <= 2 ? static_cast<int16_t>(r.foldByte) : 0;
    fold->sourceNumber = r.number;
    fold->start = fold->end = fold->middle = Point2D{r.point[0], r.point[1]};
    // Face numbers wait in the face links until the faces are bound.
    fold->link1 = r.nearFace;
    fold->link2 = r.farFace;
    *tail = fold;
    tail = &fold->nextFold;
  }
  design->foldCount = static_cast<int16_t>(record.folds.size());
  return design;
}

// The adjustment records of the design at scene position n (the file's
// design index); records naming a face or fold that is not there are
// skipped.
void applyAdjustments(SceneDesign* design, int32_t index,
                      const std::vector<engine::MateLinkRecord>& records) {
  for (const engine::MateLinkRecord& r : records) {
    if (r.number != index) continue;
    const float values[4] = {r.tag == 'p' ? r.further[0] : r.value,
                             r.tag == 'p' ? r.further[1] : r.secondValue, r.tag == 'p' ? r.value : 0.0f,
                             r.tag == 'p' ? r.secondValue : 0.0f};
    switch (r.tag) {
      case 'f':
        design->ignoreConnections = 1;
        break;
      case 'e':
      case 'p': {
        Face* face = faceAt(design, r.code);
        if (!face) break;
        if (!face->curveParams) {
          ensureCurveParams(face);
          face->curveParams->part1Angle = 0.0f;
        }
        if (r.tag == 'e') {
          face->curveParams->part1Angle = values[0];
        } else {
          face->curveParams->part2Angle = values[0];
          face->curveParams->part3Angle = values[1];
          face->curveParams->part1End = values[2];
          face->curveParams->part2End = values[3];
        }
        break;
      }
      case 's':
      case 'k':
      case 'w': {
        Fold* fold = r.code >= 1 ? getNthOrderedFold(design->foldOrder, r.code) : nullptr;
        if (!fold) break;
        if (r.tag == 's') {
          fold->valueF = values[0];
          fold->valueS = values[1];
        } else if (r.tag == 'k') {
          fold->kValue = values[0];
        } else {
          fold->wValue = values[0];
        }
        break;
      }
      default:
        break;
    }
  }
}

// Glue records naming a design and face that are there become glue marks:
// kind 'm' in the second list, the others in the first.
void addGlueMarks(Scene3D* scene, SceneDesign* first, const std::vector<engine::LinkRecord>& records) {
  for (const engine::LinkRecord& r : records) {
    SceneDesign* design = r.number >= 1 ? getNthDesign(first, r.number) : nullptr;
    if (!design || (r.number > 1 && design == first)) continue;
    Face* face = faceAt(design, r.codes[0]);
    if (!face) continue;
    GlueMark* mark = newBlock<GlueMark>();
    mark->design = design;
    mark->face = face;
    mark->faceNumber = r.codes[0];
    mark->code = r.codes[1];
    mark->first = Point2D{r.values[0], r.values[1]};
    mark->second = Point2D{r.values[2], r.values[3]};
    GlueMark** tail = &scene->glueLists[r.tag == 'm' ? 1 : 0];
    while (*tail) tail = &(*tail)->next;
    *tail = mark;
  }
}

// The element chain of a mate record: its stored lines, in order.
engine::ItemListPtr mateChainFromLines(const std::vector<engine::DesignLine>& lines) {
  engine::ItemListPtr chain;
  engine::Item** tail = chain.head();
  for (const engine::DesignLine& line : lines) {
    engine::Item* item = engine::makeLineXY(line.points[0], line.points[1], line.points[2], line.points[3]);
    if (!item) break;
    *tail = item;
    tail = &item->next;
  }
  return chain;
}

// Mate records of the file become mates of the design and face they name
// (the record's number is the design's place among the restored designs,
// its code the face's number in it). A record without an element chain, or
// naming a design or face that is not there, is skipped. Each mate gets its
// anchors (kinds 4 and up), its closed outline with the point inside it,
// the fold it sits on and, for a glue mate, its glue path and bead. Returns
// the mate each record became, in table order (null for a record skipped).
// The closures of every design are refreshed once all are bound.
std::vector<Mate*> bindRestoredMates(EngineContext* workspace, SceneDesign* first,
                                     const std::vector<engine::MateRecord>& records) {
  Scene3D* scene = sceneOf(workspace);
  std::vector<Mate*> table(records.size(), nullptr);
  for (size_t i = 0; i < records.size(); ++i) {
    const engine::MateRecord& r = records[i];
    if (r.lines.empty() || r.number < 1) continue;
    SceneDesign* design = getNthDesign(first, r.number);
    if (!design) continue;
    Face* face = faceAt(design, r.code);
    if (!face) continue;
    Mate* mate = newMate();
    if (!mate) break;
    mate->items = mateChainFromLines(r.lines).release();
    mate->kind = r.kind;
    mate->sideFlag = r.side;
    mate->elementIndex = r.index;
    mate->face = face;
    mate->design = design;
    mate->faceNumber = r.code;
    setMateName(mate, r.name.c_str());
    appendMate(design, mate);
    addMateToFace(face, mate);
    if (mate->kind >= kFirstAxisMateKind)
      (void)computeMateAnchor(mate->kind, mate->items, &mate->anchor2, &mate->anchor1,
                              &mate->secondDirection);
    engine::freeItemList(&mate->closedChain);
    if (buildMateOutline(&mate->closedChain, mate->items, &mate->anchor))
      tessellateArcs(&mate->closedChain, 0.0f);
    (void)chooseMateFold(design, mate);
    if (mate->kind == kGlueMateKind) {
      (void)prepareGlueMate(workspace, design, mate);
      refreshFaceGlueMates(design, face);
    }
    // The mate starts open; the state it was stored with (the word after
    // its index word) decides in the second pass whether it is applied.
    mate->state = 0;
    table[i] = mate;
  }
  if (scene) scene->matesRestored = 1;
  (void)refreshDesignClosures(workspace);
  return table;
}

// The 3D dimensions a file stores, in order: the extension line's ends,
// the measured points, division factor and text size, the two-line flag,
// type and decimals, the stored style bytes, the text and its anchor; the
// style words and the shown word take their fixed values.
Dimension3D* dimensionsFromRecords(const std::vector<engine::Dimension3DRecord>& records) {
  Dimension3D* list = nullptr;
  Dimension3D** tail = &list;
  const auto point = [](const std::array<float, 6>& v, size_t at) {
    return Point3D{v[at], v[at + 1], v[at + 2]};
  };
  for (const engine::Dimension3DRecord& r : records) {
    Dimension3D* d = newDimension3D();
    d->extensionEnds = {point(r.first, 0), point(r.first, 3)};
    d->measuredPoints = {point(r.second, 0), point(r.second, 3)};
    d->divisionFactor = r.third[0];
    d->textSize = r.third[1];
    d->twoLine = r.value;
    d->dimensionType = r.bytes[0];
    d->decimals = r.bytes[1];
    d->styleWords = {3, 3, 3};
    d->shown = 1;
    d->storedBytes = r.moreBytes;
    if (r.hasText) setDimensionText(d, r.text.c_str());
    if (r.hasAnchor) {
      d->hasTextAnchor = 1;
      d->textAnchor = Point3D{r.anchor[0], r.anchor[1], r.anchor[2]};
    }
    *tail = d;
    tail = &d->next;
  }
  return list;
}

// The scene's dimensions measure again (in the workspace's units) and are
// numbered 1, 2, 3 ... in list order.
void measureDimensions(const EngineContext* workspace, Dimension3D* list) {
  const float scale = workspace->unitFactor != 0.0f ? workspace->unitFactor : 1.0f;
  int16_t number = 0;
  for (Dimension3D* d = list; d; d = d->next) {
    d->length = engine::pointDistance3D(d->measuredPoints[0], d->measuredPoints[1]) / scale;
    d->cachedState = 0;
    d->number = ++number;
  }
}

// ---- the variable form ----

// A number of the dimension variables; 0 when missing.
float numberOr0(EngineContext* workspace, const std::string& name) {
  platform::StatusWord status;
  float value = 0.0f;
  return engine::getNumberVariable(&workspace->variables.store, status, name, value) == 1 ? value : 0.0f;
}

template <size_t N>
void copyText(const std::string& text, char (&out)[N]) {
  const size_t n = std::min(text.size(), N - 1);
  text.copy(out, n);
  out[n] = '\0';
}

// The scene's dimension style from "FOLD.DIM.", when it names its font; the
// arrow and line values only when it gives the head size.
void readDimensionStyle(EngineContext* workspace, DimensionStyle3D* style) {
  platform::StatusWord status;
  engine::VariableWorkspace* store = &workspace->variables.store;
  std::string text;
  if (engine::getStringVariableStd(store, status, "FOLD.DIM.FONTN$", text) != 1) return;
  const auto word = [&](const char* name) { return static_cast<int16_t>(numberOr0(workspace, name)); };
  copyText(text, style->fontName);
  text.clear();
  (void)engine::getStringVariableStd(store, status, "FOLD.DIM.FONTW$", text);
  copyText(text, style->fontStyle);
  style->textSize = numberOr0(workspace, "FOLD.DIM.SIZE");
  text.clear();
  if (engine::getStringVariableStd(store, status, "FOLD.DIM.FORMT$", text) == 1)
    style->format = text.empty() ? '\0' : text[0];
  style->decimals = word("FOLD.DIM.NDEC");
  style->type = word("FOLD.DIM.TYPE");
  if (!engine::isVariableDefined(store, status, "FOLD.DIM.HSIZE")) return;
  style->headSize = word("FOLD.DIM.HSIZE");
  style->positionType = word("FOLD.DIM.POSTYP");
  style->headWidth = word("FOLD.DIM.HWIDTH");
  style->lineWidth = word("FOLD.DIM.WIDTH");
  style->automatic = word("FOLD.DIM.AUTOR");
}

// The 3D dimensions of the older variable form ("FOLD.DIM.NDIMS" records
// "FOLD.DIM.D<j>."), appended to the list; a record without "EXTSZ" is
// skipped, other missing members read as 0 or empty.
void appendVariableDimensions(EngineContext* workspace, Dimension3D** list) {
  platform::StatusWord status;
  engine::VariableWorkspace* store = &workspace->variables.store;
  float count = 0.0f;
  if (engine::getNumberVariable(store, status, "FOLD.DIM.NDIMS", count) != 1) return;
  Dimension3D** tail = list;
  while (*tail) tail = &(*tail)->next;
  for (int32_t j = 1; j <= static_cast<int32_t>(count); ++j) {
    const std::string group = "FOLD.DIM.D" + std::to_string(j) + ".";
    float probe = 0.0f;
    if (engine::getNumberVariable(store, status, group + "EXTSZ", probe) != 1) continue;
    const auto number = [&](const char* member) { return numberOr0(workspace, group + member); };
    const auto point = [&](const char* x, const char* y, const char* z) {
      return Point3D{number(x), number(y), number(z)};
    };
    Dimension3D* d = newDimension3D();
    d->twoLine = static_cast<int16_t>(number("TWOLN"));
    d->extensionEnds = {point("EXTSX", "EXTSY", "EXTSZ"), point("EXTEX", "EXTEY", "EXTEZ")};
    d->measuredPoints = {point("STARTX", "STARTY", "STARTZ"), point("ENDX", "ENDY", "ENDZ")};
    d->divisionFactor = number("DIVFAC");
    d->textSize = number("SIZE");
    d->dimensionType = static_cast<int16_t>(number("DIMTYP"));
    d->decimals = static_cast<int16_t>(number("NDEC"));
    std::string text;
    if (engine::getStringVariableStd(store, status, group + "TEXT$", text) == 1)
      setDimensionText(d, text.c_str());
    text.clear();
    if (engine::getStringVariableStd(store, status, group + "FORMT$", text) == 1 && !text.empty())
      d->formatLetter = text[0];
    d->styleWords = {3, 3, 3};
    d->shown = 1;
    *tail = d;
    tail = &d->next;
  }
}

// Member reads of the older fold variables: a failed read leaves the
// status set, and while it is set every further read gives 0 or empty.
class GroupReader {
 public:
  explicit GroupReader(EngineContext* workspace) : store_(&workspace->variables.store) {}
  float number(const std::string& name) {
    float value = 0.0f;
    if (failed_ || engine::getNumberVariable(store_, status_, name, value) != 1) {
      failed_ = true;
      return 0.0f;
    }
    return value;
  }
  std::string text(const std::string& name) {
    std::string value;
    if (failed_ || engine::getStringVariableStd(store_, status_, name, value) != 1) {
      failed_ = true;
      return {};
    }
    return value;
  }
  void clear() { failed_ = false; }
  bool failed() const { return failed_; }

 private:
  platform::StatusWord status_;  // what the reads report into
  engine::VariableWorkspace* store_;
  bool failed_ = false;
};

SceneDesign* designFromVariables(GroupReader& read, const std::string& group) {
  SceneDesign* design = newDesign3D();
  design->faceCount = static_cast<int16_t>(std::fmax(0.0f, read.number(group + "NFACES")));
  design->foldCount = static_cast<int16_t>(std::fmax(0.0f, read.number(group + "NFOLDS")));
  design->caliper = read.number(group + "CAL");
  read.clear();
  const float grain = read.number(group + "GRAIN");
  design->state[kStateGrain] = read.failed() ? kDefaultGrain : static_cast<int16_t>(grain);
  read.clear();
  design->fluteName = read.text(group + "FLU$");
  read.clear();
  design->boardDatabaseName = read.text(group + "BDD$");
  read.clear();
  design->boardName = read.text(group + "BRD$");
  read.clear();
  design->faces = makeFaces(design->faceCount);
  return design;
}

void readVariableFolds(GroupReader& read, const std::string& group, SceneDesign* design) {
  Fold** tail = &design->folds;
  for (int32_t k = 1; k <= design->foldCount; ++k) {
    const std::string fd = group + "FD" + std::to_string(k) + ".";
    Fold* fold = newFold();
    fold->design = design;
    fold->start = Point2D{read.number(fd + "STX"), read.number(fd + "STY")};
    fold->end = Point2D{read.number(fd + "ENX"), read.number(fd + "ENY")};
    fold->middle = engine::midPoint(fold->start, fold->end);
    fold->angle = read.number(fd + "ANGLE");
    fold->broken = static_cast<int16_t>(read.number(fd + "BROKEN"));
    fold->reversed = read.number(fd + "REVCRE") > 0.5f ? 1 : 0;
    read.clear();
    const float order = read.number(fd + "ORIG");
    if (order > 0.5f) fold->sourceNumber = static_cast<int16_t>(order);
    read.clear();
    fold->link1 = static_cast<int64_t>(read.number(fd + "FACE1"));
    fold->link2 = static_cast<int64_t>(read.number(fd + "FACE2"));
    *tail = fold;
    tail = &fold->nextFold;
  }
}

void readVariableBase(EngineContext* source, GroupReader& read, const std::string& group, SceneDesign* design,
                      Face* base) {
  engine::Frame3D& f = base->frame;
  static const char* const kRows[3][3] = {{"X1", "Y1", "Z1"}, {"X2", "Y2", "Z2"}, {"X3", "Y3", "Z3"}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) f.rotation[size_t(r)][size_t(c)] = read.number(group + kRows[r][c]);
  f.translation = engine::Point3D{read.number(group + "SHIFTX"), read.number(group + "SHIFTY"),
                                  read.number(group + "SHIFTZ")};
  setMaterialFromCmyk(source, group + "PCOL.", &design->outsideMaterial);
  setMaterialFromCmyk(source, group + "UPCOL.", &design->insideMaterial);
}

// ---- shared steps ----

// The fold's face numbers become face references; its line and direction
// are set, and a fold that lacks a face, or whose faces share no edge in the
// file form, is broken.
void bindFoldFaces(SceneDesign* design, bool fileForm) {
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
    fold->nearFace = fold->face1 = faceAt(design, static_cast<int32_t>(fold->link1));
    fold->farFace = fold->face2 = faceAt(design, static_cast<int32_t>(fold->link2));
    fold->link1 = fold->link2 = 0;
    if (fileForm && fold->nearFace && fold->farFace && !lineFromSharedEdge(fold, fold->middle))
      fold->broken = kBrokenFold;
    setFoldDirection(fold);
    fold->lineItems = nullptr;
  }
}

void placeAcrossFolds(EngineContext* workspace, SceneDesign* design) {
  for (Fold* fold = design->foldOrder; fold; fold = fold->nextInOrder) {
    if (!fold->nearFace || !fold->farFace) {
      fold->broken = kBrokenFold;
      continue;
    }
    if (fold->broken != kBrokenFold) placeFaceAcrossFold(workspace, design, fold);
  }
}

void takeBaseFace(SceneDesign* design, Face* base) {
  resetFoldOrder(design);
  design->baseFace = base;
  design->baseFaceNumber = static_cast<int16_t>(getFaceIndex(design, base));
  base->placed = 1;
  design->facesPlaced = 1;
}

// Every design from `first` on without a section "D<n>" gets a new one, then
// the sections and the masters are bound again.
void ensureDesignSections(EngineContext* workspace, Scene3D* scene) {
  bindUnfoldedSection(workspace);
  if (!scene->sceneSection) return;
  int16_t step = 10;
  (void)sceneItemNumberStep(workspace, &step);
  int32_t n = 1;
  for (SceneDesign* d = scene->designs; d; d = d->nextDesign, ++n) {
    const std::string name = "D" + std::to_string(n);
    if (childNamed(scene->sceneSection, name.c_str())) continue;
    engine::defineSection(engine::newNamedSectionNode(""), name.c_str(), static_cast<int16_t>(n * step),
                          scene->sceneSection);
  }
  bindDesignSections(workspace);
}

bool sectionEmpty(const ItemTreeNode* section) {
  return !section || engine::isNodeEmpty(section);
}

// Drops the restored designs from `first` on that cannot be shown (no faces,
// or no flat geometry), renaming the sections of the designs after each one
// a position down. Returns the new first restored design.
// Every design of a model takes the largest bounding radius of the model's
// meshes (0 for a model without meshes) as its size.
void setModelSizes(Scene3D* scene) {
  for (SolidModel* model = scene->models; model; model = model->nextModel) {
    float size = 0.0f;
    for (const Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) size = std::max(size, mesh->radius);
    for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
      if (d->solidModel == model) d->modelSize = size;
  }
}

SceneDesign* dropUnshownDesigns(EngineContext* workspace, Scene3D* scene, SceneDesign* first) {
  if (!first) return nullptr;
  SceneDesign** link = &scene->designs;
  while (*link && *link != first) link = &(*link)->nextDesign;
  SceneDesign* result = first;
  int32_t position = sceneDesignNumber(scene, first);
  while (*link) {
    SceneDesign* design = *link;
    if (design->solidModel ? design->solidModel->meshes != nullptr
                           : design->faces && !sectionEmpty(design->section)) {
      link = &design->nextDesign;
      ++position;
      continue;
    }
    *link = design->nextDesign;
    if (design == result) result = design->nextDesign;
    ItemTreeNode* own = design->section;
    int16_t freed = own ? own->firstNumber : 0;
    if (own) engine::unlinkItemNode(own);
    // Each following section takes the name and number of the one before it.
    for (int32_t q = position + 1; own; ++q) {
      ItemTreeNode* next = childNamed(scene->sceneSection, ("D" + std::to_string(q)).c_str());
      if (!next) break;
      const int16_t number = next->firstNumber;
      engine::unlinkItemNode(next);
      engine::defineSection(next, ("D" + std::to_string(q - 1)).c_str(), freed, scene->sceneSection);
      freed = number;
    }
    design->section = nullptr;
    design->nextDesign = nullptr;
    freeDesignList(design, 0);
    if (own) engine::freeItemTree(&own);
    --scene->designCount;
  }
  bindDesignSections(workspace);
  return result;
}

// Releases the designs from `first` on (those this restore added).
void releaseAddedDesigns(Scene3D* scene, SceneDesign* first) {
  if (!first) return;
  SceneDesign** link = &scene->designs;
  while (*link && *link != first) link = &(*link)->nextDesign;
  *link = nullptr;
  freeDesignList(first, 0);
  scene->designCount = countSceneDesigns(scene);
}

void emptyFoldedSection(EngineContext* workspace) {
  if (!workspace->root) return;
  if (ItemTreeNode* folded = childNamed(workspace->root, "FOLDED")) engine::clearItemNode(folded);
}

}  // namespace

void moveUnfoldedSections(EngineContext* target, EngineContext* source, int32_t existing, int32_t first,
                          int32_t last) {
  Scene3D* scene = sceneOf(target);
  if (!scene) return;
  bindUnfoldedSection(target);
  if (!scene->sceneSection) return;
  int16_t step = 10;
  (void)sceneItemNumberStep(target, &step);
  if (step == kStepForRenumbering && (existing + last) * step > kHighestNumberAtStepTen) {
    engine::renumberEntries(scene->sceneSection, 1);
    step = 1;
  }
  ItemTreeNode* sourceUnfolded = source->root ? childNamed(source->root, "UNFOLDED") : nullptr;
  for (int32_t i = first; i <= last; ++i) {
    ItemTreeNode* section =
        sourceUnfolded ? childNamed(sourceUnfolded, ("D" + std::to_string(i)).c_str()) : nullptr;
    if (section) {
      engine::unlinkItemNode(section);
    } else {
      section = engine::newNamedSectionNode("");
    }
    const int32_t m = existing - first + 1 + i;
    engine::defineSection(section, ("D" + std::to_string(m)).c_str(), static_cast<int16_t>(step * m),
                          scene->sceneSection);
    // The section's items take the target's colours and line types.
    engine::SectionCursor cursor;
    cursor.workspace = target;
    cursor.section = section;
    // A merge that fails leaves the items' codes as they were.
    platform::StatusWord ignored;
    engine::mergeTypeTables(source, 0, cursor, ignored);
  }
}

void loadFoldedState(EngineContext* target, EngineContext* source, bool merge, const char* /*prefix*/,
                     SceneDesign** first, engine::EngineStatus& status) {
  *first = nullptr;
  Scene3D* scene = sceneOf(target);
  if (!scene || !source) return;
  const engine::StatusLoan loan(status);
  const int32_t existing = countSceneDesigns(scene);
  const bool sameWorkspace = target == source;

  // Choose the form.
  SceneDesign* taken = nullptr;
  Scene3D* sourceScene = sameWorkspace ? nullptr : sceneOf(source);
  engine::Scene3DLists* records = nullptr;
  RecordsOwner taken3DPart;
  if (sourceScene && sourceScene->designs) {
    taken = sourceScene->designs;
    sourceScene->designs = nullptr;
    sourceScene->designCount = 0;
    sourceScene->currentDesign = nullptr;
    // The designs' solid models and groups come with them.
    SolidModel** models = &scene->models;
    while (*models) models = &(*models)->nextModel;
    *models = sourceScene->models;
    sourceScene->models = nullptr;
    DesignGroup** groups = &scene->designGroups;
    while (*groups) groups = &(*groups)->next;
    for (DesignGroup* g = sourceScene->designGroups; g; g = g->next) {
      g->firstDesign = static_cast<int16_t>(g->firstDesign + existing);
      g->lastDesign = static_cast<int16_t>(g->lastDesign + existing);
    }
    *groups = sourceScene->designGroups;
    sourceScene->designGroups = nullptr;
    releaseSelectionEntries(&sourceScene->selectedDesigns);
    releaseSelectionEntries(&sourceScene->foldSelection);
    for (GlueMark*& list : sourceScene->glueLists) {
      GlueMark** tail = &scene->glueLists[size_t(&list - sourceScene->glueLists.data())];
      while (*tail) tail = &(*tail)->next;
      *tail = list;
      list = nullptr;
    }
    for (DesignConfigurations& entry : sourceScene->configurations)
      scene->configurations.push_back(std::move(entry));
    sourceScene->configurations.clear();
  } else if ((records = takeFileRecords(source)) != nullptr) {
    taken3DPart.lists = records;
    scene->sceneBoxValid = 0;
    // The file's solid models join the scene's, bounded for the renderer.
    std::vector<SolidModel*> models;
    SolidModel** modelTail = &scene->models;
    while (*modelTail) modelTail = &(*modelTail)->nextModel;
    for (const engine::SolidModelRecord& record : records->models) {
      SolidModel* model = solidModelFromRecord(record);
      models.push_back(model);
      if (!model) continue;
      if (auto bounds = displayServicesOf(scene).calcModelBounds) bounds(model);
      *modelTail = model;
      modelTail = &model->nextModel;
    }
    SceneDesign** tail = &taken;
    for (const engine::DesignRecord& record : records->designs) {
      *tail = designFromRecord(record, models);
      tail = &(*tail)->nextDesign;
    }
    // Lofted solids read with their loft triangles get their meshes and
    // labels back.
    for (SolidModel* model : models)
      if (model && model->loftTriangles && model->loftTriangleCount > 0 && blankStatus(loan))
        rebuildSolidModel(target, model, taken);
  }
  const bool fileForm = records != nullptr;
  const bool sceneForm = taken && !fileForm;

  float resolution = 0.0f;
  if (sameWorkspace && engine::getNumberVariable(&source->variables.store, loan.words().statusCode,
                                                 "FOLDA.TRES", resolution) == 1)
    scene->tessellationResolution = resolution;

  float bases = 0.0f;
  const bool hasBases =
      engine::getNumberVariable(&source->variables.store, loan.words().statusCode, "FOLD.NBASES", bases) == 1;
  GroupReader read(source);
  if (!taken && !fileForm) {
    if (!hasBases) return;
    for (int32_t n = 1; n <= static_cast<int32_t>(bases); ++n) {
      const std::string group = makeBaseFrameGroup(source, n);
      SceneDesign* design = designFromVariables(read, group);
      readVariableFolds(read, group, design);
      SceneDesign** tail = &taken;
      while (*tail) tail = &(*tail)->nextDesign;
      *tail = design;
    }
  }
  if (!taken) return;

  // Append the taken designs behind the scene's own.
  *first = taken;
  SceneDesign** tail = &scene->designs;
  while (*tail) tail = &(*tail)->nextDesign;
  *tail = taken;
  int32_t added = 0;
  for (SceneDesign* d = taken; d; d = d->nextDesign) {
    ++added;
    d->masterNumber = existing + added;
    if (d->sourceWorkspace == nullptr) d->sourceWorkspace = source;
  }
  scene->designCount = countSceneDesigns(scene);
  if (fileForm) addRestoredDesignGroups(scene, records->designPairs, existing, added);
  if (!sameWorkspace) moveUnfoldedSections(target, source, existing, 1, added);
  if (sceneForm) bindUnfoldedSection(source);
  ensureDesignSections(target, scene);

  int32_t i = 1;
  for (SceneDesign* d = taken; d && blankStatus(loan); d = d->nextDesign, ++i) {
    if (!d->faces || sectionEmpty(d->section)) continue;
    if (sceneForm) {
      // The faces and folds come as they were; their sections moved.
      bindFaceSections(target, d);
      continue;
    }
    bindFaceSections(target, d);
    bindFoldFaces(d, fileForm);
    Face* base = nullptr;
    if (fileForm) {
      base = faceAt(d, d->baseFaceNumber);
      if (base) {
        engine::Frame3D frame = d->frame;
        const engine::Point3D& t = frame.translation;
        if (outsideFrameRange(t.x) && outsideFrameRange(t.y) && outsideFrameRange(t.z))
          frame = engine::Frame3D{};
        base->frame = frame;
      }
      d->frame = engine::Frame3D{};
    } else {
      const std::string group = "FOLD.BS" + std::to_string(i) + ".";
      base = faceAt(d, static_cast<int32_t>(read.number(group + "FACE1")));
      if (base) readVariableBase(source, read, group, d, base);
    }
    if (!base) continue;
    takeBaseFace(d, base);
    if (fileForm) applyAdjustments(d, i, records->mateLinks);
    placeAcrossFolds(target, d);
  }
  if (read.failed()) loan.words().statusCode.set(::status::DEFNOT);
  if (!blankStatus(loan)) {
    releaseAddedDesigns(scene, *first);
    *first = nullptr;
    return;
  }

  // The file's dimensions join a scene that had no designs, or the scene of
  // their own workspace.
  if (sameWorkspace || existing == 0) {
    readDimensionStyle(source, &scene->dimensionStyle);
    Dimension3D* restored = fileForm ? dimensionsFromRecords(records->dimensions) : nullptr;
    if (hasBases) appendVariableDimensions(source, &restored);
    if (restored) {
      freeDimensionList(displayServicesOf(scene), &scene->dimensions);
      scene->dimensions = restored;
      measureDimensions(target, scene->dimensions);
    }
  }

  setModelSizes(scene);
  // Designs without faces or flat geometry, and designs of a solid model
  // without meshes, are dropped.
  const int32_t beforeDrop = countSceneDesigns(scene);
  *first = dropUnshownDesigns(target, scene, *first);
  // Dropped designs leave the design numbers of the groups behind.
  if (countSceneDesigns(scene) != beforeDrop) freeDesignGroupList(&scene->designGroups);
  if (merge && !sameWorkspace) {
    // The designs keep their masters by number; group numbers of the new
    // ones rise above those the scene had.
    for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
      if (!d->faces) d->masterDesign = nullptr;
      d->masterNumber = d->masterDesign ? sceneDesignNumber(scene, d->masterDesign) : 0;
    }
    offsetDesignGroups(target, existing);
  } else {
    resolveSourceLinks(target);
    makeFirstDesignSource(target);
  }
  scene->designCount = countSceneDesigns(scene);

  if (sameWorkspace) {
    prepareMasterFaces(target);
    std::vector<Mate*> mateTable;
    if (fileForm) mateTable = bindRestoredMates(target, *first, records->mates);
    if (fileForm) restoreAnimationFrames(target, *first, records->animations, mateTable);
    for (SceneDesign* d = *first; d; d = d->nextDesign) resetSingleFaceDesign(d);
    mergeIdenticalDesigns(target, *first);
    flagUnalignedHardware(target);
    if (fileForm) {
      std::vector<int16_t> kept(records->mates.size(), 0);
      for (size_t i = 0; i < kept.size(); ++i) kept[i] = records->mates[i].word;
      applyRestoredMates(target, mateTable, kept);
      addGlueMarks(scene, *first, records->links);
    }
    (void)refreshDesignGroups(target);
    (void)reerectStyledDesigns(target);
    int32_t hardwareType = kOtherHardware;
    (void)readHardwareType(target, &hardwareType);
    placeHardwareDesigns(target, false);
    if (fileForm) {
      adoptLoadedConfigurations(target, *first, &records->designStates, &mateTable);
      loadConfigurationThumbnails(target);
    }
  }
  // No group names a design past the scene's last.
  const auto last = static_cast<int16_t>(countSceneDesigns(scene));
  for (DesignGroup* g = scene->designGroups; g; g = g->next) {
    g->firstDesign = std::min(g->firstDesign, last);
    g->lastDesign = std::min(g->lastDesign, last);
  }
  recountModelUsage(target);
  emptyFoldedSection(target);
}

namespace {

// The design becomes a copy of the master: its own display data, section
// items and hole loops go, and its faces share the master's.
void becomeCopyOf(EngineContext* workspace, SceneDesign* design, SceneDesign* master) {
  Scene3D* scene = sceneOf(workspace);
  invalidateDesignDisplay(workspace, design);
  if (isOwnMaster(design)) {
    freeFaceMeshes(workspace, design);
    for (Face* face = design->faces; face; face = face->nextFace) engine::freeLoopList(&face->holes);
    if (design->section && design->section != getDesignSection(workspace, master))
      engine::clearItemNode(design->section);
  }
  design->masterDesign = master;
  design->masterNumber = sceneDesignNumber(scene, master);
  design->sourceDesign = master;
  bindFaceSections(workspace, design);
  const Face* from = master->faces;
  for (Face* face = design->faces; face && from; face = face->nextFace, from = from->nextFace)
    face->holes = from->holes;
}

}  // namespace

void applyRestoredMates(EngineContext* workspace, const std::vector<Mate*>& mates,
                        const std::vector<int16_t>& keptStates) {
  for (size_t i = 0; i < mates.size() && i < keptStates.size(); ++i) {
    Mate* mate = mates[i];
    if (!mate || !mate->design || mate->state > 0) continue;
    SceneDesign* design = mate->design;
    if (keptStates[i] >= 1) {
      if (!design->closureData && design->closureAnalysisResult == 0 && design->foldCount > kFoldsForClosures)
        analyseClosures(workspace, design);
      (void)applyMate(workspace, mate, kMateModeClick, nullptr, nullptr);
      continue;
    }
    if (mate->sideFlag != kSideOfOwnPartner) continue;
    // A mate whose partner lies on its own design is connected once, for
    // the sides it settles, and opened again.
    engine::Transform2D placement = engine::identityTransform();
    int32_t status = 0;
    Mate* partner = findPartnerMate(workspace, mate, kMateModeClick, false, nullptr, &placement, &status);
    if (!partner || partner->design != design) continue;
    (void)applyMate(workspace, mate, kMateModeClick, nullptr, nullptr);
    assignMateSides(workspace, mate, kSettleSidesMode);
    Mate* former = mate->partner ? mate->partner : partner;
    for (Mate* m : {mate, former}) {
      m->state = 0;
      m->partner = nullptr;
    }
    for (Mate* m : {mate, former}) {
      if (!m->items || !m->design) continue;
      SceneDesign* designs[] = {m->design};
      releaseMate(workspace, designs, 1, m, nullptr, false);
    }
    invalidateSceneModel(workspace);
  }
}

void addRestoredDesignGroups(Scene3D* scene, const std::vector<engine::DesignPair>& pairs, int32_t existing,
                             int32_t added) {
  DesignGroup** tail = &scene->designGroups;
  while (*tail) tail = &(*tail)->next;
  for (const engine::DesignPair& pair : pairs) {
    if (pair.first < 1 || pair.first > added || pair.second < pair.first) continue;
    DesignGroup* group = newDesignGroup();
    if (!group) return;
    group->firstDesign = static_cast<int16_t>(pair.first + existing);
    group->lastDesign = static_cast<int16_t>(std::min<int32_t>(pair.second, added) + existing);
    *tail = group;
    tail = &group->next;
  }
}

void mergeIdenticalDesigns(EngineContext* workspace, SceneDesign* first) {
  for (SceneDesign* p = first; p; p = p->nextDesign) {
    if (p->solidModel || !isOwnMaster(p) || !p->faces) continue;
    for (SceneDesign* e = p->nextDesign; e; e = e->nextDesign) {
      if (e->solidModel || !isOwnMaster(e) || !designsMatch(workspace, p, e)) continue;
      std::vector<SceneDesign*> followers;
      for (SceneDesign* d = e->nextDesign; d; d = d->nextDesign)
        if (d->masterDesign == e) followers.push_back(d);
      becomeCopyOf(workspace, e, p);
      for (SceneDesign* d : followers) becomeCopyOf(workspace, d, p);
    }
  }
}

SceneDesign* restoreFoldedDesigns(EngineContext* target, EngineContext* source, bool merge,
                                  engine::EngineView* view, engine::EngineStatus& status) {
  Scene3D* scene = sceneOf(target);
  if (!scene || !source) return nullptr;
  const bool hadDesigns = scene->designs != nullptr;
  SceneDesign* first = nullptr;
  // A scene that has been drawn is copied, and keeps its own designs.
  const Scene3D* drawn = source != target ? sceneOf(source) : nullptr;
  if (drawn && drawn->sceneDrawn > 0 && drawn->designs)
    first = engine::withStatus(
        status, [&] { return copySceneDesigns(target, source, countSceneDesigns(scene), false); });
  else
    loadFoldedState(target, source, merge, kFoldGroupName, &first, status);
  // New designs stand beside those the scene had.
  if (hadDesigns && first) engine::withStatus(status, [&] { placeDesignsBeside(target, view, first); });
  return first;
}

}  // namespace fold
