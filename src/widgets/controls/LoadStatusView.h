#pragma once

#include <QWidget>

#include <functional>

class LoadState;
class QLabel;
class QToolButton;
class BusyBar;

// What a page says about the data it shows, drawn from its LoadState:
// - loading: a moving bar;
// - failed: "Loading <query> failed: <reason>" with Retry (and the
//   connection settings when the server refused the token);
// - stale: the data of an earlier query is shown while loading another one
//   failed: "Showing <query>; loading <query> failed: <reason>" with Retry;
// - empty: the page's own reason why there is nothing to show ("No trades
//   for BANKNIFTY from 01-11-2026 to 30-11-2026");
// - nothing to say: only the bar's room stays, so the page never jumps.
class LoadStatusView : public QWidget
{
    Q_OBJECT

public:
    // `emptyText` gives the reason the loaded value shows nothing, or the
    // empty text when it shows something; `retry` loads again.
    LoadStatusView(const LoadState &state, std::function<QString()> emptyText, std::function<void()> retry,
                   QWidget *parent = nullptr);

    // "loading", "failed", "stale", "empty" or "" (all is well).
    QString state() const { return m_state; }
    QString text() const;

    // Draws the state again (the page's empty reason may have changed).
    void redraw();
    // The page behind is light (MAIL SECTION): dark text instead of white.
    void setOnLight(bool onLight);

private:
    const LoadState &m_loads;
    std::function<QString()> m_emptyText;
    BusyBar *m_bar;
    QWidget *m_row;
    QLabel *m_text;
    QToolButton *m_retry;
    QToolButton *m_settings;
    QString m_state;
    bool m_onLight = false;
};
