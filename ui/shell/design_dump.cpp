// Lists what the engine holds for a native design: it loads the file through
// the engine's load entry, as a document open does, and prints the sections
// and items in number order.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/item.h"
#include "engine/files/design_restore.h"
#include "engine/sections/section_tree.h"
#include "platform/number_text.h"
#include "platform/strings.h"
#include "ui/shell/design_load.h"
#include "ui/shell/modes.h"

namespace {

const char* kindName(engine::ItemKind kind) {
  static const char* const names[] = {"END",   "LINE",     "SECTION", "TEXT",   "ARROW",
                                      "DISTANCE", "ANGLE", "RADIUS",  "DIAMETER", "CON",
                                      "MASK",  "BEZIER",   "IMAGE",   "FILEWIN"};
  const int k = static_cast<int>(kind);
  return k >= 0 && k < engine::kItemKindCount ? names[k] : "?";
}

std::string trimmed(const std::array<char, engine::kSectionNameLength>& name) {
  std::string text(name.begin(), name.end());
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The listing's output: numbers are written exactly as printf's %g and %6.2f
// would write them, into one buffer written in large blocks (formatting the
// numbers was most of the run time of a large design).
class Listing {
 public:
  ~Listing() { flush(); }
  Listing& text(std::string_view s) {
    buffer_.append(s);
    if (buffer_.size() >= kFlushBytes) flush();
    return *this;
  }
  Listing& general(float value) {  // %g
    char digits[platform::kNumberTextRoom];
    const char* end = platform::writeGeneralNumber(value, digits);
    return text(std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  Listing& point(float x, float y) { return general(x).text(",").general(y); }
  Listing& hundredths(int n, int width) {  // %*.2f of n / 100
    char digits[platform::kNumberTextRoom];
    const char* end = platform::writeHundredths(n, digits);
    const int length = static_cast<int>(end - digits);
    if (length < width) buffer_.append(static_cast<size_t>(width - length), ' ');
    return text(std::string_view(digits, static_cast<size_t>(length)));
  }
  Listing& integer(int value) {
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return text(std::string_view(digits, static_cast<size_t>(end - digits)));
  }
  Listing& indent(int count) {
    buffer_.append(static_cast<size_t>(count), ' ');
    return *this;
  }
  void flush() {
    if (!buffer_.empty()) std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
    buffer_.clear();
  }

 private:
  static constexpr size_t kFlushBytes = 1 << 16;
  std::string buffer_;
};

void printEntry(Listing& out, const engine::SectionEntry& entry, int depth, int& sections, int& items) {
  out.indent(depth * 2).hundredths(entry.number(), 6).text(" ");
  if (const engine::ItemTreeNode* section = entry.section) {
    ++sections;
    out.text("SECTION ").text(platform::escapeControlChars(trimmed(section->record->name)));
    if (section->kind == engine::kExternalNode) out.text(" (external)");
    out.text("\n");
    return;
  }
  ++items;
  const engine::Item* item = entry.item;
  out.text(kindName(item->kind));
  if (const auto* line = engine::asLine(item)) {
    const auto& g = line->geometry;
    if (g.radius < 0) {
      out.text(" ").point(g.start.x, g.start.y).text(" to ").point(g.end.x, g.end.y);
    } else {
      out.text(" arc ").point(g.start.x, g.start.y).text(" to ").point(g.end.x, g.end.y);
      out.text(" centre ").point(g.centre.x, g.centre.y).text(" radius ").general(g.radius);
    }
  } else if (const auto* text = engine::asText(item)) {
    out.text(" at ").point(text->placement.position.x, text->placement.position.y);
    out.text(" \"").text(platform::escapeControlChars(engine::stringToStd(text->text))).text("\"");
  }
  out.text("\n");
}

// Loads the design through the engine's load entry, as a document open does,
// and lists what the engine holds for it.
int showDesign(const std::string& path) {
  shell::LoadedDesign design(path);
  if (!design.loaded()) return 1;
  Listing out;
  out.text(path).text("\n");
  int sections = 0, items = 0;
  engine::walkSectionTree(design.workspace().root, [&](const engine::SectionEntry& entry, int depth) {
    printEntry(out, entry, depth, sections, items);
  });
  out.integer(sections).text(" sections, ").integer(items).text(" items\n");
  return design.doneCode();
}

}  // namespace

namespace shell {

int dumpDesign(const std::vector<std::string>& arguments) {
  if (arguments.size() > 1) {
    std::fprintf(stderr, "Zoreza: --dump takes one design file\n");
    return 2;
  }
  return showDesign(arguments.empty() ? std::string(ZOREZA_SAMPLE_FILE) : arguments[0]);
}

}  // namespace shell
