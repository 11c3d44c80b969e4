/*
 * Shows one text file at a time in a C_document window that belongs to the viewer module. execute
 * turns the code into a kind and a tab width, reads the whole file into memory and only then
 * builds the window, so an unreadable file leaves no empty window behind. The window registers
 * itself with the module, which is how later calls find it again.
 */
#include "ui/document_viewer.h"

#include "foundation/streams.h"
#include "settings/messages.h"
#include "settings/paths.h"
#include "ui/document_window.h"
#include "ui/main_window.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int messageDocumentName = 461;
constexpr int messageNotReadable = 462;
constexpr int windowColumns = 80;
constexpr int headerLines = 2;
constexpr int placeBelowStrip = 23;

// The kind (1 the named file, 2 asked for) and the tab width of a code.
struct C_viewer_request
{
    int kind;
    int tabWidth;
};

// The tens digit is the kind and the units digit the tab width: 14 gives {1, 4}, 1 becomes 18 and
// gives {1, 8}, while 2 or 30 becomes 28 and gives {2, 8}.
C_viewer_request requestOf(int code)
{
    if (code == 1)
        code = 18;
    else if (code < 10 || code > 29)
        code = 28;
    return {code / 10, code % 10};
}

int windowTop()
{
    C_mainwindow *window = mainWindow();
    return (window ? window->toolWindowOffset() : 0) + placeBelowStrip;
}

void showDocument(C_system_module &viewer, const C_string &name, const C_document_text &text)
{
    const int shown = static_cast<int>(text.lines.size());
    // No pointer is kept here: the constructor makes the window the viewer's document. The
    // capacity counts the header lines too.
    auto *window =
        new C_document(0, windowTop(), windowColumns, shown + 1, shown + headerLines, &viewer);
    const std::string header = std::string("Dokument: ") + name.c_str() + "     " +
                               std::to_string(text.lineCount) + " Zeilen";
    window->putText(0, 0, header.c_str());
    window->putText(0, 1, std::string(windowColumns, '_').c_str());
    for (int line = 0; line < shown; ++line)
        window->putText(0, line + headerLines, text.lines[size_t(line)].c_str());
    // The header is fixed before scrolling, because scrollTo uses it as the lowest top line.
    window->setHeaderLines(headerLines);
    window->scrollTo(0, headerLines);
}

} // namespace

std::string expandTabs(const char *line, int width)
{
    std::string expanded;
    for (const char *c = line; *c; ++c) {
        if (*c != '\t')
            expanded += *c;
        else if (width == 0)
            expanded += ' ';
        else
            expanded.append(size_t(width) - expanded.size() % size_t(width), ' ');
    }
    return expanded;
}

bool readDocument(const C_string &name, int tabWidth, C_document_text &text)
{
    int status = 0;
    C_instream in(expandPath(name.c_str()).c_str(), status);
    if (status != 0)
        return false;
    C_string line;
    while (in.readLine(line, 1)) {
        // Lines beyond the limit are still read and counted, but not kept.
        if (text.lineCount < documentViewerLines)
            text.lines.push_back(expandTabs(line.c_str(), tabWidth));
        if (text.lineCount < INT32_MAX)
            ++text.lineCount;
    }
    return true;
}

D_document_viewer::~D_document_viewer()
{
    // The window's destructor clears the module's document pointer.
    delete getDocument();
}

int D_document_viewer::execute(int code, const char *text)
{
    if (C_document *window = getDocument()) {
        window->show();
        window->raise();
        return 0;
    }
    const C_viewer_request request = requestOf(code);
    C_string name(text ? text : "");
    if (request.kind == 2) {
        name = "";
        C_message(messageDocumentName).inputText(name);
    }
    C_document_text document;
    if (!readDocument(name, request.tabWidth, document)) {
        C_message(messageNotReadable).show();
        return 0;
    }
    showDocument(*this, name, document);
    return 0;
}

void D_document_viewer::closeDocument()
{
    closeDocumentWindow(*this);
}
