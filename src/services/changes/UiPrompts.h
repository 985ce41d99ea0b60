#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <QCoro/QCoroTask>

#include <optional>

// How a notice treats the one already on screen.
enum class NoticeKind {
    Replace, // cuts the current notice short; floating, with a close button
    Queue,   // waits until the current notice has gone; plain, no close button
};

// How much a notice matters; the window chooses its colour and how long it stays.
enum class Severity {
    Information,
    Success, // the server confirmed what was asked
    Warning,
    Error, // stays until the operator dismisses it
};

// Something a notice offers besides its text.
struct NoticeAction
{
    enum class Kind {
        None,
        OpenFolder,         // shows `path` in the file manager
        ConnectionSettings, // opens the connection settings
    };
    Kind kind = Kind::None;
    QString path;
};

struct Notice
{
    QString text;
    Severity severity = Severity::Information;
    NoticeKind kind = NoticeKind::Replace;
    NoticeAction action;
};

// A question for the operator. `yes` accepts; a question without `yes` is
// a refusal to read, answered only with `no` (the answer is then false).
struct Question
{
    QString title;
    QString text;
    QString yes = QStringLiteral("Yes");
    QString no = QStringLiteral("No");
};

// Everything a state holder may need to ask the operator or tell them.
// The GUI answers with real dialogs; tests answer from a script. Holders
// never include widget headers: they talk to this interface only.
class UiPrompts
{
public:
    virtual ~UiPrompts() = default;

    // A calendar pick between first and last (inclusive); nullopt when cancelled.
    virtual QCoro::Task<std::optional<QDate>> pickDate(QDate initial, QDate first, QDate last) = 0;
    // A time of day; nullopt when cancelled.
    virtual QCoro::Task<std::optional<QTime>> pickTime(QTime initial) = 0;
    // Any number of files; empty when cancelled.
    virtual QCoro::Task<QStringList> pickFiles() = 0;
    // A question; true when the operator chose `yes`.
    virtual QCoro::Task<bool> confirm(Question question) = 0;
    // The same question, telling "no" from a question put away unanswered
    // (Escape, a click outside it): nullopt then, and the caller leaves
    // everything as it was. Prompts that cannot be put away answer as confirm.
    virtual QCoro::Task<std::optional<bool>> ask(Question question)
    {
        QCoro::Task<bool> answer = confirm(std::move(question));
        co_return std::optional<bool>(co_await std::move(answer));
    }
    // A notice at the bottom of the window.
    virtual void notice(Notice notice) = 0;
};
