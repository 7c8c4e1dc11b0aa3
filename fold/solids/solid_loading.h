#pragma once
// Solid product models: a design that draws a product body in 2D (a closed
// side profile symmetric about x = 0, closed cross-section outlines with
// optional marker lines giving their heights, colour sections and label
// artwork) becomes a scene design whose solid model is a lofted triangle
// mesh with its labels mapped onto it.
//
// loadSolidDesign is the solid road of loading a design into the scene: it
// chooses the tessellation resolution, mirrors the faces for the design's
// side, sorts the design's colour sections, labels and marker lines, cuts
// the profile into its two sides at its axis crossings, fits the cross
// sections to it, lofts them (solid_loft.h), makes the scene design, its
// colour and model, the mesh (buildSolidMesh) and the labels, and fits the
// scene. rebuildSolidModel makes the mesh and labels again for a model read
// back from a workspace file with its loft triangles.
//
// The profile, section and label steps live with their own code; the load
// reaches them through the steps its request carries (by default the fold
// library's own, solidRoadSteps), and answers kSolidStepMissing with nothing
// made while a step it needs is missing. The renderer's normals, scene fit
// and label pictures come from the scene's display services
// (fold/model/display_services.h); without them the meshes keep no normals,
// the labels get no pictures and the camera is fitted as after a folding
// load.
//
// Ownership: the new design and its model belong to the scene; the sections
// and labels to the model (solid_sections.h). The faces handed to the load
// are consumed; the error items appended to *errorItems are the caller's.
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
struct EngineView;
struct ImageItem;
struct Item;
struct ItemFilter;
struct ItemTreeNode;
struct Camera;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;
struct SolidLabel;
struct SolidModel;
struct SolidSection;

// Answers of loadSolidDesign.
inline constexpr int32_t kSolidLoaded = 0;
inline constexpr int32_t kNoSolidProfile = 3;    // the profile does not cross x = 0 twice
inline constexpr int32_t kSectionMisfit = 5;     // a cross section does not fit the profile
inline constexpr int32_t kSolidStepMissing = 3;  // a step of the solid road is missing

// The colour of a solid without colour sections (packed 0x00BBGGRR).
inline constexpr uint32_t kDefaultSolidColour = 0x00E3CF7Fu;
// The resolution used when neither the call, the design nor the scene gives one.
inline constexpr float kDefaultTessellation = 0.5f;

// The steps that prepare the profile and the sections.
struct SolidProfileSteps {
  // The profile's crossings of x = 0; false unless there are exactly two.
  // Both crossings become item ends of the profile.
  bool (*findProfileAxisCrossings)(engine::Item* profile, engine::Point2D* bottom, engine::Point2D* top) = nullptr;
  // The sections of the cross-section faces (consumed) and marker lines
  // (those finding no section are freed).
  SolidSection* (*collectSolidSections)(Face* faces, engine::Item* markerLines) = nullptr;
  // Places every section on the two sides; false when one does not fit (the
  // misfits go to *errorItems).
  bool (*fitSectionsToProfile)(engine::Item* sideA, engine::Item* sideB, SolidSection** sections,
                               engine::Item** errorItems) = nullptr;
  void (*alignProfileSides)(engine::EngineContext* workspace, SolidSection* sections, float step,
                            bool fullWrap, SolidLabel* labels, engine::Item** sideA,
                            engine::Item** sideB) = nullptr;
  // Also gives the profile's base offset (minus the design y of its bottom).
  void (*addIntermediateSections)(engine::EngineContext* workspace, engine::Item* sideA, engine::Item* sideB,
                                  float step, bool fullWrap, SolidSection** sections,
                                  float* baseOffset) = nullptr;
};

// The steps of the labels.
struct SolidLabelSteps {
  void (*attachSolidLabels)(engine::EngineContext* sceneWorkspace, engine::EngineContext* designWorkspace,
                            SceneDesign* design, const engine::Transform2D& labelTransform,
                            float baseOffset) = nullptr;
  bool (*labelWrapsAround)(SceneDesign* design, SolidLabel* label) = nullptr;
  void (*mapLabelOntoModel)(engine::EngineContext* sceneWorkspace, SolidModel* model,
                            SolidLabel* label) = nullptr;
  // Renumbers and relinks every solid model's labels from the scene's "G%d"
  // sections.
  void (*relinkSolidLabels)(engine::EngineContext* sceneWorkspace) = nullptr;
};

struct SolidSteps {
  SolidProfileSteps profile;
  SolidLabelSteps labels;
};

// The fold library's own steps (fold/solids' profile, section and label
// code), a constant table defined with the library's operations
// (fold/operations/fold_operations.cpp).
const SolidSteps& solidRoadSteps();

struct SolidLoadRequest {
  engine::EngineContext* sceneWorkspace = nullptr;
  engine::EngineContext* designWorkspace = nullptr;  // only read
  engine::EngineView* view = nullptr;                // may be null
  // The sections a solid is read from (classes "0,19..21,100..899,991..");
  // null reads every section.
  const engine::ItemFilter* filter = nullptr;
  float resolution = -1.0f;  // negative: the design's own, else the scene's
  // The face finder's faces of the design: the profile first, then the cross
  // sections. Consumed.
  Face* faces = nullptr;
  // The steps of the road (never null).
  const SolidSteps* steps = &solidRoadSteps();
};

// The resolution the load uses: the request's when not negative, else the
// design's "FOLDA.TRES", else the scene's, else kDefaultTessellation. The
// scene keeps it.
float chooseSolidTessellation(engine::EngineContext* sceneWorkspace, engine::EngineContext* designWorkspace,
                              float requested);

// The new design (appended to the scene) or null; *result gets
// kSolidLoaded, kNoSolidProfile, kSectionMisfit or kSolidStepMissing.
SceneDesign* loadSolidDesign(const SolidLoadRequest& request, int32_t* result, engine::Item** errorItems);

// Makes the model's mesh from its loft vertices and triangles, with caps on
// the bottom and top sections of at least three points, and puts it first
// in the model's meshes. Without memory the model keeps no new mesh.
void buildSolidMesh(SolidModel* model, uint32_t colour);

// The mesh and labels of a model read back with its loft triangles: the
// mesh in the colour of its first design (kDefaultSolidColour without one),
// the labels relinked and re-imaged and mapped again (by the label steps
// given); then the loft arrays and sections go.
void rebuildSolidModel(engine::EngineContext* sceneWorkspace, SolidModel* model, SceneDesign* firstDesign,
                       const SolidLabelSteps& labels = solidRoadSteps().labels);

}  // namespace fold
