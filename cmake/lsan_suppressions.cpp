// Sanitizer builds only: the leak checker's suppressions for every program of the tree (the game,
// the tools, the tests and the benchmarks link this one object; see the top CMakeLists.txt).
// Only blocks that a library keeps for the life of the process belong here, never our own: an
// entry matches every allocation made inside the library, so one for a library whose objects we
// create and free (cairo's surfaces, FreeType's faces) would hide our own leaks of them.
//
//   libfontconfig  the configuration parse and its caches are held until exit, unreachable from
//                  any pointer the leak checker can see.
extern "C" __attribute__((weak, used, visibility("default"))) const char*
__lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
