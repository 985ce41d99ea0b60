#include "LogViewer.h"

#include "LogView.h"
#include "resources/ThemeManager.h"
#include "widgets/controls/TextFit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *toolButton(const QString &text, const QString &name, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(name);
    button->setAccessibleName(tip);
    button->setToolTip(tip);
    return button;
}

} // namespace

LogViewer::LogViewer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("logViewer"));
    ThemeManager::setStyleRole(this, StyleRole::LogViewer);

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("logSearch"));
    m_search->setAccessibleName(QStringLiteral("Search the log"));
    m_search->setPlaceholderText(QStringLiteral("Search (F3 next, Shift+F3 previous)"));
    m_search->setClearButtonEnabled(true);
    QToolButton *previous = toolButton(QStringLiteral("\u25B2"), QStringLiteral("searchPrevious"),
                                       QStringLiteral("Previous match (Shift+F3)"), this);
    QToolButton *next = toolButton(QStringLiteral("\u25BC"), QStringLiteral("searchNext"),
                                   QStringLiteral("Next match (F3)"), this);

    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("logFilter"));
    m_filter->setAccessibleName(QStringLiteral("Show only lines matching"));
    m_filter->setPlaceholderText(QStringLiteral("Filter lines"));
    m_filter->setClearButtonEnabled(true);
    m_regex = new QCheckBox(QStringLiteral("Regex"), this);
    m_regex->setObjectName(QStringLiteral("logRegex"));
    m_matchCase = new QCheckBox(QStringLiteral("Match case"), this);
    m_matchCase->setObjectName(QStringLiteral("logMatchCase"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("logLineCount"));

    auto *lineNumbers = new QCheckBox(QStringLiteral("Line numbers"), this);
    lineNumbers->setObjectName(QStringLiteral("logLineNumbers"));
    auto *levels = new QCheckBox(QStringLiteral("Level colours"), this);
    levels->setObjectName(QStringLiteral("logLevelColours"));
    m_saveShown = new QPushButton(QStringLiteral("Save filtered lines"), this);
    m_saveShown->setObjectName(QStringLiteral("saveFilteredButton"));
    m_saveShown->setAccessibleName(QStringLiteral("Save filtered lines"));
    m_saveShown->setEnabled(false);

    m_view = new LogView(this);

    // Two rows, so no text of the tools is cut on a narrow window: finding
    // and filtering above, what is shown and saved below.
    keepPlaceholderWhole(m_search);
    keepPlaceholderWhole(m_filter);
    auto *finding = new QHBoxLayout;
    finding->setContentsMargins(0, 0, 0, 0);
    finding->setSpacing(6);
    finding->addWidget(m_search, 3);
    finding->addWidget(previous);
    finding->addWidget(next);
    finding->addSpacing(12);
    finding->addWidget(m_filter, 2);
    finding->addWidget(m_regex);
    finding->addWidget(m_matchCase);
    auto *showing = new QHBoxLayout;
    showing->setContentsMargins(0, 0, 0, 0);
    showing->setSpacing(6);
    showing->addWidget(m_count);
    showing->addStretch(1);
    showing->addWidget(lineNumbers);
    showing->addWidget(levels);
    showing->addWidget(m_saveShown);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addLayout(finding);
    layout->addLayout(showing);
    layout->addWidget(m_view, 1);

    // A filter over half a million lines waits for a pause in the typing.
    m_filterPause = new QTimer(this);
    m_filterPause->setSingleShot(true);
    m_filterPause->setInterval(150);
    connect(m_filterPause, &QTimer::timeout, this, &LogViewer::applyFilter);
    connect(m_filter, &QLineEdit::textChanged, m_filterPause, qOverload<>(&QTimer::start));
    connect(m_filter, &QLineEdit::returnPressed, this, &LogViewer::applyFilter);

    connect(m_search, &QLineEdit::textChanged, this, &LogViewer::applySearch);
    connect(m_search, &QLineEdit::returnPressed, m_view, &LogView::findNext);
    connect(next, &QToolButton::clicked, m_view, &LogView::findNext);
    connect(previous, &QToolButton::clicked, m_view, &LogView::findPrevious);
    for (QCheckBox *option : {m_regex, m_matchCase}) {
        connect(option, &QCheckBox::toggled, this, &LogViewer::applyFilter);
        connect(option, &QCheckBox::toggled, this, &LogViewer::applySearch);
    }
    connect(lineNumbers, &QCheckBox::toggled, m_view, &LogView::setShowLineNumbers);
    connect(levels, &QCheckBox::toggled, m_view, &LogView::setLevelColours);
    connect(m_view, &LogView::shownLinesChanged, this, &LogViewer::showCount);
    connect(m_saveShown, &QPushButton::clicked, this, &LogViewer::saveShownRequested);

    auto *findNext = new QShortcut(QKeySequence(Qt::Key_F3), this);
    findNext->setContext(Qt::WidgetWithChildrenShortcut);
    connect(findNext, &QShortcut::activated, m_view, &LogView::findNext);
    auto *findPrevious = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this);
    findPrevious->setContext(Qt::WidgetWithChildrenShortcut);
    connect(findPrevious, &QShortcut::activated, m_view, &LogView::findPrevious);
    // Ctrl+F comes through the window's own shortcut, which finds this field;
    // it ranks above the page's user box while a log is shown.
    m_search->setProperty("kavroPageSearch", 2);

    showCount();
}

void LogViewer::setText(QString text)
{
    m_view->setText(std::move(text));
}

void LogViewer::applyFilter()
{
    m_filterPause->stop();
    LogPattern pattern(m_filter->text(), m_regex->isChecked(), m_matchCase->isChecked());
    m_filter->setProperty("invalid", !pattern.isValid());
    m_filter->setToolTip(pattern.errorString());
    m_filter->style()->unpolish(m_filter);
    m_filter->style()->polish(m_filter);
    m_view->setFilter(std::move(pattern));
    showCount();
}

void LogViewer::applySearch()
{
    LogPattern pattern(m_search->text(), m_regex->isChecked(), m_matchCase->isChecked());
    m_search->setProperty("invalid", !pattern.isValid());
    m_search->setToolTip(pattern.errorString());
    m_search->style()->unpolish(m_search);
    m_search->style()->polish(m_search);
    m_view->setSearch(std::move(pattern));
    m_view->findNext();
}

void LogViewer::showCount()
{
    const LogPattern &filter = m_view->filter();
    const bool filtering = !filter.isEmpty() && filter.isValid();
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    if (!filter.isValid())
        m_count->setText(QStringLiteral("Invalid expression"));
    else if (filtering)
        m_count->setText(QStringLiteral("%1 matching lines").arg(locale.toString(m_view->shownLineCount())));
    else
        m_count->setText(QStringLiteral("%1 lines").arg(locale.toString(m_view->lines().lineCount())));
    m_saveShown->setEnabled(filtering && m_view->shownLineCount() > 0);
}
