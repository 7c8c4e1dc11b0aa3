#include "pal/display.h"

namespace pal {

namespace {
DisplayCaps& installed() {
  static DisplayCaps caps;
  return caps;
}
}  // namespace

DisplayCaps displayCaps() { return installed(); }
void setDisplayCaps(const DisplayCaps& caps) { installed() = caps; }

}  // namespace pal
