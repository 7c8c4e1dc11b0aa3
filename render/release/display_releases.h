#pragma once
// The renderer's work on the fold library's records
// (fold/model/display_services.h) as far as this folder makes it: the
// releases of what hangs from its display records (display lists and edge
// data of face nodes, carton buffers of design nodes, textures and index
// buffers of texture sets, solid models' display data, hardware, bend,
// highlight and dimension buffers, a whole scene's objects), the models'
// bounds and normals, the picture and scene fits, the folded-view extents,
// the dimensions' layout, the end of a bitmap drag and the solid labels'
// pictures, on the program's one render state. The image detail is the
// drawing folder's: the whole table is render::foldDisplayServices
// (render/drawing/render_services.h).
#include "fold/model/display_services.h"

namespace render {

[[nodiscard]] fold::DisplayReleaseServices displayReleaseEntries();

}  // namespace render
