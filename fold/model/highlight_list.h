#pragma once
// The scene's highlight lists: faces of designs drawn highlighted, each
// entry with an optional highlight mesh the renderer builds for it (one
// vertex buffer and five index buffers, render/designs/highlight_buffers.h).
// The scene keeps two such lists: the highlighted faces, and the faces under
// the pointer (the hover list, with its current entries and index).
//
// Ownership: a list owns its entries; an entry owns its mesh, which only
// the renderer's installed release (fold/model/display_services.h) frees.
// The design and face an entry names belong to the scene.
namespace render {
struct HighlightBuffers;
}  // namespace render

namespace fold {

struct DisplayReleaseServices;

struct Face;
struct SceneDesign;

struct HighlightEntry {
  HighlightEntry() = default;
  HighlightEntry(const HighlightEntry&) = delete;
  HighlightEntry& operator=(const HighlightEntry&) = delete;

  SceneDesign* design = nullptr;             // ref
  Face* face = nullptr;                      // ref
  render::HighlightBuffers* mesh = nullptr;  // owned; the renderer's record, null none
  HighlightEntry* next = nullptr;
};

// A new entry for the face at the end of the list; returns it.
HighlightEntry* appendHighlightEntry(HighlightEntry** list, SceneDesign* design, Face* face);
// The entry's mesh released through the scene's display services
// (display_services.h); the field is cleared either way (without a renderer
// no mesh was ever made).
void freeHighlightMesh(const DisplayReleaseServices& display, HighlightEntry* entry);
// freeHighlightMesh for every entry of the list that has a mesh.
void freeHighlightMeshes(const DisplayReleaseServices& display, HighlightEntry* first);
// The meshes and the entries of the list; the head is cleared.
void freeHighlightEntries(const DisplayReleaseServices& display, HighlightEntry** list);

}  // namespace fold
