/*
 * Converts code-page bytes to UTF-8 and passes the system code-page setting through to the
 * platform layer, with code page 0 resolved before any conversion.
 */
#include "engine/files/text_encoding.h"

#include "platform/settings.h"
#include "platform/strings.h"

namespace engine {

bool codePageKnown(std::int32_t codePage) {
  return codePage >= 0 && platform::isCodePageAvailable(static_cast<unsigned>(codePage));
}

std::int32_t systemCodePage() { return static_cast<std::int32_t>(platform::systemCodePage()); }

void setSystemCodePage(std::int32_t codePage) {
  // Negative values become 0 as well, instead of wrapping to a huge unsigned number in the cast.
  platform::setSystemCodePage(codePage > 0 ? static_cast<unsigned>(codePage) : 0u);
}

std::string codePageBytesToUtf8(std::string_view bytes, std::int32_t codePage) {
  if (codePage == 0) codePage = systemCodePage();
  // 65001 is UTF-8 itself, so the bytes are copied without decoding.
  if (codePage == 65001) return std::string(bytes);
  return platform::codePageCharsToUtf8(bytes.data(), static_cast<int>(bytes.size()),
                                       static_cast<unsigned>(codePage));
}

}  // namespace engine
