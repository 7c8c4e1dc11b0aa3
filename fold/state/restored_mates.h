#pragma once
// What a mate read from a 3D file needs before the scene can use it: the
// glue path of a glue mate, and the closures and copy groups of the scene
// refreshed once the file's mates are bound.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Mate;
struct SceneDesign;

// The width a glue path runs across its glue line when the mate has none of
// its own: the widest bead drawn at full height.
inline constexpr float kDefaultGluePathWidth = 1.8f;

// Builds the glue path of a glue mate (kind 2) from its element chain, its
// arcs cut into line pieces: one group of four points at every point of the
// chain, the first on the chain and the others a third, two thirds and the
// whole of the mate's width (kDefaultGluePathWidth when it has none) across
// it, on the side of its face's middle. A mate of another kind, or without
// a face or an element chain, keeps no path; false then.
bool prepareGlueMate(engine::EngineContext* workspace, SceneDesign* design, Mate* mate);

// Each visible design that leads a copy group (in a group, copy index 0) is
// placed across its folds again; the number refreshed.
int32_t refreshDesignGroups(engine::EngineContext* workspace);

// Every design of the scene that carries a gusset (special style) record is
// erected again through its closure styles (the styles' own test of a
// record when they have one); the number whose erection reported work
// done. Without the styles nothing is erected.
int32_t reerectStyledDesigns(engine::EngineContext* workspace);

}  // namespace fold
