#pragma once

#include "PrintModule.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class UiPrompts;

// The console's print service: the print module's dialog, loaded when the
// first document is printed. When the module cannot be loaded, printing says
// why in a notice and prints nothing.
class SystemPrinting : public PrintService
{
public:
    explicit SystemPrinting(UiPrompts &prompts, QWidget *parent = nullptr,
                            QString moduleName = QStringLiteral("kavro_print"));
    ~SystemPrinting() override;

    QCoro::Task<bool> printPdf(QByteArray pdf, QString title) override;
    // The window the print dialog stands over.
    void setParentWidget(QWidget *parent);

private:
    UiPrompts &m_prompts;
    QPointer<QWidget> m_parent;
    QString m_moduleName;
    std::unique_ptr<DialogPrintService> m_dialog;
};
