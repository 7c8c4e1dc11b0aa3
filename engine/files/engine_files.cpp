#include "engine/files/file_layer.h"
#include "engine/interpreter/engine_globals.h"

namespace engine {

FileLayer& engineFiles() {
  static FileLayer files(engineGlobals().statusCode);
  return files;
}

}  // namespace engine
