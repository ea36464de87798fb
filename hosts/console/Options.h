// The command line of zentrovel.
#pragma once

#include <string>

struct Options {
    bool help = false;
    bool version = false;
    bool selfTestFrame = false;
    std::string module;            // --module PATH
    std::string clipboardCommand;  // --clipboard-command CMD
};

// Parses argv. Returns false, with `error` set, on an unknown option or a
// missing value.
bool ParseOptions(int argc, char **argv, Options &options, std::string &error);

// The --help text.
const char *UsageText();
