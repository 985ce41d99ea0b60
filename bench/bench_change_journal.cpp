// The change journal: one append (lock, write, fsync) at the 99th percentile
// against the same bytes written and fsynced with plain POSIX calls (the
// floor any journal on this disk pays); and the "Change journal" view of
// 100,000 entries from open to its first frame.
#include "screens/ChangeJournalDialog.h"
#include "services/changes/ChangeJournal.h"
#include "services/changes/ChangeJournalTable.h"
#include "ScriptedPrompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTableView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

JournalEntry sample(int i)
{
    return {QStringLiteral("2026-01-20T10:00:00.000Z"), QStringLiteral("operator"), QStringLiteral("https://backend:8443"),
            {QStringLiteral("CONFIGURATION"), QStringLiteral("update lot size"),
             QStringLiteral("BANKNIFTY lot size (id %1)").arg(i),
             {{QStringLiteral("Lot-Size"), QStringLiteral("25")}, {QStringLiteral("Max-Qty"), QStringLiteral("1800")}},
             {{QStringLiteral("Lot-Size"), QStringLiteral("15")}, {QStringLiteral("Max-Qty"), QStringLiteral("900")}}},
            QStringLiteral("stored"), {}};
}

double percentile(std::vector<double> times, double p)
{
    std::sort(times.begin(), times.end());
    return times[size_t(p * double(times.size() - 1))];
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir folder(QDir::currentPath() + QStringLiteral("/journal-bench-XXXXXX")); // this machine's disk, not tmpfs
    const int appends = 1000;

    const ChangeJournal journal(folder.filePath(QStringLiteral("journal.jsonl")));
    std::vector<double> ours;
    QElapsedTimer timer;
    for (int i = 0; i < appends; ++i) {
        timer.start();
        journal.append(sample(i));
        ours.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const QByteArray line = ChangeJournal::lineOf(sample(0));
    const int fd = ::open(QFile::encodeName(folder.filePath(QStringLiteral("plain.jsonl"))).constData(),
                          O_WRONLY | O_APPEND | O_CREAT, 0600);
    std::vector<double> plain;
    for (int i = 0; i < appends; ++i) {
        timer.start();
        if (::write(fd, line.constData(), size_t(line.size())) != line.size() || ::fsync(fd) != 0)
            return 1;
        plain.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    ::close(fd);
    const double ourP99 = percentile(ours, 0.99), plainP99 = percentile(plain, 0.99);
    std::printf("append p50 %.3f ms, p99 %.3f ms; plain write+fsync p50 %.3f ms, p99 %.3f ms; p99 ratio %.2f\n",
                percentile(ours, 0.5), ourP99, percentile(plain, 0.5), plainP99, ourP99 / plainP99);

    // 100,000 entries, written straight (no fsync each) to set the view up.
    QFile big(folder.filePath(QStringLiteral("big.jsonl")));
    if (!big.open(QIODevice::WriteOnly))
        return 1;
    for (int i = 0; i < 100000; ++i)
        big.write(ChangeJournal::lineOf(sample(i)));
    big.close();
    ScriptedPrompts prompts;
    timer.start();
    auto *dialog = new ChangeJournalDialog(big.fileName(), prompts);
    dialog->show();
    dialog->view()->grab(); // paints the first frame
    const double firstFrame = double(timer.nsecsElapsed()) / 1e6;
    const int firstRows = dialog->view()->model()->rowCount();
    // The older lines are found on a worker and added below the newest.
    if (!dialog->table()->isComplete()) {
        QEventLoop loop;
        QObject::connect(dialog->table(), &ChangeJournalTable::completed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    const double allRows = double(timer.nsecsElapsed()) / 1e6;
    std::printf("view of 100000 entries to its first frame: %.1f ms (its newest %d rows); all %d rows in %.1f ms\n",
                firstFrame, firstRows, dialog->view()->model()->rowCount(), allRows);
    return 0;
}
