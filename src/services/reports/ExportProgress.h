#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>

// Thrown on the worker when the operator stopped the export; nothing is written.
class ExportCancelled : public std::runtime_error
{
public:
    ExportCancelled()
        : std::runtime_error("export cancelled")
    {
    }
};

// How far a long export has come, and the operator's wish to stop it. Shared
// by the interface (which shows the percentage and may cancel) and the worker
// (which reports steps and stops at the next one after a cancel).
class ExportProgress
{
public:
    // Called on the worker thread each time the whole percentage changes; it
    // must only hand the value over to the interface's thread.
    using Report = std::function<void(int percent)>;

    explicit ExportProgress(Report report = {});

    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool isCancelled() const { return m_cancelled.load(std::memory_order_relaxed); }
    void throwIfCancelled() const;

    // The share of the whole that the following steps fill: [first, last] percent.
    void setPhase(int firstPercent, int lastPercent);
    // `done` of `total` steps of the current phase are finished. Throws
    // ExportCancelled once the export was cancelled.
    void step(qint64 done, qint64 total);
    void finish();

    int percent() const { return m_percent.load(std::memory_order_relaxed); }

private:
    void publish(int percent);

    Report m_report;
    std::atomic<bool> m_cancelled{false};
    std::atomic<int> m_percent{0};
    int m_first = 0;
    int m_last = 100;
};

using ExportProgressPtr = std::shared_ptr<ExportProgress>;

// What an export run is given besides its records: a line that says what the
// report holds (the page, the search, the instrument, the dates), printed in
// its heading, and where to report progress (none: nobody watches).
struct ExportJob
{
    QString contents;
    ExportProgressPtr progress;
};
