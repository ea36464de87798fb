// The terminal through ncurses: opening and always restoring it, drawing a
// canvas, reading keys, and the signals that end the program.
#pragma once

#include <string>
#include <string_view>

#include "Canvas.h"
#include "KeyTable.h"

enum class CursorShape { Hidden, Normal };

// Opens the screen on stdin/stdout. Returns false, with `error` set, when
// the terminal cannot be used (an unknown TERM, for instance).
bool TerminalOpen(std::string &error);

// Restores the terminal (endwin). Safe to call more than once, and when the
// screen was never opened.
void TerminalClose();

bool TerminalIsOpen();

void TerminalSize(int &width, int &height);

// Shows the canvas, with the cursor at (x, y) in the given shape.
void TerminalShow(const Canvas &canvas, int cursorX, int cursorY, CursorShape shape);

// Makes the next TerminalShow repaint every cell (Ctrl+L).
void TerminalRepaintAll();

// Waits for the next key. Returns Interrupt when a signal asked to stop.
Key TerminalReadKey();

void TerminalBeep();

// Writes bytes straight to the terminal, past ncurses (OSC 52).
void TerminalWriteRaw(std::string_view bytes);

// Installs the handlers for SIGINT, SIGTERM, SIGHUP and SIGQUIT (the
// program leaves through its normal path, then ends by the signal), for the
// fatal signals SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT (the terminal
// is restored before the program dies by the signal), ignores SIGPIPE, and
// restores the terminal from std::terminate.
void InstallSignalHandlers();

// Returns the signal that asked the program to stop, or 0.
int PendingSignal();

// Ends the process by the pending signal's default action, or returns when
// there is none.
void RaisePendingSignal();
