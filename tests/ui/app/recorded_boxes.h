#pragma once
// Every modal request of a test (message boxes above all), recorded in
// order and answered with IDOK, while the object lives.
#include <utility>
#include <vector>

#include "pal/qt_wnd/modal.h"

namespace app_test {

class RecordedBoxes {
 public:
  RecordedBoxes() {
    previous_ = pal::setModalHandler([this](pal::ModalRequest& r) {
      requests.push_back(r);
      return static_cast<pal::INT_PTR>(pal::IDOK);
    });
  }
  ~RecordedBoxes() { pal::setModalHandler(std::move(previous_)); }
  RecordedBoxes(const RecordedBoxes&) = delete;
  RecordedBoxes& operator=(const RecordedBoxes&) = delete;
  std::vector<pal::ModalRequest> requests;

 private:
  pal::ModalHandler previous_;
};

}  // namespace app_test
