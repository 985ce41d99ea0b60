#pragma once

#include <QByteArray>

// Captures what the process writes to standard output and standard error
// (file descriptors 1 and 2, so printf, std::cout and qDebug all count)
// from construction until finish() or destruction. Destroyed without
// finish() (a check failed and the test returned), it writes what it caught
// to the console after all, so no FAIL line is swallowed.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture &) = delete;
    ConsoleCapture &operator=(const ConsoleCapture &) = delete;

    // Stops capturing and returns everything written meanwhile.
    QByteArray finish();

private:
    void restore();

    int m_file = -1;
    int m_savedOut = -1;
    int m_savedErr = -1;
    QByteArray m_captured;
};
