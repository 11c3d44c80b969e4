#pragma once

#include "foundation/strings.h"
#include "foundation/system_function.h"

#include <string>
#include <vector>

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

// The lines of a document as the window shows them (at most documentViewerLines), and how many
// the file has.
struct C_document_text
{
    std::vector<std::string> lines;
    int lineCount = 0;
};

// The line with every TAB replaced by blanks up to the next multiple of the width; a width of
// 0 gives a single blank.
std::string expandTabs(const char *line, int width);
// Reads the named file (the user folder's prefixes expanded) into the text; false when it cannot
// be opened.
bool readDocument(const C_string &name, int tabWidth, C_document_text &text);
