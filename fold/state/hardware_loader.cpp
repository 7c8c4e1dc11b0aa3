/*
 * Loads a hardware file into the current scene's hardware analysis. loadHardwareDesign opens the
 * file as a second workspace, copies its flat parts, meshes and mate points over, and releases
 * that workspace again whether or not hardware was found. The parts are sorted by distance from
 * the second mate point before placeHardwareOnPart puts the hardware on the first of them;
 * sections, fit data and model kinds follow. The scene's HardwareAnalysis is the state the steps
 * share, and its designs, models and frames are parallel arrays. The grip line and the unique
 * design names are separate services for callers.
 */
#include "fold/state/hardware_loader.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/loops.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/designs/scene_clearing.h"
#include "fold/extents/scene_extents.h"
#include "fold/extents/scene_settings.h"
#include "fold/hardware/hardware_analysis.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/hardware/hardware_targets.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/state/workspace_open.h"
#include "platform/status_word.h"

namespace fold {

namespace {

using engine::EngineContext;
using engine::Frame3D;
using engine::Point2D;
using engine::Point3D;

void releaseOpened(EngineContext* workspace) {
  if (!workspace) return;
  engine::releaseWorkspace(workspace);
  delete workspace;
}

// The read's outcome is not reported: value starts at 0, which stands for a variable that cannot
// be read.
float numberOr0(EngineContext* workspace, const char* name) {
  platform::StatusWord status;
  float value = 0.0f;
  (void)engine::getNumberVariable(&workspace->variables.store, status, name, value);
  return value;
}

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// plain char can give for accented letters.
bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Cuts after the last slash, backslash or colon, so "C:clip" gives "clip". A path that ends in a
// separator gives an empty name.
std::string withoutDirectory(const std::string& path) {
  const size_t slash = path.find_last_of("/\\:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A flat part of the hardware: a design with faces that no solid model
// stands for.
bool isHardwarePart(const SceneDesign* design) {
  // A design with both faces and a solid model is neither a part nor a mesh for these two tests,
  // and the loader skips it.
  return design->faces && !design->solidModel;
}
// A hardware mesh: a design shown only by its solid model.
bool isHardwareMesh(const SceneDesign* design) {
  return !design->faces && design->solidModel;
}

// Copies the chain in its order, with item lists of its own, so the copy outlives the hardware
// workspace. If a loop cannot be made, the chain ends there and the loops copied so far are
// returned.
engine::Loop* copyHoleLoops(const engine::Loop* first) {
  engine::Loop* head = nullptr;
  engine::Loop** slot = &head;
  for (const engine::Loop* loop = first; loop; loop = loop->next) {
    engine::Loop* copy = engine::newLoop();
    if (!copy) break;
    copy->source = loop->source;
    copy->name = loop->name;
    copy->items = engine::copyItemList(loop->items);
    copy->kind = loop->kind;
    copy->rank = loop->rank;
    copy->order = loop->order;
    *slot = copy;
    slot = &copy->next;
  }
  return head;
}

// Returns the first match in list order. A null secondName leaves the part name out of the
// comparison; a model without a part name is compared as if it were empty.
SolidModel* sceneModelNamed(Scene3D* scene, const std::string& name, const char* secondName) {
  for (SolidModel* model = scene->models; model; model = model->nextModel) {
    if (!model->modelFile || !equalNoCase(model->modelFile, name)) continue;
    if (secondName && !equalNoCase(model->partName ? model->partName : "", secondName)) continue;
    return model;
  }
  return nullptr;
}

bool modelNameTaken(Scene3D* scene, const std::string& name) {
  for (const SolidModel* model = scene->models; model; model = model->nextModel)
    if (model->modelFile && equalNoCase(model->modelFile, name)) return true;
  return false;
}

void setText(char** slot, const std::string& text) {
  freeBuffer(slot);
  *slot = copyText(text.c_str());
}

// The model of the current scene a hardware mesh is shown by: one reused
// as the file-header comment says, else a copy of the mesh's model.
SolidModel* modelForMesh(EngineContext* workspace, SceneDesign* source, int meshCount, std::string* name,
                         const std::string& fileName, const std::string& label1) {
  Scene3D* scene = sceneOf(workspace);
  SolidModel* reused = nullptr;
  // With a single mesh the file's name alone identifies the model. With several, each mesh's own
  // model file name is used where it has one, and the first label must agree too.
  if (meshCount < 2) {
    reused = sceneModelNamed(scene, *name, nullptr);
  } else {
    if (source->solidModel->modelFile && *source->solidModel->modelFile)
      *name = source->solidModel->modelFile;
    reused = sceneModelNamed(scene, *name, label1.c_str());
    if (reused) {
      HardwareNames names;
      SceneDesign* shown = readHardwareNames(workspace, reused, &names);
      if (shown && names.fileName.empty()) {
        if (SceneDesign* describing = findHardwareDesignFor(workspace, reused, false))
          (void)readHardwareNames(workspace, describing->solidModel, &names);
      }
      // The same name and label can come from another hardware file. If the names recorded with
      // the found model give a different file, with or without directory, that model must not be
      // shared.
      if (!names.fileName.empty() && !equalNoCase(names.fileName, fileName) &&
          !equalNoCase(names.fileName, withoutDirectory(fileName))) {
        const std::string base = *name;
        // Numbers are appended to the unchanged base until a name is free: with "clip" and "clip1"
        // taken, the result is "clip2". The caller sees the new name through the pointer and uses
        // it as the design's text.
        for (int n = 1; modelNameTaken(scene, *name); ++n) {
          char number[16];
          std::snprintf(number, sizeof number, "%d", n);
          *name = base + number;
        }
        reused = nullptr;
      }
    }
  }
  if (reused) return reused;
  SolidModel* copy = copySolidModel(workspace, source, true);
  if (!copy) return nullptr;
  // These two texts are what sceneModelNamed compares, so a later load can find and reuse this
  // copy.
  setText(&copy->modelFile, *name);
  setText(&copy->partName, label1);
  copy->modelFlag = 0;
  return copy;
}

int countModels(const Scene3D* scene) {
  int n = 0;
  for (const SolidModel* m = scene->models; m; m = m->nextModel) ++n;
  return n;
}

// Walks the links themselves, so the first model needs no special case. A model that is not in the
// list is left alone.
void dropSceneModel(Scene3D* scene, SolidModel* model) {
  for (SolidModel** slot = &scene->models; *slot; slot = &(*slot)->nextModel)
    if (*slot == model) {
      *slot = model->nextModel;
      // Cut off from its successors before it is freed, as they stay in the scene's list.
      model->nextModel = nullptr;
      freeSolidModel(&model);
      return;
    }
}

// The part slots swapped whole.
void swapParts(HardwareAnalysis* a, int i, int j) {
  // All the arrays indexed by part must be swapped together; one left out would pair an outline
  // with another part's thickness or frame.
  std::swap(a->partOutlines[i], a->partOutlines[j]);
  std::swap(a->partHoleLoops[i], a->partHoleLoops[j]);
  std::swap(a->partThicknesses[i], a->partThicknesses[j]);
  std::swap(a->partFrames[i], a->partFrames[j]);
  std::swap(a->partDistances[i], a->partDistances[j]);
}

// A null text keeps what the slot holds, which in a reused analysis can be the text of an earlier
// load.
void setAnalysisText(std::string* slot, const char* text) {
  if (text) *slot = text;
}

// The loader's steps once the hardware workspace is open.
int loadFromWorkspace(EngineContext* workspace, EngineContext* hardware, const std::string& fileName,
                      const HardwareLoadTexts& texts, const Point3D& pointA, const Point3D& pointB) {
  Scene3D* scene = sceneOf(workspace);
  Scene3D* source = sceneOf(hardware);
  // A model that one design alone shows takes that design's placement.
  for (SolidModel* model = source->models; model; model = model->nextModel) {
    // Baking rewrites the vertices, so a model shown by two designs is left as it is: moving it
    // for one would move it for the other as well.
    SceneDesign* only = nullptr;
    int users = 0;
    for (SceneDesign* d = source->designs; d; d = d->nextDesign)
      if (d->solidModel == model) {
        only = d;
        ++users;
      }
    if (users == 1) (void)bakeDesignPlacement(displayServicesOf(source), only);
  }

  if (scene->hardwareAnalysis && scene->hardwareAnalysis->hardwareDesigns[0])
    clearHardwareAnalysis(workspace, nullptr, false);
  // Decided after the clearing above, so an analysis removed by that call is made anew here.
  const bool fresh = !scene->hardwareAnalysis;
  // A scene that goes frees its analysis here (fold/model/scene3d.h).
  if (fresh) scene->releaseSteps.freeHardwareAnalysis = &freeSceneHardwareAnalysis;
  HardwareAnalysis* analysis = fresh ? new HardwareAnalysis() : scene->hardwareAnalysis;
  if (fresh) initHardwareAnalysis(analysis);
  analysis->state = 1;
  analysis->names[kHardwareFileNameText] = fileName;
  setAnalysisText(&analysis->names[kFirstLabelText], texts.label1);
  setAnalysisText(&analysis->names[kSecondLabelText], texts.label2);
  setAnalysisText(&analysis->names[kFirstProxyText], texts.proxy1);
  setAnalysisText(&analysis->names[kSecondProxyText], texts.proxy2);
  analysis->matePoints = {pointA, pointB};

  // Counts every design with a solid model, even one that also has faces and is not loaded as a
  // mesh. The count selects the naming rule in modelForMesh.
  int meshDesigns = 0;
  for (const SceneDesign* d = source->designs; d; d = d->nextDesign)
    if (d->solidModel) ++meshDesigns;

  // The designs made for this load (a reused analysis may hold earlier ones).
  for (int i = 0; i < analysis->hardwareCount; ++i) {
    // The section is freed first, because the pointer to it lives inside the design.
    SceneDesign** slot = &analysis->hardwareDesigns[i];
    engine::freeItemTree(&(*slot)->section);
    freeDesign3D(slot);
  }
  analysis->hardwareCount = 0;
  // The slots are filled again below by plain assignment, so lists left in them would be lost.
  for (int i = 0; i < analysis->partCount; ++i) {
    engine::freeItemList(&analysis->partOutlines[i]);
    engine::releaseLoopTreesAndItems(&analysis->partHoleLoops[i]);
  }
  analysis->partCount = 0;

  // Both arrays run parallel to the analysis's hardware designs. The sources are needed later to
  // copy the sections, the reused models to know which ones must survive a failed load.
  std::array<SceneDesign*, kHardwareDesignSlots> sources{};
  std::array<SolidModel*, kHardwareDesignSlots> reusedModels{};
  const std::string bare = withoutDirectory(fileName);
  const std::string label1 = analysis->names[kFirstLabelText];
  for (SceneDesign* d = source->designs; d; d = d->nextDesign) {
    // A design beyond the available slots is passed over without failing the load. Of a part with
    // several faces, the first one is used.
    if (isHardwarePart(d) && analysis->partCount < kHardwarePartSlots) {
      const int k = analysis->partCount++;
      const Face* face = d->faces;
      analysis->partOutlines[k] = engine::copyItemList(face->outline);
      analysis->partHoleLoops[k] = copyHoleLoops(face->holes);
      analysis->partThicknesses[k] = d->caliper;
      // The part's face where it stands in the hardware's scene.
      engine::composeTransforms3D(face->frame, d->frame, &analysis->partFrames[k]);
    } else if (isHardwareMesh(d) && analysis->hardwareCount < kHardwareDesignSlots) {
      const int n = analysis->hardwareCount + 1;
      // The first mesh takes the bare file name and the second gets "_2" appended; modelForMesh
      // may still replace the name.
      std::string name = bare;
      if (n >= 2) name += "_" + std::to_string(n);
      const int modelsBefore = countModels(scene);
      SolidModel* model = modelForMesh(workspace, d, meshDesigns, &name, fileName, label1);
      // An unchanged model count means nothing was copied. A second mesh may reuse the model just
      // copied for the first; it is then marked as reused here and is dropped once, not twice, if
      // the load fails.
      if (countModels(scene) == modelsBefore) reusedModels[n - 1] = model;
      SceneDesign* design = model ? newDesign3D() : nullptr;
      // hardwareCount is raised at the end of the branch, so a mesh that fails here leaves no gap
      // and the next one takes its slot.
      if (!design) continue;
      design->section = engine::newNamedSectionNode("D");
      design->solidModel = model;
      design->outsideMaterial = d->outsideMaterial;
      design->insideMaterial = d->insideMaterial;
      design->hardwareAngles = d->hardwareAngles;
      design->designText = copyText(name.c_str());
      analysis->hardwareDesigns[n - 1] = design;
      analysis->hardwareModels[n - 1] = model;
      // This is the identity for a mesh whose placement was baked above; a shared model's design
      // still has its own frame.
      analysis->hardwareFrames[n - 1] = d->frame;
      sources[n - 1] = d;
      analysis->hardwareCount = static_cast<int16_t>(n);
    }
  }
  // Both kinds are needed: a file with parts but no mesh, or a mesh but no part, counts as having
  // no hardware.
  if (analysis->partCount == 0 || analysis->hardwareCount == 0) {
    // Nothing of a load that found no hardware stays in the scene: the
    // models copied for it go with the analysis.
    for (int i = 0; i < analysis->hardwareCount; ++i)
      if (analysis->hardwareModels[i] && analysis->hardwareModels[i] != reusedModels[i])
        dropSceneModel(scene, analysis->hardwareModels[i]);
    // This may be the analysis the scene already held, so the scene's pointer is cleared along
    // with it.
    releaseHardwareAnalysis(analysis);
    delete analysis;
    scene->hardwareAnalysis = nullptr;
    return kNoHardwareDesign;
  }
  // Must be set before the placing and the analysis below, which get the workspace and look the
  // analysis up in its scene.
  scene->hardwareAnalysis = analysis;

  for (int k = 0; k < analysis->partCount; ++k)
    analysis->partDistances[k] =
        engine::pointDistance3D(analysis->matePoints[1], analysis->partFrames[k].translation);
  // Bubble sort, nearest part first: distances 5, 2, 3 become 2, 3, 5 in one pass, and a second
  // pass without a swap ends it. Equal distances are not swapped, so they keep the file's order
  // and the loop terminates.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int k = 0; k + 1 < analysis->partCount; ++k)
      if (analysis->partDistances[k] > analysis->partDistances[k + 1]) {
        swapParts(analysis, k, k + 1);
        swapped = true;
      }
  }

  // Index 0 means the nearest part because the sort has run.
  placeHardwareOnPart(workspace, 0);
  scene->hasHardwareModel = true;
  analysis->placementStep = 1;
  clearFoldSelection(workspace);

  // The source designs belong to the hardware workspace, which the caller keeps open until this
  // function has returned.
  for (int i = 0; i < analysis->hardwareCount; ++i)
    copyHardwareSection(hardware, sources[i], workspace, analysis->hardwareDesigns[i]);
  (void)analyseLoadedHardware(workspace);

  // Read after analyseLoadedHardware has run. For these three kinds the grip box is taken from the
  // holes of the nearest part.
  const int32_t kind = analysis->fitKind;
  if (kind == kPowerWingClipKind || kind == kDisplayHookKind || kind == kPegBoardHookKind) {
    engine::BoundingBox box;
    for (const engine::Loop* loop = analysis->partHoleLoops[0]; loop; loop = loop->next) {
      float xmin = 1e30f, ymin = 1e30f, xmax = -1e30f, ymax = -1e30f;
      // Only the items' end points are measured, so the bulge of an arc beyond its ends does not
      // widen the box. Holes over x 10 to 14 and 30 to 34 give one box from 10 to 34.
      for (const engine::Item* item = loop->items; item; item = item->next) {
        Point2D a, b;
        engine::itemEndPoints(item, &a, &b);
        for (const Point2D& p : {a, b}) {
          xmin = std::fmin(xmin, p.x);
          xmax = std::fmax(xmax, p.x);
          ymin = std::fmin(ymin, p.y);
          ymax = std::fmax(ymax, p.y);
        }
      }
      // A loop without items still has its inverted start values and must not enter the box.
      if (xmax < xmin) continue;
      box.xmin = std::fmin(box.xmin, xmin);
      box.xmax = std::fmax(box.xmax, xmax);
      box.ymin = std::fmin(box.ymin, ymin);
      box.ymax = std::fmax(box.ymax, ymax);
    }
    // Without usable holes fitGripBox keeps its earlier value.
    if (!boxIsVoid(box)) analysis->fitGripBox = box;
  }
  (void)readHardwareCalibration(hardware, &analysis->calibration1, &analysis->calibration2,
                                &analysis->calibrationLength);
  // Applies to a reused model as well, while a fresh copy starts with 0 in modelForMesh.
  if (analysis->hardwareCount >= 2 && analysis->hardwareModels[1]) analysis->hardwareModels[1]->modelFlag = 1;
  // The file's "FOLD.HWTYP$" names the kind its models carry from now on.
  int32_t fileKind = 0;
  (void)readHardwareType(hardware, &fileKind);
  // Reused models get the kind too, which also changes it for the scene's other designs that show
  // them. A kind above 0 is what makes a design count as hardware when an animation is prepared.
  for (int i = 0; i < analysis->hardwareCount; ++i)
    if (analysis->hardwareModels[i]) analysis->hardwareModels[i]->kind = fileKind;
  return kHardwareLoaded;
}

}  // namespace

// On success the caller owns the workspace in out and must release it. On failure out is null, the
// points are untouched, and the result tells a file that did not open or has no 3D scene from one
// that is not hardware.
int openHardwareWorkspace(const engine::EngineServices& services, const char* fileName, EngineContext** out,
                          Point3D* pointA, Point3D* pointB) {
  platform::StatusWord status;
  *out = nullptr;
  engine::EngineViewPtr view(engine::newEngineView());
  engine::initEngineView(view.get());
  // The open puts the caller's registers back after the file is read.
  EngineContext* workspace = openWorkspaceFile(services, view.get(), fileName);
  if (!workspace) return kHardwareNotOpened;
  // loadFromWorkspace uses the hardware's scene without checking it, so a file without one must be
  // turned away here.
  if (!workspace->scene3d) {
    releaseOpened(workspace);
    return kHardwareNotOpened;
  }
  std::string type;
  // Here it matters only that the variable exists; the kind itself is read at the end of the load.
  if (engine::getStringVariableStd(&workspace->variables.store, status, "FOLD.HWTYP$", type) != 1) {
    releaseOpened(workspace);
    return kNoHardwareDesign;
  }
  *pointA = {numberOr0(workspace, "FOLD.VCENX"), numberOr0(workspace, "FOLD.VCENY"),
             numberOr0(workspace, "FOLD.VCENZ")};
  *pointB = {numberOr0(workspace, "FOLD.VPTX"), numberOr0(workspace, "FOLD.VPTY"),
             numberOr0(workspace, "FOLD.VPTZ")};
  *out = workspace;
  return kHardwareLoaded;
}

// Returns kHardwareLoadRefused before touching anything if the workspace, its scene or the file
// name is missing; the codes of a failed open are passed on unchanged.
int loadHardwareDesign(EngineContext* workspace, const char* fileName, const HardwareLoadTexts& texts,
                       int32_t stepValue, int16_t stepCount, int32_t automatic,
                       const std::array<float, 4>& numbers) {
  if (!workspace || !fileName || !*fileName || !sceneOf(workspace)) return kHardwareLoadRefused;
  EngineContext* hardware = nullptr;
  Point3D pointA, pointB;
  const int opened = openHardwareWorkspace(*workspace->services, fileName, &hardware, &pointA, &pointB);
  if (opened != kHardwareLoaded) return opened;
  const int result = loadFromWorkspace(workspace, hardware, fileName, texts, pointA, pointB);
  if (result == kHardwareLoaded) {
    // Fetched from the scene after the load, because the load may have created it. After a load
    // that found no hardware there is none, hence the test of the result.
    HardwareAnalysis* analysis = sceneOf(workspace)->hardwareAnalysis;
    analysis->stepValue = stepValue;
    analysis->stepCount = stepCount;
    analysis->loadNumbers = numbers;
    analysis->loadMode = automatic;
  }
  // Runs after success and failure alike. Whatever the analysis keeps must therefore not point
  // into the hardware workspace.
  releaseOpened(hardware);
  return result;
}

// Sets up a frame on the chosen part, with its z axis along the part's normal, and stores the
// inverse as the placement that brings hardware coordinates into it. An index outside the loaded
// parts changes nothing.
void placeHardwareOnPart(EngineContext* workspace, int partIndex) {
  Scene3D* scene = sceneOf(workspace);
  HardwareAnalysis* analysis = scene ? scene->hardwareAnalysis : nullptr;
  if (!analysis || partIndex < 0 || partIndex >= analysis->partCount) return;
  analysis->partIndex = partIndex;
  const Frame3D& part = analysis->partFrames[partIndex];
  const float thickness = analysis->partThicknesses[partIndex];
  engine::transformPoint2DTo3D({0.0f, 0.0f}, part, &analysis->partOrigin);

  (void)classifyMeshSide(analysis->hardwareDesigns[0], analysis->hardwareFrames[0], part, thickness,
                         analysis->partOutlines[partIndex], &analysis->sideVector, &analysis->sideVector3D);
  analysis->sideFlag = 0;

  Point3D n{part.rotation[2][0], part.rotation[2][1], part.rotation[2][2]};
  Point3D mateDirection;
  engine::unitVectorBetween3D(analysis->matePoints[0], analysis->matePoints[1], &mateDirection);
  // The normal is turned to the side the mate direction points to. With normal (0,0,1), first mate
  // point (0,0,5) and second (0,0,0), the direction is (0,0,-1), the product is -1 and the normal
  // becomes (0,0,-1).
  if (engine::dotProduct3D(n, mateDirection) < 0.0f) engine::negateVector3D(&n);
  Point3D x;
  // A normal along the z axis leaves no perpendicular to compute, so the x axis is chosen instead.
  if (engine::unitNormal3D({0.0f, 0.0f, 1.0f}, n, &x) < 1e-5f) x = {1.0f, 0.0f, 0.0f};
  Point3D y;
  engine::crossProduct3D(n, x, &y);
  Frame3D onPart;
  // The rows are the axes, in the same layout from which the normal was read above; y as n cross x
  // keeps the frame right-handed.
  onPart.rotation = {{{x.x, x.y, x.z}, {y.x, y.y, y.z}, {n.x, n.y, n.z}}};
  // Half the thickness leads from the part's origin towards the mating side: thickness 2 and
  // normal (0,0,-1) move the origin from z 0 to z -1.
  engine::offsetPoint3D(analysis->partOrigin, n, thickness / 2.0f, &onPart.translation);
  engine::invertTransform3D(onPart, &analysis->placement);
  engine::composeTransforms3D(analysis->placement, part, &analysis->currentPlacement);

  SceneDesign* first = analysis->hardwareDesigns[0];
  if (!first) return;
  // The design is measured as placed, so its frame is changed for the call and put back
  // afterwards. It is also unlinked from its successor meanwhile, and both values must be restored
  // before leaving.
  const Frame3D kept = first->frame;
  engine::composeTransforms3D(kept, analysis->placement, &first->frame);
  SceneDesign* next = first->nextDesign;
  first->nextDesign = nullptr;
  engine::Box3D box;
  getDesignExtents(workspace, first, first, true, nullptr, &box);
  first->nextDesign = next;
  first->frame = kept;
  analysis->extentValues = {box.min.x, box.max.x, box.min.y, box.max.y};
  // A depth already set, by a preset or an earlier placing, is kept; only one that is practically
  // 0 is filled from the measured box.
  if (analysis->depth < engine::kPointTolerance) analysis->depth = box.max.z - box.min.z;
  engine::BoundingBox grip{box.min.x, box.max.x, box.min.y, box.max.y};
  // A preset box counts only with a top above 0 and when it is not void; otherwise the measured x
  // and y extents serve as grip.
  if (analysis->presetGripBox.ymax > 0.0f && !boxIsVoid(analysis->presetGripBox))
    grip = analysis->presetGripBox;
  analysis->gripSlots = {grip, grip};
}

// Moves the placement from the design's frame into the model's vertices and returns the model's
// radius, or 0 without a model. Any other design showing the same model would be displaced, so
// callers must make sure there is none.
float bakeDesignPlacement(const DisplayReleaseServices& display, SceneDesign* design) {
  SolidModel* model = design ? design->solidModel : nullptr;
  if (!model) return 0.0f;
  for (Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
    for (int32_t i = 0; mesh->vertices && i < mesh->vertexCount; ++i) {
      float* v = mesh->vertices + 3 * i;
      Point3D p{v[0], v[1], v[2]};
      engine::transformPoint3D(p, design->frame, &p);
      v[0] = p.x;
      v[1] = p.y;
      v[2] = p.z;
    }
    // Normals are stored one for each vertex, hence the same count. They are directions, so they
    // are turned without the frame's translation.
    for (int32_t i = 0; mesh->normals && i < mesh->vertexCount; ++i) {
      float* v = mesh->normals + 3 * i;
      Point3D p{v[0], v[1], v[2]};
      engine::transformVector3D(p, design->frame, &p);
      v[0] = p.x;
      v[1] = p.y;
      v[2] = p.z;
    }
  }
  if (auto bounds = display.calcModelBounds) {
    bounds(model);
  } else {
    // Without the renderer: the centre of the vertices' box and the farthest
    // vertex from it.
    engine::Box3D box;
    for (const Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh)
      for (int32_t i = 0; mesh->vertices && i < mesh->vertexCount; ++i)
        engine::extendBox3D({mesh->vertices[3 * i], mesh->vertices[3 * i + 1], mesh->vertices[3 * i + 2]},
                            &box);
    // Without a single vertex the box is still inverted, and the centre and radius keep their old
    // values.
    if (box.max.x >= box.min.x) {
      const Point3D c = engine::midPoint(box.min, box.max);
      float r = 0.0f;
      // Vertices (0,0,0) and (6,8,0) give the centre (3,4,0) and the radius 5.
      for (const Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh)
        for (int32_t i = 0; mesh->vertices && i < mesh->vertexCount; ++i)
          r = std::fmax(r, engine::pointDistance3D(c, {mesh->vertices[3 * i], mesh->vertices[3 * i + 1],
                                                       mesh->vertices[3 * i + 2]}));
      model->centre = {c.x, c.y, c.z};
      model->radius = r;
    }
  }
  // The vertices now contain the placement; keeping the frame would apply it twice.
  engine::setIdentity3D(&design->frame);
  return model->radius;
}

void writeGripLine(EngineContext* workspace, SceneDesign* design, const Point2D& offset) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design || !design->solidModel) return;
  // The given design need not be in the scene's list itself, so the first scene design showing the
  // same model is used for its sections.
  SceneDesign* shown = nullptr;
  for (SceneDesign* d = scene->designs; d && !shown; d = d->nextDesign)
    if (d->solidModel == design->solidModel) shown = d;
  if (!shown) return;
  engine::ItemTreeNode* hardware =
      shown->section ? engine::lookupSection(workspace, shown->section, "HARDWARE") : nullptr;
  engine::ItemTreeNode* grip = hardware ? engine::lookupSection(workspace, hardware, "GRIPSIZE") : nullptr;
  engine::ItemTreeNode* names = hardware ? engine::lookupSection(workspace, hardware, "HWFNAME") : nullptr;
  if (!grip || !names) return;
  int count = 0;
  engine::forEachItemBelow(names, [&](engine::Item*) { ++count; });
  // The line is added to this same section, so a repeated call counts 4 items and adds no second
  // line.
  if (count != 3) return;
  engine::BoundingBox box;
  bool any = false;
  engine::forEachItemBelow(grip, [&](engine::Item* item) {
    Point2D a, b;
    engine::itemEndPoints(item, &a, &b);
    for (const Point2D& p : {a, b}) {
      box.xmin = std::fmin(box.xmin, p.x);
      box.xmax = std::fmax(box.xmax, p.x);
      box.ymin = std::fmin(box.ymin, p.y);
      box.ymax = std::fmax(box.ymax, p.y);
    }
    any = true;
  });
  if (!any) return;
  // The reference is the middle of the grip's lower edge: a box over x 0 to 10 and y 2 to 6 gives
  // (5,2).
  const Point2D reference{(box.xmin + box.xmax) / 2.0f, box.ymin};
  const Point2D moved = reference + offset;
  const Point2D back = reference - offset;
  engine::LineItem* line =
      offset.y > 0.0f ? engine::makeLine(reference, moved) : engine::makeLine(back, reference);
  if (!line) return;
  line->number = 400;
  engine::addItemToSection(line, names, nullptr);
}

void makeUniqueDesignName(EngineContext* workspace, const char* base, SceneDesign* design) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !design || !base) return;
  if (!design->designText) design->designText = copyText(base);
  // Two designs may share a name when both their source design and their solid model agree. Unlike
  // the model names above, upper and lower case are distinguished here.
  const auto clashes = [&](const char* name) {
    for (const SceneDesign* d = scene->designs; d; d = d->nextDesign) {
      if (d == design || !d->designText || std::string_view(d->designText) != name) continue;
      if (d->sourceDesign != design->sourceDesign || d->solidModel != design->solidModel) return true;
    }
    return false;
  };
  // The number goes after the base, not after the last attempt: "clip", "clip1", "clip2". A
  // clashing text that differs from the base is replaced by base and number as well.
  for (int n = 1; clashes(design->designText); ++n) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%d", n);
    setText(&design->designText, std::string(base) + suffix);
  }
}

}  // namespace fold
