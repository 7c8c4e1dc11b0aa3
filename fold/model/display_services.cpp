#include "fold/model/display_services.h"

namespace fold {

namespace {

DisplayReleaseServices& installed() {
  static DisplayReleaseServices services;
  return services;
}

}  // namespace

void installDisplayReleaseServices(const DisplayReleaseServices& services) {
  installed() = services;
}

const DisplayReleaseServices& displayReleaseServices() {
  return installed();
}

}  // namespace fold
