#include "ui/controls/window_keeper.h"

namespace {

WindowKeeper& keeper() {
  static WindowKeeper installed = nullptr;
  return installed;
}

}  // namespace

void SetWindowKeeper(WindowKeeper installed) { keeper() = installed; }
WindowKeeper GetWindowKeeper() { return keeper(); }
