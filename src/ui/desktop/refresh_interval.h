#pragma once

class QScreen;

namespace quillmere {

// The time between two frames of a screen that refreshes `rate` times a second, in
// milliseconds. A rate no display has (below 1 Hz or above 1000 Hz, or not a number) counts as
// an ordinary screen's 60 Hz, as does a screen that gives none.
double RefreshIntervalMs(double rate);

// The same for `screen`; no screen counts as one that gives no rate.
double RefreshIntervalMs(const QScreen* screen);

// Whole milliseconds between two frames of a view that follows a screen refreshing `rate` times
// a second, but never more often than `mostPerSecond` times a second.
int FrameIntervalMs(double rate, double mostPerSecond);

}  // namespace quillmere
