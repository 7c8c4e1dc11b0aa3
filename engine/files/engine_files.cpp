#include "engine/base/engine_status.h"
#include "engine/files/file_layer.h"

namespace engine {

FileLayer& engineFiles() {
  static FileLayer files(engineStatus().statusCode);
  return files;
}

}  // namespace engine
