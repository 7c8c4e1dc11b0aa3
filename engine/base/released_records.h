#pragma once
// Records kept on a free list for reuse (chains, bridge sets) stay readable
// memory of the process, so a use after release would go unnoticed. Under
// AddressSanitizer the bytes of a released record are marked unusable until
// the record is taken again, so the same code runs in every build and the
// sanitizer still reports a record touched while it is on its list. In
// other builds both calls do nothing.
#include <cstddef>

namespace engine {

// The bytes [record, record + bytes) are not to be touched until marked in use.
void markRecordReleased(const void* record, size_t bytes);
void markRecordInUse(const void* record, size_t bytes);

}  // namespace engine
