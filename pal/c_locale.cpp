/*
 * Switches the calling thread to one shared "C" locale, created on first use, and restores the
 * previous locale on destruction.
 */
#include "pal/c_locale.h"

#include <locale.h>

namespace pal {

namespace {

locale_t cLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

}  // namespace

CLocaleScope::CLocaleScope() {
  if (locale_t c = cLocale()) previous_ = uselocale(c);
}

CLocaleScope::~CLocaleScope() {
  if (previous_) uselocale(static_cast<locale_t>(previous_));
}

}  // namespace pal
