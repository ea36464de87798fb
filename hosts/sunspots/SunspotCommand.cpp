/*
 * Runs the two sunspots commands, import and check, from argument parsing to exit status.
 * RunSunspotsCommand picks the command, whose parser fills an options struct for RunImport or
 * RunCheck. An import reads the input, parses the series and settles the target before
 * ReplaceFiles touches the disk. A check reads the file, lets the module load it, in place or
 * through a ScratchFolder, and sets the years shown against the file's lines. Status 0 is success,
 * 1 a failure or a finding, and 2 a usage error.
 */
#include "SunspotCommand.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "DialogDriver.h"
#include "FileReplace.h"
#include "ModuleLoader.h"
#include "SunspotCheck.h"
#include "SunspotSeries.h"

namespace {

constexpr const char DataFileName[] = "yearly.plt";
// 64 << 20 is 67,108,864 bytes. The limit also ends the reading of a standard input that never
// stops.
constexpr std::size_t InputLimit = 64 << 20;  // no sunspot series comes near

// Returns the exit status, so that callers can report and leave in one statement.
int Fail(const std::string &message) {
    std::fprintf(stderr, "zentrovel sunspots: %s\n", message.c_str());
    return 1;
}

int UsageError(const std::string &message) {
    std::fprintf(stderr, "zentrovel sunspots: %s (see zentrovel sunspots --help)\n", message.c_str());
    return 2;
}

// stat follows symbolic links, so a link to a folder counts as one. A path that cannot be looked
// up gives false.
bool IsFolder(const std::string &path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The note beside a data file: "yearly.plt" gives "yearly-source.txt".
std::string NotePathFor(const std::string &dataPath) {
    std::string name = NameOfPath(dataPath);
    std::size_t dot = name.find_last_of('.');
    // A dot at the very start belongs to the name and is no extension: ".plt" gives
    // ".plt-source.txt", and "a.b.plt" gives "a.b-source.txt".
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return FolderOfPath(dataPath) + "/" + name + "-source.txt";
}

// Reads the whole input: a file, or standard input for "-".
bool ReadInput(const std::string &path, std::string &content, std::string &error) {
    if (path == "-") return ReadAll(STDIN_FILENO, "standard input", InputLimit, content, error);
    // open would accept a folder for reading and only the later read would fail, so the folder is
    // caught here with a clearer message.
    if (IsFolder(path)) {
        error = path + " is a folder";
        return false;
    }
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    bool read = ReadAll(descriptor, path, InputLimit, content, error);
    close(descriptor);
    return read;
}

// Where the numbers go: --to PATH (a file, or a folder to hold yearly.plt),
// else yearly.plt beside the module that zentrovel loads. A symbolic link
// is followed, so that the link stays and its file is replaced.
bool TargetPath(const std::string &to, const std::string &module, std::string &target, std::string &error) {
    if (!to.empty()) {
        // A path that is not an existing folder is taken as the file to write, even if nothing is
        // there yet.
        target = IsFolder(to) ? to + "/" + DataFileName : to;
    } else {
        std::string modulePath;
        if (!FindModule(module, modulePath, error)) {
            error += "; name the file to write with --to PATH";
            return false;
        }
        target = FolderOfPath(modulePath) + "/" + DataFileName;
    }
    struct stat status;
    // lstat looks at the link itself, where stat would already follow it. rename replaces a link
    // and not the file behind it, hence the change to the resolved path.
    if (lstat(target.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        // With a null second argument realpath allocates the result, which is freed below once it
        // is copied.
        char *resolved = realpath(target.c_str(), nullptr);
        if (resolved != nullptr) {
            target = resolved;
            std::free(resolved);
        }
    }
    // A target that does not exist passes, since the import can create it; an existing folder or
    // device is refused before anything is written.
    if (stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        error = target + " is not a file";
        return false;
    }
    // The temporary files are made in this folder, so it must exist; it is not created.
    if (!IsFolder(FolderOfPath(target))) {
        error = "no folder " + FolderOfPath(target) + " to write " + NameOfPath(target) + " in";
        return false;
    }
    return true;
}

// The series the file name says: the centre names version 2 files "V2.0".
std::string SeriesFromName(const std::string &name) {
    std::string lower;
    // Lowers ASCII letters only, so the locale has no say. "SN_y_tot_V2.0.csv" then contains "v2";
    // a name with both marks counts as version 2.
    for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower.find("v2") != std::string::npos) return "version 2 (from the file name)";
    if (lower.find("v1") != std::string::npos) return "version 1 (from the file name)";
    return "not named by the file name (version 2 values are about 1/0.6 times version 1)";
}

// The date of the import, in UTC; SOURCE_DATE_EPOCH, when set, stands for
// the present, so that a build can make the same note twice.
std::string ImportDate() {
    std::time_t now = std::time(nullptr);
    if (const char *epoch = std::getenv("SOURCE_DATE_EPOCH")) {
        char *end = nullptr;
        long long seconds = std::strtoll(epoch, &end, 10);
        // The variable counts only when all of it is a number: an empty one leaves `end` at the
        // start, and "12x" leaves it at the "x". In both cases the present time stays. 86400 gives
        // 1970-01-02.
        if (end != epoch && *end == '\0') now = static_cast<std::time_t>(seconds);
    }
    std::tm date{};
    char text[32] = "";
    // If the time cannot be turned into a date, `text` stays empty and the note has no date.
    if (gmtime_r(&now, &date) != nullptr) std::strftime(text, sizeof text, "%Y-%m-%d", &date);
    return text;
}

// With months the list reads "1749 (5 months), 1750 (7 months)", without them "1749, 1750". An
// empty list gives an empty text.
std::string YearList(const std::vector<SeriesYear> &years, bool withMonths) {
    std::string text;
    for (const SeriesYear &year : years) {
        if (!text.empty()) text += ", ";
        text += std::to_string(year.year);
        if (withMonths) text += " (" + std::to_string(year.months) + " months)";
    }
    return text;
}

std::string YearList(const std::vector<std::int32_t> &years) {
    std::string text;
    for (std::int32_t year : years) text += (text.empty() ? "" : ", ") + std::to_string(year);
    return text;
}

std::vector<SeriesYear> ProvisionalYears(const SeriesReading &reading) {
    std::vector<SeriesYear> years;
    for (const SeriesYear &year : reading.years)
        if (year.provisional) years.push_back(year);
    return years;
}

// The note written beside the data, with the CR LF line ends of the file it
// describes.
std::string ProvenanceNote(const std::string &dataName, const std::string &sourceName, const SeriesReading &reading,
                           bool keepPartial) {
    // clang-format off
    std::vector<std::string> lines = {
        dataName + ": yearly mean sunspot numbers, one \"year value\" record a line",
        "Source file: " + sourceName + " (" + SeriesLayoutName(reading.layout) + ")",
        "Series: " + SeriesFromName(sourceName),
        "Years: " + std::to_string(reading.years.front().year) + " to " + std::to_string(reading.years.back().year) +
            ", " + std::to_string(reading.years.size()) + " records",
    };
    // clang-format on
    if (keepPartial && !reading.partialYears.empty())
        lines.push_back("Partial years, means of fewer than twelve months: " + YearList(reading.partialYears, true));
    // The note lists partial years only when they were kept, since it describes the data file; the
    // summary names them either way.
    std::vector<SeriesYear> provisional = ProvisionalYears(reading);
    if (!provisional.empty()) lines.push_back("Provisional years: " + YearList(provisional, false));
    lines.push_back("Imported: " + ImportDate() + ", by zentrovel sunspots import");
    std::string note;
    for (const std::string &line : lines) note += line + "\r\n";
    return note;
}

// The summary: what was read, what was written, which years were left out
// or are marked.
void PrintSummary(std::FILE *out, const std::string &input, const std::string &target, const SeriesReading &reading,
                  bool keepPartial, bool dryRun, bool backedUp) {
    // `out` is standard error in a dry run, where standard output carries the data itself and must
    // hold nothing else.
    std::fprintf(out, "Read %d records (%s) from %s.\n", reading.records, SeriesLayoutName(reading.layout),
                 input.c_str());
    // Takes the first and last year directly, so `reading.years` must not be empty. The same holds
    // for ProvenanceNote.
    std::fprintf(out, "%s %zu years, %d to %d, to %s", dryRun ? "Would write" : "Wrote", reading.years.size(),
                 reading.years.front().year, reading.years.back().year, target.c_str());
    // The ".bak" name is built here a second time and must match the backup path that RunImport
    // hands to ReplaceFiles.
    if (backedUp) std::fprintf(out, "; the old file %s %s.bak", dryRun ? "would be" : "is", target.c_str());
    std::fprintf(out, ".\n");
    if (!reading.missingYears.empty())
        std::fprintf(out, "Missing means, left out: %s\n", YearList(reading.missingYears).c_str());
    if (!reading.partialYears.empty()) {
        std::fprintf(out, "Partial years, %s: %s\n",
                     keepPartial ? "kept (--partial)" : "left out (--partial keeps them)",
                     YearList(reading.partialYears, true).c_str());
    }
    std::vector<SeriesYear> provisional = ProvisionalYears(reading);
    if (!provisional.empty()) std::fprintf(out, "Provisional: %s\n", YearList(provisional, false).c_str());
    std::fprintf(out, "%s: %s\n", dryRun ? "Source note would be" : "Source note", NotePathFor(target).c_str());
}

// An empty `to` means the yearly.plt beside the module, and an input of "-" means standard input.
struct ImportOptions {
    std::string input;
    std::string to;
    std::string module;
    bool partial = false;
    bool dryRun = false;
};

// The steps that can refuse the input or the target all come before the first write, which is why
// their messages can end in "nothing written".
int RunImport(const ImportOptions &options) {
    std::string content, error;
    if (!ReadInput(options.input, content, error)) return Fail(error);
    std::string inputName = options.input == "-" ? "standard input" : options.input;

    SeriesReading reading;
    SeriesError fault;
    if (!ReadSeries(content, options.partial, reading, fault)) {
        if (fault.line == 0) return Fail(inputName + ": " + fault.reason + "; nothing written");
        return Fail(inputName + ":" + std::to_string(fault.line) + ": " + fault.reason + ": \"" + fault.text +
                    "\"; nothing written");
    }

    std::string target;
    if (!TargetPath(options.to, options.module, target, error)) return Fail(error + "; nothing written");
    // Asked after TargetPath has followed a link, and before the write, after which the target
    // would exist in any case. The answer decides on the backup and on its mention in the summary.
    bool hasOld = access(target.c_str(), F_OK) == 0;
    std::string data = YearlyPltText(reading.years);
    std::string note =
        ProvenanceNote(NameOfPath(target), options.input == "-" ? "standard input" : NameOfPath(options.input), reading,
                       options.partial);
    // A dry run does all the reading and checking of a real one and leaves before ReplaceFiles.
    if (options.dryRun) {
        std::fwrite(data.data(), 1, data.size(), stdout);
        PrintSummary(stderr, inputName, target, reading, options.partial, true, hasOld);
        // Output may still sit in the buffer, so it is flushed here, while a failure can still
        // change the exit status.
        return std::fflush(stdout) == 0 ? 0 : Fail("cannot write standard output");
    }

    // A file-size limit must give a message, not end the program midway.
    std::signal(SIGXFSZ, SIG_IGN);
    // The data file must come first, because ReplaceFiles backs up only the first file; the old
    // note is replaced without a copy. With the signal ignored, a write beyond the size limit
    // fails with EFBIG and takes the ordinary error path.
    if (!ReplaceFiles({{target, data}, {NotePathFor(target), note}}, hasOld ? target + ".bak" : "", error))
        return Fail(error + "; " + target + " is as it was");
    PrintSummary(stdout, inputName, target, reading, options.partial, false, hasOld);
    return 0;
}

// Reads the value of an option given as "--name VALUE" or "--name=VALUE".
bool OptionValue(int argc, char **argv, int &i, std::string &value, std::string &error) {
    std::string argument = argv[i];
    // Splits at the first "=", so "--to=a=b" gives "a=b", and "--to=" gives an empty value and
    // still succeeds.
    std::size_t equals = argument.find('=');
    if (equals != std::string::npos) {
        value = argument.substr(equals + 1);
        return true;
    }
    if (i + 1 >= argc) {
        error = "option " + argument + " needs a value";
        return false;
    }
    // Moves the caller's index as well, so that its loop does not read the value as an argument of
    // its own. The next argument is taken whatever it looks like, even with a leading "-".
    value = argv[++i];
    return true;
}

int ImportCommand(int argc, char **argv) {
    ImportOptions options;
    std::vector<std::string> operands;
    std::string error;
    bool optionsEnded = false;
    // Starts at 1 because argv[0] is the command's name here.
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        // Without an "=" find returns npos, and the name is the whole argument. Options that take
        // no value are compared with the whole argument instead, so "--partial=yes" is unknown.
        std::string name = argument.substr(0, argument.find('='));
        // A lone "-" is an operand, meaning standard input. The test for an empty argument must
        // come before the look at its first character.
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            std::fputs(SunspotsUsageText(), stdout);
            return 0;
        } else if (argument == "--partial") {
            options.partial = true;
        } else if (argument == "--dry-run") {
            options.dryRun = true;
        } else if (name == "--to") {
            if (!OptionValue(argc, argv, i, options.to, error)) return UsageError(error);
            // An empty path would otherwise pass for a missing option, and the import would go to
            // the file beside the module.
            if (options.to.empty()) return UsageError("--to needs a path");
        } else if (name == "--module") {
            if (!OptionValue(argc, argv, i, options.module, error)) return UsageError(error);
        } else {
            return UsageError("unknown option " + argument);
        }
    }
    // Counted after the loop, so that options may stand before or after the file.
    if (operands.size() != 1) return UsageError("import takes one file (- for standard input)");
    options.input = operands.front();
    return RunImport(options);
}

// Device and inode together identify a file, so different spellings, symbolic links and hard links
// compare equal. If either path cannot be looked up the answer is false.
bool SameFile(const std::string &a, const std::string &b) {
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// A folder of its own in which the module reads another file as its
// yearly.plt: links to the module and to that file, removed at the end.
struct ScratchFolder {
    // Stays empty until the folder exists, which tells the destructor whether there is one to
    // remove.
    std::string path;
    std::vector<std::string> links;

    ~ScratchFolder() {
        // The links go first, since rmdir removes only an empty folder. unlink takes away the link
        // and leaves the file it points to.
        for (const std::string &link : links) unlink(link.c_str());
        if (!path.empty()) rmdir(path.c_str());
    }

    bool Make(std::string &error) {
        // An empty TMPDIR counts as unset, or the folder would be made in the root.
        const char *temporary = std::getenv("TMPDIR");
        std::string pattern =
            std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/zentrovel-check.XXXXXX";
        // mkdtemp puts the unique name into `pattern` itself and creates the folder for this user
        // only.
        if (mkdtemp(pattern.data()) == nullptr) {
            error = "cannot make a scratch folder " + pattern + ": " + std::strerror(errno);
            return false;
        }
        path = pattern;
        return true;
    }

    bool Link(const std::string &target, const std::string &name, std::string &error) {
        // The link needs an absolute target: a relative one such as "data/y.plt" would be looked
        // up from the scratch folder, not from the current one.
        char *full = realpath(target.c_str(), nullptr);
        if (full == nullptr) {
            error = "cannot find " + target + ": " + std::strerror(errno);
            return false;
        }
        std::string link = path + "/" + name;
        int status = symlink(full, link.c_str());
        // Saved before free, so that the message below reports the error of symlink.
        int linkError = errno;
        std::free(full);
        if (status != 0) {
            error = "cannot link " + link + ": " + std::strerror(linkError);
            return false;
        }
        // Noted only once the link exists, so the destructor removes just what was made here.
        links.push_back(link);
        return true;
    }
};

// An empty `path` means the module's own yearly.plt.
struct CheckOptions {
    std::string path;
    std::string module;
};

// The module is asked, never a second reader: it is started with the file
// as its own yearly.plt, either in place or from a scratch folder that
// links the module and the file under the names it expects, and every year
// of the dialog is typed into its Year field.
int RunCheck(const CheckOptions &options) {
    std::string modulePath, error;
    if (!FindModule(options.module, modulePath, error)) return Fail(error);
    std::string ownData = FolderOfPath(modulePath) + "/" + DataFileName;
    std::string dataPath = options.path.empty() ? ownData : options.path;
    std::string bytes;
    // Only the default file gets this message; a path the user gave falls through to ReadInput,
    // which reports why it cannot be read.
    if (access(dataPath.c_str(), F_OK) != 0 && options.path.empty())
        return Fail("no " + ownData + ": the module shows NO DATA for every year");
    // Read in full before the module starts, so an unreadable file ends the check early. The
    // diagnosis later works on these bytes.
    if (!ReadInput(dataPath, bytes, error)) return Fail(error);

    // Declared outside the block below, so that the links last until the function returns, by
    // which time the module is unloaded.
    ScratchFolder scratch;
    std::string loadPath = modulePath;
    // A path that leads to the module's own file needs no scratch folder. Otherwise both links
    // must be made before the module is loaded through the folder.
    if (!options.path.empty() && !SameFile(options.path, ownData)) {
        if (!scratch.Make(error) || !scratch.Link(modulePath, NameOfPath(modulePath), error) ||
            !scratch.Link(options.path, DataFileName, error))
            return Fail(error);
        // The path of the link, not of the real module, so that the folder in it is the one with
        // the linked yearly.plt.
        loadPath = scratch.path + "/" + NameOfPath(modulePath);
    }
    LoadedModule module;
    if (!LoadModule(loadPath, module, error)) return Fail(error);
    ShownYears shown;
    // The years are asked only if the driver started. The result is kept in a variable so that the
    // module is unloaded on failure too, before the return.
    bool asked = StartDriver(module, error) && AskShownYears(module, shown, error);
    UnloadModule(module);
    if (!asked) return Fail(error);

    FileDiagnosis diagnosis = DiagnoseSunspotFile(bytes, shown);
    std::string lines =
        std::to_string(diagnosis.recordLines) + (diagnosis.recordLines == 1 ? " non-blank line" : " non-blank lines");
    if (shown.empty()) {
        std::printf("%s: the module shows no year (the file has %s)\n", dataPath.c_str(), lines.c_str());
    } else {
        // The map is sorted by year, so its two ends are the first and last year shown. They need
        // a map with something in it, which the test above provides.
        std::printf("%s: the module shows %zu %s, %d to %d (the file has %s)\n", dataPath.c_str(), shown.size(),
                    shown.size() == 1 ? "year" : "years", shown.begin()->first, shown.rbegin()->first, lines.c_str());
    }
    if (diagnosis.hasUnshown) {
        std::printf("Line %d is not shown: \"%s\"\n", diagnosis.firstUnshown.line, diagnosis.firstUnshown.text.c_str());
        std::printf("Likely cause: %s\n", diagnosis.firstUnshown.cause.c_str());
    }
    for (const std::string &note : diagnosis.notes) std::printf("Note: %s\n", note.c_str());
    // An empty file has no unshown line, yet the status is still 1, because the module shows no
    // year.
    return diagnosis.hasUnshown || shown.empty() ? 1 : 0;
}

// Parses like ImportCommand, except that a lone "-" gets its own refusal and that the file may be
// left out.
int CheckCommand(int argc, char **argv) {
    CheckOptions options;
    std::vector<std::string> operands;
    std::string error;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        std::string name = argument.substr(0, argument.find('='));
        if (optionsEnded || argument.empty() || argument[0] != '-') {
            operands.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "-") {
            return UsageError("check reads a file the module can read, not standard input");
        } else if (argument == "--help" || argument == "-h") {
            std::fputs(SunspotsUsageText(), stdout);
            return 0;
        } else if (name == "--module") {
            if (!OptionValue(argc, argv, i, options.module, error)) return UsageError(error);
        } else {
            return UsageError("unknown option " + argument);
        }
    }
    // With no operand the path stays empty, and RunCheck takes the file beside the module.
    if (operands.size() > 1) return UsageError("check takes at most one file");
    if (!operands.empty()) options.path = operands.front();
    return RunCheck(options);
}

}  // namespace

// Printed on standard output by both commands and by RunSunspotsCommand when help is asked for.
// The options listed here have to be kept in step with the two parsers.
const char *SunspotsUsageText() {
    return "Usage: zentrovel sunspots import FILE [--to PATH] [--partial] [--dry-run]\n"
           "  or:  zentrovel sunspots check [PATH]\n"
           "\n"
           "import turns a published sunspot series into the module's yearly.plt.\n"
           "\n"
           "FILE (- for standard input) is the data centre's yearly file (CSV with \";\"\n"
           "between the columns, or its text form with blanks: mid-year such as 1700.5,\n"
           "mean, deviation, observations, definitive marker), its monthly file (year,\n"
           "month, fractional date, mean, deviation, observations, marker; a year's\n"
           "number is the mean of its twelve months), or a text of \"year value\" lines.\n"
           "A mean of -1 is missing, and its year is left out.\n"
           "\n"
           "The new yearly.plt replaces the old one only when it is written in full; the\n"
           "old one is kept as yearly.plt.bak, and yearly-source.txt beside it says what\n"
           "was imported. On an error nothing changes.\n"
           "\n"
           "  --to PATH      write PATH (a file, or a folder for yearly.plt) instead of\n"
           "                 the yearly.plt beside the module that zentrovel loads\n"
           "  --partial      keep the years of a monthly file with fewer than twelve\n"
           "                 months (the mean of the months given)\n"
           "  --dry-run      print the new yearly.plt on standard output and the summary\n"
           "                 on standard error; write nothing\n"
           "  --help         show this help and exit\n"
           "\n"
           "check says which years of a yearly.plt (PATH, or the one beside the module)\n"
           "the module shows, as it learns them from the module itself: the count, the\n"
           "first and the last, and the first line whose year is not shown, with the\n"
           "likely cause. Its exit status is 1 when there is such a line.\n"
           "\n"
           "  --module PATH  (both commands) the module to use: the file, or its folder\n"
           "\n"
           "Examples:\n"
           "  zentrovel sunspots import SN_y_tot_V2.0.csv\n"
           "  zentrovel sunspots check\n";
}

// The arguments are passed on shifted by one, so that the command's name becomes argv[0] and its
// own arguments start at 1: for "import a.csv" the import gets an argc of 2.
int RunSunspotsCommand(int argc, char **argv) {
    if (argc < 2) return UsageError("name a command: import or check");
    std::string command = argv[1];
    if (command == "--help" || command == "-h") {
        std::fputs(SunspotsUsageText(), stdout);
        return 0;
    }
    if (command == "import") return ImportCommand(argc - 1, argv + 1);
    if (command == "check") return CheckCommand(argc - 1, argv + 1);
    return UsageError("unknown command " + command);
}
