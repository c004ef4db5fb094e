// Sanitizer builds only: the leak checker's suppressions for every program of the tree (the game,
// the tools, the tests and the benchmarks link this one object; see the top CMakeLists.txt).
// Only blocks that libraries keep for the life of the process belong here, never our own.
//
//   libfontconfig  the configuration parse and its caches are held until exit, unreachable from
//                  any pointer the leak checker can see.
//   libcairo       its font and pattern caches (filled through fontconfig by the art tools) are
//                  freed only by a debugging call no program should need to make.
extern "C" __attribute__((weak, used, visibility("default"))) const char*
__lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libcairo.so\n";
}
