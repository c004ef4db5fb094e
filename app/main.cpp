// The program's entry point. Depends on: app/app.h.
#include "app/app.h"

int main(int argc, char** argv) { return AppMain(argc, argv); }
