#pragma once

#include "foundation/system_function.h"

// The document viewer, system function 19: a text file in a text list window, under a header
// that names it and counts its lines. Input in the window does nothing but scroll it; its end
// button or close box closes it.
class D_document_viewer : public C_system_module
{
public:
    using C_system_module::C_system_module;
    ~D_document_viewer() override;

    // Shows the file named by the text (code 1, or 10 to 19) or asked for with message 461 (code
    // 2, 20 to 29, and every other code), its TABs expanded to the code's last digit (8 for the
    // codes 1 and 2; a single blank for a width of 0). While the window is open it is shown
    // again, whatever is named. A file that cannot be read shows message 462. Answers 0.
    int execute(int code, const char *text) override;
    void closeDocument() override;
};

// The window's largest number of file lines; the header counts them all.
inline constexpr int documentViewerLines = 30000;
