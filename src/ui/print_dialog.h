#pragma once

#include "surfaces/printer.h"

class QWidget;

// The printer chooser of the window: the system's default printer to start from, and Qt's print
// dialog over the window to choose on it.
class C_dialog_print_chooser : public C_print_chooser
{
public:
    explicit C_dialog_print_chooser(QWidget *parent) : parent(parent) {}
    bool hasDefaultPrinter() override;
    bool choose(QPrinter &printer) override;

private:
    QWidget *parent;
};
