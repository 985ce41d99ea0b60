#pragma once

#include <QCoro/QCoroTask>

#include <chrono>

class QWidget;

// Completes once `window` has painted its first frame (the event loop turned
// once after the paint, so the frame is on the screen), or after `atMost` when
// it never paints (hidden, or a display that shows nothing). Work that the
// first frame need not wait for starts after it: the window comes up sooner.
QCoro::Task<void> firstFrameOf(QWidget &window, std::chrono::milliseconds atMost);
