// The plot converters read HP-GL as the program's devices write it; a broken plot, a plot of
// another program or plain noise must still give a whole PDF and a whole PostScript page, also
// when the plot comes in pieces cut anywhere.

#include "exchange/plot_converters.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view plot(reinterpret_cast<const char *>(data), size);
    C_pdf_options options;
    options.pageWidth = size % 3 == 0 ? 0.0 : 210.0;
    options.pageHeight = 297.0;
    options.scaledWidth = size % 5 == 0 ? 100.0 : 0.0;
    std::ostringstream written;
    hpglToPdf(plot, options, written);
    std::ostringstream inPieces;
    const size_t pieceSize = 1 + size % 13;
    plotToPdf(
        [plot, pieceSize](C_plot_sink &page) {
            C_hpgl_pieces reader(page);
            for (size_t at = 0; at < plot.size(); at += pieceSize)
                reader.read(plot.substr(at, pieceSize));
            reader.finish();
        },
        options, inPieces);
    for (const std::string &pdf : {written.str(), inPieces.str()})
        if (pdf.rfind("%PDF-1.4\n", 0) != 0 || !pdf.ends_with("%%EOF\n"))
            fuzz::finding("the PDF is not whole");
    const std::string page = hpglToPostscript(plot, 40.0, postscriptPage(400.0, 100.0));
    if (page.rfind("%!PS-Adobe-3.0\n", 0) != 0 || !page.ends_with("%%EOF\n"))
        fuzz::finding("the PostScript page is not whole");
    return 0;
}
