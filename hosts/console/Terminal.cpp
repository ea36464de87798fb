#include "Terminal.h"

#include <curses.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <map>
#include <string>
#include <utility>

namespace {

SCREEN *Screen = nullptr;
volatile std::sig_atomic_t StopSignal = 0;

enum class ColourMode { None, Eight, Sixteen };
ColourMode Colours = ColourMode::None;
std::map<std::pair<short, short>, short> Pairs;
short NextPair = 1;

// What a signal handler needs to put the terminal back by itself: the
// terminal modes from before we started and the bytes that stop mouse
// reports and bracketed paste, leave keypad mode and the alternate screen,
// reset the attributes and show the cursor.
struct termios SavedModes;
bool HaveSavedModes = false;
char ResetBytes[256];
std::size_t ResetLength = 0;

// How long a key may follow Esc to make Alt+key (or a terminal's sequence):
// ESCDELAY when the user sets it, as ncurses programs do, else 100 ms, which
// slow links and hands need and a lone Esc hardly shows.
constexpr int EscapeWaitDefault = 100;   // ms
constexpr int EscapeWaitLongest = 2000;  // ms
constexpr int PollWait = 200;            // ms: how often a blocked read looks at the signals
int EscapeWait = EscapeWaitDefault;
constexpr int AfterEscapeWait = 5;  // ms: for what ncurses read after an ESC
constexpr int PasteWait = 1000;     // ms: the longest pause inside a paste

constexpr char PasteOn[] = "\033[?2004h";
constexpr char PasteOff[] = "\033[?2004l";
// Every mouse mode a terminal may have been put in: X10, button, drag, any
// motion, and the SGR encoding.
constexpr char MouseOff[] = "\033[?1006l\033[?1003l\033[?1002l\033[?1000l";

void AppendReset(const char *capability) {
    char *value = tigetstr(const_cast<char *>(capability));
    if (value == nullptr || value == reinterpret_cast<char *>(-1)) return;
    std::size_t length = std::strlen(value);
    if (ResetLength + length >= sizeof ResetBytes) return;
    std::memcpy(ResetBytes + ResetLength, value, length);
    ResetLength += length;
}

// Async-signal-safe: only tcsetattr and write.
void EmergencyRestore() {
    if (Screen == nullptr) return;
    ssize_t ignored = write(STDOUT_FILENO, MouseOff, sizeof MouseOff - 1);
    ignored = write(STDOUT_FILENO, PasteOff, sizeof PasteOff - 1);
    if (ResetLength > 0) ignored = write(STDOUT_FILENO, ResetBytes, ResetLength);
    (void)ignored;
    if (HaveSavedModes) tcsetattr(STDIN_FILENO, TCSANOW, &SavedModes);
}

void OnStopSignal(int signal) {
    if (StopSignal != 0) {
        // Asked twice: the normal way out is stuck, so leave at once.
        EmergencyRestore();
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    StopSignal = signal;
}

void OnFatalSignal(int signal) {
    EmergencyRestore();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void OnTerminate() {
    TerminalClose();
    std::fputs("zentrovel: internal error\n", stderr);
    std::abort();
}

short CursesColour(int consoleColour) {
    // Console order is black, blue, green, cyan, red, magenta, brown, grey.
    static const short Base[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    short colour = Base[consoleColour & 7];
    if ((consoleColour & 8) != 0 && Colours == ColourMode::Sixteen) colour = static_cast<short>(colour + 8);
    return colour;
}

short PairFor(short foreground, short background) {
    auto key = std::make_pair(foreground, background);
    auto found = Pairs.find(key);
    if (found != Pairs.end()) return found->second;
    if (NextPair >= COLOR_PAIRS || NextPair == SHRT_MAX) return 0;
    short pair = NextPair++;
    init_pair(pair, foreground, background);
    Pairs.emplace(key, pair);
    return pair;
}

const cchar_t *FrameGlyph(wchar_t character) {
    switch (character) {
    case FrameHorizontal: return WACS_D_HLINE;
    case FrameVertical: return WACS_D_VLINE;
    case FrameTopLeft: return WACS_D_ULCORNER;
    case FrameTopRight: return WACS_D_URCORNER;
    case FrameBottomLeft: return WACS_D_LLCORNER;
    case FrameBottomRight: return WACS_D_LRCORNER;
    default: return nullptr;
    }
}

void CellLook(const ScreenCell &cell, attr_t &attributes, short &pair) {
    attributes = A_NORMAL;
    pair = 0;
    if ((cell.style & StyleTerminalDefault) != 0) return;
    if ((cell.style & StyleFocus) != 0) attributes |= A_UNDERLINE | A_BOLD;
    if (Colours == ColourMode::None) {
        if ((cell.style & StyleReverse) != 0) attributes |= A_REVERSE;
        if ((cell.style & StyleBold) != 0) attributes |= A_BOLD;
        if ((cell.style & StyleUnderline) != 0) attributes |= A_UNDERLINE;
        return;
    }
    int foreground = cell.colour & 0x0F;
    int background = cell.colour >> 4;
    if (Colours == ColourMode::Eight && (foreground & 8) != 0) attributes |= A_BOLD;
    pair = PairFor(CursesColour(foreground), CursesColour(background));
}

// After ESC [, a control sequence the terminal description does not name
// (ncurses passed it on in pieces): "200~" starts a bracketed paste, which
// runs to ESC [ 201 ~; any other whole sequence is a key with no meaning
// here (Function, code 0), so its characters are not typed. Returns false,
// with the characters read put back, when no whole sequence follows (Alt+[).
bool ReadBracketSequence(Key &key) {
    static const wchar_t End[] = L"\033[201~";
    constexpr std::size_t EndLength = sizeof End / sizeof End[0] - 1;
    constexpr std::size_t PasteLimit = 1 << 16;
    constexpr std::size_t SequenceLimit = 32;
    // Parameters and intermediates (0x20 to 0x3F), then one final character
    // (0x40 to 0x7E).
    std::wstring read;
    wtimeout(stdscr, EscapeWait);
    bool whole = false;
    while (read.size() < SequenceLimit) {
        wint_t next = 0;
        int status = wget_wch(stdscr, &next);
        if (status != OK || next < 0x20 || next > 0x7E) {
            if (status == KEY_CODE_YES) ungetch(static_cast<int>(next));
            else if (status == OK) unget_wch(static_cast<wchar_t>(next));
            break;
        }
        read += static_cast<wchar_t>(next);
        if (next >= 0x40) {
            whole = true;
            break;
        }
    }
    if (!whole) {
        for (auto back = read.rbegin(); back != read.rend(); ++back) unget_wch(*back);
        wtimeout(stdscr, PollWait);
        return false;
    }
    if (read != L"200~") {
        wtimeout(stdscr, PollWait);
        key.kind = Key::Kind::Function;
        key.code = 0;
        return true;
    }
    // The pasted text, until its end mark, or a pause that says the end mark
    // got lost. Past the limit only the end mark is looked for.
    std::wstring text;
    std::wstring tail;  // the last characters read, for the end mark
    wtimeout(stdscr, PasteWait);
    for (;;) {
        wint_t next = 0;
        int status = wget_wch(stdscr, &next);
        if (status == ERR) break;
        if (status == KEY_CODE_YES) continue;
        tail += static_cast<wchar_t>(next);
        if (tail.size() > EndLength) tail.erase(0, 1);
        if (text.size() < PasteLimit + EndLength) text += static_cast<wchar_t>(next);
        if (tail == End) {
            if (text.size() >= EndLength && text.compare(text.size() - EndLength, EndLength, End) == 0)
                text.resize(text.size() - EndLength);
            break;
        }
    }
    wtimeout(stdscr, PollWait);
    key.kind = Key::Kind::Paste;
    key.text = text.substr(0, PasteLimit);
    return true;
}

}  // namespace

bool TerminalOpen(std::string &error) {
    if (Screen != nullptr) return true;
    HaveSavedModes = tcgetattr(STDIN_FILENO, &SavedModes) == 0;
    Screen = newterm(nullptr, stdout, stdin);
    if (Screen == nullptr) {
        const char *type = std::getenv("TERM");
        error = std::string("cannot use the terminal type '") + (type != nullptr ? type : "") + "'";
        return false;
    }
    set_term(Screen);
    char *cursorAddress = tigetstr(const_cast<char *>("cup"));
    if (cursorAddress == nullptr || cursorAddress == reinterpret_cast<char *>(-1)) {
        const char *type = std::getenv("TERM");
        endwin();
        delscreen(Screen);
        Screen = nullptr;
        error = std::string("the terminal type '") + (type != nullptr ? type : "") + "' cannot place the cursor";
        return false;
    }
    EscapeWait = EscapeWaitDefault;
    if (const char *delay = std::getenv("ESCDELAY")) {
        char *end = nullptr;
        long value = std::strtol(delay, &end, 10);
        if (end != delay && *end == '\0' && value > 0)
            EscapeWait = static_cast<int>(std::min<long>(value, EscapeWaitLongest));
    }
    set_escdelay(EscapeWait);
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    wtimeout(stdscr, PollWait);
    curs_set(0);
    mousemask(BUTTON1_PRESSED | BUTTON1_CLICKED, nullptr);
    mouseinterval(0);

    Colours = ColourMode::None;
    if (has_colors() && start_color() == OK) {
        use_default_colors();
        Colours = COLORS >= 16 ? ColourMode::Sixteen : ColourMode::Eight;
    }
    Pairs.clear();
    NextPair = 1;

    ResetLength = 0;
    AppendReset("rmkx");
    AppendReset("sgr0");
    AppendReset("rmcup");
    AppendReset("cnorm");
    // Pasted text comes framed, so that it is taken as one piece.
    TerminalWriteRaw(PasteOn);
    return true;
}

void TerminalClose() {
    if (Screen == nullptr) return;
    TerminalWriteRaw(PasteOff);
    endwin();
    std::fflush(stdout);
    delscreen(Screen);
    Screen = nullptr;
}

bool TerminalIsOpen() { return Screen != nullptr; }

void TerminalSize(int &width, int &height) { getmaxyx(stdscr, height, width); }

void TerminalShow(const Canvas &canvas, int cursorX, int cursorY, CursorShape shape) {
    int width = 0;
    int height = 0;
    TerminalSize(width, height);
    for (int y = 0; y < height && y < canvas.Height(); ++y) {
        for (int x = 0; x < width && x < canvas.Width(); ++x) {
            const ScreenCell &cell = canvas.At(x, y);
            attr_t attributes;
            short pair;
            CellLook(cell, attributes, pair);
            wchar_t text[CCHARW_MAX + 1] = {cell.character, 0};
            if (const cchar_t *glyph = FrameGlyph(cell.character)) {
                attr_t glyphAttributes = 0;
                short glyphPair = 0;
                getcchar(glyph, text, &glyphAttributes, &glyphPair, nullptr);
                attributes |= glyphAttributes;
            } else if (wcwidth(cell.character) != 1) {
                text[0] = L'?';
            }
            cchar_t output;
            setcchar(&output, text, attributes, pair, nullptr);
            // The bottom-right cell scrolls some terminals; ncurses copes
            // and reports ERR, which is harmless here.
            mvwadd_wch(stdscr, y, x, &output);
        }
    }
    if (shape == CursorShape::Hidden || cursorX < 0 || cursorY < 0 || cursorX >= width || cursorY >= height) {
        curs_set(0);
    } else {
        // The normal cursor: the "very visible" one is invisible in some
        // terminal descriptions (screen, tmux).
        curs_set(1);
        wmove(stdscr, cursorY, cursorX);
    }
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalRepaintAll() { clearok(curscr, TRUE); }

Key TerminalReadKey() {
    Key key;
    for (;;) {
        if (StopSignal != 0) {
            key.kind = Key::Kind::Interrupt;
            return key;
        }
        wint_t code = 0;
        int status = wget_wch(stdscr, &code);
        if (status == ERR) continue;  // the poll timed out, or a signal came
        if (status == KEY_CODE_YES) {
            if (code == KEY_RESIZE) {
                key.kind = Key::Kind::Resize;
                return key;
            }
            if (code == KEY_MOUSE) {
                MEVENT event;
                if (getmouse(&event) != OK || (event.bstate & (BUTTON1_PRESSED | BUTTON1_CLICKED)) == 0) continue;
                key.kind = Key::Kind::Mouse;
                key.x = event.x;
                key.y = event.y;
                return key;
            }
            key.kind = Key::Kind::Function;
            key.code = code;
            return key;
        }
        if (code == 0x1B) {
            // Esc alone, or Alt+key as ESC and the key. ncurses has already
            // waited up to ESCDELAY for a key after the ESC, and keeps one that
            // came, so a short look suffices: a lone Esc costs ESCDELAY once.
            wtimeout(stdscr, AfterEscapeWait);
            wint_t next = 0;
            int nextStatus = wget_wch(stdscr, &next);
            wtimeout(stdscr, PollWait);
            if (nextStatus == OK && next == L'[' && ReadBracketSequence(key)) return key;
            if (nextStatus == OK && next >= 0x20 && next != 0x7F) {
                key.kind = Key::Kind::Alt;
                key.code = next;
                return key;
            }
            if (nextStatus == KEY_CODE_YES) ungetch(static_cast<int>(next));
            else if (nextStatus == OK) unget_wch(static_cast<wchar_t>(next));
        }
        key.kind = Key::Kind::Character;
        key.code = code;
        return key;
    }
}

void TerminalBeep() { beep(); }

void TerminalWriteRaw(std::string_view bytes) {
    std::fflush(stdout);
    while (!bytes.empty()) {
        ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void InstallSignalHandlers() {
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnStopSignal;  // no SA_RESTART: a blocked read returns
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
    action.sa_handler = OnFatalSignal;
    action.sa_flags = SA_RESETHAND;
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    std::set_terminate(OnTerminate);
}

int PendingSignal() { return StopSignal; }

void RaisePendingSignal() {
    int signal = StopSignal;
    if (signal == 0) return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
