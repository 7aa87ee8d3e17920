#pragma once

#include "tools/CliCommand.h"

namespace malvor::cli {

// The tool run with the arguments of main: usage, a command's own help, or
// the command, its output checked to the end. Returns the exit status.
int runTool(std::span<const CliCommand> commands, int argc, char** argv);

} // namespace malvor::cli
