// The document viewer's text file: any file the user names. It is read with its TABs expanded
// as the window shows it; the window keeps a bounded number of lines, each without a TAB, and
// the count of the file's lines is never below the number kept.

#include "fuzz_support.h"
#include "ui/document_viewer.h"

#include <cstddef>
#include <cstdint>

namespace {

fuzz::fs::path documentPath()
{
    return fuzz::runFolder() / "document.txt";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::setUpFolders(true);
    fuzz::installErrorHook();
    fuzz::installQuietShell();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeFile(documentPath(), data, size);
    for (const int tabWidth : {0, 8}) {
        C_document_text text;
        if (!readDocument(documentPath().c_str(), tabWidth, text))
            fuzz::finding("a file that exists is not read");
        if (text.lines.size() > size_t(documentViewerLines))
            fuzz::finding("more lines than the window keeps");
        if (text.lineCount < 0 || size_t(text.lineCount) < text.lines.size())
            fuzz::finding("a line count below the lines kept");
        for (const std::string &line : text.lines)
            if (line.find('\t') != std::string::npos)
                fuzz::finding("a TAB left in a line");
    }
    return 0;
}
