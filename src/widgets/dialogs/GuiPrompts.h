#pragma once

#include "widgets/controls/SnackBarHost.h"
#include "services/changes/UiPrompts.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

// The operator's answers through real dialogs: a calendar for dates, a time
// editor, the file dialog and a yes/no box; notices go to the window's
// notice area. Dialogs are window-modal and answered asynchronously.
class GuiPrompts : public QObject, public UiPrompts
{
    Q_OBJECT

public:
    explicit GuiPrompts(QObject *parent = nullptr);

    // The window that owns the dialogs and shows the notices.
    void setWindow(QWidget *window) { m_window = window; }
    QWidget *window() const { return m_window; }

    QCoro::Task<std::optional<QDate>> pickDate(QDate initial, QDate first, QDate last) override;
    QCoro::Task<std::optional<QTime>> pickTime(QTime initial) override;
    QCoro::Task<QStringList> pickFiles() override;
    QCoro::Task<bool> confirm(Question question) override;
    QCoro::Task<std::optional<bool>> ask(Question question) override;
    void notice(Notice notice) override;

private:
    SnackBarHost::Action actionOf(const NoticeAction &action) const;
    QWidget *dialogParent() const;

    QPointer<QWidget> m_window;
};
