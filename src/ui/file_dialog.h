#pragma once

#include "exchange/file_selection.h"

class QWidget;

// The file selector of the window: Qt's file dialog. Mode 0 asks for a file to be written, mode 1
// for one to be read; a selection of folders shows folders alone, and for a new folder takes a
// name typed into it. The file kind chooses the name filter and the extension a name typed without
// one gets.
class C_dialog_file_selector : public C_file_selector
{
public:
    explicit C_dialog_file_selector(QWidget *parent) : parent(parent) {}
    C_selector_answer select(int mode, const C_string &startFolder, int kind,
                             T_selection selection) override;

private:
    QWidget *parent;
};
