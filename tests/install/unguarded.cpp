// A program that loads libraries the way Tavik must not: by bare name, with the default
// search order, which looks in the program's own folder first. install_probe runs it from the
// folder of the planted libraries to see that the plant works under this check's load order
// (each library's ".loaded" file appears); only then does no such file from Tavik, its
// installer and its uninstaller mean anything.
//
//   unguarded.exe NAME...    loads each NAME with LoadLibraryW; exit code: how many failed
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  int failed = 0;
  for (int i = 1; i < argc; ++i) {
    if (!LoadLibraryW(argv[i])) ++failed;
  }
  return failed;
}
