#pragma once
// The serial-port object the user interface registers for machine output:
// opaque to the engine, passed on by the machine drivers when a device
// string names the serial port ("SER"). Null until registered; not owned.
namespace engine {

void setSerialPortObject(void* port);
void* serialPortObject();

}  // namespace engine
