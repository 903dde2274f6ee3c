/*
 * Passes the arguments, minus the program name, to `RunProgram`.
 */
#include <string>
#include <vector>

#include "app/Program.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return RunProgram(args);
}
