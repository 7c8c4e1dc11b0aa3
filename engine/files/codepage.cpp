#include "engine/files/codepage.h"

#include <vector>

#include "engine/files/text_encoding.h"

namespace engine {

namespace {
// Version code of this engine (26.07).
constexpr int kEngineVersionCode = 2607;
}  // namespace

std::uint16_t engineFormatVersion() {
  return static_cast<std::uint16_t>(kEngineVersionCode * 10 + 4000);
}

void initCodePageConverter(CodePageConverter& converter) {
  converter.storedTexts.clear();
  converter.codePage = 0;
  converter.formatVersion = engineFormatVersion();
}

StoredTextMap& textMapOfKind(CodePageConverter& converter, std::int32_t kind) {
  auto& slot = converter.storedTexts[kind];
  if (!slot) slot = std::make_shared<StoredTextMap>();
  return *slot;
}

void convertText(const CodePageConverter& converter, std::string& out, std::string_view text,
                 std::int32_t kind, std::int32_t key1, std::int32_t key2) {
  out.clear();
  if (text.empty()) return;
  if (converter.codePage == kCodePageUtf8) {
    out.assign(text);
    return;
  }
  if (converter.formatVersion < kFirstStoredTextVersion) {
    out = codePageBytesToUtf8(text, converter.codePage);
    return;
  }
  auto found = converter.storedTexts.find(kind);
  if (found != converter.storedTexts.end() && found->second) {
    auto entry = found->second->find({key1, key2});
    if (entry != found->second->end()) {
      out = entry->second;
      return;
    }
  }
  out.assign(text);
}

}  // namespace engine
