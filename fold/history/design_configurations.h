#pragma once
// Named folded states of designs (configurations): the scene's table of
// them (Scene3D::configurations, one entry per master design), going to
// one as one undo step, the names the 3D view lists, taking over the
// configurations a 3D file brought with their thumbnails, and copying them
// with designs copied into another scene.
//
// Configurations belong to the master design: a copy offers its master's,
// and going to one on a copy maps the stored folds and faces onto the copy's
// own (by nearest fold and face); stored parts without a counterpart are
// skipped. Thumbnails are image items of the workspace's section
// "THUMB:D<n>" (the n-th entry of the table), one per configuration with a
// state, in item-number order.
#include <string>
#include <vector>

namespace engine {
struct EngineContext;
struct DesignStates;
struct MateStateRecord;
}  // namespace engine

namespace fold {

struct NamedConfiguration;
struct Mate;
struct MateState;
struct SceneDesign;
struct StateSnapshot;

// A mate state read from a file, its mate and references looked up in the
// file's table of mates (1-based, none outside it); null when its mate is
// not there.
MateState* mateStateFromRecord(const engine::MateStateRecord& record, const std::vector<Mate*>* mates);

// The first configuration of that name of the design's master; null for an
// empty name, without a scene or when there is none.
NamedConfiguration* findDesignConfiguration(engine::EngineContext* workspace, const SceneDesign* design,
                                            const std::string& name);
// The names of the master's configurations in order (with storedOnly only
// those that have a state).
std::vector<std::string> getDesignConfigurationNames(engine::EngineContext* workspace, const SceneDesign* design,
                                                     bool storedOnly);
// The configuration's state as it applies to the design: the snapshot
// itself when its folds are the design's own (or the design has no folds),
// else a new snapshot (the caller's) with the design's nearest folds and
// faces in their places.
StateSnapshot* retargetSnapshot(engine::EngineContext* workspace, SceneDesign* design, StateSnapshot* snapshot);
// When a design record of the scene is replaced by another, every entry of
// the old record (not only the first) takes the new one, and each of its
// configurations' snapshots is converted for the new record (retargetSnapshot):
// a converted snapshot replaces the old one, which is freed; one that needed
// no conversion stays. Nothing without a scene or for a null argument.
void retargetDesignConfigurations(engine::EngineContext* workspace, SceneDesign* oldDesign, SceneDesign* newDesign);
// Sets the design to the named configuration as one undo step (the
// design's fold angles before it are recorded); a bent face the state does
// not name is laid flat. Nothing for a missing configuration or one
// without a state.
void gotoDesConfiguration(engine::EngineContext* workspace, SceneDesign* design, const std::string& name);

// The named states a 3D file brought for its designs (design n from
// `first` on) become configuration entries of the scene; the list is
// emptied. Fold states name the design's n-th fold, face states its n-th
// face; those naming parts that are not there are skipped. Mate states
// name mates by their place in the file's mate table (from 1): mateTable
// holds the mate each entry became (null for an entry not bound); a state
// whose mate is not there is skipped, a reference to one is cleared.
void adoptLoadedConfigurations(engine::EngineContext* workspace, SceneDesign* first,
                               std::vector<engine::DesignStates>* loaded,
                               const std::vector<Mate*>* mateTable = nullptr);
// Each configuration with a state of the n-th entry takes the next image
// item of "THUMB:D<n>" as its thumbnail (the section keeps the item).
void loadConfigurationThumbnails(engine::EngineContext* workspace);

// The source scene's configurations copied onto the target's designs: the
// design at a source position p is the target's design p + offset. Folds
// are taken by their place in the folding order, faces by index; the
// thumbnails stay with the source's sections.
void copySceneConfigurations(engine::EngineContext* target, engine::EngineContext* source, int offset);

}  // namespace fold
