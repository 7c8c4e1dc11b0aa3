#pragma once
// Removing an embedded design file from a workspace: the external sections
// that show it are taken out and the file's workspace is released.
namespace engine {

struct EngineContext;

// "DL EMBED name": every external section of the workspace whose content is
// the workspace of that file (its title, case ignored) is taken out of its
// parent and freed, then that workspace is released. "UWSCUR" without a
// workspace holding a design; "UFANEX" when no embedded file has that name.
void removeEmbeddedFile(EngineContext* workspace);

}  // namespace engine
