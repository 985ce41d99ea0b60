#pragma once

#include <QList>
#include <QString>

#include <functional>

class MyApp;
class QWidget;

// Builds a fresh page widget; the page reaches the shared holders through the app.
using PageFactory = std::function<QWidget *(MyApp &app, QWidget *parent)>;

struct PageEntry
{
    QString label; // as stored; the drawer shows it upper-cased
    PageFactory create;
};

// The eight pages in drawer order.
QList<PageEntry> pageList();

// A factory for a page class constructed as Page(MyApp &, QWidget *parent).
template<typename Page>
PageFactory page()
{
    return [](MyApp &app, QWidget *parent) -> QWidget * { return new Page(app, parent); };
}
