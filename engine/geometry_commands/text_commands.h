#pragma once
// Text items and paragraphs:
//   TEXt 'text' POSition p [ITEm n] [FONt f | TYPe t] [SIZe s] [ORIent a]
//        [SLAnt a] [EXPAND e] [WSCALE w] [CALCEXPr x] [DESC d] [FILENUM n]
//        [TOP|BOTtom|CENter|LEFt|RIGht] [CMYK c,m,y,k [name]]
//        one TEXT item; with a colour it is item 1.00 of its own colour
//        section "COLOR<n>" (class 1000 + colour)
//   PARAGraph texts [VARiable v [SELection]] | [TEXt v] [WIDth w] [STEp k]
//        [SIZe s] [ORIent a] ... [POSition p | c1,c2]
//        the texts as evenly spaced lines of one paragraph section, words
//        re-broken to a width; with VARiable the paragraph is written into a
//        variable group, with TEXt it is rebuilt from one.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct CommandCall;
struct CommandHandlers;
struct EngineContext;
struct FontMetrics;
struct ItemTreeNode;

void textCommand(const CommandCall& call);
void paragraphCommand(const CommandCall& call);

// The text defaults of the workspace and the current position into a new
// text record, then the text of the unnamed parameter; "UIPMIS" without
// POSition.
void readTextCommandString(TextItem* text);
// The text attribute options (font, position, size, angles, expansion,
// width scale, strings, file number, alignment) into the record, measured in
// its font. With a face name the text's system face is moved to that face
// (the font options are not read). "UICZER" for a size below 0.005 (0.0004
// for font 99); FILENUM is a whole number 0..30000.
void readTextAttributes(EngineContext* workspace, TextItem* text, const std::string* fontName = nullptr);
// Measures the text's box in its font (the workspace's font of its type).
void measureTextInItsFont(EngineContext* workspace, TextItem& text);
// Stores the text (in a colour section when colour > 0); the current
// position becomes its position. The caller's item is gone either way.
bool storeTextItem(TextItem* text, int colour);

// A paragraph as PARAGraph works on it.
struct Paragraph {
  int16_t colour = 0;
  float size = 0.0f;
  float angle = 0.0f;
  float slant = 0.0f;
  float expansion = 0.0f;
  float widthScale = 1.0f;
  float lead = 0.0f;
  int16_t justification = 6;
  int16_t fontType = 0;
  Point2D position;
  float textWidth = 0.0f;
  float textHeight = 0.0f;
  std::array<bool, 10> flags{};
  std::vector<TextItem*> lines;  // owned; top line first
  Paragraph() = default;
  Paragraph(const Paragraph&) = delete;
  Paragraph& operator=(const Paragraph&) = delete;
  ~Paragraph();
  Point2D down() const;
  // The ten consistency flags as the bits of a number, flag 0 the highest.
  int errorBits() const;
};

// The words (runs of characters above the blank) of the lines broken anew
// to the width: a line takes words, one blank apart, while its effective
// width (measured - 0.53 size) * width scale + 0.53 size stays within
// width + 0.005; a word wider than that keeps a line to itself.
std::vector<std::string> wrapWords(const std::vector<std::string>& lines, float width, float size,
                                   float widthScale, const std::function<float(const std::string&)>& measure);

void addTextCommandHandlers(CommandHandlers& table);

}  // namespace engine
