#pragma once

#include <QFrame>
#include <QList>
#include <QStringList>

class CustomButton;
class DashboardProvider;
class QMenu;
class QToolButton;
class ProfileBadge;

// The navigation drawer: a dark panel with one button per page; the button of
// the shown page is orange. Listens to DashboardProvider and recolours on change.
class Mydrawer : public QFrame
{
    Q_OBJECT

public:
    Mydrawer(DashboardProvider &provider, const QStringList &labels, QWidget *parent = nullptr);

    CustomButton *button(int index) const { return m_buttons.value(index); }
    QToolButton *settingsButton() const { return m_settingsButton; }
    QToolButton *aboutButton() const { return m_aboutButton; }
    QToolButton *journalButton() const { return m_journalButton; }
    QToolButton *profileButton() const;

    // The deployment profile in use, in its colour, and the profiles the
    // operator may switch to.
    void showProfile(const QString &name, const QString &colour, bool production, const QStringList &profiles);

    QSize sizeHint() const override;

Q_SIGNALS:
    void connectionSettingsRequested();
    void aboutRequested();
    void journalRequested();
    void profileChosen(const QString &name);
    void newProfileRequested();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void recolour();
    void keepReadable();
    void fillProfileMenu();

    DashboardProvider &m_provider;
    QWidget *m_gap;
    QList<CustomButton *> m_buttons;
    QToolButton *m_settingsButton;
    QToolButton *m_aboutButton;
    QToolButton *m_journalButton;
    ProfileBadge *m_profileButton;
    QString m_profile;
    QStringList m_profiles;
};
