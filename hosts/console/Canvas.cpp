/*
 * Keeps a grid of cells, row after row in one vector, that drawing calls change and Text turns
 * back into bytes. PutText, Fill and DoubleFrame all write through Put, which alone checks the
 * grid's edges and the clip, so shapes may reach outside either one. Clear ignores the clip.
 */
#include "Canvas.h"

#include <algorithm>
#include <climits>
#include <cwchar>

// Negative sizes become 0 before the product is taken, since cells_ is declared after width_ and
// height_ and uses the members, not the arguments.
Canvas::Canvas(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}

void Canvas::Clear() { std::fill(cells_.begin(), cells_.end(), ScreenCell{}); }

void Canvas::Put(int x, int y, wchar_t character, ConsoleColour colour, std::uint8_t style) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (clipped_ && !clip_.Contains(x, y)) return;
    cells_[static_cast<std::size_t>(y) * width_ + x] = ScreenCell{character, colour, style};
}

void Canvas::PutText(int x, int y, const std::wstring &text, ConsoleColour colour, std::uint8_t style) {
    for (wchar_t character : text) {
        // Only the right edge ends the loop. Characters left of column 0 are dropped by Put while
        // x still advances, so the rest lands in its proper place.
        if (x >= width_) break;
        Put(x++, y, character, colour, style);
    }
}

void Canvas::Fill(const Rect &area, ConsoleColour colour, std::uint8_t style) {
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) Put(x, y, L' ', colour, style);
}

void Canvas::DoubleFrame(const Rect &area, ConsoleColour colour) {
    // Below 2 by 2 the opposite edges would share cells, so nothing is drawn.
    if (area.width < 2 || area.height < 2) return;
    int right = area.x + area.width - 1;
    int bottom = area.y + area.height - 1;
    for (int x = area.x + 1; x < right; ++x) {
        Put(x, area.y, FrameHorizontal, colour);
        Put(x, bottom, FrameHorizontal, colour);
    }
    for (int y = area.y + 1; y < bottom; ++y) {
        Put(area.x, y, FrameVertical, colour);
        Put(right, y, FrameVertical, colour);
    }
    Put(area.x, area.y, FrameTopLeft, colour);
    Put(right, area.y, FrameTopRight, colour);
    Put(area.x, bottom, FrameBottomLeft, colour);
    Put(right, bottom, FrameBottomRight, colour);
}

namespace {

char FrameFallback(wchar_t character) {
    switch (character) {
    case FrameHorizontal: return '=';
    case FrameVertical: return '|';
    case FrameTopLeft:
    case FrameTopRight:
    case FrameBottomLeft:
    case FrameBottomRight: return '+';
    default: return '?';
    }
}

}  // namespace

std::string Canvas::Text(const Rect &area) const {
    std::string result;
    for (int y = std::max(area.y, 0); y < std::min(area.y + area.height, height_); ++y) {
        std::string row;
        for (int x = std::max(area.x, 0); x < std::min(area.x + area.width, width_); ++x) {
            char bytes[MB_LEN_MAX];
            std::mbstate_t state{};
            // The state is fresh for each cell, so one failed conversion cannot affect the next.
            std::size_t length = std::wcrtomb(bytes, At(x, y).character, &state);
            if (length == static_cast<std::size_t>(-1)) row += FrameFallback(At(x, y).character);
            else row.append(bytes, length);
        }
        // For a row of blanks find_last_not_of returns npos, and npos + 1 is 0, so the whole row
        // is erased and only its line end remains.
        row.erase(row.find_last_not_of(' ') + 1);
        result += row;
        result += '\n';
    }
    return result;
}
