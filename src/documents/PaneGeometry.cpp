/*
 * Turns an inner size into ordered pane rectangles: resizeLayout splits the height in half, while
 * splitterLayout divides it at a dropped bar position that clampSplitterTop has bounded first.
 * Nothing is stored here, so the bar's current top is passed in each time.
 */
#include "PaneGeometry.h"

namespace panes {

std::vector<Placement> resizeLayout(int W, int H)
{
    const int paneWidth = W - kButtonColumnWidth;
    const int half = H / 2;
    return {
        {Pane::Source, {0, 0, paneWidth, half}, true},
        {Pane::Bar, {0, half, paneWidth, kBarHeight}, false},
        {Pane::ResultPane, {0, half + kBarHeight, paneWidth, half - kBarHeight}, true},
        // The list starts at half the height, not below the bar as the result pane does.
        {Pane::ResultList, {0, half, paneWidth, half}, false},
    };
}

int clampSplitterTop(int top, int H)
{
    if (top < 3 * kBarHeight)
        return kBarHeight;
    // With H = 1000 a drop at 980 becomes 940, which leaves 30 below the bar.
    if (top > H - 2 * kBarHeight)
        return H - 2 * kBarHeight;
    return top;
}

std::vector<Placement> splitterLayout(int W, int H, int top)
{
    const int p = clampSplitterTop(top, H);
    const int paneWidth = W - kButtonColumnWidth;
    const int below = H - kBarHeight - p;
    return {
        {Pane::Source, {0, 0, paneWidth, p}, false},
        {Pane::Bar, {0, p, paneWidth, kBarHeight}, false},
        {Pane::ResultPane, {0, p + kBarHeight, paneWidth, below}, false},
        {Pane::ResultList, {0, p + kBarHeight, paneWidth, below}, false},
    };
}

int dragStep(int barTop, int y, int H)
{
    // The sum is not clamped here; the drop does that through splitterLayout.
    if (barTop > 0 && barTop < H - kBarHeight)
        return barTop + y;
    return barTop;
}

int buttonLeft(int W, int buttonWidth)
{
    return (W - kButtonColumnWidth) + (kButtonColumnWidth - buttonWidth) / 2;
}

} // namespace panes
