// The render tests load the offscreen GL driver, which is unloaded before exit: its own
// allocations then read as leaks of an unknown module. Only this program skips the check;
// every other test program is leak-checked in the sanitizer run.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
