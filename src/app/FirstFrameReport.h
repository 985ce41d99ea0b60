#pragma once

class QApplication;

// For start-up measurements: when KAVRO_FIRST_FRAME_REPORT is set, the moment
// the first frame of the first window shown has been painted is written to
// standard error as "first-frame <nanoseconds of the monotonic clock>"; with
// the value "exit" the application then quits. Does nothing otherwise.
void reportFirstFrame(QApplication &app);
