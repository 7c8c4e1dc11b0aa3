/*
 * Loads one character of a stroke font as a linked item list. The font file is opened through the
 * shared file layer, its code page and embedded one-ups are read, then the section ":C" plus the
 * code is located and its items are chained in file order. The steps run only while the file
 * layer's status is blank, so the first failure skips the rest, and an opened file is closed
 * whether or not they succeed.
 */
#include "engine/files/stroke_glyph_file.h"

#include <memory>
#include <string>

#include "engine/files/codepage.h"
#include "engine/files/file_layer.h"
#include "engine/files/section_table.h"
#include "engine/files/workspace_file.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/font_derive.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int16_t kGlyphLineType = 1001;
constexpr int16_t kGlyphClass = 10;

}  // namespace

Item* readStrokeGlyphFile(std::string_view fileName, unsigned char code) {
  FileLayer& fl = engineFiles();
  std::unique_ptr<WorkspaceFile> file;
  platform::SearchPathEntry found;
  openWorkspaceFile2D(fl, std::string(fileName), true, nullptr, found, file, true);
  if (!file) {
    if (fl.status.isBlank()) fl.status.set(status::UFANEX);
    return nullptr;
  }
  CodePageConverter converter;
  initCodePageConverter(converter);
  readWorkspaceCodePage(converter, fl, *file, nullptr);
  DesignReader reader;
  if (fl.status.isBlank() && readEmbeddedOneUps(fl, *file, reader, nullptr, converter) == 0 && fl.status.isBlank())
    fl.status.set(status::NEMBED);
  Item* images = nullptr;
  if (fl.status.isBlank()) readNamedSection(":C" + std::to_string(code), fl, *file, reader, nullptr, converter, &images);
  freeItemList(&images);
  // A font without this character is no error.
  const bool missing = fl.status == status::USNNOT;
  // The flag outlives the cleared status: a blank word alone would let the loop below read items
  // although no section was found.
  if (missing) fl.status.clear();
  Item* glyph = nullptr;
  if (fl.status.isBlank() && !missing) {
    Item* tail = nullptr;
    Item* item = nullptr;
    while (readNextItem(&item, fl, *file, reader, converter)) {
      if (tail) {
        tail->next = item;
      } else {
        glyph = item;
      }
      tail = item;
      item = nullptr;
    }
  }
  // A failure part way through frees the items chained so far, so the caller gets a complete glyph
  // or null, never a fragment.
  if (!fl.status.isBlank()) freeItemList(&glyph);
  closeWorkspaceFile(fl, file);
  if (glyph && glyph->kind == ItemKind::Section) {
    auto* section = static_cast<SectionItem*>(glyph);
    section->lineType = kGlyphLineType;
    section->typeCode = kGlyphClass;
  } else if (glyph) {
    glyph->typeCode = kGlyphLineType;
  }
  return glyph;
}

Item* loadStrokeGlyph(unsigned char code, const FontMetrics& font) {
  return readStrokeGlyphFile(font.source, code);
}

}  // namespace engine
