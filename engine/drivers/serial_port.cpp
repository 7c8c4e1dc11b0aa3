// The registered serial-port object.
#include "engine/drivers/serial_port.h"

namespace engine {

namespace {
void*& registeredPort() {
  static void* port = nullptr;
  return port;
}
}  // namespace

void setSerialPortObject(void* port) { registeredPort() = port; }

void* serialPortObject() { return registeredPort(); }

}  // namespace engine
