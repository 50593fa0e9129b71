// The geometry of an editor window's panes, in twips: the layout on every resize, the
// splitter's drag step and the layout after a drop. Pure functions, applied by the window.
#pragma once

#include <vector>

namespace panes {

constexpr int kButtonColumnWidth = 1575; // kept free at the right for the two buttons
constexpr int kBarHeight = 30;           // the splitter bar
constexpr int kButtonWidth = 1335;
constexpr int kButtonHeight = 375;
constexpr int kToggleButtonTop = 120;
constexpr int kRunButtonTop = 600;

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect &o) const
    {
        return left == o.left && top == o.top && width == o.width && height == o.height;
    }
};

enum class Pane { Source, Bar, ResultPane, ResultList };

struct Placement {
    Pane pane;
    Rect rect;
    bool show; // the placement also makes the pane visible
};

// A placement with a negative size cannot be made: the layout stops there quietly.
inline bool placeable(const Rect &r) { return r.width >= 0 && r.height >= 0; }

// The placements of the resize layout for inner size W x H, in order.
std::vector<Placement> resizeLayout(int W, int H);

// The placements after the bar was dropped at `top` (clamped first), in order.
std::vector<Placement> splitterLayout(int W, int H, int top);

// A drop above three bar heights snaps to one bar height; one below H - 2h is pulled back.
int clampSplitterTop(int top, int H);

// The bar's top after a pointer move `y` twips below its top edge while dragging: it moves
// only while its current top lies strictly between 0 and H - h.
int dragStep(int barTop, int y, int H);

// The left edge that centres a button in the right-hand column.
int buttonLeft(int W, int buttonWidth = kButtonWidth);

} // namespace panes
