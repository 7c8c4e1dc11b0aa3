// Path texts reach the foundation library from the environment, the
// registry and preference files: any text must normalise, split into
// parents and names and join without a crash or a loop. Normalising twice
// changes nothing, every chain of parents comes to rest, and the native
// form of an absolute path reads back as the path.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/encoding.h"
#include "foundation/exceptions.h"
#include "foundation/path_name.h"
#include "foundation/strings.h"

namespace {

using foundation::GEncoding;
using foundation::GPathName;
using foundation::GString;

bool sameText(const GPathName& a, const GPathName& b) { return a.GetPath() == b.GetPath(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 4096) return 0;
  const int32_t half = static_cast<int32_t>(size / 2);
  GEncoding* encoding = (data[0] & 1) != 0 ? GEncoding::UTF8() : GEncoding::Unicode();
  // UTF-16 text is whole units.
  int32_t length = static_cast<int32_t>(size) - 1;
  if (encoding == GEncoding::Unicode()) length &= ~1;
  const GPathName path(GString(data + 1, length, encoding));

  GPathName again(path.GetPath());
  if (!sameText(again, path)) std::abort();

  GPathName current(path);
  bool rested = false;
  for (size_t step = 0; step <= size + 2; ++step) {
    GPathName parent = current.GetParent();
    if (sameText(parent, current) || parent.IsEmpty()) {
      rested = true;
      break;
    }
    current = parent;
  }
  if (!rested) std::abort();
  (void)path.CountComponents();

  if (!path.IsRelative() && path.GetPath().Length() > 0) {
    GString native = path.GetLongNativePath();
    GPathName back;
    back.SetNativePath(native);
    // Backslashes of the generic form become separators on the way back.
    // A server named "?" reads as the long-path prefix.
    GString generic = path.GetPath();
    const bool plain = generic.FindLastChar(u'\\', generic.UnitCount() - 1) < 0 &&
                       !path.IsWithin(GPathName("//?"));
    if (plain && !sameText(back, path)) std::abort();
  }

  GPathName edited(path);
  edited.SetExtension(GString(data + half, static_cast<int32_t>(size) - half, GEncoding::UTF8()));
  edited.SetFileName(GString(data, half, GEncoding::UTF8()));
  try {
    edited.Append(GPathName(GString(data + half, static_cast<int32_t>(size) - half, GEncoding::UTF8())));
  } catch (const foundation::GException&) {
    // Not a relative path: refused.
  }
  (void)edited.IsWithin(path);
  (void)(edited == path);
  return 0;
}
