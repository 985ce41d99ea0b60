/*
 * Shows the progress and the per-recipient log of a MailSending, and offers a retry. The panel
 * keeps no progress of its own: the list reads the SendLog model directly, and redraw() derives
 * the rest from the log's counts and the running flag. Both the log's progressChanged and the
 * sending's runningChanged lead to redraw(), since the retry button depends on both.
 */
#include "SendLogPanel.h"

#include "providers/MailSending.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"
#include "services/async/BoundWork.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Sent lines in green, failed ones in red, skipped ones orange, waiting ones grey.
class StateColours : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call comes first because it fills the option from the index, palette included;
        // a colour set before it could be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        const auto state = index.data(SendLog::StateRole).value<SendLog::State>();
        const QColor colour = state == SendLog::State::Sent      ? ColorManager::green()
                              : state == SendLog::State::Failed  ? ColorManager::red()
                              : state == SendLog::State::Skipped ? ColorManager::deepOrange()
                                                                 : ColorManager::of(ColourRole::Pending);
        // Only the normal text role is changed, so a selected row is still drawn in the style's
        // highlighted text colour.
        option->palette.setColor(QPalette::Text, colour);
    }
};

} // namespace

SendLogPanel::SendLogPanel(MailSending &sending, QWidget *parent) : QWidget(parent), m_sending(sending)
{
    setObjectName(QStringLiteral("sendLogPanel"));
    auto *title = new QLabel(QStringLiteral("Send log"), this);
    ThemeManager::setStyleRole(title, StyleRole::Heading);
    m_progressText = new QLabel(this);
    m_progressText->setObjectName(QStringLiteral("sendProgress"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("sendProgressBar"));
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(8);
    m_retry = new QPushButton(QStringLiteral("Retry failed"), this);
    m_retry->setObjectName(QStringLiteral("retryFailedButton"));
    // The inner lambda captures the sending itself, so the retry does not reach it through the
    // panel.
    connect(m_retry, &QPushButton::clicked, this,
            [this] { startBound(this, [&sending = m_sending] { return sending.retryFailed(); }); });

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("sendLogList"));
    m_list->setAccessibleName(QStringLiteral("Send log"));
    m_list->setModel(&m_sending.sendLog());
    m_list->setItemDelegate(new StateColours(m_list));
    // Lets the view measure one row and reuse its height for the others, which keeps long logs
    // quick to lay out; every row must therefore be equally high.
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setMinimumHeight(160);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto *head = new QHBoxLayout;
    head->addWidget(title);
    head->addWidget(m_progressText, 1);
    head->addWidget(m_retry);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 0);
    layout->addLayout(head);
    layout->addWidget(m_progress);
    layout->addWidget(m_list);

    connect(&m_sending.sendLog(), &SendLog::progressChanged, this, &SendLogPanel::redraw);
    connect(&m_sending, &MailSending::runningChanged, this, &SendLogPanel::redraw);
    redraw();
}

void SendLogPanel::redraw()
{
    const SendLog &log = m_sending.sendLog();
    // An empty log hides the whole panel, retry button included.
    setVisible(log.total() > 0);
    m_progressText->setText(log.progressText());
    // A maximum of 0 would turn the bar into Qt's moving busy indicator, so an empty log counts as
    // 1. With 3 of 12 done the bar stands at 3 out of 12.
    m_progress->setMaximum(int(std::max<qsizetype>(log.total(), 1)));
    m_progress->setValue(int(log.done()));
    // Only failures that may pass are sent again.
    m_retry->setEnabled(!m_sending.running() && !log.retryableRows().isEmpty());
}
