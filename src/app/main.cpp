// brindlehop: the game, its headless runner and its tools.
#include <cstdio>
#include <string>

#include "app/Commands.h"

int main(int argc, char** argv) { return bh::RunCommand(argc, argv); }
