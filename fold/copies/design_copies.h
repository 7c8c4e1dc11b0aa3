#pragma once
// Copies of the designs of a scene: one design copied with its folded
// model, the selected designs copied and moved, design groups renumbered
// for the copies, copies stood in a grid facing the view, solid models
// duplicated under a free name, the use counts of solid models, a copy made
// a design of its own, a group of copies split by selection, and pictures
// stored again as JPEG.
//
// A copy is a SceneDesign of its own ("D%d" section, faces, folds, fold
// groups) that shares its master's outlines, sections and hole loops
// (shareFoldModel), texture set, display nodes (one reference each) and
// solid model; only the master frees what they share.
#include <cstdint>
#include <string>

#include "engine/base/frame3d.h"

namespace engine {
struct ImageItem;
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct DesignGroup;
struct SceneDesign;
struct SolidModel;
struct StateSnapshot;

// The board, kind, flags, base face, names, links to the shared display
// data, solid model, texture set and source workspace, print images and
// extra items of the source become the target's; with withMaterial also
// both material colour blocks. Names are not copied onto the design itself.
void copyDesignProperties(const SceneDesign* source, SceneDesign* target, bool withMaterial);

// Each fold group of the source (groups of kinds 2, 7, 8 and 11 only when
// every face and fold they name is one of the source's) is copied onto the
// front of the target's list, its folds and faces the target's of the same
// numbers (a group linked to the source is linked to the target). The
// target's mates then take the partners, partner slots and group links of
// the source's mates in the same places, and each of its faces lists its
// own mates.
void copyFoldGroups(engine::EngineContext* workspace, const SceneDesign* source, SceneDesign* target);

// Appends a copy of the design to the scene and returns it (null without a
// scene or design). The copy stands where the design stands, folded alike,
// with mates of its own (a mate partnered to another design starts open),
// and its own closure analysis and closure data pointing at its own faces,
// folds and mates; the other copies of the master that hold closure records
// take theirs again from the design, each keeping its erected flag.
SceneDesign* copySceneDesign(engine::EngineContext* workspace, SceneDesign* design, int mode);
// The same; when the request says the design stands for a canvas part, the
// canvas gets a part of its own for the copy (addCanvasPartForCopy), the
// request's source part and canvas defaulting to the design's.
struct DesignCopyRequest;
SceneDesign* copySceneDesign(engine::EngineContext* workspace, SceneDesign* design, int mode,
                             DesignCopyRequest* request);

// Copies every design of the scene's selection and moves each copy by the
// offset, or by the frame when one is given; with keepCopyFlags the copies
// keep the copy group and copy index of their designs. Copies of solid
// parts are linked to the copies of their linked designs when those were
// selected too. Returns the first copy.
SceneDesign* copySelectedDesigns(engine::EngineContext* workspace, float dx, float dy, float dz,
                                 const engine::Frame3D* frame, bool keepCopyFlags, int mode);

// For the scene's design groups that hold a selected design among the first
// `count` designs, a group renumbered for the copies (the i-th selected
// design becomes base + i) is pushed onto the front of *list.
void copyDesignGroups(engine::EngineContext* workspace, int count, int base, DesignGroup** list);

// One entry of a grid layout: copies start .. end of the design, of which
// `present` already stand.
struct GridEntry {
  SceneDesign* design = nullptr;
  int start = 0;
  int end = 0;
  int present = 0;
};

// The number of columns of a grid of m copies of width g and height h.
int gridColumns(int m, float g, float h);

// Copies the designs of the entries and stands the copies in rows and
// columns beside and above them, facing the view; every copy of the k-th
// entry with copies gets the grid tag 251 + k. With recordUndo the new
// designs are recorded in the step (the newest undo step when none is
// given). Returns the first copy.
SceneDesign* layoutCopiesInGrid(engine::EngineContext* workspace, const engine::EngineView* view,
                                bool recordUndo, StateSnapshot* step, const GridEntry* entries, int count);

// After designs were added from `first` on (the first added design with a
// grid tag of 2 or more; nothing for null): each grid tag of the added
// designs, in ascending order, stands as a group beside the group before it
// (the first beside the designs already there, or at the origin), facing
// the view. Added designs mated to another design stay where they are;
// copies in a copy group take their master's tag and hide it.
void arrangeDesignGroups(engine::EngineContext* workspace, const engine::EngineView* view, SceneDesign* first);

// The copy becomes a design of its own: its section takes a copy of its
// master's section items, its faces are bound to them with hole loops of
// their own, it lets go of the display data it shared, and it is its own
// master (its number the master number). Nothing for a master or a design
// shown as a solid model.
void detachDesignCopy(engine::EngineContext* workspace, SceneDesign* copy);

// Splits the design's group of copies (same master, or same solid model)
// by selection state, and gives one side a master of its own. When the
// design is the group's first member holding section items, or is selected
// alike, the first unselected member becomes the new master and the
// unselected members go to it; otherwise the design does, with the members
// selected themselves. The new master takes a copy of the old master's
// section items; its faces are bound to its own sections and take hole
// loops of their own, and the members going with it share its faces'
// sections, outlines and loops; their display data is let go of (made
// again when drawn). For a solid-model group only the section items are
// copied. Returns the new master; null without a group member holding
// items or an unselected member to take the group.
SceneDesign* splitCopyGroup(engine::EngineContext* workspace, SceneDesign* design);

// A picture stored as PNG is stored again as JPEG at the quality (0 to 100;
// the engine keeps the setting): the stored bytes shared by every item showing it are made anew.
// The picture is decoded first; one that does not decode keeps its PNG
// bytes. True when the picture is stored as JPEG afterwards.
bool recodeImageAsJpeg(engine::ImageItem* image, int quality);

// The design lets go of its display data (its references to shared nodes)
// and its pictures: the print and back-print images of its faces and its
// own face image, with their data.
void releaseDesignImages(engine::EngineContext* workspace, SceneDesign* design);
// releaseDesignImages for every design of the scene.
void releaseSceneImages(engine::EngineContext* workspace);




}  // namespace fold
