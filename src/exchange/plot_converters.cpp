#include "exchange/plot_converters.h"

#include "exchange/hpgl_reader.h"
#include "platform/worker_processes.h"

#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>

namespace {

constexpr double pointsPerMm = 72.0 / 25.4;
constexpr double a4Width = 210.0;
constexpr double a4Height = 297.0;

// A PDF colour, each component 0..1.
struct C_pdf_colour
{
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    bool operator==(const C_pdf_colour &) const = default;
};

// The converter's colour digits: 0 off, 1 black, 2 red, 3 green, 4 blue, 5 cyan, 6 magenta,
// 7 yellow; anything else draws black.
bool colourOfDigit(char digit, C_pdf_colour &colour)
{
    static constexpr std::array<C_pdf_colour, 8> colours = {{{0, 0, 0},
                                                      {0, 0, 0},
                                                      {1, 0, 0},
                                                      {0, 0.6, 0},
                                                      {0, 0, 1},
                                                      {0, 0.7, 0.7},
                                                      {0.8, 0, 0.8},
                                                      {0.9, 0.8, 0}}};
    if (digit == '0')
        return false;
    colour = digit >= '1' && digit <= '7' ? colours[static_cast<size_t>(digit - '0')] : colours[1];
    return true;
}

// Numbers on a page stay within this range, whatever the plot asked for.
double pageNumber(double value)
{
    return std::isfinite(value) ? std::clamp(value, -1e12, 1e12) : 0.0;
}

// Numbers are written with at most one decimal: a tenth of a plotter unit is far below what any
// page shows. The number and a blank go to at (room for 32 characters); answers their end.
char *numberText(char *at, double value)
{
    const double scaled = pageNumber(value) * 10.0;
    const long long tenths = static_cast<long long>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
    const unsigned long long magnitude =
        tenths < 0 ? 0ULL - static_cast<unsigned long long>(tenths) : tenths;
    if (tenths < 0)
        *at++ = '-';
    at = std::to_chars(at, at + 24, magnitude / 10).ptr;
    if (magnitude % 10 != 0) {
        *at++ = '.';
        *at++ = static_cast<char>('0' + magnitude % 10);
    }
    *at++ = ' ';
    return at;
}

void appendNumber(std::string &out, double value)
{
    char digits[32];
    out.append(digits, numberText(digits, value));
}

void appendFraction(std::string &out, double value)
{
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, pageNumber(value),
                                   std::chars_format::fixed, 4).ptr;
    out.append(digits, end);
    out += ' ';
}

// A text between parentheses: the delimiters and backslashes escaped, control and 8-bit bytes
// (Windows-1252) as octal escapes.
void appendString(std::string &out, std::string_view text)
{
    out += '(';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 32 || byte > 126) {
            out += '\\';
            out += static_cast<char>('0' + (byte >> 6));
            out += static_cast<char>('0' + ((byte >> 3) & 7));
            out += static_cast<char>('0' + (byte & 7));
        } else {
            out += c;
        }
    }
    out += ')';
}

enum class T_dialect
{
    pdf,
    postscript,
};

struct C_extent
{
    double minX = HUGE_VAL;
    double minY = HUGE_VAL;
    double maxX = -HUGE_VAL;
    double maxY = -HUGE_VAL;

    void add(double x, double y)
    {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    bool empty() const { return minX > maxX; }
    void add(const C_extent &other)
    {
        if (!other.empty()) {
            add(other.minX, other.minY);
            add(other.maxX, other.maxY);
        }
    }
};

// What a page's drawing tells of the page beside its operators: the extent of what it draws,
// whether it set a label (in the page's one font), and the page the plot asks for, if any.
struct C_page_facts
{
    C_extent drawn;
    bool labelled = false;
    double pageWidth = 0.0;
    double pageHeight = 0.0;

    bool hasPage() const { return pageWidth > 0.0 && pageHeight > 0.0; }
    // The facts of a page drawn after this one, on the same sheet.
    void join(const C_page_facts &later)
    {
        drawn.add(later.drawn);
        labelled = labelled || later.labelled;
        if (later.pageWidth != 0.0 || later.pageHeight != 0.0) {
            pageWidth = later.pageWidth;
            pageHeight = later.pageHeight;
        }
    }
};

// Takes the page's operators piece by piece.
using T_operators_sink = std::function<void(std::string_view)>;

// The page's drawing operators in plotter units, as the plot draws them, handed on in pieces of
// about 64 kB, so that a big plot never needs its whole page in memory. Strokes that go on
// from one another gather in one path, stroked when the run ends or the pen's look changes.
// PDF operators; the PostScript prologue defines the same names.
class C_page_content : public C_plot_sink
{
public:
    C_page_content(T_dialect dialect, double unitsPerMm, std::string colours, std::string sizes,
                   T_operators_sink sink)
        : dialect(dialect), unitsPerMm(unitsPerMm), colourString(std::move(colours)),
          sizeString(std::move(sizes)), sink(std::move(sink))
    {
        body.reserve(1 << 16);
        selectPen(1);
    }

    // Hands on the rest, the last path stroked.
    void finish()
    {
        strokePath();
        sink(body);
        body.clear();
    }
    const C_page_facts &facts() const { return page; }

    void pageSize(double width, double height) override
    {
        page.pageWidth = width;
        page.pageHeight = height;
    }

    void selectPen(int newPen) override
    {
        pen = newPen;
        wanted.visible = pen > 0 && colourOfPen(pen, wanted.colour);
        wanted.width = widthOfPen(pen);
    }

    void penColour(int forPen, double red, double green, double blue) override
    {
        colours[forPen] = {std::clamp(red, 0.0, 255.0) / 255.0,
                           std::clamp(green, 0.0, 255.0) / 255.0,
                           std::clamp(blue, 0.0, 255.0) / 255.0};
        if (forPen == pen)
            selectPen(pen);
    }

    void penWidth(int forPen, double millimetres) override
    {
        const double width = std::min(millimetres, 1000.0);
        if (forPen == 0) {
            allWidths = width;
            widths.clear();
        } else {
            widths[forPen] = width;
        }
        selectPen(pen);
    }

    void moveTo(const C_plot_point &p) override { current = p; }

    void lineTo(const C_plot_point &p) override
    {
        if (wanted.visible) {
            continuePath();
            point(p, "l\n");
            endPathAt(p);
        }
        current = p;
    }

    void curveTo(const C_plot_point &a, const C_plot_point &b, const C_plot_point &end) override
    {
        if (wanted.visible) {
            continuePath();
            curve(a, b, end);
            endPathAt(end);
        }
        current = end;
    }

    void circle(const C_plot_point &centre, double radius) override
    {
        if (!wanted.visible)
            return;
        useStrokeStyle();
        // Four cubic quarters; k puts their middle on the circle.
        const double k = 0.5523 * radius;
        const double x = centre.x;
        const double y = centre.y;
        startSubpath({x + radius, y});
        curve({x + radius, y + k}, {x + k, y + radius}, {x, y + radius});
        curve({x - k, y + radius}, {x - radius, y + k}, {x - radius, y});
        curve({x - radius, y - k}, {x - k, y - radius}, {x, y - radius});
        curve({x + k, y - radius}, {x + radius, y - k}, {x + radius, y});
        pathHasStrokes = true;
        pathEndKnown = false;
    }

    void label(const C_plot_point &at, std::string_view text, const C_label_style &style) override
    {
        if (!wanted.visible || text.empty())
            return;
        strokePath();
        setFill(wanted.colour);
        page.labelled = true;
        // Helvetica's capitals are 0.718 of the font size high, its characters about 0.6 wide.
        const double cell = 10.0 * unitsPerMm;
        const double height = std::clamp(style.height * cell, -1e6, 1e6) / 0.718;
        const double width = std::clamp(style.width * cell, -1e6, 1e6) / 0.6;
        const double length = std::hypot(style.run, style.rise);
        const double cosine = length > 0 ? style.run / length : 1.0;
        const double sine = length > 0 ? style.rise / length : 0.0;
        const double slant = std::clamp(style.slant, -100.0, 100.0);
        const double matrix[4] = {width * cosine, width * sine, height * (slant * cosine - sine),
                                  height * (cosine + slant * sine)};
        const double spacing = std::clamp(style.extraSpace, -10.0, 10.0) * 0.6;
        if (dialect == T_dialect::pdf) {
            body += "BT /F1 1 Tf ";
            for (double m : matrix)
                appendFraction(body, m);
            point(at, "Tm ");
            appendFraction(body, spacing);
            body += "Tc ";
            appendString(body, text);
            body += " Tj ET\n";
        } else {
            body += "gsave ";
            point(at, "translate [");
            for (double m : matrix)
                appendFraction(body, m);
            body += "0 0] concat 0 0 moveto /F1 findfont setfont ";
            appendFraction(body, spacing);
            body += "0 ";
            appendString(body, text);
            body += " ashow grestore\n";
        }
        page.drawn.add(at.x, at.y);
        page.drawn.add(at.x + matrix[0] * 0.6 * static_cast<double>(text.size()),
                  at.y + matrix[1] * 0.6 * static_cast<double>(text.size()) + matrix[3] * 0.718);
    }

    void fillPolygon(const std::vector<C_plot_point> &points, double shading) override
    {
        if (!wanted.visible || points.size() < 3)
            return;
        strokePath();
        // A shading of g per cent lays g per cent of the colour over the white sheet.
        const double share = shading / 100.0;
        const auto shaded = [share](double component) { return 1.0 - share * (1.0 - component); };
        setFill({shaded(wanted.colour.red), shaded(wanted.colour.green),
                 shaded(wanted.colour.blue)});
        point(points.front(), "m\n");
        for (size_t i = 1; i < points.size(); ++i)
            point(points[i], "l\n");
        body += "h f\n";
    }

private:
    struct C_look
    {
        C_pdf_colour colour;
        double width = 0.0;
        bool visible = true;
        bool operator==(const C_look &) const = default;
    };

    bool colourOfPen(int forPen, C_pdf_colour &colour) const
    {
        if (const auto set = colours.find(forPen); set != colours.end()) {
            colour = set->second;
            return true;
        }
        return colourOfDigit(digitOfPen(colourString, forPen), colour);
    }

    double widthOfPen(int forPen) const
    {
        if (const auto set = widths.find(forPen); set != widths.end())
            return set->second;
        if (allWidths >= 0.0)
            return allWidths;
        const char digit = digitOfPen(sizeString, forPen);
        return digit >= '0' && digit <= '9' ? (digit - '0') * 0.1 : 0.1;
    }

    // Pens above 8 take the place of pen 1 to 8 they fall on, counting round.
    static char digitOfPen(const std::string &digits, int forPen)
    {
        if (digits.empty() || forPen < 1)
            return '1';
        const size_t index = static_cast<size_t>(forPen - 1) % 8;
        return index < digits.size() ? digits[index] : '1';
    }

    // Both numbers and the operator (a few characters) in one append.
    void point(const C_plot_point &p, const char *op)
    {
        char text[80];
        char *at = numberText(numberText(text, p.x), p.y);
        while (*op)
            *at++ = *op++;
        body.append(text, at);
        page.drawn.add(p.x, p.y);
        if (body.size() >= pieceSize) {
            sink(body);
            body.clear();
        }
    }

    void curve(const C_plot_point &a, const C_plot_point &b, const C_plot_point &end)
    {
        for (const C_plot_point &p : {a, b}) {
            appendNumber(body, p.x);
            appendNumber(body, p.y);
        }
        point(end, "c\n");
    }

    // A stroke from the current point goes on from where the path ends, else starts anew there.
    void continuePath()
    {
        useStrokeStyle();
        if (pathEndKnown && pathEnd.x == current.x && pathEnd.y == current.y)
            return;
        startSubpath(current);
    }

    // Each connected run of strokes is stroked on its own: a reader builds a path whole before
    // it strokes it, and one path of a whole page's strokes costs it many times what the runs
    // stroked apart cost.
    void startSubpath(const C_plot_point &p)
    {
        strokePath();
        point(p, "m\n");
    }

    void endPathAt(const C_plot_point &p)
    {
        pathHasStrokes = true;
        pathEndKnown = true;
        pathEnd = p;
    }

    void strokePath()
    {
        if (pathHasStrokes)
            body += "S\n";
        pathHasStrokes = false;
        pathEndKnown = false;
    }

    void useStrokeStyle()
    {
        if (strokeKnown && stroked == wanted)
            return;
        strokePath();
        appendFraction(body, wanted.colour.red);
        appendFraction(body, wanted.colour.green);
        appendFraction(body, wanted.colour.blue);
        body += "RG ";
        appendNumber(body, wanted.width * unitsPerMm);
        body += "w\n";
        stroked = wanted;
        strokeKnown = true;
    }

    // In PostScript one colour serves strokes and fills, so the stroke colour is set again after
    // a fill or a label.
    void setFill(const C_pdf_colour &colour)
    {
        appendFraction(body, colour.red);
        appendFraction(body, colour.green);
        appendFraction(body, colour.blue);
        body += "rg\n";
        if (dialect == T_dialect::postscript)
            strokeKnown = false;
    }

    static constexpr size_t pieceSize = 1 << 16;

    T_dialect dialect;
    double unitsPerMm;
    std::string colourString;
    std::string sizeString;
    std::map<int, C_pdf_colour> colours;
    std::map<int, double> widths;
    double allWidths = -1.0;
    int pen = 1;
    C_look wanted;
    C_look stroked;
    bool strokeKnown = false;
    // The path holds strokes not yet stroked; it ends at pathEnd, where a stroke goes on.
    bool pathHasStrokes = false;
    bool pathEndKnown = false;
    C_plot_point current;
    C_plot_point pathEnd;
    C_page_facts page;
    T_operators_sink sink;
    std::string body;
};

// A PDF file written front to back, its objects in any order under the numbers given: each
// object's offset is noted for the cross-reference table at the end.
class C_pdf_file
{
public:
    explicit C_pdf_file(std::ostream &out) : out(out) { put("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"); }

    void put(std::string_view text)
    {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        written += text.size();
    }

    void object(size_t number, const std::string &text)
    {
        beginObject(number);
        put(text + "\nendobj\n");
    }

    void stream(size_t number, std::string_view data, bool deflated)
    {
        beginObject(number);
        put("<< /Length " + std::to_string(data.size()) +
            (deflated ? " /Filter /FlateDecode" : "") + " >>\nstream\n");
        put(data);
        put("\nendstream\nendobj\n");
    }

    void finish()
    {
        const size_t table = written;
        put("xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n");
        for (const size_t offset : offsets) {
            char line[24];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
            put(line);
        }
        put("trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
            " /Root 1 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
    }

private:
    void beginObject(size_t number)
    {
        if (offsets.size() < number)
            offsets.resize(number);
        offsets[number - 1] = written;
        put(std::to_string(number) + " 0 obj\n");
    }

    std::ostream &out;
    size_t written = 0;
    std::vector<size_t> offsets;
};

// One content stream: its operators, and the data that goes into the file, deflated unless it
// could not be.
struct C_packed_stream
{
    std::string operators;
    std::string data;
    bool deflated = false;
};

// Deflates whole buffers into the zlib format of a PDF's /FlateDecode with libdeflate, at its
// fastest level: several times as fast as zlib's fastest, and as small. One compressor serves
// stream after stream on one thread at a time.
class C_deflater
{
public:
    C_deflater() : compressor(libdeflate_alloc_compressor(1)) {}
    ~C_deflater()
    {
        if (compressor)
            libdeflate_free_compressor(compressor);
    }
    C_deflater(const C_deflater &) = delete;
    C_deflater &operator=(const C_deflater &) = delete;

    // The operators deflated into data; data holds the operators themselves when they could not
    // be deflated. The data takes the memory of its bytes only: the stream may wait long for
    // its turn in the file.
    void pack(C_packed_stream &stream, std::string_view operators)
    {
        size_t made = 0;
        if (compressor) {
            const size_t bound = libdeflate_zlib_compress_bound(compressor, operators.size());
            stream.data.resize(bound);
            made = libdeflate_zlib_compress(compressor, operators.data(), operators.size(),
                                            stream.data.data(), bound);
        }
        stream.deflated = made > 0;
        if (stream.deflated) {
            stream.data.resize(made);
            stream.data.shrink_to_fit();
        } else {
            stream.data.assign(operators);
        }
    }

private:
    libdeflate_compressor *compressor;
};

// Compressors that served before, for the next stream on any thread: each holds some hundred
// kilobytes of tables, which fresh memory would cost the clearing of its pages every time.
class C_deflaters
{
public:
    std::unique_ptr<C_deflater> take()
    {
        const std::lock_guard<std::mutex> lock(spareLock);
        if (spare.empty())
            return std::make_unique<C_deflater>();
        std::unique_ptr<C_deflater> deflater = std::move(spare.back());
        spare.pop_back();
        return deflater;
    }

    void giveBack(std::unique_ptr<C_deflater> deflater)
    {
        const std::lock_guard<std::mutex> lock(spareLock);
        spare.push_back(std::move(deflater));
    }

    // The operators of the stream deflated into its data by a compressor of the spare ones.
    void pack(C_packed_stream &stream)
    {
        std::unique_ptr<C_deflater> deflater = take();
        deflater->pack(stream, stream.operators);
        giveBack(std::move(deflater));
    }

private:
    std::mutex spareLock;
    std::vector<std::unique_ptr<C_deflater>> spare;
};

// The page's operators as content streams of about streamSize bytes each, numbered from the
// first number on. A full stream is deflated on a thread of its own while the page is drawn on,
// when the process has processors to spare; the streams go into the file in their order, at most
// one per core waiting, so that memory stays bounded whatever the page holds; the buffers of a
// stream written serve the next ones. A page is the concatenation of its content streams, so a
// path may go on from one into the next.
class C_content_streams
{
public:
    static constexpr size_t streamSize = 1 << 18;

    C_content_streams(C_pdf_file &file, size_t firstNumber)
        : file(file), nextNumber(firstNumber),
          mostWaiting(std::max(2u, processorsOfTheRun()))
    {
        filling = spareStream();
    }

    void write(std::string_view piece)
    {
        filling.operators += piece;
        if (filling.operators.size() >= streamSize)
            pack();
    }

    // A stream deflated already goes into the file after everything handed over before it.
    void writePacked(const C_packed_stream &packed)
    {
        if (!filling.operators.empty())
            pack();
        while (!waiting.empty())
            putFirst();
        put(packed);
    }

    // Writes what is left; answers the numbers of the streams in their order.
    std::vector<size_t> finish()
    {
        if (!filling.operators.empty())
            pack();
        while (!waiting.empty())
            putFirst();
        return numbers;
    }

    size_t next() const { return nextNumber; }

    // The compressors of the page, for streams deflated elsewhere too.
    C_deflaters &spareDeflaters() { return deflaters; }

private:
    void pack()
    {
        // Should no thread be free to start, the stream is deflated when it is written.
        waiting.push_back(runBeside([this, stream = std::move(filling)]() mutable {
            deflaters.pack(stream);
            return std::move(stream);
        }));
        if (waiting.size() >= mostWaiting)
            putFirst();
        filling = spareStream();
    }

    void putFirst()
    {
        C_packed_stream packed = waiting.front().get();
        waiting.pop_front();
        put(packed);
        packed.operators.clear();
        spare.push_back(std::move(packed));
    }

    void put(const C_packed_stream &packed)
    {
        file.stream(nextNumber, packed.data, packed.deflated);
        numbers.push_back(nextNumber++);
    }

    C_packed_stream spareStream()
    {
        if (spare.empty()) {
            C_packed_stream fresh;
            fresh.operators.reserve(streamSize + (1 << 16));
            return fresh;
        }
        C_packed_stream stream = std::move(spare.back());
        spare.pop_back();
        return stream;
    }

    C_pdf_file &file;
    size_t nextNumber;
    size_t mostWaiting;
    C_packed_stream filling;
    std::deque<std::future<C_packed_stream>> waiting;
    std::vector<C_packed_stream> spare;
    std::vector<size_t> numbers;
    C_deflaters deflaters;
};

// The pieces of a PDF page, each drawn onto a page content of its own, its streams going into
// the file in their order. A piece that draws alone is drawn and deflated beside this thread,
// on a few threads that take one piece after another, at most two pieces per thread drawn or
// waiting, so that memory stays bounded; a piece that does not is drawn here once those before
// it are written. A piece's content starts afresh (no pen, no path), so the file does not depend
// on which thread drew which piece.
//
// With more than two processors one is left to this thread, which writes the pieces into the
// file: the piece it waits for is then not held up by it, and the pieces drawn after that one
// wait in memory rather than keep their threads from the next ones.
class C_pdf_pieces : public C_page_pieces
{
public:
    C_pdf_pieces(const C_pdf_options &options, C_content_streams &operators)
        : options(options), operators(operators),
          drawingThreads(drawingThreadsOf(processorsOfTheRun())), mostWaiting(2 * drawingThreads)
    {
    }

    void draw(size_t count, const std::function<bool(size_t)> &drawsAlone,
              const T_piece &piece) override
    {
        // With one processor (or in a worker of a folder run while the other workers are busy)
        // a piece that draws alone is drawn when it is written, into the same streams as on
        // many. The threads end with this call, once their pieces are drawn.
        C_beside_threads threads(drawingThreads);
        for (size_t i = 0; i < count; ++i) {
            if (drawsAlone(i)) {
                waiting.push_back(threads.run([this, &piece, i] { return packed(piece, i); }));
                if (waiting.size() >= mostWaiting)
                    writeFirst();
            } else {
                while (!waiting.empty())
                    writeFirst();
                drawHere(piece, i);
            }
        }
        while (!waiting.empty())
            writeFirst();
    }

    // The facts of the whole page, once every piece is written.
    const C_page_facts &finish() const { return facts; }

private:
    // A piece drawn on a thread of its own, its content streams deflated there too.
    struct C_packed_piece
    {
        std::vector<C_packed_stream> streams;
        C_page_facts facts;
    };

    // The piece's operators, gathered into streams of chunkSize bytes, each deflated once it is
    // full: a piece waits with its deflated data only, whatever it draws.
    C_packed_piece packed(const T_piece &piece, size_t i)
    {
        constexpr size_t chunkSize = 1 << 16;
        C_packed_piece result;
        std::string gathered;
        gathered.reserve(chunkSize + (1 << 10));
        std::unique_ptr<C_deflater> deflater = operators.spareDeflaters().take();
        const auto deflateGathered = [&] {
            result.streams.emplace_back();
            deflater->pack(result.streams.back(), gathered);
            gathered.clear();
        };
        C_page_content content(T_dialect::pdf, options.unitsPerMm, options.colourString,
                               options.sizeString, [&](std::string_view text) {
                                   gathered += text;
                                   if (gathered.size() >= chunkSize)
                                       deflateGathered();
                               });
        piece(i, content);
        content.finish();
        if (!gathered.empty())
            deflateGathered();
        operators.spareDeflaters().giveBack(std::move(deflater));
        result.facts = content.facts();
        return result;
    }

    // A piece drawn on this thread, its operators handed to the content streams as they come.
    void drawHere(const T_piece &piece, size_t i)
    {
        C_page_content content(T_dialect::pdf, options.unitsPerMm, options.colourString,
                               options.sizeString,
                               [this](std::string_view text) { operators.write(text); });
        piece(i, content);
        content.finish();
        facts.join(content.facts());
    }

    void writeFirst()
    {
        const C_packed_piece piece = waiting.front().get();
        waiting.pop_front();
        for (const C_packed_stream &stream : piece.streams)
            operators.writePacked(stream);
        facts.join(piece.facts);
    }

    // One thread fewer than the run has processors, when it has more than two.
    static unsigned drawingThreadsOf(unsigned processors)
    {
        return processors > 2 ? processors - 1 : processors;
    }

    const C_pdf_options &options;
    C_content_streams &operators;
    unsigned drawingThreads;
    size_t mostWaiting;
    std::deque<std::future<C_packed_piece>> waiting;
    C_page_facts facts;
};

std::string numbersText(std::initializer_list<double> values)
{
    std::string text;
    for (const double v : values)
        appendFraction(text, v);
    return text;
}

// The page: the one handed over, else what the plot asks for, else what it draws; in plotter
// units.
C_extent sheetOf(const C_page_facts &page, const C_pdf_options &options)
{
    const double units = options.unitsPerMm;
    const C_extent handedOver{0.0, 0.0, options.pageWidth * units, options.pageHeight * units};
    if (handedOver.maxX > 0.0 && handedOver.maxY > 0.0)
        return handedOver;
    if (page.hasPage())
        return {0.0, 0.0, page.pageWidth, page.pageHeight};
    const C_extent &drawn = page.drawn;
    C_extent sheet = drawn.empty() ? C_extent{0.0, 0.0, units, units} : drawn;
    sheet.maxX = std::max(sheet.maxX, sheet.minX + units);
    sheet.maxY = std::max(sheet.maxY, sheet.minY + units);
    return sheet;
}

std::string referencesText(const std::vector<size_t> &numbers)
{
    std::string text;
    for (const size_t number : numbers)
        text += std::to_string(number) + " 0 R ";
    return text;
}

} // namespace

void plotPiecesToPdf(const T_pieces_drawer &draw, const C_pdf_options &options,
                     std::ostream &out)
{
    enum : size_t { catalog = 1, pages, page, firstContent };
    C_pdf_file file(out);
    file.object(catalog, "<< /Type /Catalog /Pages 2 0 R >>");
    file.object(pages, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");

    // The drawing goes first, as it is drawn; the page's size and the transform that puts the
    // drawing on it follow, the transform in a stream of its own that the page lists first.
    C_content_streams operators(file, firstContent);
    C_pdf_pieces pieces(options, operators);
    draw(pieces);
    const C_page_facts &facts = pieces.finish();
    std::vector<size_t> contents = operators.finish();

    const C_extent sheet = sheetOf(facts, options);
    double scale = pointsPerMm / options.unitsPerMm;
    if (options.scaledWidth > 0.0)
        scale *= options.scaledWidth * options.unitsPerMm / (sheet.maxX - sheet.minX);
    const size_t transform = operators.next();
    file.stream(transform, numbersText({scale, 0, 0, scale, 0, 0}) + "cm 1 J 1 j\n", false);
    contents.insert(contents.begin(), transform);
    // Labels are set in Helvetica, one of the fonts every PDF reader has.
    std::string resources;
    if (facts.labelled) {
        file.object(transform + 1, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica "
                                   "/Encoding /WinAnsiEncoding >>");
        resources = " /Resources << /Font << /F1 " + std::to_string(transform + 1) +
                    " 0 R >> >>";
    }
    file.object(page, "<< /Type /Page /Parent 2 0 R /MediaBox [" +
                          numbersText({sheet.minX * scale, sheet.minY * scale, sheet.maxX * scale,
                                       sheet.maxY * scale}) +
                          "]" + resources + " /Contents [" + referencesText(contents) + "] >>");
    file.finish();
}

void plotToPdf(const T_page_drawer &draw, const C_pdf_options &options, std::ostream &out)
{
    plotPiecesToPdf(
        [&draw](C_page_pieces &pieces) {
            pieces.draw(
                1, [](size_t) { return false; },
                [&draw](size_t, C_plot_sink &page) { draw(page); });
        },
        options, out);
}

void hpglToPdf(std::string_view plot, const C_pdf_options &options, std::ostream &out)
{
    plotToPdf([plot](C_plot_sink &page) { readHpgl(plot, page); }, options, out);
}

C_postscript_page postscriptPage(double width, double height)
{
    if (width >= height)
        return {std::min(297.0 / width, 210.0 / height) * 0.95, true};
    return {std::min(210.0 / width, 297.0 / height) * 1.3, false};
}

std::string hpglToPostscript(std::string_view plot, double unitsPerMm,
                             const C_postscript_page &page)
{
    std::string body;
    C_page_content content(T_dialect::postscript, unitsPerMm, "11111111", "12345678",
                           [&body](std::string_view piece) { body += piece; });
    readHpgl(plot, content);
    content.finish();
    const C_extent &drawn = content.facts().drawn;

    // Across, the sheet is turned so that the picture's x runs along its long side.
    const double sheetWidth = page.landscape ? a4Height : a4Width;
    const double sheetHeight = page.landscape ? a4Width : a4Height;
    const double scale = page.scale * (page.landscape ? 1.0 : a4Width / a4Height);
    const double k = scale * pointsPerMm / unitsPerMm;
    const double centreX = drawn.empty() ? 0.0 : (drawn.minX + drawn.maxX) / 2;
    const double centreY = drawn.empty() ? 0.0 : (drawn.minY + drawn.maxY) / 2;

    std::string out = "%!PS-Adobe-3.0\n%%BoundingBox: 0 0 595 842\n%%Pages: 1\n"
                      "%%Orientation: ";
    out += page.landscape ? "Landscape" : "Portrait";
    out += "\n%%EndComments\n%%BeginProlog\n"
           "/m {moveto} bind def /l {lineto} bind def /c {curveto} bind def\n"
           "/S {stroke} bind def /f {fill} bind def /h {closepath} bind def\n"
           "/RG {setrgbcolor} bind def /rg {setrgbcolor} bind def /w {setlinewidth} bind def\n"
           "/Helvetica findfont dup length dict begin\n"
           "  {1 index /FID ne {def} {pop pop} ifelse} forall\n"
           "  /Encoding ISOLatin1Encoding def currentdict end\n"
           "/F1 exch definefont pop\n%%EndProlog\n%%Page: 1 1\n";
    if (page.landscape)
        out += numbersText({a4Width * pointsPerMm, 0}) + "translate 90 rotate\n";
    out += numbersText({sheetWidth * pointsPerMm / 2, sheetHeight * pointsPerMm / 2}) +
           "translate " + numbersText({k, k}) + "scale " + numbersText({-centreX, -centreY}) +
           "translate\n1 setlinecap 1 setlinejoin\n";
    out += body;
    out += "showpage\n%%EOF\n";
    return out;
}
