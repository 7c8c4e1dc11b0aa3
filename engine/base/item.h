#pragma once
// Design items: the elements of a design. Every item is a node of a singly
// linked list and begins with the same header (next, kind, number, typeCode);
// each kind adds its own fields in a record derived from Item. Items are made
// by newItem, duplicated by copyItem and released by freeItem, which know the
// record of every kind: never copy, delete or allocate item records directly.
//
// Ownership: a list owns its items; an item owns its ChainedStrings; a line's
// BridgeSet is shared and reference-counted; an image's pixel record is shared.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/base/bounding_box.h"
#include "engine/base/chained_string.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/transform2d.h"

namespace engine {

struct BridgeSet;

// Eight bits, so that the common header packs into 16 bytes with the subtype.
enum class ItemKind : int8_t {
  End = 0,       // closes the innermost open SECTION of a flat list
  Line = 1,      // straight line or circular arc (straight when radius < 0)
  Section = 2,   // opens a nested section, or refers to an external design
  Text = 3,
  Arrow = 4,
  Distance = 5,  // dimensions: 5..8
  Angle = 6,
  Radius = 7,
  Diameter = 8,
  Con = 9,       // construction line or circle
  Mask = 10,
  Bezier = 11,   // cubic Bezier curve
  Image = 12,    // raster image
  FileWin = 13,  // window onto another file
};

constexpr int32_t kItemKindCount = 14;

// Item numbers are hundredths: item 1.00 is 100.
constexpr int16_t kFirstItemNumber = 1;
constexpr int16_t kLastItemNumber = 30000;
constexpr int16_t kNoItemNumber = 30001;  // "none above"

constexpr int kSectionNameLength = 10;
constexpr int kSectionFileNameLength = 260;
constexpr int kDimensionTextLength = 132;

struct Item {
  Item* next = nullptr;
  ItemKind kind = ItemKind::End;
  // Lines and Beziers: the subtype (0..255) that filters select by and the
  // counter plate reads as a channel's depth code; 0 for other kinds.
  uint8_t subtype = 0;
  int16_t number = 0;    // hundredths; 1..30000, 30001 none; END items carry 0
  int16_t typeCode = 0;  // line type, font, section class or type by kind
  // Pen of a piece made for output: 0 plain line, 1 side or base of an
  // arrowhead drawn as outline, 2 of a filled arrowhead.
  int16_t pen = 0;
};

// Size, angle, slant, position and extent of a laid-out text; held by texts
// and by dimensions (for the value text).
struct TextPlacement {
  float size = 0.0f;
  float angle = 0.0f;  // radians
  float slant = 0.0f;  // radians
  Point2D position;
  float width = 0.0f;   // extent, filled by text measurement
  float height = 0.0f;
};

// The most numerous record of a design: the geometry comes before the bridge
// pointer so that the record packs into one 64-byte cache line.
struct LineItem : Item {
  static constexpr ItemKind kKind = ItemKind::Line;
  int16_t pointage = 0;    // whole points 0..250; 255 stands for 1.5 points
  uint8_t marker = 0;      // scratch mark of list algorithms
  uint8_t bridgeMode = 0;  // 2 "I", 3 explicit positions ("P"), 4 corner
  SegmentGeom geometry;
  BridgeSet* bridges = nullptr;  // shared, one reference held by this line
};
#if defined(__x86_64__) || defined(__aarch64__)
static_assert(sizeof(Item) == 16, "the item header packs into 16 bytes");
static_assert(sizeof(LineItem) == 64, "a line record fills one cache line");
#endif

struct BezierItem : Item {
  static constexpr ItemKind kKind = ItemKind::Bezier;
  int16_t pointage = 0;
  uint8_t marker = 0;
  uint8_t spare = 0;
  Point2D start;
  Point2D control1;
  Point2D control2;
  Point2D end;
};

struct TextItem : Item {
  static constexpr ItemKind kKind = ItemKind::Text;
  int16_t justification = 0;  // vertical * 3 + horizontal; 6 is bottom left
  TextPlacement placement;
  float expand = 0.0f;
  float widthScale = 0.0f;
  int16_t fileNumber = 0;
  ChainedString text = nullptr;
  ChainedString expression = nullptr;
  ChainedString description = nullptr;
};

struct ArrowItem : Item {
  static constexpr ItemKind kKind = ItemKind::Arrow;
  Point2D start;
  Point2D end;
  float size = 0.0f;   // head size
  float width = 0.0f;
  float sweep = 0.0f;  // radians; 0 for a straight arrow
  int16_t head = 0;
};

// DISTANCE, ANGLE, RADIUS and DIAMETER share one record.
struct DimensionItem : Item {
  float value = 0.0f;  // a distance, an angle in degrees, a radius or a diameter
  int16_t format = 0;  // number format code of the value
  // [0] number format code of the value in the second unit, shown in
  // listings; [1] unit code, also the dual-unit mode 0..8 of the value text
  // (0 text unit; 1, 3, 5, 7 inches; others millimetres); [2] text placement
  // mode 0..2, also where a re-measured radius or diameter text goes.
  std::array<int16_t, 3> settings{};
  // [0] rounding denominator of the value (0 or less: none); [1] where the
  // radius or diameter mark goes (1 or 2). Both cleared at creation.
  std::array<int16_t, 2> words{};
  TextPlacement placement;
  int32_t dimensionKind = 0;       // 5 distance, 6 angle, 7 radius, 8 diameter
  std::array<Point2D, 4> points{};  // defining points (two per leg for angles)
  std::array<float, 2> offsets{};   // lengths that scale with the item
  float width = 0.0f;               // only a positive width scales
  int16_t head = 0;
  std::array<int16_t, 2> cleared{};
  std::array<int16_t, 8> commandSettings{};  // read by the dimension commands
  // Tolerance shown after the value: a count of 0 or less shows none; a
  // two-sided tolerance shows the upper and the lower value.
  int16_t toleranceCount = 0;
  int16_t toleranceTwoSided = 0;
  float toleranceUpper = 0.0f;
  float toleranceLower = 0.0f;
  int16_t textLength = 0;
  std::array<char, kDimensionTextLength> text{};
  // Kept from stored designs: the dimension's code A, whether its text is
  // offset (and downwards) and the offset.
  int16_t codeA = 0;
  int16_t offsetSet = 0;
  int16_t offsetDown = 0;
  std::array<float, 2> textOffset{};
};

struct ConItem : Item {
  static constexpr ItemKind kKind = ItemKind::Con;
  int16_t form = 0;  // 0 line, 1 circle counterclockwise, 2 clockwise
  Point2D point;     // a point of the line, or the centre
  Point2D vector;    // unit direction, or the radius vector from the centre
};

struct MaskItem : Item {
  static constexpr ItemKind kKind = ItemKind::Mask;
  Point2D position;
  Point2D direction;  // unit vector
  float width = 0.0f;
  float length = 0.0f;
};

// The pixel data of an image, shared between the image items that show it;
// its contents belong to the raster-image code.
struct ImagePixels;

struct ImageItem : Item {
  static constexpr ItemKind kKind = ItemKind::Image;
  Transform2D placement;  // image to design coordinates
  int16_t depth = 0;
  int16_t cornerSwitch = 0;  // non-zero: the corners give the extent
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t resolutionX = 0;  // dots per inch
  int32_t resolutionY = 0;
  std::array<Point2D, 4> corners{};
  ChainedString name = nullptr;
  // The picture data, shared by the items that show the same picture; while
  // it stands in the image registry it is the registry's entry
  // (engine/images/image_registry.h). A copy of the item shares it.
  std::shared_ptr<ImagePixels> pixels;
  // Set while this item holds one use of its registry entry (taken when it
  // is registered or placed into a section tree, dropped when it is
  // released); a copy holds none.
  uint8_t holdsEntryUse = 0;
  // Placement settings kept from stored designs.
  float scaleValue = 1.0f;
  int16_t mode = 0;
  // Width and height (design units) of the scene a rendered picture shows,
  // and the part of it the pixels show (left, right, bottom, top); 0 when
  // unknown. Cropping narrows the window.
  std::array<float, 2> sourceSize{};
  std::array<float, 4> sourceWindow{};
  float toneFactor = 1.0f;  // multiplier of the grey lookup step
  int16_t origin = 0;       // 1: name is the file the pixels came from
};

struct FileWinItem : Item {
  static constexpr ItemKind kKind = ItemKind::FileWin;
  int32_t fileType = 0;  // 1 print item, 2 design, 3 3D, 4 manufacturing, 6 sized
  int32_t fileNumber = 0;
  float scale = 0.0f;
  int32_t anchor = 0;       // 0..8 on the 3 by 3 grid
  int32_t orientation = 0;  // 0..3 quarter turns; 5 and 6 swap under odd turns
  std::array<int32_t, 2> values{};
  std::array<float, 4> lengths{};  // margin and three more; all scale
  float value = 0.0f;
  int32_t sideUp = 0;
  uint32_t layers = 0;  // with sizeValue, the two integer sizes of type 6
  int32_t sizeValue = 0;
  ChainedString name = nullptr;
  Point2D start;  // lower left
  Point2D end;    // upper right
  int32_t windowNumber = 0;
};

struct SectionItem : Item {
  static constexpr ItemKind kKind = ItemKind::Section;
  BoundingBox box;
  std::array<char, kSectionNameLength> name{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  uint8_t external = 0;
  int16_t marginMode = 0;  // ordinary sections
  float margin = 0.0f;
  std::array<char, kSectionFileNameLength> fileName{};  // external sections, NUL terminated
  Transform2D placement;
  int16_t partNumber = 0;  // external: > 0 a part of the same workspace
  // Fill and stroke groups made for output (class 1000 + colour): 10 filled,
  // 5 arrowhead outlines stroked, 1 lines stroked, 11 and 15 filled and
  // stroked, 20 outline piece; the stroke width of the stroked modes.
  int16_t fillMode = 0;
  float strokeWidth = 0.0f;
  // Line type of a fill area or fill piece (1000..1999; typeCode holds the
  // class: 10 or more for the area, 20 for a piece); 0 otherwise.
  int16_t lineType = 0;
};

// Kind tests.
inline bool isDimensionKind(ItemKind kind) {
  return kind >= ItemKind::Distance && kind <= ItemKind::Diameter;
}
// "Lines" of the list operations: LINE and BEZIER.
inline bool isLineKind(ItemKind kind) { return kind == ItemKind::Line || kind == ItemKind::Bezier; }
// A line, arc or Bezier item (null is none).
inline bool isPathItem(const Item* item) { return item && isLineKind(item->kind); }

// The record of an item, or null when the item is null or of another kind.
inline LineItem* asLine(Item* item) { return item && item->kind == ItemKind::Line ? static_cast<LineItem*>(item) : nullptr; }
inline BezierItem* asBezier(Item* item) { return item && item->kind == ItemKind::Bezier ? static_cast<BezierItem*>(item) : nullptr; }
inline TextItem* asText(Item* item) { return item && item->kind == ItemKind::Text ? static_cast<TextItem*>(item) : nullptr; }
inline ArrowItem* asArrow(Item* item) { return item && item->kind == ItemKind::Arrow ? static_cast<ArrowItem*>(item) : nullptr; }
inline DimensionItem* asDimension(Item* item) { return item && isDimensionKind(item->kind) ? static_cast<DimensionItem*>(item) : nullptr; }
inline ConItem* asCon(Item* item) { return item && item->kind == ItemKind::Con ? static_cast<ConItem*>(item) : nullptr; }
inline MaskItem* asMask(Item* item) { return item && item->kind == ItemKind::Mask ? static_cast<MaskItem*>(item) : nullptr; }
inline ImageItem* asImage(Item* item) { return item && item->kind == ItemKind::Image ? static_cast<ImageItem*>(item) : nullptr; }
inline FileWinItem* asFileWin(Item* item) { return item && item->kind == ItemKind::FileWin ? static_cast<FileWinItem*>(item) : nullptr; }
inline SectionItem* asSection(Item* item) { return item && item->kind == ItemKind::Section ? static_cast<SectionItem*>(item) : nullptr; }
inline const LineItem* asLine(const Item* item) { return asLine(const_cast<Item*>(item)); }
inline const BezierItem* asBezier(const Item* item) { return asBezier(const_cast<Item*>(item)); }
inline const TextItem* asText(const Item* item) { return asText(const_cast<Item*>(item)); }
inline const ArrowItem* asArrow(const Item* item) { return asArrow(const_cast<Item*>(item)); }
inline const DimensionItem* asDimension(const Item* item) { return asDimension(const_cast<Item*>(item)); }
inline const ConItem* asCon(const Item* item) { return asCon(const_cast<Item*>(item)); }
inline const MaskItem* asMask(const Item* item) { return asMask(const_cast<Item*>(item)); }
inline const ImageItem* asImage(const Item* item) { return asImage(const_cast<Item*>(item)); }
inline const FileWinItem* asFileWin(const Item* item) { return asFileWin(const_cast<Item*>(item)); }
inline const SectionItem* asSection(const Item* item) { return asSection(const_cast<Item*>(item)); }

// The 16-bit word that follows typeCode in the records that have one: a
// line's or Bezier's pointage, a text's justification, a construction's form.
// Null for kinds whose first field is not a 16-bit word.
int16_t* leadWord(Item* item);

// Allocates an item of the kind (0..13) with its defaults and stores it
// through out (next null). Any other kind stores null and returns false.
bool newItem(Item** out, int32_t kind);
// Typed form for callers that know the record they want.
template <typename T>
T* newItemOf(ItemKind kind = T::kKind) {
  Item* item = nullptr;
  newItem(&item, static_cast<int32_t>(kind));
  return static_cast<T*>(item);
}
inline DimensionItem* newDimensionItem(ItemKind kind) { return newItemOf<DimensionItem>(kind); }
// A new item of the source's kind with every field copied and next null: a
// line's BridgeSet gains a reference, texts and names are duplicated.
Item* copyItem(const Item* item);
// Frees the item and what it owns and nulls the pointer; null is ignored, so
// a second release through the same pointer is harmless.
void freeItem(Item** item);
// Owning handle of one item (not of the list it may head): freeItem when it
// goes. ItemPtrOf<LineItem> holds a typed record and converts to ItemPtr.
struct ItemDeleter {
  void operator()(Item* item) const { freeItem(&item); }
};
using ItemPtr = std::unique_ptr<Item, ItemDeleter>;
template <typename T>
using ItemPtrOf = std::unique_ptr<T, ItemDeleter>;
// A new SECTION item: number 0, class 0, ten blanks, empty box, no margin.
SectionItem* newSectionItem();
// As newSectionItem with the number and the first ten characters of name
// (null: ten blanks).
SectionItem* newNamedSectionItem(const char* name, int16_t number);
// The number of an item of kinds 1..13; 0 for END.
int16_t itemNumber(const Item* item);

}  // namespace engine
