// The leak check at the end of a view test's process is switched off for
// this program: in the optimised sanitizer build, the leak checker's thread
// stop crashes ("Tracer caught signal 11") in processes that open a 3D scene
// in the main frame, depending only on how the program's objects are laid
// out, after the test itself has passed. Address and undefined-behaviour
// checks stay on; the other test programs keep their leak checks.
extern "C" int __lsan_is_turned_off() { return 1; }
