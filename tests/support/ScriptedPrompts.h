#pragma once

#include "services/UiPrompts.h"

#include <QList>
#include <QPair>
#include <QQueue>

// Answers the operator's questions from a script (no answer left: "no") and
// records what was asked and which notices were shown. The pickers give nothing.
class ScriptedPrompts : public UiPrompts
{
public:
    struct Notice
    {
        QString text;
        std::optional<QColor> colour;
    };

    QQueue<bool> confirmAnswers;
    QList<Question> confirmations;
    QList<Notice> notices;

    QCoro::Task<std::optional<QDate>> pickDate(QDate, QDate, QDate) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QTime>> pickTime(QTime) override { co_return std::nullopt; }
    QCoro::Task<QStringList> pickFiles() override { co_return QStringList{}; }
    QCoro::Task<bool> confirm(Question question) override
    {
        confirmations.append(question);
        co_return confirmAnswers.isEmpty() ? false : confirmAnswers.dequeue();
    }
    void notice(QString text, std::optional<QColor> colour, NoticeKind) override
    {
        notices.append({std::move(text), colour});
    }
};
