#pragma once

#include <QLabel>

// The nothing-to-show text of lists: "No Data Found" in white.
class EmptyWidget : public QLabel
{
    Q_OBJECT

public:
    explicit EmptyWidget(QWidget *parent = nullptr);
};
