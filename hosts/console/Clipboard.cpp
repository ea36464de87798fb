#include "Clipboard.h"

#include <fcntl.h>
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

#include "Terminal.h"

extern char **environ;

namespace {

std::string OptionCommand;

constexpr int CommandWaitMilliseconds = 3000;

bool OnPath(const std::string &program) {
    const char *path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string_view folders = path;
    for (;;) {
        std::size_t end = folders.find(':');
        std::string_view folder = folders.substr(0, end);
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

// Runs the command with the text on its standard input and its output
// thrown away, in a process group of its own (so that Ctrl+C in the
// terminal does not reach a clipboard tool that stays behind to serve the
// selection). Returns an empty text on success, else what went wrong.
std::string RunWithInput(const std::vector<std::string> &arguments, const std::string &text) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return std::strerror(errno);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::vector<char *> argv;
    for (const std::string &argument : arguments) argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    int spawned = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(pipeEnds[0]);
    if (spawned != 0) {
        close(pipeEnds[1]);
        return std::string("cannot start ") + arguments[0] + ": " + std::strerror(spawned);
    }

    // A command that stops reading ends the write with EPIPE; its SIGPIPE is
    // held back meanwhile and taken away afterwards.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    std::size_t done = 0;
    bool broken = false;
    while (done < text.size()) {
        ssize_t written = write(pipeEnds[1], text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            broken = written < 0 && errno == EPIPE;
            break;
        }
        done += static_cast<std::size_t>(written);
    }
    close(pipeEnds[1]);
    if (broken) {
        struct timespec noWait = {0, 0};
        sigtimedwait(&pipeSignal, nullptr, &noWait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);

    int status = 0;
    for (int waited = 0;; waited += 10) {
        pid_t finished = waitpid(child, &status, WNOHANG);
        if (finished == child) break;
        if (finished < 0 && errno != EINTR) return std::string(arguments[0]) + ": " + std::strerror(errno);
        if (waited >= CommandWaitMilliseconds) return arguments[0] + " did not finish";
        struct timespec pause = {0, 10 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return std::string();
    if (WIFEXITED(status)) return arguments[0] + " failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
    return arguments[0] + " failed (signal " + std::to_string(WTERMSIG(status)) + ")";
}

ClipboardOutcome CopyByTerminal(const std::string &text) {
    // OSC 52: "c" is the clipboard; BEL ends the sequence.
    TerminalWriteRaw("\033]52;c;" + Base64(text) + "\a");
    return {true, "Copied to the clipboard (terminal, OSC 52)."};
}

}  // namespace

void SetClipboardCommand(const std::string &command) { OptionCommand = command; }

std::vector<std::string> SplitCommand(const std::string &command) {
    std::vector<std::string> arguments;
    std::size_t start = command.find_first_not_of(" \t");
    while (start != std::string::npos) {
        std::size_t end = command.find_first_of(" \t", start);
        arguments.push_back(command.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? end : command.find_first_not_of(" \t", end);
    }
    return arguments;
}

std::string Base64(const std::string &bytes) {
    static const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                         static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) encoded += Alphabet[(value >> shift) & 63];
    }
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

ClipboardOutcome CopyText(const std::string &text) {
    std::string command = OptionCommand;
    if (command.empty()) {
        const char *variable = std::getenv("ZENTROVEL_CLIPBOARD_COMMAND");
        if (variable != nullptr) command = variable;
    }
    std::vector<std::string> arguments = SplitCommand(command);
    if (!arguments.empty()) {
        std::string failure = RunWithInput(arguments, text);
        if (!failure.empty()) return {false, "Could not copy: " + failure + "."};
        return {true, "Copied to the clipboard (" + arguments[0] + ")."};
    }

    std::vector<std::vector<std::string>> tools;
    if (Set("WAYLAND_DISPLAY") && OnPath("wl-copy")) tools.push_back({"wl-copy"});
    if (Set("DISPLAY") && OnPath("xclip")) tools.push_back({"xclip", "-selection", "clipboard", "-in"});
    if (Set("DISPLAY") && OnPath("xsel")) tools.push_back({"xsel", "--clipboard", "--input"});
    for (const std::vector<std::string> &tool : tools)
        if (RunWithInput(tool, text).empty()) return {true, "Copied to the clipboard (" + tool[0] + ")."};
    return CopyByTerminal(text);
}
