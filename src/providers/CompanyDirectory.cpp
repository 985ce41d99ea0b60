/*
 * Keeps the full company list of the last fetch and a second list with what is shown. A stored
 * fetch, a search or a focus on given keys each rebuilds the shown list and ends in changed().
 * Focus and search exclude each other: starting one clears the other. Inserting, updating and
 * deleting only send requests, so the lists show the result after the next getCompanyList().
 */
#include "CompanyDirectory.h"

#include "services/changes/ReadinessChecks.h"
#include "services/changes/UiPrompts.h"
#include "services/net/api_services.h"

namespace {

// A company without "symbol" has the empty symbol: only the empty text finds it.
QStringList lowerCaseSymbols(const QList<CompanyMasterModel> &companies)
{
    // One entry for each company, in the same order, since searchCompany() uses one index for both
    // lists.
    QStringList symbols;
    symbols.reserve(companies.size());
    for (const CompanyMasterModel &company : companies)
        symbols.append(company.symbol ? company.symbol->toLower() : QString());
    return symbols;
}

QString requireExchange(const std::optional<QString> &exchange)
{
    if (!exchange)
        throw ApiException("Choose the exchange");
    return *exchange;
}

} // namespace

CompanyDirectory::CompanyDirectory(UiPrompts *prompts, QObject *parent) : QObject(parent), m_prompts(prompts)
{
    // Both lists are in place before anyone hears of a new answer.
    m_companies.onStored([this](bool) {
        m_allLowerSymbols = lowerCaseSymbols(m_companies.value());
        // An active focus outlives a reload and is applied to the new records, while a search does
        // not: its text is cleared below and the full list is shown.
        m_companyList = m_focus.active() ? m_focus.pick(m_companies.value(), ReadinessChecks::companyKey)
                                         : m_companies.value();
        m_searchText.clear();
    });
    connect(&m_companies, &LoadState::stored, this, &CompanyDirectory::changed);
}

QCoro::Task<void> CompanyDirectory::getCompanyList()
{
    QCoro::Task<QList<CompanyMasterModel>> fetching = api_services::getAllCompanyList();
    const QString query = QStringLiteral("the companies");
    co_await m_companies.load(query, query, std::move(fetching));
}

QString CompanyDirectory::emptyText() const
{
    // An empty list needs an explanation only after a load has delivered a value.
    if (!m_companies.hasValue() || !m_companyList.isEmpty())
        return QString();
    if (m_focus.active())
        return QStringLiteral("None of the companies pointed at (%1) is listed now.").arg(m_focus.why);
    // With neither focus nor search, the back end is named as the reason only if the full list is
    // empty as well.
    if (m_searchText.isEmpty())
        return m_companies.value().isEmpty() ? QStringLiteral("The back end has no companies.") : QString();
    return QStringLiteral("No company's symbol contains \u201C%1\u201D.").arg(m_searchText);
}

void CompanyDirectory::updateCompanyListData(QList<CompanyMasterModel> list)
{
    m_companyList = std::move(list);
    Q_EMIT changed();
}

void CompanyDirectory::focusCompanies(QString why, const QStringList &keys)
{
    m_focus = RecordFocus::of(std::move(why), keys);
    m_searchText.clear();
    // The keys are kept in m_focus, so a focus set before the first load shows nothing yet and
    // takes effect when the companies arrive.
    updateCompanyListData(m_focus.pick(m_companies.value(), ReadinessChecks::companyKey));
}

void CompanyDirectory::clearFocus()
{
    // Without a focus this must do nothing, or it would replace a search's result with the full
    // list.
    if (!m_focus.active())
        return;
    m_focus.clear();
    updateCompanyListData(m_companies.value());
}

void CompanyDirectory::searchCompany(const QString &text)
{
    m_focus.clear();
    m_searchText = text;
    const bool fromAll = !m_companies.value().isEmpty();
    const QList<CompanyMasterModel> &source = fromAll ? m_companies.value() : m_companyList;
    // The prepared symbols match the full list only; for the shown list they are made anew.
    const QStringList symbols = fromAll ? m_allLowerSymbols : lowerCaseSymbols(source);
    const QString needle = text.toLower();
    QList<qsizetype> hits;
    for (qsizetype i = 0; i < source.size(); ++i) {
        // Both sides are in lower case, so "aB" finds "CAB1". Every symbol contains the empty
        // text, so an empty search brings back the full list.
        if (symbols.at(i).contains(needle))
            hits.append(i);
    }
    // Every company matches: the full list is shared, not copied record by record.
    if (hits.size() == source.size()) {
        updateCompanyListData(source);
        return;
    }
    QList<CompanyMasterModel> found;
    found.reserve(hits.size());
    for (qsizetype i : hits)
        found.append(source.at(i));
    updateCompanyListData(std::move(found));
}

void CompanyDirectory::updateselectedItem(std::optional<QString> exchange)
{
    m_selectedExchange = std::move(exchange);
    Q_EMIT changed();
}

QCoro::Task<bool> CompanyDirectory::insertCompany(QString symbol, std::optional<QString> exchange, QString name)
{
    // Checked before the request is created, so nothing is sent without an exchange. As this is a
    // coroutine, the exception reaches the caller when the task is awaited.
    QString market = requireExchange(exchange);
    QCoro::Task<bool> sending = api_services::insertCompanyDetails(std::move(symbol), std::move(market), std::move(name));
    co_return co_await std::move(sending);
}

QCoro::Task<bool> CompanyDirectory::updateSelectedCompanyData(std::optional<qint64> id, QString symbol,
                                                              std::optional<QString> exchange, QString name)
{
    if (!id)
        throw ApiException("The company has no id");
    QString market = requireExchange(exchange);
    QCoro::Task<bool> sending =
        api_services::updateCompanyDetails(*id, std::move(symbol), std::move(market), std::move(name));
    co_return co_await std::move(sending);
}

QCoro::Task<bool> CompanyDirectory::deleteCompany(CompanyMasterModel company)
{
    // Both values are dereferenced below and together identify the company to the back end, so one
    // missing value stops the deletion.
    if (!company.symbol || !company.exchange)
        throw ApiException("The company has no symbol or exchange");
    QCoro::Task<bool> sending = api_services::deleteCompanyDetails(*company.symbol, *company.exchange);
    co_return co_await std::move(sending);
}

void CompanyDirectory::forgetServerData()
{
    // The chosen exchange and the focus are not reset, so a focus also applies to the companies
    // loaded next.
    m_companies.discard();
}
