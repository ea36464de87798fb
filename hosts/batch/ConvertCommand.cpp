#include "ConvertCommand.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ControlBytes.h"
#include "ConvertOutput.h"
#include "DialogDriver.h"
#include "EphemerisCells.h"
#include "InputForms.h"
#include "LineReader.h"
#include "ModuleLibrary.h"
#include "ModuleLoader.h"

namespace {

constexpr int StatusConverted = 0;
constexpr int StatusSomeFailed = 1;
constexpr int StatusTrouble = 2;

enum class KeepGoing { Skip, Row };

struct ConvertOptions {
    bool help = false;
    InputKind from = InputKind::JD;
    OutputFormat format = OutputFormat::Tsv;
    KeepGoing keepGoing = KeepGoing::Skip;
    bool ephemeris = false;  // --ephemeris
    std::string input;       // --input FILE; "-" or empty: standard input
    std::string module;      // --module PATH
    std::vector<std::string> values;
};

const char UsageText[] =
    "Usage: zentrovel convert [OPTION]... [VALUE]...\n"
    "Converts instants with the Zentrovel converter module: each VALUE, or each\n"
    "line of the input when no VALUE is given, goes into the dialog's field for\n"
    "its kind, and every field the converter then shows is written out.\n"
    "\n"
    "  --from KIND          what the values are (default jd):\n"
    "                         jd      Julian Day, e.g. 2451545 or 2451545.25\n"
    "                         utc     UTC date and time\n"
    "                         local   local date and time\n"
    "                         julian  Julian-calendar date, with an optional UTC time\n"
    "                         carrot  Carrington rotation number, e.g. 1957.9959\n"
    "                         year    fractional year, e.g. 2000.5\n"
    "                       dates: 01.01.2000 12:00, 01.01. 2000 12:00, 2000-01-01,\n"
    "                       2000-01-01T12:00, 2000-01-01 12:00, -0044-03-15,\n"
    "                       +12000-01-01; a trailing Z for utc and julian\n"
    "  --format FORMAT      text, tsv, csv or json (default tsv):\n"
    "                         text    the seven lines of the dialog's Copy\n"
    "                         tsv     a header line, then one row per instant\n"
    "                         csv     the same, with RFC 4180 quoting\n"
    "                         json    one object per line (JSON Lines)\n"
    "  --input FILE         read the values from FILE ('-': standard input)\n"
    "  --keep-going=row     write a failed value as a row with an error column\n"
    "                       (default: leave it out; its message goes to stderr)\n"
    "  --ephemeris          add the Sun's physical ephemeris at each instant (its\n"
    "                       UTC Julian Day as the converter shows it): p_angle,\n"
    "                       the position angle of its axis, b0 and l0, the\n"
    "                       heliographic latitude and Carrington longitude of the\n"
    "                       disk centre (degrees), solar_radius (arcseconds);\n"
    "                       empty, or null, outside the years 1000 to 2999\n"
    "  --module PATH        load the module from PATH (the file, or its folder)\n"
    "  --help               show this help and exit\n"
    "\n"
    "Input lines that are blank or start with '#' are skipped. Numbers are read\n"
    "and written with '.', but in text, which keeps the dialog's own separator.\n"
    "Columns: input, utc_date, utc_time, utc_weekday, local_date, local_time,\n"
    "local_weekday, julian_date, jd, carrington_rotation, cm_longitude, year,\n"
    "sunspot_number (empty, or null, where the dialog shows NO DATA).\n"
    "\n"
    "Examples:\n"
    "  zentrovel convert 2451545 2460000.5\n"
    "  zentrovel convert --from utc --format csv < night.txt\n"
    "  seq 1990 2000 | zentrovel convert --from year --format json\n"
    "\n"
    "Exit status: 0 when every value converted, 1 when any failed (\"line N:\n"
    "message\" on stderr), 2 on a usage error or when the module cannot be used.\n";

int UsageError(const std::string &message) {
    std::fprintf(stderr, "zentrovel convert: %s (see zentrovel convert --help)\n", message.c_str());
    return StatusTrouble;
}

bool LooksLikeValue(const char *argument) {
    return argument[0] == '-' && ((argument[1] >= '0' && argument[1] <= '9') || argument[1] == '.');
}

// Parses the options; returns -1 when they are good, else the exit status.
int ParseConvertOptions(int argc, char **argv, ConvertOptions &options) {
    bool valuesOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (valuesOnly || argument.empty() || argument[0] != '-' || argument == "-" || LooksLikeValue(argv[i])) {
            options.values.push_back(argument);
            continue;
        }
        if (argument == "--") {
            valuesOnly = true;
            continue;
        }
        std::size_t equals = argument.find('=');
        std::string name = argument.substr(0, equals);
        bool inlineValue = equals != std::string::npos;
        std::string value = inlineValue ? argument.substr(equals + 1) : std::string();
        auto takeValue = [&]() {
            if (inlineValue) return true;
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--from") {
            if (!takeValue()) return UsageError("--from needs a kind");
            if (!ParseInputKind(value, options.from))
                return UsageError("unknown kind '" + value + "' for --from: jd, utc, local, julian, carrot or year");
        } else if (name == "--format") {
            if (!takeValue()) return UsageError("--format needs a format");
            if (!ParseOutputFormat(value, options.format))
                return UsageError("unknown format '" + value + "': text, tsv, csv or json");
        } else if (name == "--input") {
            if (!takeValue()) return UsageError("--input needs a file");
            options.input = value;
        } else if (name == "--module") {
            if (!takeValue()) return UsageError("--module needs a path");
            options.module = value;
        } else if (name == "--ephemeris") {
            if (inlineValue) return UsageError("--ephemeris takes no value");
            if (!EphemerisAvailable()) return UsageError("--ephemeris: this program was built without the ephemeris");
            options.ephemeris = true;
        } else if (name == "--keep-going") {
            if (!inlineValue || value == "row") options.keepGoing = KeepGoing::Row;
            else if (value == "skip") options.keepGoing = KeepGoing::Skip;
            else return UsageError("unknown --keep-going=" + value + ": row or skip");
        } else {
            return UsageError("unknown option " + argument);
        }
    }
    if (!options.values.empty() && !options.input.empty()) return UsageError("give values or --input, not both");
    return -1;
}

// The values to convert: the arguments, or the lines of a stream.
struct InputSource {
    const std::vector<std::string> *values = nullptr;
    std::size_t nextValue = 0;
    LineReader reader;
    long long lineNumber = 0;  // of the value last taken, from 1
};

// The next value to convert, without surrounding blanks, tabs and CRs, with
// blank and comment lines skipped. `fullLength` is the value's length,
// which may be more than the bytes kept of a line; `plain` is set when the
// value is known to hold no byte below 0x20. Returns false at the end.
bool NextValue(InputSource &source, std::string_view &value, std::size_t &fullLength, bool &plain) {
    plain = false;
    if (source.values != nullptr) {
        if (source.nextValue >= source.values->size()) return false;
        value = (*source.values)[source.nextValue++];
        ++source.lineNumber;
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
            value.remove_suffix(1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
        fullLength = value.size();
        return true;
    }
    while (ReadLine(source.reader)) {
        ++source.lineNumber;
        const LineReader &reader = source.reader;
        fullLength = reader.length;
        value = std::string_view(reader.line).substr(0, reader.length);
        if (fullLength == 0 || value.front() == '#') continue;
        plain = reader.plain;
        return true;
    }
    return false;
}

// The progress line on a terminal's standard error: lines done and rate,
// at most five times a second, cleared at the end.
struct Progress {
    using Clock = std::chrono::steady_clock;
    bool enabled = false;
    bool shown = false;
    Clock::time_point start = Clock::now();
    Clock::time_point next = start + std::chrono::milliseconds(500);

    void Update(long long lines) {
        if (!enabled || (lines & 1023) != 0) return;
        Clock::time_point now = Clock::now();
        if (now < next) return;
        next = now + std::chrono::milliseconds(200);
        double seconds = std::chrono::duration<double>(now - start).count();
        std::fprintf(stderr, "\rzentrovel convert: %lld lines, %.0f lines/s\033[K", lines,
                     seconds > 0 ? static_cast<double>(lines) / seconds : 0.0);
        std::fflush(stderr);
        shown = true;
    }
    void Clear() {
        if (shown) std::fputs("\r\033[K", stderr);
        shown = false;
    }
};

// The state of one batch, read and written by the dialog handler.
struct Batch {
    ConvertOptions options;
    InputSource source;
    std::vector<OutputColumn> columns;
    BlockWriter out;
    Progress progress;
    bool flushEachLine = false;

    char separator = '.';
    enum class Awaiting { Nothing, Result, Copy } awaiting = Awaiting::Nothing;
    std::string_view input;   // the value being converted, as given; it stays put until the next is read
    bool inputPlain = false;  // the input is known to hold no byte below 0x20
    long long inputLine = 0;
    bool firstBlock = true;
    long long failures = 0;
    long long converted = 0;
    ConverterValues values;
    EphemerisValues ephemeris;
    std::size_t jdCell = 0;  // the converter's Julian Day among its cells
    std::vector<Cell> cells;
    bool tsvFromItems = false;     // TSV rows straight from the items: --format tsv without the ephemeris
    std::size_t emptyColumns = 0;  // after the converter's, in such a row
    FieldInput field;              // the texts of the value given to the dialog
    std::string fieldError;        // why a value could not become them
};

// A value that failed: its message on stderr and, with --keep-going=row,
// a row of empty values with the message in the error column.
void Fail(Batch &batch, const std::string &message) {
    ++batch.failures;
    batch.progress.Clear();
    const char *what = batch.options.values.empty() ? "line" : "argument";
    std::fprintf(stderr, "%s %lld: %s\n", what, batch.inputLine, message.c_str());
    if (batch.options.keepGoing != KeepGoing::Row) return;
    if (batch.options.format == OutputFormat::Text) {
        WriteTextBlock("Error     : " + message, batch.firstBlock, batch.out);
        batch.firstBlock = false;
        return;
    }
    std::fill(batch.cells.begin(), batch.cells.end(), Cell{});
    batch.cells.front() = Cell::Of(batch.input);
    batch.cells.back() = Cell::Of(message);
    WriteRow(batch.options.format, batch.columns, batch.cells.data(), batch.out);
}

// A converted value in every form but a TSV row straight from the items.
[[gnu::noinline]] void WriteConvertedCells(Batch &batch, const DialogShowing &showing) {
    if (batch.options.format == OutputFormat::Text && !batch.options.ephemeris) {
        WriteTextBlock(showing.copied, batch.firstBlock, batch.out);
        batch.firstBlock = false;
        return;
    }
    // The converter's cells, the ephemeris's, then the error column's (and
    // any other) empty.
    Cell *rest = batch.cells.data() + ConverterColumnCount;
    ReadConverterValues(showing, batch.separator, batch.input, batch.values, batch.cells.data());
    if (batch.options.ephemeris) {
        ComputeEphemerisCells(batch.cells[batch.jdCell], batch.ephemeris);
        rest = std::copy(std::begin(batch.ephemeris.cells), std::end(batch.ephemeris.cells), rest);
    }
    if (batch.options.format == OutputFormat::Text) {
        std::string text(showing.copied);
        AppendEphemerisLines(batch.ephemeris, batch.separator, text);
        WriteTextBlock(text, batch.firstBlock, batch.out);
        batch.firstBlock = false;
        return;
    }
    std::fill(rest, batch.cells.data() + batch.cells.size(), Cell{});
    WriteRow(batch.options.format, batch.columns, batch.cells.data(), batch.out);
}

// A converted value: most often a TSV row straight from the items.
[[gnu::always_inline]] inline void WriteConverted(Batch &batch, const DialogShowing &showing) {
    ++batch.converted;
    if (batch.tsvFromItems &&
        WriteTsvConverterRow(showing, batch.separator, batch.input, batch.inputPlain, batch.emptyColumns, batch.out))
        return;
    WriteConvertedCells(batch, showing);
}

// True when text of at least 8 bytes holds no byte below 0x20, read a word
// at a time, the last word overlapping the one before to end with the text.
bool PlainInWords(std::string_view text) {
    const char *from = text.data();
    std::size_t size = text.size();
    std::uint64_t word;
    for (std::size_t at = 0; at + 8 < size; at += 8) {
        std::memcpy(&word, from + at, sizeof word);
        if (AnyControlByte(word)) return false;
    }
    std::memcpy(&word, from + size - 8, sizeof word);
    return !AnyControlByte(word);
}

// The control bytes a user cannot type into a field. Most values hold no
// byte below 0x20 at all, which words show at once; the others, with a tab
// perhaps, are looked at byte by byte.
bool HoldsControlByte(std::string_view text, unsigned char &found) {
    if (text.size() >= 8 && PlainInWords(text)) return false;
    for (char c : text) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && byte != '\t') {
            found = byte;
            return true;
        }
    }
    return false;
}

// Answers one showing of the converter: reads the result of the value given
// at the last one, then gives the next value, or closes with Esc at the end.
void AnswerShowing(Batch &batch, const DialogShowing &showing, DialogEdit &edit) {
    if (showing.number == 1) batch.separator = SeparatorShown(showing);
    switch (batch.awaiting) {
    case Batch::Awaiting::Result:
        if (!showing.IsEmpty(ItemMessage)) {
            Fail(batch, std::string(showing.Text(ItemMessage)));
        } else if (batch.options.format == OutputFormat::Text) {
            // The seven lines come from the dialog's own Copy.
            batch.awaiting = Batch::Awaiting::Copy;
            edit.closeWith = ItemCopy;
            return;
        } else {
            WriteConverted(batch, showing);
        }
        break;
    case Batch::Awaiting::Copy:
        if (!showing.wasCopied) throw std::runtime_error("the module copied nothing for Copy");
        WriteConverted(batch, showing);
        break;
    case Batch::Awaiting::Nothing: break;
    }
    batch.awaiting = Batch::Awaiting::Nothing;
    if (batch.flushEachLine) batch.out.Flush();

    std::string_view value;
    std::size_t fullLength = 0;
    bool plain = false;
    FieldInput &field = batch.field;
    while (!batch.out.Stopped() && NextValue(batch.source, value, fullLength, plain)) {
        batch.progress.Update(batch.source.lineNumber);
        batch.inputLine = batch.source.lineNumber;
        batch.input = value;
        batch.inputPlain = plain;
        unsigned char control = 0;
        if (fullLength >= DialogDataSize) {
            Fail(batch, TooLongMessage(fullLength));
            continue;
        }
        if (!plain && HoldsControlByte(value, control)) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", control);
            Fail(batch, std::string("the value holds the control byte ") + hex + ": " + QuoteInput(value));
            continue;
        }
        if (!MakeFieldInput(batch.options.from, value, batch.separator, field, batch.fieldError)) {
            Fail(batch, batch.fieldError);
            continue;
        }
        if (field.numberItem >= 0) {
            edit.Write(field.numberItem, field.number);
        } else {
            edit.Write(field.dateItem, std::string_view(field.date, 11));
            edit.Write(field.timeItem, std::string_view(field.time, 5));
        }
        edit.closeWith = field.closeWith;
        batch.awaiting = Batch::Awaiting::Result;
        return;
    }
    edit.closeWith = DialogCancelled;
}

int Convert(Batch &batch) {
    ConvertOptions &options = batch.options;
    PrepareDataStreams();
    std::setvbuf(stdout, nullptr, _IONBF, 0);  // BlockWriter writes whole blocks itself
    batch.out.stream = stdout;

    // The input: the arguments, a file, or standard input.
    std::FILE *inputFile = nullptr;
    if (!options.values.empty()) {
        batch.source.values = &options.values;
    } else {
        bool standardInput = options.input.empty() || options.input == "-";
        inputFile = standardInput ? stdin : std::fopen(options.input.c_str(), "rb");
        if (inputFile == nullptr) {
            std::fprintf(stderr, "zentrovel convert: cannot open %s: %s\n", options.input.c_str(),
                         std::strerror(errno));
            return StatusTrouble;
        }
        batch.source.reader.stream = inputFile;
        bool interactive = IsTerminal(inputFile);
        batch.flushEachLine = interactive;
        batch.progress.enabled = !interactive && IsTerminal(stderr) && !IsTerminal(stdout);
    }

    std::string path;
    std::string error;
    LoadedModule module;
    if (!FindModule(options.module, path, error) || !LoadModule(path, module, error)) {
        std::fprintf(stderr, "zentrovel convert: %s\n", error.c_str());
        return StatusTrouble;
    }
    if (!StartDriver(module, error)) {
        std::fprintf(stderr, "zentrovel convert: %s\n", error.c_str());
        return StatusTrouble;
    }

    batch.columns = ConverterColumns();
    for (std::size_t i = 0; i < batch.columns.size(); ++i) {
        if (batch.columns[i].name == "jd") batch.jdCell = i;
    }
    if (options.ephemeris) {
        const std::vector<OutputColumn> &more = EphemerisColumns();
        batch.columns.insert(batch.columns.end(), more.begin(), more.end());
    }
    if (options.keepGoing == KeepGoing::Row) batch.columns.push_back({"error", ValueKind::Text});
    batch.cells.resize(batch.columns.size());
    batch.tsvFromItems = options.format == OutputFormat::Tsv && !options.ephemeris;
    batch.emptyColumns = batch.columns.size() - ConverterColumnCount;
    WriteHeader(options.format, batch.columns, batch.out);

    auto answer = [](void *context, const DialogShowing &showing, DialogEdit &edit) {
        AnswerShowing(*static_cast<Batch *>(context), showing, edit);
    };
    bool driven = DriveOpening(module, ShowingCallback{answer, &batch}, error);
    batch.out.Flush();
    batch.progress.Clear();
    UnloadModule(module);
    if (inputFile != nullptr && inputFile != stdin) std::fclose(inputFile);

    if (!driven) {
        std::fprintf(stderr, "zentrovel convert: %s\n", error.c_str());
        return StatusTrouble;
    }
    if (batch.out.failed) {
        std::fprintf(stderr, "zentrovel convert: cannot write the output: %s\n", std::strerror(batch.out.error));
        return StatusTrouble;
    }
    if (batch.source.reader.failed) {
        std::fprintf(stderr, "zentrovel convert: cannot read the input: %s\n",
                     std::strerror(batch.source.reader.error));
        return StatusTrouble;
    }
    return batch.failures > 0 ? StatusSomeFailed : StatusConverted;
}

}  // namespace

int RunConvert(int argc, char **argv) {
    try {
        auto batch = std::make_unique<Batch>();
        int status = ParseConvertOptions(argc, argv, batch->options);
        if (status >= 0) return status;
        if (batch->options.help) {
            std::fputs(UsageText, stdout);
            return StatusConverted;
        }
        return Convert(*batch);
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "zentrovel convert: %s\n", failure.what());
        return StatusTrouble;
    }
}
