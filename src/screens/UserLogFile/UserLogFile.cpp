#include "UserLogFile.h"

#include "providers/UserLogs.h"
#include "services/async/BoundWork.h"
#include "widgets/controls/ChipRow.h"
#include "widgets/controls/SegmentChips.h"
#include "widgets/controls/CustomTextField.h"
#include "screens/UserLogFile/LogView.h"
#include "widgets/controls/LoadStatusView.h"
#include "screens/UserLogFile/LogViewer.h"
#include "widgets/controls/PageParts.h"
#include "widgets/controls/UserPicker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

UserLogFile::UserLogFile(UserLogs &logs, UserDirectory &directory, QWidget *parent)
    : QWidget(parent), m_logs(logs), m_directory(directory)
{
    setObjectName(QStringLiteral("userLogFile"));
    setAccessibleName(QStringLiteral("USER LOG FILE"));

    m_chips = new ChipRow(segmentChips(), this);
    m_chips->setObjectName(QStringLiteral("segmentChips"));
    m_chips->setAccessibleName(QStringLiteral("Segment"));
    connect(m_chips, &ChipRow::chipTapped, &m_logs, &UserLogs::updateSelectedSecrionType);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(10);
    layout->addWidget(m_chips);
    layout->addWidget(buildControls());
    m_hint = pageLabel(QStringLiteral("logHint"), this);
    m_hint->setVisible(false);
    layout->addWidget(m_hint);
    m_status = new LoadStatusView(
        m_logs.fetches(), [this] { return m_logs.emptyText(); }, [this] { get(); }, this);
    layout->addWidget(m_status);
    // Made after the controls above it, so Tab reaches it after them.
    m_viewer = new LogViewer(this);
    connect(m_viewer, &LogViewer::saveShownRequested, this, [this] {
        startBound(this, [&logs = m_logs, lines = m_viewer->view()->shownText()] {
            return logs.downloadLines(lines);
        });
    });
    layout->addWidget(m_viewer, 1);
    // Holds the controls at the top while no log is shown.
    m_bottomSpace = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    layout->addItem(m_bottomSpace);

    connect(&m_logs, &UserLogs::changed, this, &UserLogFile::redraw);
    if (const std::optional<QDate> date = m_logs.selectedDate())
        m_dateField->setText(date->toString(QStringLiteral("yyyy-MM-dd")));
    redraw();
    // The shown log starts empty on every visit; the answer itself stays known.
    QTimer::singleShot(0, this, [this] { m_logs.updateLogText(std::nullopt); });
}

QWidget *UserLogFile::buildControls()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    m_userPicker = new UserPicker(m_directory, row);
    m_userPicker->setObjectName(QStringLiteral("logUserPicker"));
    m_userPicker->setProperty("kavroPageSearch", true);
    m_userPicker->setMinimumHeight(50);
    connect(m_userPicker, &UserPicker::loginIdChosen, &m_logs, &UserLogs::updateSelectedLoguser);

    m_dateField = new CustomTextField(QStringLiteral("Select Date"),
                                      [this] { startBound(this, [this] { return pickDate(); }); },
                                      ColourRole::OnDark, row);
    m_dateField->setObjectName(QStringLiteral("selectDateField"));

    m_getButton = actionButton(QStringLiteral("GET"), QStringLiteral("getButton"), row);
    connect(m_getButton, &QPushButton::clicked, this, &UserLogFile::get);
    m_downloadButton = actionButton(QStringLiteral("Download"), QStringLiteral("downloadButton"), row);
    connect(m_downloadButton, &QPushButton::clicked, this,
            [this] { startBound(this, [&logs = m_logs] { return logs.download(); }); });

    layout->addWidget(m_userPicker, 2);
    layout->addWidget(m_dateField, 1);
    layout->addWidget(m_getButton);
    layout->addWidget(m_downloadButton);
    return row;
}

void UserLogFile::get()
{
    QStringList missing;
    if (!m_logs.selectedLogUser() || m_logs.selectedLogUser()->isEmpty())
        missing << QStringLiteral("a user");
    if (!m_logs.selectedDate())
        missing << QStringLiteral("a date");
    m_hint->setText(missing.isEmpty() ? QString()
                                      : QStringLiteral("Choose %1, then press GET.").arg(missing.join(u" and ")));
    m_hint->setVisible(!missing.isEmpty());
    if (m_logs.selectedDate()) // a date alone still fixes the file name, as GET always did
        startBound(this, [&logs = m_logs] { return logs.get(); });
}

QCoro::Task<void> UserLogFile::pickDate()
{
    co_await whileAlive(this, m_logs.selectDateNow());
    if (const std::optional<QDate> date = m_logs.selectedDate())
        m_dateField->setText(date->toString(QStringLiteral("yyyy-MM-dd")));
}

void UserLogFile::redraw()
{
    m_chips->setSelectedValue(m_logs.selectedSectionType());
    m_userPicker->showLoginId(m_logs.selectedLogUser());
    m_downloadButton->setVisible(m_logs.canDownload());
    m_viewer->setVisible(m_logs.hasLogResponse());
    m_bottomSpace->changeSize(0, 0, QSizePolicy::Minimum,
                              m_logs.hasLogResponse() ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    layout()->invalidate();
    // Only a new text is indexed again; a segment or user change keeps the view.
    const QString &text = m_logs.logText();
    if (!text.isSharedWith(m_shownText) || text.size() != m_shownText.size()) {
        m_shownText = text;
        m_viewer->setText(text);
    }
    m_status->redraw();
}
