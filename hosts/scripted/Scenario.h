// The scenario language of the scripted host: one command a line, parsed
// whole before the module is loaded (tests/scenarios/README.md describes it).
#pragma once

#include <string>
#include <vector>

enum class Command {
    Open,               // open [from]
    Esc,                // esc
    Close,              // enter <item> / press <item>
    Type,               // type <item> <text>
    Expect,             // expect <item> <text>
    ExpectEmpty,        // expect-empty <item>...
    ExpectShape,        // expect-shape <item> <pattern>
    ExpectSame,         // expect-same <item> <item>
    ExpectFocus,        // expect-focus <item>
    ExpectLayout,       // expect-layout [except <item> flags <number>]
    ExpectClipboard,    // expect-clipboard [<text>], or quoted lines and an optional ...
    ExpectNoClipboard,  // expect-no-clipboard
    ExpectMenu,         // expect-menu <text>
    Snapshot,           // snapshot
    ExpectUnchanged,    // expect-unchanged [except <item>...]
    Dump,               // dump
};

struct Step {
    int line = 0;  // 1-based line of the command in the file
    Command command = Command::Dump;
    std::vector<int> items;   // item indices, in the order written
    std::string text;         // the text or pattern argument
    int number = 0;           // open: where from; enter/press: the index returned;
                              // expect-layout: the flags wanted of items[0]
    bool prefixOnly = false;  // expect-clipboard: the text may be followed by more
};

// Where a command may stand: inside a showing of the dialog (between open
// and esc), between openings, or in both places.
enum class Placement { InShowing, BetweenOpenings, Anywhere };
Placement PlacementOf(Command command);

// Parses the whole scenario text and checks that every command stands where
// it may and that the last opening is closed with esc. Returns false and sets
// error to "line N: ..." on the first line that is wrong.
bool ParseScenario(const std::string &source, std::vector<Step> &steps, std::string &error);

// Returns the index of an item name (DateUTC, JD, ...) or -1 when unknown.
int ItemIndexOfName(const std::string &name);

// Returns the name of an item index for messages ("JD", or "item 5").
std::string ItemName(int index);

// Returns text with bytes outside printable ASCII written as \xNN, quoted.
std::string QuoteText(const std::string &text);
