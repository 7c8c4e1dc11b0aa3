// The sanitizers' defaults of the test programs. The leak check at the end of
// a process reads the dynamic TLS blocks that the address sanitizer records
// from __tls_get_addr; once the software OpenGL driver is loaded, one such
// record of the main thread can name a block outside the address space, and
// the check crashes ("Tracer caught signal 11") after the tests have passed.
// Dynamic TLS blocks are therefore not recorded: the program's own modules
// are linked at start-up and keep their thread data in static TLS, which the
// leak check still reads.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
