#include "engine/files/text_encoding.h"

#include <string>
#include <vector>

#include <unicode/ucnv.h>

namespace engine {

namespace {

UConverter* openCodePage(std::int32_t codePage) {
  UErrorCode err = U_ZERO_ERROR;
  for (const char* prefix : {"windows-", "cp", "ibm-"}) {
    err = U_ZERO_ERROR;
    const std::string name = prefix + std::to_string(codePage);
    UConverter* conv = ucnv_open(name.c_str(), &err);
    if (U_SUCCESS(err) && conv) return conv;
  }
  return nullptr;
}

}  // namespace

std::int32_t systemCodePage() { return 1252; }

bool codePageKnown(std::int32_t codePage) {
  if (codePage == 65001 || codePage == 0) return true;
  if (codePage < 0) return false;
  UConverter* conv = openCodePage(codePage);
  if (!conv) return false;
  ucnv_close(conv);
  return true;
}

std::string codePageBytesToUtf8(std::string_view bytes, std::int32_t codePage) {
  if (codePage == 0) codePage = systemCodePage();
  if (codePage == 65001) return std::string(bytes);
  UConverter* conv = openCodePage(codePage);
  if (!conv) return std::string(bytes);
  UErrorCode err = U_ZERO_ERROR;
  std::vector<UChar> wide(bytes.size() * 2 + 1);
  const int32_t n = ucnv_toUChars(conv, wide.data(), static_cast<int32_t>(wide.size()),
                                  bytes.data(), static_cast<int32_t>(bytes.size()), &err);
  ucnv_close(conv);
  if (U_FAILURE(err)) return std::string(bytes);
  UConverter* utf8 = ucnv_open("UTF-8", &err);
  std::string out(static_cast<size_t>(n) * 3 + 1, '\0');
  const int32_t m = ucnv_fromUChars(utf8, out.data(), static_cast<int32_t>(out.size()), wide.data(), n, &err);
  ucnv_close(utf8);
  if (U_FAILURE(err)) return std::string(bytes);
  out.resize(static_cast<size_t>(m));
  return out;
}

}  // namespace engine
