#pragma once

#include "services/changes/UiPrompts.h"

#include <QFuture>
#include <QList>
#include <QPair>
#include <QQueue>

#include <QCoro/QCoroFuture>

#include <utility>

// Answers the operator's questions from a script (no answer left: "no", a
// cancelled picker) and records what was asked and which notices were shown.
// The file picker gives nothing.
class ScriptedPrompts : public UiPrompts
{
public:
    using Notice = ::Notice;

    struct DatePick
    {
        QDate initial;
        QDate first;
        QDate last;
    };

    QQueue<bool> confirmAnswers;
    QList<Question> confirmations;
    QList<Notice> notices;

    QQueue<std::optional<QDate>> dateAnswers; // std::nullopt: the picker is cancelled
    QList<DatePick> datePicks;
    // When set, the next date pick stays open until this future finishes (an
    // operator who has not answered yet), then takes its answer as usual.
    std::optional<QFuture<void>> holdNextDatePick;

    QCoro::Task<std::optional<QDate>> pickDate(QDate initial, QDate first, QDate last) override
    {
        datePicks.append({initial, first, last});
        if (holdNextDatePick) {
            const QFuture<void> open = *std::exchange(holdNextDatePick, std::nullopt);
            co_await open;
        }
        co_return dateAnswers.isEmpty() ? std::nullopt : dateAnswers.dequeue();
    }
    QQueue<std::optional<QTime>> timeAnswers; // std::nullopt: the picker is cancelled
    QList<QTime> timePicks;                   // the initial time of each pick

    QCoro::Task<std::optional<QTime>> pickTime(QTime initial) override
    {
        timePicks.append(initial);
        co_return timeAnswers.isEmpty() ? std::nullopt : timeAnswers.dequeue();
    }
    QCoro::Task<QStringList> pickFiles() override { co_return QStringList{}; }
    QCoro::Task<bool> confirm(Question question) override
    {
        confirmations.append(question);
        co_return confirmAnswers.isEmpty() ? false : confirmAnswers.dequeue();
    }
    void notice(Notice notice) override { notices.append(std::move(notice)); }
};
