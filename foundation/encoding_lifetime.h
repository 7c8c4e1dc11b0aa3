#pragma once
// The encodings after the library's end: the next getter installs them
// again, so that texts used after a stop (or by a later start) still have
// their encodings.

namespace foundation {

void AllowEncodingReinstall();

}  // namespace foundation
