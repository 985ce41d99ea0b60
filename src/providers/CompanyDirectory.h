#pragma once

#include "LoadState.h"
#include "RecordFocus.h"
#include "models/CompanyMasterModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

class UiPrompts;

// The equity companies of ZEROZO DARARUD: every company of the last fetch,
// the companies shown (all of them or a search's result), the exchanges the
// dialogs offer and the exchange last chosen, which the next dialog starts
// with. It lives as long as the application.
class CompanyDirectory : public QObject
{
    Q_OBJECT

public:
    explicit CompanyDirectory(UiPrompts *prompts, QObject *parent = nullptr);

    // The values came from a back end no longer in use: they go, and a load
    // still running for it is dropped; the operator's choices stay.
    void forgetServerData();

    const QList<CompanyMasterModel> &companyList() const { return m_companyList; }
    const QList<CompanyMasterModel> &allCompanyList() const { return m_companies.value(); }
    const QStringList &exchangeList() const { return m_exchangeList; }
    const std::optional<QString> &selectedExchange() const { return m_selectedExchange; }

    // Fetches every company; the newest fetch's answer, empty or not, becomes
    // both lists. A failure leaves them as they were, is recorded in
    // fetches() and propagates.
    QCoro::Task<void> getCompanyList();
    const LoadState &fetches() const { return m_companies; }
    // Why no company is shown: the search found none, or the back end has
    // none; the empty text while companies are shown or none were loaded.
    QString emptyText() const;
    void updateCompanyListData(QList<CompanyMasterModel> list);
    // Shows the companies whose symbol contains the text, ignoring case, out
    // of the full list (the shown list while no full list has arrived).
    void searchCompany(const QString &text);
    // Shows only the companies with these keys (ReadinessChecks::companyKey),
    // again after every reload, until a search or clearFocus().
    void focusCompanies(QString why, const QStringList &keys);
    void clearFocus();
    // What the shown companies have in common; empty when not focused.
    const QString &focusText() const { return m_focus.why; }
    void updateselectedItem(std::optional<QString> exchange);

    // Changes: true when stored (200), false for another success status; a
    // failed request raises, and so does a missing id, symbol or exchange,
    // before anything is sent.
    QCoro::Task<bool> insertCompany(QString symbol, std::optional<QString> exchange, QString name);
    QCoro::Task<bool> updateSelectedCompanyData(std::optional<qint64> id, QString symbol,
                                                std::optional<QString> exchange, QString name);
    // Deletes the company as it was fetched: the back end finds it by its
    // stored symbol and exchange, whatever a dialog's fields hold meanwhile.
    QCoro::Task<bool> deleteCompany(CompanyMasterModel company);

Q_SIGNALS:
    void changed();

private:
    UiPrompts *m_prompts;
    Loadable<QList<CompanyMasterModel>> m_companies;
    QList<CompanyMasterModel> m_companyList;
    QString m_searchText; // the search shown; empty: every company
    RecordFocus m_focus;
    // The symbols of every company lower-cased once per fetch.
    QStringList m_allLowerSymbols;
    QStringList m_exchangeList{QStringLiteral("NSE"), QStringLiteral("BSE")};
    std::optional<QString> m_selectedExchange;
};
