#pragma once

#include <QList>
#include <QString>

#include <functional>

class PageContext;
class QWidget;

// Builds a fresh page widget, handing it the holders and services it uses.
using PageFactory = std::function<QWidget *(PageContext &context, QWidget *parent)>;

struct PageEntry
{
    QString label; // as stored; the drawer shows it upper-cased
    PageFactory create;
};

// The pages in drawer order: the eight of the console, then READINESS.
QList<PageEntry> pageList();
