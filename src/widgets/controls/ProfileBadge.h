#pragma once

#include <QColor>
#include <QToolButton>

// The drawer's badge of the deployment profile in use. Its ground is the
// colour the operator gave the profile, which no theme role can know: the
// badge paints it under the look of its role (StyleRole::ProfileBadge).
class ProfileBadge : public QToolButton
{
    Q_OBJECT

public:
    explicit ProfileBadge(QWidget *parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor &colour);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};
