/*
 * Asks Qt whether a default printer exists and lets the user set up the given printer.
 */
#include "ui/print_dialog.h"

#include <QPrintDialog>
#include <QPrinterInfo>

bool C_dialog_print_chooser::hasDefaultPrinter()
{
    return !QPrinterInfo::defaultPrinter().isNull();
}

bool C_dialog_print_chooser::choose(QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}
