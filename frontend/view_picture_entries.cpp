/*
 * Checks the caller's arguments, then packs them into one request and has saveViewImage draw and
 * write it under the engine lock.
 */
#include "frontend/view_picture_entries.h"

#include <string>

#include "engine/base/engine_lock.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/view_images.h"

namespace engine {

bool engineSaveViewPicture(EngineContext* workspace, EngineView* view, std::string_view path,
                           std::string_view styleName, int32_t width, int32_t height, int16_t quality) {
  // Tested before the lock is taken; quality is passed on unchecked.
  if (!workspace || !view || path.empty() || width <= 0 || height <= 0) return false;
  EngineLockGuard lock(engineLock());
  CurrentContextScope scope(workspace, view);
  SaveViewImageRequest request;
  request.path = std::string(path);
  request.styleName = std::string(styleName);
  request.width = width;
  request.height = height;
  request.quality = quality;
  int32_t finalWidth = 0, finalHeight = 0;
  // The final size must be received but is not reported; only an answer of 1 counts as saved.
  return saveViewImage(workspace, view, request, &finalWidth, &finalHeight) == 1;
}

}  // namespace engine
