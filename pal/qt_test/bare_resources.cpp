// Setting the linked resource libraries aside for a test.
#include "pal/qt_test/bare_resources.h"

#include <utility>

#include "pal/resources/resource_chain.h"

namespace pal_test {

BareResources::BareResources()
    : libraries_(std::exchange(pal::res::resourceChain().libraries, {})),
      table_(std::exchange(pal::resourceTable(), {})) {}

void BareResources::relink() {
  auto& chain = pal::res::resourceChain();
  // Libraries linked while the test ran stay linked, after the ones set aside.
  for (auto& library : chain.libraries) libraries_.push_back(std::move(library));
  chain.libraries = std::move(libraries_);
  libraries_.clear();
}

BareResources::~BareResources() {
  relink();
  pal::resourceTable() = std::move(table_);
}

}  // namespace pal_test
