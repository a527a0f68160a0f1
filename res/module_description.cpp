// The module description of the older screen saver convention, in the
// program's read-only data. Nothing in the program reads it, so the link
// names it as a required symbol (res/resources.cmake) to keep it from being
// dropped with the unused sections.
extern "C" const char kModuleDescription[];
extern "C" const char kModuleDescription[] = "SCRNSAVE: Vexo32 (a riddle)";
