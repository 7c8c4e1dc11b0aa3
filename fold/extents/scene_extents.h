#pragma once
// Lookups and measures of the designs of the 3D scene: designs and folds by
// position, the number of copies of a design, the world box of a run of
// designs (and the scene's cached box and view distance built on it), the
// anchor points beside a box on the side the camera looks from, the 3D box
// and centre of a face, and a few list and slot services of the designs'
// records. The scene's hardware list doubles as its list of attachments
// (hardware fitted to a design or one of its faces).
//
// World coordinates: a face's frame places it in its design, the design's
// frame places the design in the scene. The design's board lies between
// -caliper/2 and +caliper/2 about the face plane.
#include <cstdint>
#include <functional>

#include "engine/base/frame3d.h"
#include "engine/geometry/item_list.h"

namespace engine {
struct EngineContext;
struct EngineView;
struct Item;
}  // namespace engine

namespace fold {

struct CurveParams;
struct DesignGroup;
struct Face;
struct Fold;
struct HardwareItem;
struct Scene3D;
struct SceneDesign;

// The n-th design along the designs' next links (1-based; n of 1 or less
// gives the first); null when the list is shorter.
SceneDesign* getNthDesign(SceneDesign* first, int32_t n);
// The n-th fold along the folding-order links; null for n of 0 or less or a
// shorter list.
Fold* getNthOrderedFold(Fold* first, int32_t n);
// Designs of the scene with the design's source (itself included); 0 for an
// empty scene.
int32_t countDesignCopies(engine::EngineContext* workspace, const SceneDesign* design);

// The design group holding design number n (first <= n <= last) with the
// widest span; a group must span at least two designs; the earliest of equal
// spans. Null when none.
DesignGroup* findSceneGroup(engine::EngineContext* workspace, int32_t n);
// For the text "D<n>" or "(D<n>)" naming a design of the workspace's scene:
// clears the design's group mark when it carries one, else the mark of the
// group findSceneGroup picks for n. Nothing for another text, no workspace
// or no such design.
void clearGroupMark(engine::EngineContext* workspace, const char* text);

// The world box of the designs from first to last (to the end of the list
// when last is null), see scene_extents.cpp; six zeros for a null first
// design, the empty box (1e11 / -1e11) when nothing is found. Invisible
// designs are left out unless includeInvisible is set or every design of the
// range before the last is invisible (which marks the scene's extents). With
// a frame the box is taken in that frame's coordinates. Faces without a
// display node get one first.
void getSceneExtents(engine::EngineContext* workspace, SceneDesign* first, SceneDesign* last, bool includeInvisible,
                     bool rebind, const engine::Frame3D* frame, engine::Box3D* out);
// getSceneExtents with section rebinding.
void getDesignExtents(engine::EngineContext* workspace, SceneDesign* first, SceneDesign* last, bool includeInvisible,
                      const engine::Frame3D* frame, engine::Box3D* out);

// Every point the box of getDesignExtents is made of, in scene coordinates,
// handed to the visitor in turn (nothing for a null first design).
using ScenePointVisitor = std::function<void(const engine::Point3D&)>;
void visitScenePoints(engine::EngineContext* workspace, SceneDesign* first, SceneDesign* last, bool includeInvisible,
                      const ScenePointVisitor& visit);

// The scene's cached box: kept while it is not empty, else taken from every
// visible design (rebinding sections) and stored with its copy. 1 when the
// cache holds a box, 0 without designs.
int32_t ensureSceneBox(engine::EngineContext* workspace);
// Moves the scene's cached box by the offset when it is not empty; either
// way it is to be measured again (sceneBoxValid cleared).
void shiftSceneBox(Scene3D* scene, const engine::Point3D& by);
// 1.4 times the diagonal of the box of every visible design of the scene
// (not the cache); 0 without designs.
float calcSceneViewDistance(engine::EngineContext* workspace);
// A point 5 percent of the box's width or depth beyond the box, on the side
// the camera of the view (azimuth 0 without one) looks from, or the
// opposite side with flip; at the box's lowest z.
engine::Point3D boxSideAnchor(const engine::EngineView* view, float xmin, float ymin, float zmin, float xmax,
                              float ymax, bool flip);
// The same anchor for the box of the designs from design to other (to the
// end when other is null); (0, 0, 0) for a null design.
engine::Point3D designSideAnchor(engine::EngineContext* workspace, const engine::EngineView* view,
                                 SceneDesign* design, SceneDesign* other, bool flip);

// Attachments: whether an entry of the scene's hardware list belongs to the
// design; its first entry with buffers; the first entry of a face.
bool designHasAttachment(engine::EngineContext* workspace, const SceneDesign* design);
HardwareItem* findDesignAttachment(engine::EngineContext* workspace, const SceneDesign* design);
HardwareItem* findFaceAttachment(engine::EngineContext* workspace, const Face* face);

// The centre of the face's outline box at z = 0, through the face's frame.
engine::Point3D getFaceCentre3D(const Face* face);
// The box of the start points of the face's outline at both board surfaces
// (z = -caliper/2 and +caliper/2), through the face's and the design's
// frames.
void faceBox3D(const SceneDesign* design, const Face* face, engine::Box3D* out);
// Whether another face of the design that holds bend lines inside it (items
// of line type 101) has an outline-section box within the face's box (the
// bounds included).
bool enclosesOtherFace(const SceneDesign* design, const Face* face);
// The face of the design whose outline matches the given outline best: among
// the faces holding an interior point of it, the one with the largest share
// of its outline length lying on the given outline (midpoints within 0.005);
// when none holds the point, the largest share within 0.15. The first of
// equals; null without faces.
Face* findMatchingFace(const SceneDesign* design, const engine::Item* outline);
// A new copy of the face's outline (null for none).
engine::ItemListPtr copyFaceOutline(const Face* face);
// Every face of the scene's source designs (each its own source) that has
// no display outline gets a copy of its outline as one, unless two
// consecutive outline items leave a gap above kDisplayOutlineGap (end of
// one to start of the next): such a face is left without. Copies draw the
// display outlines of their source's faces. The faces' hole loops are
// those face finding gave them.
inline constexpr float kDisplayOutlineGap = 0.01f;
void fillFaceDisplayOutlines(engine::EngineContext* workspace);
// Each face of the new design takes a copy of the print section of the
// face of the old design that matches its outline best (findMatchingFace)
// in place of its own, filed under its face section as "PRINT" (with its
// back print as "BACKPRINT" when missing); then the new design's faces are
// bound to their sections again (bindFaceSections).
void transferFacePrintSections(engine::EngineContext* workspace, const SceneDesign* oldDesign,
                               SceneDesign* newDesign);
// The first hardware design of the scene (a solid model with a part and a
// hardware name) whose reference text (formatHardwareRef) is the name and
// whose host design comes from the source workspace; null when none.
SceneDesign* findHardwareDesign(engine::EngineContext* workspace, const engine::EngineContext* source,
                                const char* name);
// Takes the fold out of the fold list in the slot (linked through nextFold)
// and clears its link; nothing when it is not there.
void unlinkFold(Fold* fold, Fold** listHead);
// The five values of an optional curve record: with values the slot gets a
// record (made when empty) holding them; with null the record is freed and
// the slot cleared.
void setOptionalBox(const CurveParams* values, CurveParams** slot);

}  // namespace fold
