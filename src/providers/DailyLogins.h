#pragma once

#include "DateRange.h"
#include "LoadState.h"
#include "models/DailyLoginModel.h"

#include <QList>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class UiPrompts;

// The DAILY LOGIN REPORT's state: the chosen user, the From/To range and the
// rows of the last search. It lives as long as the application, so the range
// and the rows are still there when the operator comes back to the page; the
// page unsets the chosen user each time it opens (pageOpened()).
class DailyLogins : public QObject
{
    Q_OBJECT

public:
    explicit DailyLogins(UiPrompts *prompts, QObject *parent = nullptr);

    // The values came from a back end no longer in use: they go, and a load
    // still running for it is dropped; the operator's choices stay.
    void forgetServerData();

    // What a search asked for: the rows belong to one user and range.
    struct Query
    {
        QString loginId;
        QDate from;
        QDate to;
    };

    const QList<DailyLoginModel> &dailyLoginList() const { return m_logins.value(); }
    // LoginId of the user chosen in the drop-down; unset until one is chosen.
    const std::optional<QString> &selectedLoginId() const { return m_selectedLoginId; }
    // True when a search can name a user: an unset or empty id names nobody.
    bool hasUser() const { return m_selectedLoginId && !m_selectedLoginId->isEmpty(); }
    const std::optional<QDateTime> &fromDate() const { return m_range.from(); }
    const std::optional<QDateTime> &toDate() const { return m_range.to(); }
    DateRange &range() { return m_range; }

    // Stores the chosen user's LoginId (empty for a user without one) and notifies.
    void updateSelectedLoginId(std::optional<QString> loginId);
    // A fresh page: no user is chosen, the range and the rows stay.
    void pageOpened();

    // Loads the logins of the chosen user over the range. Sends nothing while
    // an end of the range is unset or no user is chosen (the back end would be
    // asked about a user called "null"). The newest search's answer becomes
    // the list; a failure leaves the list as it was, is recorded in
    // fetches() and propagates.
    QCoro::Task<void> getDailyLoginDetailsListnew();
    void updateDailyLoginData(QList<DailyLoginModel> logins);

    // Asks for the From day (isFirstDate) or the To day with the range's
    // limits and applies it; gives the picked day as "dd-MM-yyyy", or nothing
    // when the picker was closed without a choice.
    QCoro::Task<std::optional<QString>> showCustomDatePicker(bool isFirstDate = false);
    // Stores each end that is given; an omitted end stays.
    void updateDate(std::optional<QDateTime> from = std::nullopt, std::optional<QDateTime> to = std::nullopt);

    // The searches: busy, the query the rows belong to, the newest one's failure.
    const LoadState &fetches() const { return m_logins; }
    const std::optional<Query> &shownQuery() const { return m_logins.valueQuery(); }
    // "No logins of <user> from dd-MM-yyyy to dd-MM-yyyy" when the rows are
    // empty; the empty text when there is something to show.
    QString emptyText() const;

Q_SIGNALS:
    // The rows or the chosen user changed.
    void changed();

private:
    UiPrompts *m_prompts;
    Loadable<QList<DailyLoginModel>, Query> m_logins;
    DateRange m_range;
    std::optional<QString> m_selectedLoginId;
};
