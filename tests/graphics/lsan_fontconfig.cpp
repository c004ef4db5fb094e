// Sanitizer builds: fontconfig keeps a few blocks of its configuration parse unreachable for the
// life of the process (the library's, not ours); the leak checker of these tests is told so.
extern "C" __attribute__((weak, used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
