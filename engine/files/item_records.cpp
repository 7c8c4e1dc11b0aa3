#include "engine/files/item_records.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/bridge_codes.h"
#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/dimensions/dimension_text.h"
#include "engine/files/codepage.h"
#include "engine/files/file_layer.h"
#include "engine/files/item_stream.h"
#include "engine/files/stored_images.h"
#include "engine/geometry/points.h"
#include "engine/images/raster_image.h"
#include "engine/plot/text_measure.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int kMaxDimensionText = kDimensionTextLength;

bool isAttributeRecord(int type) {
  switch (type) {
    case 205: case 206: case 208: case 209: case 210: case 211: case 212: case 213: case 214:
    case 215: case 216: case 217: case 220: case 221: case 222: case 225: case 227: case 229:
    case 230: case 231: case 232: case 233: case 234: case 235: case 236: case 237: case 238:
    case 239: case 240: case 241: case 242: case 243:
      return true;
    default:
      return false;
  }
}

// Numbers past the last one stay past it (their items are dropped), instead
// of wrapping round the 16-bit field into numbers the section already holds.
void advanceNumber(ItemStreamState& s) {
  s.previousNumber = s.itemNumber;
  s.itemNumber = static_cast<std::int16_t>(std::min(s.itemNumber + 100, 32767));
}

// A line with a bridge count of its own: the layout it gives (equal spacing,
// or an end-bridge code) is stored on the line.
BridgeSet* attachCountedBridges(const ItemStreamState& s, LineItem& line, int count) {
  const float width = count >= 1 ? s.bridgeGap : 0.0f;
  // Equal spacing needs no positions: the shared set is found without a layout.
  if (count <= 251) return setLineCountedBridges(static_cast<std::int16_t>(count), width, &line);
  BridgeLayout layout;
  layout.mode = 1;
  layout.bridgeCount = static_cast<std::int16_t>(count);
  layout.bridgeWidth = width;
  applyEndBridgeCode(line, layout);
  return setLineBridgesPlain(&layout, &line);
}

void attachBridges(ItemStreamState& s, LineItem& line) {
  BridgeSet* attached = nullptr;
  if (s.bridgeSetIndex < 0) {
    int count = s.bridgeCount;
    if (count == -100) {
      count = 0;
      if (!s.file.oldPlatform)
        count = autoBridgeCount(line.geometry.length, line.geometry.radius > 0.0f);
    }
    if (count == 0 || count == -1 || count == 255) {
      // No bridges (mode 0) or corner bridges (mode 4): only the mode byte,
      // with no layout to build.
      releaseBridgeSet(line.bridges);
      line.bridges = nullptr;
      line.bridgeMode = count == 0 ? 0 : 4;
    } else {
      attached = attachCountedBridges(s, line, count);
    }
  } else if (s.bridgeSetIndex <= 9) {
    line.bridgeMode = s.bridgeSetIndex == 4 ? 4 : 0;
  } else {
    BridgeSet* set = s.bridgeSets.at(s.bridgeSetIndex - 10);
    line.bridgeMode = static_cast<std::uint8_t>(set ? set->bridgeMode : 0);
    if (set && s.sharedBridgeNumber <= 0) {
      retainBridgeSet(set);
      line.bridges = set;
    }
    attached = line.bridges;
  }
  if (s.sharedBridgeNumber > 0) {
    if (attached && line.bridges == attached) {
      line.bridges = nullptr;
      releaseBridgeSet(attached);
    }
    BridgeSet* shared = s.sharedBridgeSets.at(s.sharedBridgeNumber - 1);
    line.bridgeMode = static_cast<std::uint8_t>(shared ? shared->bridgeMode : 0);
    if (shared) {
      retainBridgeSet(shared);
      line.bridges = shared;
    }
  }
}

LineItem* makeLine(ItemStreamState& s, const StreamRecord& r) {
  auto* line = newItemOf<LineItem>();
  SegmentGeom& g = line->geometry;
  g.start = s.penPosition;
  if (r.type == 244) {
    g.end = Point2D{r.f[0], r.f[1]};
    g.radius = -1.0f;
    g.length = pointDistance(g.start, g.end);
  } else {
    g.centre = Point2D{r.f[0], r.f[1]};
    g.sweep = r.f[2];
    float radius = 0.0f, startAngle = 0.0f;
    vectorToPolar(static_cast<double>(s.penPosition.x) - g.centre.x,
                  static_cast<double>(s.penPosition.y) - g.centre.y, radius, startAngle);
    g.radius = radius;
    const double a = static_cast<double>(startAngle) + g.sweep;
    g.end = Point2D{static_cast<float>(g.centre.x + radius * std::cos(a)),
                    static_cast<float>(g.centre.y + radius * std::sin(a))};
    g.length = std::fabs(g.sweep) * radius;
  }
  line->pointage = s.pointage;
  line->marker = static_cast<std::uint8_t>(std::min<int>(s.flagByte, 100));
  attachBridges(s, *line);
  s.penPosition = g.end;
  return line;
}

TextItem* makeText(ItemStreamState& s, const StreamRecord& r, const CodePageConverter& conv) {
  auto* text = newItemOf<TextItem>();
  text->justification = static_cast<std::int16_t>(r.n[0]);
  text->placement.position = Point2D{r.f[0], r.f[1]};
  text->placement.size = s.textSize;
  text->placement.angle = s.textAngle;
  text->placement.slant = s.textSlant;
  text->expand = s.textPair[0];
  text->widthScale = s.textPair[1];
  text->fileNumber = s.textCode;
  const std::string value = recordText(s, conv, true);
  packStdString(value, &text->text);
  measureText(nullptr, s.textPair[0], value, s.textSize, text->placement.width, text->placement.height);
  if (!s.pendingText1.empty()) packStdString(s.pendingText1, &text->expression);
  if (!s.pendingText2.empty()) packStdString(s.pendingText2, &text->description);
  return text;
}

DimensionItem* makeDimension(FileLayer& fl, ItemStreamState& s, const StreamRecord& r,
                             const CodePageConverter& conv) {
  auto* dim = newDimensionItem(static_cast<ItemKind>(5 + r.n[0]));
  dim->dimensionKind = 5 + r.n[0];
  dim->value = r.f[12];
  dim->format = static_cast<std::int16_t>(r.n[1]);
  dim->settings = s.dimUnit;
  dim->words = {s.dimCodeC, s.dimCodeB};
  dim->placement.size = s.textSize;
  dim->placement.angle = s.textAngle;
  dim->placement.slant = s.textSlant;
  dim->placement.position = Point2D{r.f[0], r.f[1]};
  for (int i = 0; i < 4; ++i) dim->points[i] = Point2D{r.f[2 + 2 * i], r.f[3 + 2 * i]};
  dim->offsets = {r.f[10], r.f[11]};
  dim->width = s.file.formatKind >= 1007 ? s.width : 0.0f;
  dim->head = s.headCode;
  dim->codeA = s.dimCodeA;
  dim->offsetSet = s.dimOffsetSet;
  dim->offsetDown = s.dimOffsetDown;
  dim->textOffset = s.dimOffset;
  const std::string text = recordText(s, conv, true);
  const size_t n = std::min(text.size(), static_cast<size_t>(kMaxDimensionText));
  std::copy_n(text.begin(), n, dim->text.begin());
  dim->textLength = static_cast<std::int16_t>(n);
  std::string shown;
  platform::StatusWord& status = engineStatus().statusCode;
  const bool wasBlank = status.isBlank();
  expandOwnValueField(*dim, shown);
  if (wasBlank && !status.isBlank()) {
    status.clear();
    fl.status.set(status::UITBUF);
    return dim;
  }
  measureText(nullptr, 0.0f, shown, dim->placement.size, dim->placement.width, dim->placement.height);
  return dim;
}

FileWinItem* makeFileWin(ItemStreamState& s, const StreamRecord& r) {
  auto* win = newItemOf<FileWinItem>();
  const int type = r.n[0];
  win->fileType = type;
  win->fileNumber = r.n[1];
  win->scale = r.f[0];
  win->anchor = r.n[2];
  if (type == 7) {
    win->orientation = 0;
    win->values[0] = r.n[3];  // second orientation
    win->sideUp = 0;
    win->values[1] = r.n[4] != 0 ? 1 : 0;  // the window's flag
  } else {
    win->orientation = r.n[3];
    win->sideUp = r.n[4];
  }
  win->lengths[0] = r.f[1];
  for (int i = 1; i < 4; ++i)
    win->lengths[i] = (type == 9 && s.windowMargins[0] >= 0.0f) ? s.windowMargins[i - 1] : r.f[1];
  win->layers = static_cast<std::uint32_t>(r.n[5]);
  win->start = Point2D{r.f[2], r.f[3]};
  win->end = Point2D{r.f[4], r.f[5]};
  win->windowNumber = s.fileWindowNumber;
  s.fileWindowNumber = 0;
  if (type == 5 && !s.pendingText1.empty()) packStdString(s.pendingText1, &win->name);
  return win;
}

// Image records: the picture is found among the images read or read anew.
ImageItem* makeImage(FileLayer& fl, ItemStreamState& s, const StreamRecord& r) {
  ImageRecordInfo info;
  info.width = r.n[0];
  info.height = r.n[1];
  info.bitsPerPixel = r.n[2] & 0xFF;
  info.encoding = r.n[4];
  info.sharedNumber = static_cast<std::int16_t>(r.n[6]);
  info.storageKind = r.n[7];
  info.storedSize = r.n[8];
  info.name = s.imageName;
  bool consumed = false;
  ImageItem* found = findSharedImage(fl, s, info, consumed);
  if (!fl.status.isBlank()) return nullptr;
  ImageItem* image = nullptr;
  if (found) {
    image = static_cast<ImageItem*>(copyItem(found));
  } else {
    // The pixels take memory as they are read (readImagePixels).
    image = newRasterImageHeader(info.width, info.height, r.n[2], r.n[3], info.encoding);
    if (!image) {
      fl.status.set(status::NICODW);  // a picture no image can hold
      return nullptr;
    }
    image->pixels->storedKind = static_cast<std::int16_t>(info.storageKind);
    image->pixels->storedSize = info.storedSize;
  }
  image->placement = Transform2D{r.f[4], r.f[5], r.f[0], r.f[1], r.f[2], r.f[3]};
  image->cornerSwitch = static_cast<std::int16_t>(r.n[5]);
  image->scaleValue = r.f[14];
  if (r.n[5] == 0) {
    Transform2D& t = image->placement;
    if (std::fabs(t.a) < kPointTolerance && std::fabs(t.b) < kPointTolerance &&
        std::fabs(t.c) < kPointTolerance && std::fabs(t.d) < kPointTolerance) {
      t.a = 1.0f;
      t.d = 1.0f;
    }
    computeImageCorners(*image);
  } else {
    for (int i = 0; i < 4; ++i) image->corners[i] = Point2D{r.f[6 + 2 * i], r.f[7 + 2 * i]};
  }
  image->mode = static_cast<std::int16_t>(s.imageMode == 0 && info.storageKind == 2 ? 3 : s.imageMode);
  image->sourceSize = s.imageSize;
  if (s.imageCropSet) {
    image->sourceWindow = s.imageCrop;
    s.imageCropSet = 0;
  } else {
    image->sourceWindow = {0.0f, s.imageSize[0], 0.0f, s.imageSize[1]};
  }
  freeString(&image->name);
  packStdString(s.imageName, &image->name);
  s.imageName.clear();
  s.imageMode = 0;
  if (!found) {
    if (!consumed) readImagePixels(fl, s, *image);
    s.imageCount = static_cast<std::int16_t>(s.imageCount + 1);
    keepReadImage(*image, s.imageCount);
  }
  return image;
}

}  // namespace

bool buildItemFromRecord(Item** out, FileLayer& fl, ItemStreamState& s,
                         const CodePageConverter& converter) {
  *out = nullptr;
  const StreamRecord& r = s.record;
  if (isAttributeRecord(r.type)) {
    applyAttributeRecord(fl, s, converter);
    return false;
  }
  Item* item = nullptr;
  switch (r.type) {
    case 244: case 246: item = makeLine(s, r); break;
    case 224: case 254: item = makeText(s, r, converter); break;
    case 228: case 248: {
      auto* arrow = newItemOf<ArrowItem>();
      arrow->start = Point2D{r.f[0], r.f[1]};
      arrow->end = Point2D{r.f[2], r.f[3]};
      arrow->sweep = r.type == 228 ? r.f[4] : 0.0f;
      arrow->size = s.textSize;
      arrow->width = s.file.formatKind >= 1007 ? s.width : 0.0f;
      arrow->head = s.headCode;
      item = arrow;
      break;
    }
    case 249: case 250: case 226: {
      auto* con = newItemOf<ConItem>();
      con->form = static_cast<std::int16_t>(r.type == 249 ? 0 : (r.type == 250 ? 1 : 2));
      con->point = Point2D{r.f[0], r.f[1]};
      con->vector = Point2D{r.f[2], r.f[3]};
      item = con;
      break;
    }
    case 252: {
      auto* mask = newItemOf<MaskItem>();
      mask->position = Point2D{r.f[0], r.f[1]};
      mask->direction = Point2D{r.f[2], r.f[3]};
      mask->width = r.f[4];
      mask->length = r.f[5];
      item = mask;
      break;
    }
    case 251: {
      auto* bezier = newItemOf<BezierItem>();
      bezier->marker = s.flagByte;
      if (s.file.formatKind >= 1001) {
        bezier->pointage = s.pointage;
        bezier->start = s.penPosition;
        bezier->control1 = Point2D{r.f[0], r.f[1]};
        bezier->control2 = Point2D{r.f[2], r.f[3]};
        bezier->end = Point2D{r.f[4], r.f[5]};
        s.penPosition = bezier->end;
      } else {
        bezier->start = Point2D{r.f[0], r.f[1]};
        bezier->control1 = Point2D{r.f[2], r.f[3]};
        bezier->control2 = Point2D{r.f[4], r.f[5]};
        bezier->end = Point2D{r.f[6], r.f[7]};
      }
      item = bezier;
      break;
    }
    case 255:
      if (r.n[0] > 3) return false;  // no item kind for this dimension subtype
      item = makeDimension(fl, s, r, converter);
      break;
    case 219: item = makeFileWin(s, r); break;
    case 218: case 247:
      if (s.file.skipImages && s.file.formatLevel == 0) {
        if (s.file.formatKind < 1003) {
          // The block lies in the stream behind the record: pass over it.
          ImageRecordInfo info;
          info.height = r.n[1];
          info.storageKind = r.n[7];
          info.storedSize = r.n[8];
          skipImageBlock(fl, s, info, r.n[2]);
          if (!fl.status.isBlank()) return false;
        }
        s.imageName.clear();
        s.imageMode = 0;
        advanceNumber(s);
        return false;
      }
      item = makeImage(fl, s, r);
      if (!item) return false;
      break;
    default:
      return false;  // nothing to make (skipped, continuation or section reference)
  }
  item->number = s.itemNumber;
  item->typeCode = s.typeCode;
  advanceNumber(s);
  *out = item;
  return true;
}

}  // namespace engine
