/*
 * Turns the command line into one action and its exit code. RunCommand first fills the command
 * table through the Register functions, then looks for a subcommand, and without one picks help,
 * validation, the headless run or the desktop game from the flags. Registration, lookup and the
 * usage text share the table, so a command must be registered before RunCommand searches for it.
 * Usage problems travel as UsageError to one handler, which prints them and returns 2.
 */
#include "app/Commands.h"

#include <cstdio>
#include <map>

#include "app/ContentValidator.h"
#include "app/DbCommand.h"
#include "app/DesktopGame.h"
#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "app/Replay.h"
#include "app/ReplayWatcher.h"
#include "app/StageSolver.h"
#include "app/StorageCommand.h"
#include "app/TowerPreview.h"
#include "online/OnlineComponents.h"
#include "platform/core/ContentStore.h"
#include "platform/core/Log.h"

namespace bh {

namespace {
struct Command {
  std::string usage;
  CommandFn fn;
};
// Built on the first call, so registration does not depend on the order in which static objects of
// different files are set up. As a sorted map it also lists the commands by name in the usage
// text.
std::map<std::string, Command>& Table() {
  static std::map<std::string, Command> t;
  return t;
}

void PrintUsage() {
  std::fprintf(stderr,
               "usage:\n"
               "  brindlehop --headless (--scene NAME_OR_PATH | --app) [--frames N] [--dt S] [--seed N] [--screen WxH]\n"
               "             [--input FILE] [--record FILE] [--dump FILE|-] [--data-dir DIR] [--server URL] [--stats]\n"
               "  brindlehop [--dev | --scene NAME] [--screen WxH] [--record FILE] [--server URL] [--stats]   (plays in a window:\n"
               "             the title; --dev chooses a scene, --scene plays one)\n"
               "  brindlehop --scene NAME --screenshot FILE.png [--at-frame K] [--frames N] [--input FILE] ...\n"
               "  brindlehop --validate-content\n"
               "  --record FILE writes a replay file (seed, dt, frames, screen, input, versions)\n");
  for (auto& [name, c] : Table()) std::fprintf(stderr, "  %s\n", c.usage.c_str());
}

// Problems go to stderr with exit code 2 and the success line to stdout, so a script can rely on
// the exit code alone.
int ValidateCommand() {
  auto problems = ValidateContent(ContentStore::DefaultRoot());
  for (auto& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
  if (!problems.empty()) {
    std::fprintf(stderr, "content: %zu problem(s)\n", problems.size());
    return 2;
  }
  std::fprintf(stdout, "content: ok\n");
  return 0;
}
}  // namespace

void RegisterCommand(const std::string& name, std::string usage, CommandFn fn) {
  // Assigning by name makes a second registration replace the first, so running
  // RegisterAllCommands again leaves no duplicates.
  Table()[name] = Command{std::move(usage), std::move(fn)};
}

void RegisterAllCommands() {
  // Each folder that brings a tool command adds its registration here.
  RegisterReplayCommand();
  RegisterWatchCommand();
  RegisterPreviewCommand();
  RegisterSolveCommand();
  RegisterDbCommand();
  RegisterStorageCommand();
}

int RunCommand(int argc, char** argv) {
  RegisterAllComponents();
  RegisterAllCommands();
  CommandLine cl(argc, argv);
  try {
    // A subcommand wins over the flags: in "db get x --help" the db command receives --help
    // itself.
    const std::string sub = cl.Subcommand();
    if (!sub.empty()) {
      auto it = Table().find(sub);
      if (it == Table().end()) {
        std::fprintf(stderr, "brindlehop: unknown command \"%s\"\n", sub.c_str());
        PrintUsage();
        return 2;
      }
      return it->second.fn(cl);
    }
    if (cl.Has("--help") || cl.Has("-h")) {
      PrintUsage();
      return 0;
    }
    if (cl.Has("--validate-content")) return ValidateCommand();
    if (cl.Has("--headless")) {
      static const std::vector<std::string> known{"--headless", "--app", "--scene", "--frames", "--dt", "--seed", "--screen",
                                                  "--input", "--record", "--dump", "--data-dir", "--server", "--stats", "--log"};
      // Each run mode has its own list: --screenshot together with --headless is refused here,
      // since only the desktop list has it.
      if (auto bad = cl.Unknown(known); !bad.empty()) throw UsageError{"unknown option " + bad.front()};
      return RunHeadless(ParseRunOptions(cl));
    }
    static const std::vector<std::string> desktop{"--app", "--dev", "--scene", "--frames", "--dt", "--seed", "--screen", "--input",
                                                  "--record", "--dump", "--data-dir", "--server", "--screenshot", "--at-frame",
                                                  "--stats", "--log"};
    if (auto bad = cl.Unknown(desktop); !bad.empty()) throw UsageError{"unknown option " + bad.front()};
    return RunDesktop(ParseDesktopOptions(cl));
  } catch (const UsageError& e) {
    // Also reached by what a subcommand's function throws, since it is called inside the try.
    std::fprintf(stderr, "brindlehop: %s\n", e.message.c_str());
    return 2;
  }
}

}  // namespace bh
