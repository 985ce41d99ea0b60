#include "ConsoleCapture.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <unistd.h>

ConsoleCapture::ConsoleCapture()
{
    char name[] = "/tmp/console-capture-XXXXXX";
    m_file = mkstemp(name);
    if (m_file < 0)
        throw std::runtime_error("cannot create a capture file");
    unlink(name);
    std::fflush(stdout);
    std::fflush(stderr);
    m_savedOut = dup(STDOUT_FILENO);
    m_savedErr = dup(STDERR_FILENO);
    dup2(m_file, STDOUT_FILENO);
    dup2(m_file, STDERR_FILENO);
}

ConsoleCapture::~ConsoleCapture()
{
    // Not finished: the test left early (a failed check), and what it wrote
    // meanwhile, its FAIL line included, must still reach the console.
    const bool finished = m_file < 0;
    restore();
    if (!finished && !m_captured.isEmpty()) {
        std::fwrite(m_captured.constData(), 1, size_t(m_captured.size()), stderr);
        std::fflush(stderr);
    }
}

QByteArray ConsoleCapture::finish()
{
    restore();
    return m_captured;
}

void ConsoleCapture::restore()
{
    if (m_file < 0)
        return;
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(m_savedOut, STDOUT_FILENO);
    dup2(m_savedErr, STDERR_FILENO);
    close(m_savedOut);
    close(m_savedErr);

    lseek(m_file, 0, SEEK_SET);
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(m_file, buffer, sizeof buffer)) > 0)
        m_captured.append(buffer, n);
    close(m_file);
    m_file = -1;
}
