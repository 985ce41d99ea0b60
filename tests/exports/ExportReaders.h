#pragma once

#include "services/reports/PrintService.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QSet>
#include <QStringList>

#include <QCoro/QCoroTask>

// Exports read back by independent readers: openpyxl (run by Debian's own
// python3) for workbooks, pdftotext for PDF text; and a print service that
// records what it was given.
namespace ExportReaders {

using Rows = QList<QStringList>;

class RecordingPrintService : public PrintService
{
public:
    QCoro::Task<bool> printPdf(QByteArray pdf, QString title) override
    {
        printed.append(pdf);
        titles.append(title);
        co_return true;
    }

    QList<QByteArray> printed;
    QStringList titles;
};

inline QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qWarning().noquote() << program << "failed:" << process.readAllStandardError();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What openpyxl reads: sheet names, and the cells of the one sheet as texts
// (an empty cell as an empty text) together with their cell types.
struct SheetContent
{
    QStringList sheetNames;
    QString title;
    QString subject; // what the workbook holds
    Rows rows;
    QSet<QString> cellTypes;
};

// Cells trimmed of trailing blanks, as a reader sees them.
inline QStringList trimmed(QStringList cells)
{
    while (!cells.isEmpty() && cells.last().isEmpty())
        cells.removeLast();
    return cells;
}

inline SheetContent readXlsx(const QString &path)
{
    const QString json = runTool(QStringLiteral("/usr/bin/python3"),
                                 {QStringLiteral(EXPORTS_TEST_DIR "/read_xlsx.py"), path});
    const QJsonObject root = QJsonDocument::fromJson(json.toUtf8()).object();
    SheetContent content;
    for (const QJsonValue &name : root["sheets"].toArray())
        content.sheetNames.append(name.toString());
    content.title = root["title"].toString();
    content.subject = root["subject"].toString();
    const QJsonObject sheets = root["rows"].toObject();
    for (const QJsonValue &row : sheets.begin()->toArray()) {
        QStringList cells;
        for (const QJsonValue &cell : row.toArray()) {
            const QJsonArray valueAndType = cell.toArray();
            cells.append(valueAndType[0].toString());
            if (!valueAndType[0].isNull())
                content.cellTypes.insert(valueAndType[1].toString());
        }
        content.rows.append(trimmed(cells));
    }
    return content;
}

// The text of a PDF page (all pages when page is 0), as pdftotext reads it,
// with runs of white space made single spaces.
inline QString pdfText(const QString &path, int page = 0)
{
    QStringList arguments;
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    arguments << path << "-";
    return runTool(QStringLiteral("pdftotext"), arguments).simplified();
}

// How often each word occurs in the texts, times `times`.
inline QHash<QString, int> wordCounts(const QStringList &texts, int times = 1)
{
    QHash<QString, int> counts;
    for (const QString &text : texts)
        for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            counts[word] += times;
    return counts;
}

// The words of a PDF's text that are not whole: every expected word found
// fewer times than expected (a word broken across lines is read as pieces),
// and every word found that is neither expected nor a piece of the texts that
// may break. pdftotext joins a line ending in a hyphen to the next one without
// the hyphen, so pieces are compared without hyphens.
inline QStringList wordsNotWhole(const QString &text, const QHash<QString, int> &expected, QString mayBreak)
{
    const QHash<QString, int> found = wordCounts({text});
    QStringList faults;
    for (auto [word, count] : expected.asKeyValueRange())
        if (found.value(word) < count)
            faults.append(QStringLiteral("%1 (%2 of %3)").arg(word).arg(found.value(word)).arg(count));
    mayBreak.remove(QLatin1Char('-'));
    for (auto [word, count] : found.asKeyValueRange())
        if (!expected.contains(word) && !mayBreak.contains(QString(word).remove(QLatin1Char('-'))))
            faults.append(QStringLiteral("piece %1").arg(word));
    faults.sort();
    return faults;
}

inline QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace ExportReaders
