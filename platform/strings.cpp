#include "platform/strings.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstring>
#include <memory>
#include <string>

namespace platform {

namespace {

icu::UnicodeString fromUtf8(const char* s) {
  return s ? icu::UnicodeString::fromUTF8(s) : icu::UnicodeString();
}

// The user's locale for linguistic rules. The POSIX locale's collation is
// plain code-point order, which has no notion of case: the root rules stand in.
icu::Locale userLocale() {
  icu::Locale loc = icu::Locale::getDefault();
  if (std::strcmp(loc.getVariant(), "POSIX") == 0) return icu::Locale::getRoot();
  return loc;
}

// One collator per thread and strength, made again when the locale changes.
icu::Collator* collator(icu::Collator::ECollationStrength strength) {
  struct Cached {
    std::string locale;
    std::unique_ptr<icu::Collator> coll;
  };
  thread_local Cached cache[2];
  Cached& c = cache[strength == icu::Collator::SECONDARY ? 0 : 1];
  icu::Locale loc = userLocale();
  if (!c.coll || c.locale != loc.getName()) {
    UErrorCode err = U_ZERO_ERROR;
    c.coll.reset(icu::Collator::createInstance(loc, err));
    if (U_FAILURE(err)) c.coll.reset();
    if (!c.coll) return nullptr;
    c.coll->setStrength(strength);
    c.locale = loc.getName();
  }
  return c.coll.get();
}

int collate(const char* a, const char* b, icu::Collator::ECollationStrength strength) {
  icu::Collator* coll = collator(strength);
  if (!coll) return -2;
  UErrorCode err = U_ZERO_ERROR;
  UCollationResult r = coll->compare(fromUtf8(a), fromUtf8(b), err);
  if (U_FAILURE(err)) return -2;
  return r == UCOL_LESS ? -1 : r == UCOL_EQUAL ? 0 : 1;
}

}  // namespace

int compareUtf8NoCase(const char* a, const char* b) { return collate(a, b, icu::Collator::SECONDARY); }

int compareUtf8Linguistic(const char* a, const char* b) { return collate(a, b, icu::Collator::TERTIARY); }

}  // namespace platform
