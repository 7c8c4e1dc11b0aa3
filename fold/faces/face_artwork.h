#pragma once
// The print artwork of a face side, as face finding files it: below the
// face's section, "PRINT:F1", "PRINT:F2", ... for the print side and
// "BACKPRINT:F1", ... for the back print, in turn until a name is missing.
// A picture section has class 992 and holds its picture at 2.00 (a plain
// image item, boxed by its four corners); any other section is artwork of
// another kind. A picture fits its face when its box area is above 0.99 and
// below 1.16 times the face's; a larger share than 0.25 that does not fit
// is a partial print.
//
// The face's area is that of its extent: its outline section's box (its
// outline's box without one; the face section's box without either).
//
// Both searches only read the design; findPrintFace binds the design's face
// sections first when a face has none while the design has its section, and the torn-liner test may load the
// design's torn liner picture (fold/board/reboard_section.h).
#include <cstdint>

namespace engine {
struct EngineContext;
struct ImageItem;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// What a side of a face shows (findFaceArtwork).
inline constexpr int32_t kArtworkNone = 0;
inline constexpr int32_t kArtworkPicture = 1;      // one picture fits the face
inline constexpr int32_t kArtworkToRender = 2;     // artwork to render over the face
inline constexpr int32_t kArtworkOther = 3;        // artwork of another kind only
inline constexpr int32_t kArtworkDesignImage = 4;  // none, but the design has a side image

// Print sides of the searches.
inline constexpr int kPrintArtworkSide = 0;
inline constexpr int kBackPrintArtworkSide = 1;

// The picture of the design for the slot (1 outside, 2 inside, 3 edge): its
// master's "BOARD" section's entry slot x 1.00 when that is an image, else
// null.
engine::ImageItem* designSideImage(engine::EngineContext* workspace, const SceneDesign* design, int slot);

// The artwork of one side (0 print, 1 back print) of the face, looked up
// from faceSection. *image receives the fitting picture (the last one), else
// the first picture met, else null. The answer:
//   2 when a partial print was met;
//   else 3 when a section that is no picture, or a picture of 0.25 of the
//     face or less, was met (a fit beside it is still the picture shown);
//   else 1 when a picture fits (2 instead with checkLinked set when that picture
//     was read from a file it names: it is rendered again from that file);
//   else 4 when the design has a picture for the side, else 0.
// 3, 4 and 0 become 2 when a torn-liner fold of the face on that side lies
// in the face's box. Without a face section: 0.
int32_t findFaceArtwork(engine::EngineContext* workspace, SceneDesign* design, const Face* face,
                        int16_t checkLinked, int side, engine::ItemTreeNode* faceSection,
                        engine::ImageItem** image);

// The face of the design that carries the side's print (0 print, 1 back
// print): among the faces, each larger than the last one chosen, a face
// with a partial print, other artwork or a fitting picture is chosen; one
// without artwork is chosen when a torn-liner fold of the side meets its
// box or when preferOwn is 0. The last chosen face (the largest) is
// answered, null when none was; *picture receives its fitting picture (the
// last), else its first picture met, else null. *designPrint becomes 1 when
// an examined face had no artwork while the design has a picture for the
// side, else 0. Either output may be null.
Face* findPrintFace(engine::EngineContext* workspace, SceneDesign* design, int side, int preferOwn,
                    engine::ImageItem** picture, int32_t* designPrint);

}  // namespace fold
