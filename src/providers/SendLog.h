#pragma once

#include <QAbstractListModel>
#include <QString>

// The recipients of the current sending, one row each, with what became of
// them: waiting, sent, skipped (nothing could be sent), or failed with the
// reason (the server's words where it gave any) and whether trying again can
// help. Tells how far the sending has come (done of total).
class SendLog : public QAbstractListModel
{
    Q_OBJECT

public:
    enum class State { Waiting, Sent, Failed, Skipped };
    Q_ENUM(State)

    struct Entry
    {
        QString recipient; // the address, as sent
        QString name;      // the user's name; empty for typed addresses
        State state = State::Waiting;
        QString reason;
        int message = 0; // which message of the sending goes to this recipient
        // Failed: the same message would be refused again (a 5xx reply, an
        // address that cannot be used, a message that may have arrived).
        bool permanent = false;
    };

    enum Role { StateRole = Qt::UserRole + 1, ReasonRole, RecipientRole };

    using QAbstractListModel::QAbstractListModel;

    // Starts a new sending's log.
    void start(QList<Entry> entries);
    void setResult(qsizetype row, State state, QString reason, bool permanent = false);

    const QList<Entry> &entries() const { return m_entries; }
    qsizetype total() const { return m_entries.size(); }
    qsizetype done() const { return m_done; }
    qsizetype failedCount() const;
    QList<qsizetype> failedRows() const;
    // The failed rows whose failure may pass: what "Retry failed" sends again.
    QList<qsizetype> retryableRows() const;
    // "12 of 40 · 2 failed · 1 skipped"
    QString progressText() const;
    // One line of the log: "Asha Rao <asha@x.test> — sent",
    // "b@x.test — failed (permanent): 550 …".
    static QString lineText(const Entry &entry);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

Q_SIGNALS:
    void progressChanged();

private:
    QList<Entry> m_entries;
    qsizetype m_done = 0;
};
