#pragma once
// For a test that builds its own resources: while it lives, the resource
// chain holds no linked resource library and the resource table is empty, as
// in a process that never loaded the library; the libraries and the table's
// entries come back when it ends. A test program whose other suites load the
// resource library holds one in each fixture that expects none.
#include <memory>
#include <vector>

#include "pal/qt_wnd/resource_table.h"
#include "pal/resources/resource_module.h"

namespace pal_test {

class BareResources {
 public:
  BareResources();
  ~BareResources();
  BareResources(const BareResources&) = delete;
  BareResources& operator=(const BareResources&) = delete;

  // Links the libraries set aside again now, before those linked since (a
  // test that goes on to use the resource library, which loads only once a
  // process).
  void relink();

 private:
  std::vector<std::unique_ptr<pal::res::ResourceModule>> libraries_;
  pal::ResourceTable table_;
};

}  // namespace pal_test
