/*
 * Turns the command line into an options record and supplies the help text. Arguments are read
 * from left to right, and the first one that is unknown or lacks its value ends the parsing with
 * an error text and false. Options read before that point remain set in the record. Help and
 * version merely raise flags, which the caller has to act on.
 */
#include "Options.h"

#include <cstring>

#include "ModuleLoader.h"

bool ParseOptions(int argc, char **argv, Options &options, std::string &error) {
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // Reads a value from either "--module=PATH" or "--module PATH". It captures i by
        // reference, so taking the next argument also moves the loop past it.
        auto value = [&](std::string &target) {
            std::size_t equals = argument.find('=');
            if (equals != std::string::npos) {
                // Only the first '=' separates, so "--clipboard-command=env A=b" gives "env A=b".
                // Nothing after the '=' gives an empty value, not an error.
                target = argument.substr(equals + 1);
                return true;
            }
            if (i + 1 >= argc) {
                error = "option " + argument + " needs a value";
                return false;
            }
            // The next argument is taken whatever it looks like: "--module --help" makes "--help"
            // the path.
            target = argv[++i];
            return true;
        };
        // Without an '=', find returns npos and substr yields the whole argument. The flags are
        // compared with the full argument instead, so "--version=1" is rejected as unknown.
        std::string name = argument.substr(0, argument.find('='));
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--self-test-frame") {
            options.selfTestFrame = true;
        } else if (name == "--module") {
            // A repeated option overwrites the earlier value, so the last one counts.
            if (!value(options.module)) return false;
        } else if (name == "--clipboard-command") {
            if (!value(options.clipboardCommand)) return false;
        } else {
            // Plain words end up here too. The convert and sunspots commands named in the help
            // text therefore have to be handled before this function is called.
            error = "unknown option " + argument + " (see --help)";
            return false;
        }
    }
    return true;
}

// Returns a string constant that must not be freed. ZV_MODULE_DIR_FROM_BIN has to be a string
// literal, because the compiler joins it with its neighbours; FindModule uses the same macro, so
// the help names the folder really searched. The options and keys are written out by hand, so a
// change in ParseOptions or in the key table needs a matching change here.
const char *UsageText() {
    return "Usage: zentrovel [OPTION]...\n"
           "  or:  zentrovel convert [OPTION]... [VALUE]...\n"
           "  or:  zentrovel sunspots import FILE [--to PATH] [--partial] [--dry-run]\n"
           "Opens the Zentrovel date converter in the terminal: a host that loads the\n"
           "converter module as the file manager does and shows its dialog.\n"
           "`zentrovel convert` converts lists of instants for scripts, with no terminal\n"
           "(see zentrovel convert --help). `zentrovel sunspots import` turns a published\n"
           "sunspot series into the module's yearly.plt (see zentrovel sunspots --help).\n"
           "\n"
           "  --module PATH             load the module from PATH (the file, or its folder);\n"
           "                            by default Zentrovel.so beside this program, or in\n"
           "                            " ZV_MODULE_DIR_FROM_BIN
           " relative to it\n"
           "  --clipboard-command CMD   give copied text to CMD on its standard input; CMD\n"
           "                            is split into words as the shell quotes ('...',\n"
           "                            \"...\", \\) but run without a shell: nothing is\n"
           "                            expanded (also ZENTROVEL_CLIPBOARD_COMMAND)\n"
           "  --self-test-frame         draw the first dialog in the terminal and exit at\n"
           "                            once; when standard output is not a terminal, print\n"
           "                            the dialog as text instead\n"
           "  --help                    show this help and exit\n"
           "  --version                 show the version and exit\n"
           "\n"
           "In the dialog: Tab, Shift+Tab, Up and Down move between fields and buttons;\n"
           "Alt+letter (or Esc then the letter within ESCDELAY ms, 100 by default)\n"
           "jumps to the field or presses the button of that hotkey; Enter confirms;\n"
           "Esc closes; F1 lists the keys. In a date or time, \".\" or \":\" ends a short\n"
           "group (1.1.2000), and a pasted date (2000-01-01T12:00) fills the date and\n"
           "time. Ins switches between insert and overwrite in plain fields, Ctrl+Y\n"
           "empties a field. In the plugins menu: Enter opens the converter again, Esc\n"
           "or F10 quits.\n"
           "\n"
           "Texts are Russian when LANG (or LC_ALL, LC_MESSAGES) is ru*. TZ sets the\n"
           "local time, LC_NUMERIC the decimal separator. See zentrovel(1).\n"
           "Without a clipboard command, copied text goes to wl-copy, xclip or xsel when\n"
           "a display is there, else to the terminal as an OSC 52 sequence, which the\n"
           "terminal may or may not pass on to the clipboard.\n";
}
