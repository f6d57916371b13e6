#pragma once
// The program's commands: the game, the headless runner, content validation and the tools
// that later folders add (db, preview, replay).
#include <functional>
#include <string>

#include "app/CommandLine.h"

namespace bh {

/// A subcommand ("db", "preview", "replay"): gets the whole command line, returns the exit code.
using CommandFn = std::function<int(const CommandLine&)>;
void RegisterCommand(const std::string& name, std::string usage, CommandFn fn);

/// Registers every command of the program.
void RegisterAllCommands();
int RunCommand(int argc, char** argv);

}  // namespace bh
