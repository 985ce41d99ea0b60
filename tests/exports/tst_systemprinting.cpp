/*
 * Drives SystemPrinting with scripted prompts in two cases: a print dialog that opens and is
 * cancelled, and a print module that cannot be loaded. The first test checks that the Qt print
 * libraries enter the process only through printing, so nothing run before it in this program may
 * load them.
 */
#include "MappedLibraries.h"
#include "RunTask.h"
#include "ScriptedPrompts.h"
#include "services/reports/PdfTableReport.h"
#include "widgets/dialogs/SystemPrinting.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

QByteArray onePageReport()
{
    PdfTableReport report{QStringLiteral("Print Check"), QStringLiteral("today"), {"No.", "Name"}, {}};
    report.rows.append({QStringLiteral("1"), QStringLiteral("Name 1")});
    return report.render();
}

} // namespace

// The console's print service: the print module (Qt PDF, Qt Print Support)
// loads with the first document printed, and a module that cannot be loaded
// is said, not taken for a cancelled dialog.
class TestSystemPrinting : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printDialogComesFromTheModuleLoadedOnFirstUse()
    {
        for (const QByteArray library : {"libQt6Pdf.so.6", "libQt6PrintSupport.so.6"})
            QVERIFY2(!isMapped(library), library + " is loaded before anything is printed");
        ScriptedPrompts prompts;
        QWidget window;
        SystemPrinting printing(prompts, &window);

        QString shownTitle, shownClass;
        // The dialog is expected to hold up runTask below, so a timer started beforehand looks for
        // it every 20 ms from within the event loop.
        QTimer closer;
        closer.setInterval(20);
        connect(&closer, &QTimer::timeout, this, [&] {
            if (QWidget *dialog = QApplication::activeModalWidget()) {
                // Title and class are copied before closing, as the dialog may be gone once
                // printPdf returns.
                shownTitle = dialog->windowTitle();
                shownClass = QString::fromLatin1(dialog->metaObject()->className());
                dialog->close(); // the operator cancels
            }
        });
        closer.start();
        const bool printed = runTask(printing.printPdf(onePageReport(), QStringLiteral("Users report")));

        QVERIFY(!printed);
        QVERIFY2(shownClass.contains(QStringLiteral("PrintDialog")), qPrintable(shownClass));
        QCOMPARE(shownTitle, QStringLiteral("Users report"));
        // A cancelled dialog returns false like a failure does, but without a notice to the
        // operator.
        QVERIFY(prompts.notices.isEmpty());
        for (const QByteArray library : {"libQt6Pdf.so.6", "libQt6PrintSupport.so.6"})
            QVERIFY2(isMapped(library), library + " is not loaded after printing");
    }

    void moduleThatCannotBeLoadedIsSaid()
    {
        ScriptedPrompts prompts;
        SystemPrinting printing(prompts, nullptr, QStringLiteral("kavro_nothing"));
        QVERIFY(!runTask(printing.printPdf(onePageReport(), QStringLiteral("Users report"))));
        // Also guards first() below, since a failed comparison leaves the test before an empty
        // list is read.
        QCOMPARE(prompts.notices.size(), 1);
        const ScriptedPrompts::Notice notice = prompts.notices.first();
        QCOMPARE(notice.severity, Severity::Error);
        // Only the start is compared, because the reason after the colon comes from the failed
        // load.
        QVERIFY2(notice.text.startsWith(
                     QStringLiteral("Printing is not available. The module kavro_nothing could not be loaded: ")),
                 qPrintable(notice.text));
    }
};

QTEST_MAIN(TestSystemPrinting)
#include "tst_systemprinting.moc"
