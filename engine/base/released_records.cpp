/*
 * Both calls forward to AddressSanitizer's poisoning macros when one of the compiler tests below
 * finds it (GCC defines a macro, Clang answers through __has_feature), and otherwise just discard
 * their arguments.
 */
#include "engine/base/released_records.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZOREZA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOREZA_ASAN 1
#endif
#endif

#if defined(ZOREZA_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {

void markRecordReleased(const void* record, size_t bytes) {
#if defined(ZOREZA_ASAN)
  ASAN_POISON_MEMORY_REGION(record, bytes);
#else
  (void)record;
  (void)bytes;
#endif
}

void markRecordInUse(const void* record, size_t bytes) {
#if defined(ZOREZA_ASAN)
  ASAN_UNPOISON_MEMORY_REGION(record, bytes);
#else
  (void)record;
  (void)bytes;
#endif
}

}  // namespace engine
