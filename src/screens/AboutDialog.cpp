#include "AboutDialog.h"

#include "resources/ThemeManager.h"
#include "widgets/dialogs/DialogParts.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

struct Licence {
    const char *part;
    const char *licence;
};

// The bundled font and every library built into the console (the shared
// libraries it loads and the header libraries compiled in), with their licences.
constexpr Licence licences[] = {
    {"Poppins font (bundled)", "SIL Open Font License 1.1"},
    {"Qt 6", "GNU LGPL v3"},
    {"QCoro", "MIT"},
    {"simdjson", "Apache License 2.0"},
    {"nlohmann/json", "MIT"},
    {"libxlsxwriter", "BSD 2-Clause"},
    {"ICU", "Unicode licence"},
    {"QtKeychain", "BSD 3-Clause"},
    {"QCustomPlot", "GNU GPL v3"},
    {"GMime", "GNU LGPL v2.1"},
    {"libcurl", "curl licence (MIT/X derivative)"},
};

QString licenceTable()
{
    QString rows;
    for (const Licence &l : licences) {
        rows += QStringLiteral("<tr><td style=\"padding-right:16px\">%1</td><td>%2</td></tr>")
                    .arg(QString::fromUtf8(l.part).toHtmlEscaped(), QString::fromUtf8(l.licence).toHtmlEscaped());
    }
    return QStringLiteral("<table>%1</table>").arg(rows);
}

// A rich-text table that wraps its cells to the room it gets: a label does
// not measure a table's width, and without wrapping it cuts the columns.
QLabel *tableLabel(const QString &html, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(html, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    return label;
}

QLabel *selectableLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

} // namespace

AboutDialog::AboutDialog(const QString &settingsFile, const QList<KeyboardShortcut> &shortcuts, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("About KAVRO-TOOL"));
    setMinimumWidth(760);

    QVBoxLayout *layout = dialogLayout(this);
    layout->addWidget(dialogTitle(QStringLiteral("KAVRO-TOOL"), this));
    layout->addWidget(selectableLabel(QStringLiteral("Version %1").arg(QCoreApplication::applicationVersion()),
                                      QStringLiteral("aboutVersion"), this));
    layout->addSpacing(12);

    layout->addWidget(boldLabel(QStringLiteral("Settings file"), this));
    layout->addWidget(selectableLabel(QDir::toNativeSeparators(settingsFile), QStringLiteral("aboutSettingsFile"), this));
    layout->addSpacing(12);

    // Keys and licences side by side, so the dialog fits a low screen.
    auto *columns = new QHBoxLayout;
    columns->setSpacing(32);
    auto *keys = new QVBoxLayout;
    keys->addWidget(boldLabel(QStringLiteral("Keyboard shortcuts"), this));
    QLabel *keyTable = tableLabel(shortcutTable(shortcuts), QStringLiteral("aboutShortcuts"), this);
    keys->addWidget(keyTable);
    keys->addStretch(1);
    auto *licences = new QVBoxLayout;
    licences->addWidget(boldLabel(QStringLiteral("Licences"), this));
    QLabel *table = tableLabel(licenceTable(), QStringLiteral("aboutLicences"), this);
    licences->addWidget(table);
    licences->addStretch(1);
    columns->addLayout(keys);
    columns->addLayout(licences);
    // The tables scroll when the screen is too low for them.
    auto *tables = new QWidget(this);
    tables->setLayout(columns);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("aboutTables"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    ThemeManager::setStyleRole(scroll, StyleRole::WhiteScroll);
    scroll->setWidget(tables);
    layout->addWidget(scroll, 1);
    layout->addSpacing(12);

    QPushButton *close = dialogButton(QStringLiteral("Close"), QStringLiteral("aboutClose"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addLayout(dialogButtonRow({close}));
}
