// The ringfall program: set-up from the options, the frame loop, and the exit steps.
#pragma once
#include <string>
#include <vector>

// Runs the program; returns the process exit code (2 for bad options, files, data or scripts).
int RunProgram(const std::vector<std::string>& args);
