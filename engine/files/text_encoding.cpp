#include "engine/files/text_encoding.h"

#include <cstdlib>

#include "platform/settings.h"
#include "platform/strings.h"

namespace engine {

namespace {
std::int32_t overrideCodePage = 0;
}  // namespace

bool codePageKnown(std::int32_t codePage) {
  return codePage >= 0 && platform::isCodePageAvailable(static_cast<unsigned>(codePage));
}

std::int32_t systemCodePage() {
  if (overrideCodePage > 0) return overrideCodePage;
  const std::string configured = platform::configValue("CODEPAGE");
  if (!configured.empty()) {
    char* end = nullptr;
    const long value = std::strtol(configured.c_str(), &end, 10);
    if (end && *end == '\0' && value > 0 && value < 65536 && codePageKnown(static_cast<std::int32_t>(value)))
      return static_cast<std::int32_t>(value);
  }
  return static_cast<std::int32_t>(platform::ansiCodePage());
}

void setSystemCodePage(std::int32_t codePage) { overrideCodePage = codePage > 0 ? codePage : 0; }

std::string codePageBytesToUtf8(std::string_view bytes, std::int32_t codePage) {
  if (codePage == 0) codePage = systemCodePage();
  if (codePage == 65001) return std::string(bytes);
  return platform::codePageCharsToUtf8(bytes.data(), static_cast<int>(bytes.size()),
                                       static_cast<unsigned>(codePage));
}

}  // namespace engine
