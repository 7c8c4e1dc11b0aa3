#pragma once
// The fold library's operations behind the engine's 3D seam
// (engine/context/scene_operations.h) and the installation of the seams
// the fold library's lower folders declare for its higher ones: the mate
// connections, the closure finders and analysis, the fold-group search, the
// closure styles, the torn liner's picture, the bent-face rebuild, the fold
// middles and meshes of the thickness step and the solid road.

namespace fold {

// Installs the fold library's operations of the 3D seam: the restore of a
// workspace's folded designs, the saving of its folded state and mate all
// (with the mate connections and closure finders in the mate and closure
// services). The engine
// start calls it; tests that go through the seam call it themselves.
void installFoldSceneOperations();

}  // namespace fold
