#pragma once
// The background picture of the folded view: the last item of the
// workspace's "BACKGRD" section, drawn behind the scene while the scene
// shows it and sizing the pictures made of the folded view.
namespace engine {
struct EngineContext;
struct ImageItem;
}  // namespace engine

namespace render {

// The picture of the last item of the workspace's "BACKGRD" section; null
// without the section or when that item is no picture.
engine::ImageItem* getBackgroundImageItem(engine::EngineContext* workspace);
// The same picture when its pixels are there; null otherwise.
engine::ImageItem* getBackgroundImage(engine::EngineContext* workspace);
// getBackgroundImage while the scene shows its background picture.
engine::ImageItem* getShownBackgroundImage(engine::EngineContext* workspace);

}  // namespace render
