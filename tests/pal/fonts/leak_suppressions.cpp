// fontconfig keeps a few bytes of its configuration unreachable after the
// first match, once per process; that is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
