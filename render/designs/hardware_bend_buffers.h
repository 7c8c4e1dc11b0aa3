#pragma once
// The bend buffers of a hardware entry of the scene (a design whose solid
// model is bendable hardware, kind 23 and above): one vertex buffer over
// all its meshes, and index buffers of its plain triangles, of the
// triangles the bend tool works on and of each of its bendable parts.
//
// The bendable parts are the model's bend slots (getHardwareBendSlots:
// 1-based mesh positions, kind 23 gives 1, 2, 3 and kind 24 gives 2, 3, 4).
// A mesh at a slot goes to that part's triangles, unless the design is in
// the scene's hardware selection and the slot is one the selection names
// (its bend index and second bend index count places in the slot list, a
// bend index of 0 every slot): such a mesh goes to the bend triangles.
// Meshes at no slot are plain. Every mesh is copied once for the front and,
// for a two-sided model, once more for the back with its normals negated
// and its triangles wound the other way.
//
// Ownership: the entry owns its HardwareBuffers (HardwareItem::buffers);
// freeHardwareBuffers (display_buffers.h) releases them.
#include <cstdint>
#include <vector>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {
struct HardwareItem;
struct SolidModel;
}  // namespace fold

namespace render {

// The triangles of a hardware entry sorted into their groups, before they
// become buffers; vertex numbers index positions and normals (three floats
// a vertex).
struct HardwareBendMesh {
  std::vector<float> positions, normals;
  std::vector<std::uint32_t> plain, bend;  // three vertex numbers a triangle
  std::vector<std::uint32_t> parts[3];
};

// Sorts the model's meshes; selected holds the selection's slot places
// (1-based; 0 selects every slot), empty when the design is not selected.
HardwareBendMesh sortHardwareMeshes(const fold::SolidModel& model, const int (&slots)[3],
                                    const std::vector<int>& selected);

// Makes the entry's buffers when it has none: nothing while an edge pass
// draws, for an entry with a face or a design without bendable hardware.
// The design's other whole-design entries let their buffers go first. A
// vertex buffer that runs out of memory sets the scene's out-of-memory flag
// and the entry keeps a record without buffers; more vertices than one
// buffer holds leave the entry without a record.
void makeBendVertexBuffer(engine::EngineContext* workspace, fold::HardwareItem* item);

}  // namespace render
