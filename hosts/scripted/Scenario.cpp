// Reading scenario files: a cursor over one line, with words, quoted texts
// with escapes, "repeat" runs, item names and integers.
#include "Scenario.h"

#include <cstdio>
#include <cstdlib>

#include "plugin/ConverterItemMap.h"

namespace {

struct NamedItem {
    const char *name;
    int index;
};

// One row per item that scenarios address by name.
// clang-format off
const NamedItem ItemNames[] = {
    {"Frame", ItemFrame},     {"DateUTC", ItemDateUTC}, {"TimeUTC", ItemTimeUTC},
    {"DowUTC", ItemDowUTC},   {"DateLoc", ItemDateLoc}, {"TimeLoc", ItemTimeLoc},
    {"DowLoc", ItemDowLoc},   {"DateJul", ItemDateJul}, {"JD", ItemJD},
    {"CarRot", ItemCarRot},   {"CMLong", ItemCMLong},   {"Year", ItemYear},
    {"Wolf", ItemWolf},       {"Now", ItemNow},         {"Copy", ItemCopy},
    {"Message", ItemMessage},
};
// clang-format on

struct NamedCommand {
    const char *name;
    Command command;
};

// Several words may share one command, as enter and press do. After the lookup only the error
// messages still use the word as written.
const NamedCommand CommandNames[] = {
    {"open", Command::Open},
    {"esc", Command::Esc},
    {"enter", Command::Close},
    {"press", Command::Close},
    {"type", Command::Type},
    {"expect", Command::Expect},
    {"expect-empty", Command::ExpectEmpty},
    {"expect-shape", Command::ExpectShape},
    {"expect-same", Command::ExpectSame},
    {"expect-focus", Command::ExpectFocus},
    {"expect-layout", Command::ExpectLayout},
    {"expect-clipboard", Command::ExpectClipboard},
    {"expect-no-clipboard", Command::ExpectNoClipboard},
    {"expect-menu", Command::ExpectMenu},
    {"snapshot", Command::Snapshot},
    {"expect-unchanged", Command::ExpectUnchanged},
    {"dump", Command::Dump},
};

// A 512-byte Data field: 511 bytes and the terminator, or 512 bytes that
// fill it without one.
constexpr std::size_t MaxTextLength = 512;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Returns -1 for a character that is no hexadecimal digit, so callers test for a negative value
// before they combine digits.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A cursor over one line of the scenario; every reader skips blanks first
// and sets error on failure.
class LineReader {
public:
    // The reader keeps a reference to the line, not a copy, so the string must outlive it; a
    // temporary must not be passed.
    explicit LineReader(const std::string &line) : text_(line) {}

    bool AtEnd() {
        SkipBlanks();
        return position_ >= text_.size();
    }

    bool StartsText() {
        SkipBlanks();
        return position_ < text_.size() && text_[position_] == '"';
    }

    // Only a blank or the end of the line ends a word, so a quote in its middle belongs to it:
    // JD"x" is one word. At the end of the line the result is empty, which callers use to detect a
    // missing argument.
    std::string Word() {
        SkipBlanks();
        std::size_t start = position_;
        while (position_ < text_.size() && !IsBlank(text_[position_])) ++position_;
        return text_.substr(start, position_ - start);
    }

    bool Integer(int &value, std::string &error) {
        std::string word = Word();
        char *end = nullptr;
        long parsed = word.empty() ? 0 : std::strtol(word.c_str(), &end, 10);
        // The empty word is tested first because end is still null then and must not be read. A
        // number too large for long comes back from strtol as the largest or smallest long, which
        // the range test refuses, and the limits also make the cast to int exact. For "12x" end
        // stops at the x, so the word is refused.
        if (word.empty() || *end != '\0' || parsed < -1000000 || parsed > 1000000) {
            error = "want an integer, got \"" + word + "\"";
            return false;
        }
        value = static_cast<int>(parsed);
        return true;
    }

    // An item name or an item number (0 to ConverterItemCount - 1); with
    // anyIndex, any integer.
    bool Item(int &index, std::string &error, bool anyIndex = false) {
        SkipBlanks();
        // The start of the word is kept so that, when the word is no item name, the cursor can go
        // back and Integer can read the same word again.
        std::size_t start = position_;
        std::string word = Word();
        int named = ItemIndexOfName(word);
        if (named >= 0) {
            index = named;
            return true;
        }
        position_ = start;
        if (word.empty() || !Integer(index, error) || (!anyIndex && (index < 0 || index >= ConverterItemCount))) {
            // This replaces the message Integer may have set, so that names are mentioned too.
            // After a number out of range, index already holds that number although the result is
            // false.
            error =
                "want an item name or a number 0.." + std::to_string(ConverterItemCount - 1) + ", got \"" + word + "\"";
            return false;
        }
        return true;
    }

    // A quoted text with escapes: \" \\ \r \n \t \xNN.
    bool Quoted(std::string &result, std::string &error) {
        // Characters are appended to result without clearing it, which lets Text join several
        // pieces. After a failure result may hold part of the text.
        SkipBlanks();
        if (position_ >= text_.size() || text_[position_] != '"') {
            error = "want a quoted text";
            return false;
        }
        ++position_;
        while (position_ < text_.size() && text_[position_] != '"') {
            char c = text_[position_++];
            if (c != '\\') {
                result += c;
                continue;
            }
            // A backslash as the last character of the line leaves the loop here and is reported
            // below as an unterminated text.
            if (position_ >= text_.size()) break;
            char escape = text_[position_++];
            switch (escape) {
            case '"': result += '"'; break;
            case '\\': result += '\\'; break;
            case 'r': result += '\r'; break;
            case 'n': result += '\n'; break;
            case 't': result += '\t'; break;
            case 'x': {
                // The cursor stands on the first digit, and both digits are checked against the
                // end of the line before it moves. Exactly two are taken: \x414 gives 4 * 16 + 1 =
                // 65, the letter A, followed by a plain 4.
                int high = position_ < text_.size() ? HexValue(text_[position_]) : -1;
                int low = position_ + 1 < text_.size() ? HexValue(text_[position_ + 1]) : -1;
                if (high < 0 || low < 0) {
                    error = "\\x wants two hexadecimal digits";
                    return false;
                }
                if (high == 0 && low == 0) {
                    error = "a text cannot hold a zero byte";
                    return false;
                }
                result += static_cast<char>(high * 16 + low);
                position_ += 2;
                break;
            }
            default: error = std::string("unknown escape \\") + escape; return false;
            }
        }
        if (position_ >= text_.size()) {
            error = "unterminated quoted text";
            return false;
        }
        ++position_;
        return true;
    }

    // The rest of the line as a text: quoted pieces and `repeat "<piece>" <count>`
    // runs, joined without separators.
    bool Text(std::string &result, std::string &error) {
        result.clear();
        // The body runs before the end is tested, so an empty rest of the line is an error and at
        // least one piece is required.
        do {
            if (StartsText()) {
                if (!Quoted(result, error)) return false;
                // In a do-while loop continue goes to the condition, so the loop still ends when
                // this was the last piece.
                continue;
            }
            std::string word = Word();
            if (word != "repeat") {
                error = "want a quoted text or repeat \"<text>\" <count>, got \"" + word + "\"";
                return false;
            }
            std::string piece;
            int count = 0;
            if (!Quoted(piece, error) || !Integer(count, error)) return false;
            if (count < 0 || piece.empty()) {
                error = "repeat wants a non-empty text and a count of 0 or more";
                return false;
            }
            // The loop stops once the text is longer than MaxTextLength, so a huge count costs
            // little while the excess stays visible to the length check for type. With a piece of
            // 2 bytes and a count of 1000000 it stops at 514 bytes.
            for (int i = 0; i < count && result.size() <= MaxTextLength; ++i) result += piece;
        } while (!AtEnd());
        return true;
    }

private:
    void SkipBlanks() {
        while (position_ < text_.size() && IsBlank(text_[position_])) ++position_;
    }

    const std::string &text_;
    std::size_t position_ = 0;
};

// Leaves command as it was when the word is unknown.
bool FindCommand(const std::string &word, Command &command) {
    for (const NamedCommand &named : CommandNames) {
        if (word == named.name) {
            command = named.command;
            return true;
        }
    }
    return false;
}

// Reads the arguments of one command line into step.
// One item or more, up to the end of the line.
bool ReadItemList(LineReader &reader, std::vector<int> &items, std::string &error) {
    // At least one item is required: on an empty rest Item fails on the empty word.
    do {
        int index = 0;
        if (!reader.Item(index, error)) return false;
        items.push_back(index);
    } while (!reader.AtEnd());
    return true;
}

// Expects step.command to be set already, as it decides which arguments are read. Each case takes
// only its own arguments, and the shared test at the end refuses anything left over, so a new case
// needs no such test. False always comes with error set.
bool ParseArguments(LineReader &reader, Step &step, std::string &error) {
    switch (step.command) {
    case Command::Open:
        step.number = 0;
        if (!reader.AtEnd() && !reader.Integer(step.number, error)) return false;
        break;
    case Command::Close:
        step.items.resize(1);
        // The last argument lets any integer within Integer's limits through, even one that is no
        // item, so step.items[0] may not be used as an index here without a check.
        if (!reader.Item(step.items[0], error, true)) return false;
        step.number = step.items[0];
        break;
    case Command::Type:
    case Command::Expect:
    case Command::ExpectShape:
        step.items.resize(1);
        if (!reader.Item(step.items[0], error) || !reader.Text(step.text, error)) return false;
        // Only typed text is held to the limit, and exactly 512 bytes are allowed; expected texts
        // are not refused for their length.
        if (step.command == Command::Type && step.text.size() > MaxTextLength) {
            error = "a typed text holds at most 512 bytes";
            return false;
        }
        break;
    case Command::ExpectSame:
        step.items.resize(2);
        if (!reader.Item(step.items[0], error) || !reader.Item(step.items[1], error)) return false;
        break;
    case Command::ExpectFocus:
        step.items.resize(1);
        if (!reader.Item(step.items[0], error)) return false;
        break;
    case Command::ExpectEmpty:
        if (!ReadItemList(reader, step.items, error)) return false;
        break;
    case Command::ExpectUnchanged:
        if (!reader.AtEnd()) {
            if (reader.Word() != "except") {
                error = "expect-unchanged takes nothing or \"except <item>...\"";
                return false;
            }
            if (!ReadItemList(reader, step.items, error)) return false;
        }
        break;
    case Command::ExpectMenu:
        if (!reader.Text(step.text, error)) return false;
        break;
    case Command::ExpectClipboard:
        // With nothing after the command the text stays empty here, and ParseScenario then
        // collects it from the quoted lines below.
        if (!reader.AtEnd()) {
            if (!reader.Text(step.text, error)) return false;
        }
        break;
    case Command::ExpectLayout:
        if (!reader.AtEnd()) {
            step.items.resize(1);
            // The operands run from left to right and each moves the cursor on, so their order is
            // the order of the words on the line. Whichever fails, the one message below replaces
            // its error.
            if (reader.Word() != "except" || !reader.Item(step.items[0], error) || reader.Word() != "flags" ||
                !reader.Integer(step.number, error)) {
                error = "expect-layout takes nothing or \"except <item> flags <number>\"";
                return false;
            }
        }
        break;
    case Command::Esc:
    case Command::ExpectNoClipboard:
    case Command::Snapshot:
    case Command::Dump: break;
    }
    if (!reader.AtEnd()) {
        error = "unexpected \"" + reader.Word() + "\" at the end of the line";
        return false;
    }
    return true;
}

std::vector<std::string> SplitLines(const std::string &source) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The test includes start == size, so a source ending in a line feed gives a last empty line,
    // and an empty source gives one empty line. Empty lines are kept because ParseScenario derives
    // line numbers from the index.
    while (start <= source.size()) {
        std::size_t end = source.find('\n', start);
        if (end == std::string::npos) end = source.size();
        std::string line = source.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The expected clipboard text of an expect-clipboard with no text of its
// own: the quoted lines that follow lines[last], joined by CR LF, and a last
// line "..." that lets the copied text go on after them. Leaves last at the
// last line read; on failure sets error, and errorLine when the fault is on
// a line of its own.
bool ReadClipboardLines(const std::vector<std::string> &lines, std::size_t &last, Step &step, std::string &error,
                        int &errorLine) {
    bool first = true;
    while (last + 1 < lines.size()) {
        // Looking for the marker uses up a word, so the same line is read again below with a fresh
        // reader if it is not the marker.
        LineReader marker(lines[last + 1]);
        if (marker.Word() == "..." && marker.AtEnd()) {
            // Whatever follows the lines given is not compared.
            if (!first) {
                step.prefixOnly = true;
                // The line break is part of the prefix, so the last given line must match as a
                // whole line: "A", "B" and the marker give A CR LF B CR LF.
                step.text += "\r\n";
                ++last;
            }
            break;
        }
        LineReader next(lines[last + 1]);
        if (!next.StartsText()) break;
        std::string piece;
        if (!next.Text(piece, error)) {
            // The line read is lines[last + 1], and reported numbers start at 1, hence the 2.
            errorLine = static_cast<int>(last) + 2;
            return false;
        }
        // A flag decides on the separator, and not whether step.text is empty, because the first
        // quoted line may itself be an empty text.
        step.text += first ? "" : "\r\n";
        step.text += piece;
        first = false;
        ++last;
    }
    if (first) {
        error = "expect-clipboard wants a text or quoted lines after it";
        return false;
    }
    return true;
}

// Returns why command cannot stand where it is (inside a showing of the
// dialog or not), or an empty text when it may.
std::string PlacementProblem(const std::string &word, Command command, bool inDialog) {
    Placement placement = PlacementOf(command);
    if (inDialog && placement == Placement::BetweenOpenings)
        return word + " cannot stand inside an opening; close the dialog with esc first";
    if (!inDialog && placement == Placement::InShowing) return word + " needs an open dialog (after open, before esc)";
    return "";
}

}  // namespace

// A command not listed here counts as InShowing, esc included, so a new command that may stand
// elsewhere needs its own case.
Placement PlacementOf(Command command) {
    switch (command) {
    case Command::Open:
    case Command::ExpectMenu: return Placement::BetweenOpenings;
    case Command::ExpectClipboard:
    case Command::ExpectNoClipboard: return Placement::Anywhere;
    default: return Placement::InShowing;
    }
}

// The comparison is exact, including upper and lower case; -1 means no such name, which makes
// LineReader::Item try the word as a number.
int ItemIndexOfName(const std::string &name) {
    for (const NamedItem &named : ItemNames) {
        if (name == named.name) return named.index;
    }
    return -1;
}

// An index without a row still gets a readable text, such as "item 99", but ItemIndexOfName does
// not turn that text back into an index.
std::string ItemName(int index) {
    for (const NamedItem &named : ItemNames) {
        if (index == named.index) return named.name;
    }
    return "item " + std::to_string(index);
}

// Writes text in the notation that LineReader::Quoted reads, so that output can be pasted into a
// scenario. A tab comes out as \x09, which reads back the same; a zero byte comes out as \x00,
// which Quoted refuses.
std::string QuoteText(const std::string &text) {
    std::string result = "\"";
    for (char c : text) {
        // Plain char may be signed, and a byte such as 0xE9 would then be printed by %X with its
        // sign extended, as FFFFFFE9.
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            result += '\\';
            result += c;
        } else if (byte == '\r') {
            result += "\\r";
        } else if (byte == '\n') {
            result += "\\n";
        } else if (byte < 32 || byte > 126) {
            // Room for the backslash, the x, two digits and the terminator.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            result += escape;
        } else {
            result += c;
        }
    }
    return result + "\"";
}

// Stops at the first problem. Steps are appended to what steps already holds, and those read
// before an error stay in it, so the result counts only when true is returned.
bool ParseScenario(const std::string &source, std::vector<Step> &steps, std::string &error) {
    std::vector<std::string> lines = SplitLines(source);
    bool inDialog = false;
    int openLine = 0;
    // ReadClipboardLines also moves i, past the quoted lines it takes, so a quoted line met at the
    // top of this loop belongs to no command.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int lineNumber = static_cast<int>(i) + 1;
        LineReader reader(lines[i]);
        if (reader.AtEnd()) continue;
        if (reader.StartsText()) {
            error = "line " + std::to_string(lineNumber) + ": a quoted line belongs after expect-clipboard";
            return false;
        }
        std::string word = reader.Word();
        // The line is not at its end here, so word has at least one character. A comment is
        // recognised only as the first word of a line.
        if (word[0] == '#') continue;
        Step step;
        step.line = lineNumber;
        std::string problem;
        if (!FindCommand(word, step.command)) {
            problem = "unknown command \"" + word + "\"";
        } else {
            // This has to be asked before ParseArguments moves the cursor to the end of the line,
            // where the answer would be true for every command read without error.
            bool bare = reader.AtEnd();
            // The result of ReadClipboardLines is not needed, since a failure shows in problem. It
            // may move lineNumber to the faulty quoted line, which the message below then names.
            if (ParseArguments(reader, step, problem) && step.command == Command::ExpectClipboard && bare)
                ReadClipboardLines(lines, i, step, problem, lineNumber);
        }
        if (problem.empty()) problem = PlacementProblem(word, step.command, inDialog);
        if (!problem.empty()) {
            error = "line " + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        // PlacementProblem has already refused an open inside a showing and an esc outside one, so
        // a flag is enough and openings never nest. Only esc ends the showing: enter and press
        // leave inDialog set.
        if (step.command == Command::Open) {
            inDialog = true;
            openLine = lineNumber;
        } else if (step.command == Command::Esc) {
            inDialog = false;
        }
        steps.push_back(step);
    }
    // The line of the opening is reported, as the end of the source would not show which one was
    // left open.
    if (inDialog) {
        error = "line " + std::to_string(openLine) + ": this opening is never closed with esc";
        return false;
    }
    return true;
}
