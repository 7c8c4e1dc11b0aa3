// Linked into the fold tests' second program: released fold-model records go
// straight back to the general allocator, so that the sanitizers see a use
// of a released record and a leak of one never released. This definition
// replaces the library's weak one (fold/model/record_lists.cpp); the fold
// library itself is compiled once.
#include "fold/model/record_lists.h"

namespace fold {

bool recordsReallyFreed() { return true; }

}  // namespace fold
