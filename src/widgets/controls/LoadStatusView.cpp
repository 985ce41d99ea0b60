/*
 * Turns a LoadState into a busy bar, a line of text and up to two buttons. Each change of the
 * state calls redraw(), which works out the state's name, the text, its colour and what is visible
 * afresh, so nothing lingers from the previous state. The LoadState is held by reference and must
 * outlive this widget.
 */
#include "LoadStatusView.h"

#include "BusyBar.h"
#include "NoticeColours.h"
#include "providers/LoadState.h"
#include "resources/ColorManager.h"
#include "resources/ThemeManager.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *linkButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Begins in lower case because it also follows "Showing ...; "; redraw() raises the first letter
// where it stands alone. Both values go through one arg() call, so a "%2" inside the query is not
// taken for a place marker.
QString failedText(const LoadState::Failure &failure)
{
    return QStringLiteral("loading %1 failed: %2").arg(failure.query, failure.reason.text);
}

} // namespace

// The text and both buttons take m_row as their parent, so m_row must stay declared before them in
// the class.
LoadStatusView::LoadStatusView(const LoadState &state, std::function<QString()> emptyText,
                               std::function<void()> retry, QWidget *parent)
    : QWidget(parent), m_loads(state), m_emptyText(std::move(emptyText)), m_bar(new BusyBar(state, this)),
      m_row(new QWidget(this)), m_text(new QLabel(m_row)),
      m_retry(linkButton(QStringLiteral("Retry"), QStringLiteral("retryButton"), m_row)),
      m_settings(linkButton(QStringLiteral("Connection settings"), QStringLiteral("settingsButton"), m_row))
{
    setObjectName(QStringLiteral("loadStatus"));
    m_text->setObjectName(QStringLiteral("loadStatusText"));
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *row = new QHBoxLayout(m_row);
    row->setContentsMargins(4, 2, 4, 2);
    row->addWidget(m_text, 1);
    row->addWidget(m_retry);
    row->addWidget(m_settings);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_bar);
    layout->addWidget(m_row);

    connect(m_retry, &QToolButton::clicked, this, [retry = std::move(retry)] {
        if (retry)
            retry();
    });
    connect(m_settings, &QToolButton::clicked, this, [this] { openConnectionSettings(this); });
    connect(&m_loads, &LoadState::changed, this, &LoadStatusView::redraw);
    redraw();
}

QString LoadStatusView::text() const
{
    // isHidden() asks for the row's own flag; isVisible() would also be false while the page
    // around it is not shown.
    return m_row->isHidden() ? QString() : m_text->text();
}

void LoadStatusView::setOnLight(bool onLight)
{
    m_onLight = onLight;
    redraw();
}

void LoadStatusView::redraw()
{
    const auto &failure = m_loads.failure();
    QString text;
    // The order of the branches decides: a running load hides an earlier failure, and a failure
    // comes before the empty reason. While loading, the text stays empty, which hides the row with
    // its buttons.
    if (m_loads.busy()) {
        m_state = QStringLiteral("loading");
    } else if (failure && m_loads.hasValue()) {
        m_state = QStringLiteral("stale");
        text = QStringLiteral("Showing %1; %2").arg(m_loads.query(), failedText(*failure));
    } else if (failure) {
        m_state = QStringLiteral("failed");
        text = failedText(*failure);
        text[0] = text[0].toUpper();
    } else if (m_loads.hasValue() && m_emptyText && !(text = m_emptyText()).isEmpty()) {
        // The condition has already stored the page's reason in text. An empty reason leads to the
        // last branch instead.
        m_state = QStringLiteral("empty");
    } else {
        m_state.clear();
    }
    const bool problem = m_state == u"failed" || m_state == u"stale";
    m_text->setText(text);
    const ColourRole red = m_onLight ? ColourRole::Loss : ColourRole::LossOnDark;
    const ColourRole plain = m_onLight ? ColourRole::OnLight : ColourRole::OnDark;
    ThemeManager::setStyleRole(m_text, StyleRole::ColouredText, problem ? red : plain);
    m_retry->setVisible(problem);
    // A problem is set only by the branches that found a failure, so the failure is present when
    // it is read here.
    m_settings->setVisible(problem && failure->reason.needsSettings());
    m_row->setVisible(!text.isEmpty());
    setAccessibleDescription(text);
}
