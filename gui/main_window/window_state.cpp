#include "gui/main_window/window_state.h"

#include <algorithm>

namespace pixalto {

namespace {

constexpr int kVisibleWidth = 100;
constexpr int kVisibleHeight = 50;

// Width and height of the part of a that b shows (64 bits: saved values may be anything).
struct Overlap {
    long long width = 0;
    long long height = 0;
};

Overlap overlap(const Box& a, const Box& b) {
    const long long left = std::max<long long>(a.x, b.x);
    const long long top = std::max<long long>(a.y, b.y);
    const long long right = std::min(static_cast<long long>(a.x) + a.width, static_cast<long long>(b.x) + b.width);
    const long long bottom = std::min(static_cast<long long>(a.y) + a.height, static_cast<long long>(b.y) + b.height);
    if (right <= left || bottom <= top) return {};
    return {right - left, bottom - top};
}

// Keeps [start, start + length) inside [low, low + room) where it fits, else at low.
int clampInto(int start, int length, int low, int room) {
    if (length >= room) return low;
    return std::clamp(start, low, low + room - length);
}

}  // namespace

Box savedWindowBox(const GeneralSettings& general) {
    return {general.windowX, general.windowY, general.windowWidth, general.windowHeight};
}

Box usableWindowBox(Box saved, const std::vector<Box>& screens) {
    Box box = saved;
    box.width = std::max(box.width, kMinimumWindowWidth);
    box.height = std::max(box.height, kMinimumWindowHeight);
    if (screens.empty()) return box;

    // The screen that shows most of the window, among those that show enough of it.
    const Box* home = nullptr;
    long long best = 0;
    for (const Box& screen : screens) {
        const Overlap shown = overlap(box, screen);
        if (shown.width < kVisibleWidth || shown.height < kVisibleHeight) continue;
        if (shown.width * shown.height > best) {
            best = shown.width * shown.height;
            home = &screen;
        }
    }
    const bool lost = home == nullptr;
    const Box& screen = lost ? screens.front() : *home;

    box.width = std::min(box.width, std::max(screen.width, kMinimumWindowWidth));
    box.height = std::min(box.height, std::max(screen.height, kMinimumWindowHeight));
    if (lost) {
        box.x = screen.x + std::max(0, (screen.width - box.width) / 2);
        box.y = screen.y + std::max(0, (screen.height - box.height) / 2);
    } else {
        box.x = clampInto(box.x, box.width, screen.x, screen.width);
        box.y = clampInto(box.y, box.height, screen.y, screen.height);
    }
    return box;
}

void recordWindowState(GeneralSettings& general, WindowShowState state, const Box& current) {
    switch (state) {
    case WindowShowState::Maximized: general.isMaximized = 1; break;
    case WindowShowState::Minimized: break;
    case WindowShowState::Normal:
        general.isMaximized = 0;
        general.windowX = current.x;
        general.windowY = current.y;
        general.windowWidth = current.width;
        general.windowHeight = current.height;
        break;
    }
}

}  // namespace pixalto
