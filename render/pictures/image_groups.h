#pragma once
// Image groups of a design: a picture filed in a section of its own under
// the design's section together with the outline that clips it, so that
// the picture can be drawn on the folded design cut to that outline.
//
// The section tree owns what is filed: the group's section with the
// picture (item 2.00) and the clip section "CLIP" (100); a section the
// group had before goes under the new one as "ORIGINAL" (90). The group
// record only refers to the section, the clip section and the picture.
#include <cstdint>

namespace engine {
struct ImageItem;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {
struct SceneDesign;
}  // namespace fold

namespace render {

struct ImageGroupRecord {
  engine::ItemTreeNode* section = nullptr;      // ref: "G<n>" under the design's section
  engine::ItemTreeNode* clipSection = nullptr;  // ref: its "CLIP"
  engine::ImageItem* image = nullptr;           // ref: the picture in it
};

// Section numbers of an image group.
inline constexpr std::int16_t kImageGroupBase = 90;  // group n is numbered n x 10 + 90
inline constexpr std::int16_t kOriginalGroupNumber = 90;
inline constexpr std::int16_t kImageGroupClipNumber = 100;
inline constexpr std::int16_t kImageGroupPictureNumber = 200;

// Files the image (taken over) under a new section "G<n>" of the design's
// section with a copy of the clip outline's items as its "CLIP"; the new
// section takes the clip's box. The group's earlier section, when it had
// one, moves under the new one as "ORIGINAL". Nothing without a group,
// an image or a design section (the image is then the caller's still).
// Answers the new section.
engine::ItemTreeNode* makeImageGroupSection(ImageGroupRecord* group, std::int32_t n, engine::ImageItem* image,
                                            const engine::Item* clipOutline, fold::SceneDesign* design);

}  // namespace render
