/*
 * Answers each picker at once with an empty result and each confirmation with false, so a flow
 * under test never waits, and keeps notices in a public list for the test to read or clear.
 */
#pragma once

#include "services/UiPrompts.h"

#include <QList>

// Records the notices a flow shows; the pickers are never used by these flows.
class RecordingPrompts : public UiPrompts
{
public:
    struct Notice
    {
        QString text;
        std::optional<QColor> colour;
    };

    QList<Notice> notices;

    QCoro::Task<std::optional<QDate>> pickDate(QDate, QDate, QDate) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QTime>> pickTime(QTime) override { co_return std::nullopt; }
    QCoro::Task<QStringList> pickFiles() override { co_return QStringList(); }
    QCoro::Task<bool> confirm(QString, QString) override { co_return false; }
    // The kind is dropped, so notices that differ only in kind are recorded alike.
    void notice(QString text, std::optional<QColor> colour, NoticeKind) override
    {
        notices.append({std::move(text), colour});
    }
};
