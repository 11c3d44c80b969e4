#pragma once

#include "surfaces/printer.h"

#include <QPageLayout>
#include <QPageSize>

#include <optional>
#include <string>

// A printer chooser for tests: installed while it lives, it prints into a PDF file on a page
// without margins and records the paper the printer came with. Unless told otherwise there is a
// default printer and the choice is accepted; a paper to choose replaces the one preset.
class C_pdf_print_chooser : public C_print_chooser
{
public:
    explicit C_pdf_print_chooser(std::string file) : file(std::move(file))
    {
        setPrintChooser(this);
    }
    ~C_pdf_print_chooser() override { setPrintChooser(nullptr); }
    C_pdf_print_chooser(const C_pdf_print_chooser &) = delete;
    C_pdf_print_chooser &operator=(const C_pdf_print_chooser &) = delete;

    bool hasPrinter = true;
    bool accepts = true;
    std::optional<QPageLayout> chosenLayout;

    int choices = 0;
    QPageLayout presetLayout;

    bool hasDefaultPrinter() override { return hasPrinter; }
    bool choose(QPrinter &printer) override
    {
        ++choices;
        presetLayout = printer.pageLayout();
        if (!accepts)
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file));
        if (chosenLayout)
            printer.setPageLayout(*chosenLayout);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        return true;
    }

private:
    std::string file;
};
