// zentrovel: a terminal host for the Zentrovel module. It loads the module
// through its three exports, as the file manager does, opens the converter
// at once, and shows its plugins menu when the converter is closed.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "Clipboard.h"
#include "CodePage.h"
#include "ConvertCommand.h"
#include "Host.h"
#include "HostText.h"
#include "Menu.h"
#include "Messages.h"
#include "ModuleLoader.h"
#include "Options.h"
#include "SunspotCommand.h"
#include "Terminal.h"

namespace {

int Fail(const std::string &message, int status) {
    TerminalClose();
    std::fprintf(stderr, "zentrovel: %s\n", message.c_str());
    return status;
}

int Run(const Options &options) {
    // --self-test-frame reads no keys: it needs no terminal on stdin, and
    // prints text when stdout is no terminal either.
    bool textFrame = options.selfTestFrame && isatty(STDOUT_FILENO) == 0;
    if (!options.selfTestFrame && (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0))
        return Fail("standard input and output must be a terminal", 2);

    LoadedModule module;
    std::string error;
    std::string path;
    if (!FindModule(options.module, path, error) || !LoadModule(path, module, error)) return Fail(error, 1);

    SelectCodePage(UserLanguageIsRussian() ? "IBM866" : "IBM437");
    SelectHostLanguage(UserLanguageIsRussian() && CharsetShowsCyrillic());
    SetClipboardCommand(options.clipboardCommand);
    SetFrameMode(!options.selfTestFrame ? FrameMode::Interactive
                 : textFrame            ? FrameMode::SelfTestText
                                        : FrameMode::SelfTestTerminal);
    if (!textFrame && !TerminalOpen(error)) return Fail(error, 1);

    // As the file manager does: start the module, ask for its menu entry,
    // and here open the converter at once.
    StartModule(module);
    ModuleMenuEntries(module);
    OpenModule(module, 0);

    // The plugins menu after each closing, its entries asked for anew.
    MenuModel menu;
    while (!options.selfTestFrame && PendingSignal() == 0 && !HostFailed(error)) {
        menu.entries.clear();
        for (const std::string &entry : ModuleMenuEntries(module)) menu.entries.push_back(DecodeTerminalText(entry));
        if (menu.entries.empty()) menu.entries.push_back(DecodeTerminalText(HostMessage(0)));
        int choice = RunMenu(menu, HostStatus());
        if (choice < 0) break;
        OpenModule(module, choice);
    }

    TerminalClose();
    if (HostFailed(error)) return Fail(error, 1);
    RaisePendingSignal();
    UnloadModule(module);
    return 0;
}

// The subcommands: `zentrovel NAME ...` runs the row's function with
// argv[0] = NAME. One row per subcommand.
struct Subcommand {
    const char *name;
    int (*run)(int argc, char **argv);
};

const Subcommand Subcommands[] = {
    {"convert", RunConvert},
    {"sunspots", RunSunspotsCommand},
};

}  // namespace

int main(int argc, char **argv) {
    if (argc >= 2) {
        for (const Subcommand &subcommand : Subcommands) {
            if (std::strcmp(argv[1], subcommand.name) == 0) return subcommand.run(argc - 1, argv + 1);
        }
    }

    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "zentrovel: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("zentrovel %s\n", ZV_VERSION);
        return 0;
    }

    // The locale gives the terminal's charset; a locale that is not installed
    // for every category still gives its character type when it can.
    if (std::setlocale(LC_ALL, "") == nullptr) std::setlocale(LC_CTYPE, "");
    InstallSignalHandlers();
    std::atexit(TerminalClose);
    try {
        return Run(options);
    } catch (const std::exception &failure) {
        return Fail(failure.what(), 1);
    } catch (...) {
        return Fail("unknown failure", 1);
    }
}
