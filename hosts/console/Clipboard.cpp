/*
 * Hands a text to the clipboard by the first way that applies: a configured command, then wl-copy,
 * xclip or xsel, then an escape sequence written to the terminal. CopyText makes the choice;
 * RunWithInput starts a program, feeds it through WriteAll and waits for it, all within one
 * deadline. Programs that outlive the deadline are kept in Background and reaped at the start of a
 * later CopyText. OptionCommand and Background are shared without a lock, so calls belong on one
 * thread.
 */
#include "Clipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string_view>

#include "CodePage.h"
#include "HostText.h"
#include "Terminal.h"

extern char **environ;

namespace {

std::string OptionCommand;

// How long a command may take before it is left to run on its own; a
// clipboard tool that stays to serve the selection has forked by then.
constexpr int CommandWaitMilliseconds = 500;

// Commands left running, reaped when they end.
std::vector<pid_t> Background;

void ReapBackground() {
    for (auto child = Background.begin(); child != Background.end();) {
        int status = 0;
        pid_t finished = waitpid(*child, &status, WNOHANG);
        // waitpid returns 0 while the child still runs, which keeps it in the list. ECHILD means
        // there is no such child left to wait for, so its entry goes too.
        if (finished == *child || (finished < 0 && errno == ECHILD)) child = Background.erase(child);
        else ++child;
    }
}

bool OnPath(const std::string &program) {
    const char *path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string_view folders = path;
    for (;;) {
        std::size_t end = folders.find(':');
        std::string_view folder = folders.substr(0, end);
        // An empty entry in PATH stands for the current folder: "/usr/bin::/bin" tries
        // "/usr/bin/", "./" and "/bin/" in turn.
        std::string candidate = folder.empty() ? std::string(".") : std::string(folder);
        candidate += '/';
        candidate += program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        if (end == std::string_view::npos) return false;
        folders.remove_prefix(end + 1);
    }
}

bool Set(const char *variable) {
    const char *value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

std::wstring Wide(const std::string &text) { return DecodeTerminalText(text); }

int MillisecondsSince(const struct timespec &start) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    // The nanosecond difference may be negative and still adds up: from 1.9 s to 2.1 s gives 1000
    // - 800 = 200. The monotonic clock keeps changes of the system time out of the deadline.
    return static_cast<int>((now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000);
}

// A result starts as Failed, so an early return only has to fill in the reason.
struct RunResult {
    enum class Kind { Finished, Running, Failed } kind = Kind::Failed;
    std::wstring reason;  // for Failed
};

// Writes the text into the pipe before the deadline; returns false when the
// deadline came first. A command that stops reading ends the write with
// EPIPE (its exit status then tells); its SIGPIPE is held back meanwhile and
// taken away afterwards.
bool WriteAll(int pipeEnd, const std::string &text, const struct timespec &start) {
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    // The mask is changed for this thread only, and the earlier one is restored before returning.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    std::size_t done = 0;
    bool broken = false;
    bool late = false;
    while (done < text.size()) {
        // The time left is worked out anew on each round, so partial writes and interrupted polls
        // do not extend the deadline.
        int left = CommandWaitMilliseconds - MillisecondsSince(start);
        if (left <= 0) {
            late = true;
            break;
        }
        struct pollfd ready = {pipeEnd, POLLOUT, 0};
        int polled = poll(&ready, 1, left);
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) late = true;
        if (polled <= 0) break;
        ssize_t written = write(pipeEnd, text.data() + done, text.size() - done);
        // EAGAIN can follow a successful poll, when the pipe's free room is less than the write
        // needs; the loop then polls again.
        if (written < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (written <= 0) {
            broken = written < 0 && errno == EPIPE;
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    if (broken) {
        struct timespec noWait = {0, 0};
        // The failed write left a SIGPIPE pending on this thread. It must be taken before the mask
        // is restored, or it would be delivered then and by default end the program. The zero
        // timeout keeps this from blocking when none is pending, as when the signal is ignored.
        sigtimedwait(&pipeSignal, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return !late;
}

// Runs the command with the text on its standard input and its output
// thrown away, in a process group of its own (so that Ctrl+C in the
// terminal does not reach a clipboard tool that stays behind to serve the
// selection). Waits a short while for it to end; after that it runs on.
RunResult RunWithInput(const std::vector<std::string> &arguments, const std::string &text) {
    RunResult result;
    std::wstring name = Wide(arguments[0]);
    int pipeEnds[2];
    // O_CLOEXEC keeps the pipe's own descriptors out of the command, which gets only the copy made
    // on its standard input. If it inherited the write end, it would never see the end of its
    // input.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        result.reason = TextWith(HostText::CannotStart, {name, Wide(std::strerror(errno))});
        return result;
    }
    // Without O_NONBLOCK a text larger than the pipe's free room could block in write past the
    // deadline. Only the write end is changed, so the command reads its input in the usual
    // blocking way.
    fcntl(pipeEnds[1], F_SETFL, fcntl(pipeEnds[1], F_GETFL) | O_NONBLOCK);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    // Ignored signals and the signal mask pass on to a started program. Restoring the defaults
    // here and emptying the mask undoes, for the command, settings such as the ignored SIGPIPE of
    // PrepareDataStreams.
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&defaults, signal);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Group 0 means a new group numbered after the child itself.
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::vector<char *> argv;
    // The pointers refer to the strings in arguments, which outlive the spawn call; the null added
    // after them ends the list.
    for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    struct timespec start;
    // The clock starts before the spawn, so starting, writing and waiting share the same 500 ms.
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = 0;
    int spawned = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent has to give up its read end, or a write after the command has gone would fill the
    // pipe instead of failing with EPIPE.
    close(pipeEnds[0]);
    // posix_spawnp returns the error number itself, so the message uses spawned and not errno.
    if (spawned != 0) {
        close(pipeEnds[1]);
        result.reason = TextWith(HostText::CannotStart, {name, Wide(std::strerror(spawned))});
        return result;
    }
    bool whole = WriteAll(pipeEnds[1], text, start);
    // Closing the last write end gives the command its end of input; a tool that reads to the end
    // could not finish before this.
    close(pipeEnds[1]);

    int status = 0;
    for (;;) {
        pid_t finished = waitpid(child, &status, WNOHANG);
        if (finished == child) break;
        if (finished < 0 && errno != EINTR) {
            result.reason = name + L": " + Wide(std::strerror(errno));
            return result;
        }
        if (MillisecondsSince(start) >= CommandWaitMilliseconds) {
            // The child is recorded in both cases below, so that it is reaped later and does not
            // stay a zombie.
            Background.push_back(child);
            // The deadline cut the text short, so the result stays Failed even though the command
            // still runs.
            if (!whole) {
                result.reason = TextWith(HostText::NotFinished, {name});
                return result;
            }
            result.kind = RunResult::Kind::Running;
            return result;
        }
        // The child is checked about every 5 ms, so a quick tool delays the caller little.
        struct timespec pause = {0, 5 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    // Only exit status 0 counts as finished; another status or a signal leaves the kind at Failed
    // and gives the reason.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) result.kind = RunResult::Kind::Finished;
    else if (WIFEXITED(status))
        result.reason = TextWith(HostText::EndedWithStatus, {name, std::to_wstring(WEXITSTATUS(status))});
    else result.reason = TextWith(HostText::EndedBySignal, {name, std::to_wstring(WTERMSIG(status))});
    return result;
}

// The outcome of a command or tool that was run.
ClipboardOutcome Outcome(const RunResult &run, const std::string &name) {
    // Only a command that ended with status 0 yields true. One still running yields false, as its
    // success is not yet known.
    switch (run.kind) {
    case RunResult::Kind::Finished: return {true, TextWith(HostText::Copied, {Wide(name)})};
    case RunResult::Kind::Running: return {false, TextWith(HostText::StillRunning, {Wide(name)})};
    case RunResult::Kind::Failed: break;
    }
    return {false, TextWith(HostText::CopyFailed, {run.reason})};
}

// OSC 52: "c" is the clipboard; BEL ends the sequence. Whether the
// terminal takes it (or passes it on) nothing tells.
ClipboardOutcome CopyByTerminal(const std::string &text, const std::wstring &toolFailure) {
    // The outcome is false on every path here, even after the sequence was sent. When a tool was
    // tried before, its failure goes into the message.
    if (!TerminalIsOpen()) return {false, Text(HostText::NoWayToCopy)};
    TerminalWriteRaw("\033]52;c;" + Base64(text) + "\a");
    if (!toolFailure.empty()) return {false, TextWith(HostText::ToolFailedSentToTerminal, {toolFailure})};
    return {false, Text(HostText::SentToTerminal)};
}

}  // namespace

// The command is only stored here; CopyText splits it, so a quoting mistake shows up at the copy.
// An empty text leaves the choice to the environment variable.
void SetClipboardCommand(const std::string &command) { OptionCommand = command; }

bool SplitCommand(const std::string &command, std::vector<std::string> &words) {
    std::vector<std::string> found;
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        char c = command[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inWord) found.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        // inWord is kept apart from the word's text so that a pair of quotes with nothing between
        // them still yields an empty word.
        inWord = true;
        if (c == '\\') {
            // A backslash keeps the next character; before a line end both go.
            if (++i >= command.size()) return false;
            if (command[i] != '\n') word += command[i];
        } else if (c == '\'') {
            std::size_t end = command.find('\'', i + 1);
            if (end == std::string::npos) return false;
            word.append(command, i + 1, end - i - 1);
            // The position moves to the closing quote and the loop's own step passes it, so text
            // right after the quote joins the same word.
            i = end;
        } else if (c == '"') {
            // Inside double quotes a backslash keeps only $ ` " \ and line ends.
            for (++i;; ++i) {
                if (i >= command.size()) return false;
                char d = command[i];
                if (d == '"') break;
                if (d == '\\' && i + 1 < command.size() && std::strchr("$`\"\\\n", command[i + 1]) != nullptr) {
                    if (command[++i] != '\n') word += command[i];
                } else {
                    // A backslash before any other character is kept, so "a\b" in double quotes
                    // stays three characters.
                    word += d;
                }
            }
        } else {
            word += c;
        }
    }
    if (inWord) found.push_back(word);
    words = found;
    return true;
}

// Drops a "\r" only directly before "\n"; a lone one stays, so "a\r\nb\rc" becomes "a\nb\rc".
std::string UnixLineEnds(const std::string &text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) result += text[i];
    return result;
}

std::string Base64(const std::string &bytes) {
    static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                         static_cast<unsigned char>(bytes[i + 2]);
        // Three bytes form 24 bits, read as four groups of six from the top: "Man" gives "TWFu".
        for (int shift = 18; shift >= 0; shift -= 6) encoded += Alphabet[(value >> shift) & 63];
    }
    // One or two bytes are left over, and "=" fills the group up to four characters: "M" gives
    // "TQ==" and "Ma" gives "TWE=". The casts to unsigned char keep bytes above 127 from spreading
    // their sign bit.
    if (i < bytes.size()) {
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        encoded += Alphabet[(value >> 18) & 63];
        encoded += Alphabet[(value >> 12) & 63];
        encoded += i + 1 < bytes.size() ? Alphabet[(value >> 6) & 63] : '=';
        encoded += '=';
    }
    return encoded;
}

ClipboardOutcome CopyText(const std::string &moduleText) {
    ReapBackground();
    std::string text = UnixLineEnds(moduleText);
    std::string command = OptionCommand;
    if (command.empty()) {
        const char *variable = std::getenv("ZENTROVEL_CLIPBOARD_COMMAND");
        if (variable != nullptr) command = variable;
    }
    std::vector<std::string> arguments;
    if (!SplitCommand(command, arguments)) return {false, TextWith(HostText::CopyFailed, {Text(HostText::BadCommand)})};
    // A configured command is the only way tried, so its failure is reported rather than covered
    // up by another tool. A command that is empty or only blanks has no words and falls through to
    // the tools.
    if (!arguments.empty()) return Outcome(RunWithInput(arguments, text), arguments[0]);

    std::vector<std::vector<std::string>> tools;
    // A tool is listed only when its display variable is set and its program is found; the order
    // here is the order of trying.
    if (Set("WAYLAND_DISPLAY") && OnPath("wl-copy")) tools.push_back({"wl-copy"});
    if (Set("DISPLAY") && OnPath("xclip")) tools.push_back({"xclip", "-selection", "clipboard", "-in"});
    if (Set("DISPLAY") && OnPath("xsel")) tools.push_back({"xsel", "--clipboard", "--input"});
    std::wstring failure;
    for (const std::vector<std::string> &tool : tools) {
        RunResult run = RunWithInput(tool, text);
        // A tool that is still running also ends the search, so no second one is started beside
        // it.
        if (run.kind != RunResult::Kind::Failed) return Outcome(run, tool[0]);
        // The first failure is the one kept, and it goes into the message if the text ends up
        // being sent to the terminal.
        if (failure.empty()) failure = run.reason;
    }
    return CopyByTerminal(text, failure);
}
