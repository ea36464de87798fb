// A grid of character cells that the dialog and the menu draw into. The
// terminal copies it to the screen; --self-test-frame can print it as text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Console colour attribute: high four bits background, low four foreground,
// the console's sixteen colours (0 black ... 7 light grey, 8-15 bright).
using ConsoleColour = std::uint8_t;

constexpr ConsoleColour ColourDialog = 0x70;         // black on light grey
constexpr ConsoleColour ColourEdit = 0x30;           // black on cyan
constexpr ConsoleColour ColourEditFocused = 0x3F;    // white on cyan
constexpr ConsoleColour ColourEditSelected = 0x1F;   // white on blue
constexpr ConsoleColour ColourButtonFocused = 0x30;  // black on cyan
constexpr ConsoleColour ColourScreen = 0x07;         // light grey on black

// How a cell looks where the terminal has no colours at all.
enum CellStyle : std::uint8_t {
    StylePlain = 0,
    StyleReverse = 1,
    StyleBold = 2,
    StyleUnderline = 4,
    StyleTerminalDefault = 8,  // the terminal's own colours, not `colour`
    StyleFocus = 16,           // underlined and bold in colour too: the focused field
};

// Double-frame characters as the canvas stores them.
constexpr wchar_t FrameHorizontal = L'\u2550';
constexpr wchar_t FrameVertical = L'\u2551';
constexpr wchar_t FrameTopLeft = L'\u2554';
constexpr wchar_t FrameTopRight = L'\u2557';
constexpr wchar_t FrameBottomLeft = L'\u255A';
constexpr wchar_t FrameBottomRight = L'\u255D';

struct ScreenCell {
    wchar_t character = L' ';
    ConsoleColour colour = ColourScreen;
    std::uint8_t style = StyleTerminalDefault;
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const ScreenCell &At(int x, int y) const { return cells_[static_cast<std::size_t>(y) * width_ + x]; }

    // Fills the whole grid with blanks in the terminal's own colours.
    void Clear();

    // Writes one cell; positions outside the grid or outside `clip` (when
    // given) are ignored.
    void Put(int x, int y, wchar_t character, ConsoleColour colour, std::uint8_t style = StylePlain);

    // Writes text from (x, y) rightwards, one cell per character.
    void PutText(int x, int y, const std::wstring &text, ConsoleColour colour, std::uint8_t style = StylePlain);

    // Fills a rectangle with blanks.
    void Fill(const Rect &area, ConsoleColour colour, std::uint8_t style = StylePlain);

    // Draws a double frame on the rectangle's edge.
    void DoubleFrame(const Rect &area, ConsoleColour colour);

    // Restricts later writes to `area` (intersected with the grid).
    void SetClip(const Rect &area) {
        clip_ = area;
        clipped_ = true;
    }
    void ClearClip() { clipped_ = false; }

    // Returns the rows of `area` as text in the locale's charset, trailing
    // blanks cut, each row ended by '\n'. Frame characters the charset lacks
    // become '=', '|' and '+'.
    std::string Text(const Rect &area) const;

private:
    int width_;
    int height_;
    std::vector<ScreenCell> cells_;
    Rect clip_;
    bool clipped_ = false;
};
