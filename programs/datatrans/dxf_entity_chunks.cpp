#include "dxf_entity_chunks.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// How many parts are read ahead of the one handed on.
constexpr std::size_t mostAhead = 4;
// The threads that read at most: the import's reading and making take two processors besides.
constexpr unsigned mostReaders = 3;

// The bytes of a LINE entity at the least that drawings hold many of: its type and layer and
// four coordinates of a few digits each.
constexpr std::size_t smallestLineEntity = 48;

constexpr std::string_view sectionStart = "0\nSECTION\n2\nENTITIES\n";
constexpr std::string_view sectionEnd = "0\nENDSEC\n0\nEOF\n";

// A line of the text: where it starts, where the next starts, and its text without white space.
struct C_line
{
    std::size_t start = 0;
    std::size_t next = 0;
    std::string_view text;
};

C_line lineFrom(std::string_view dxf, std::size_t start)
{
    const std::size_t end = std::min(dxf.find('\n', start), dxf.size());
    std::string_view text = dxf.substr(start, end - start);
    const std::size_t first = text.find_first_not_of(" \t\r");
    text = first == std::string_view::npos
               ? std::string_view()
               : text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
    return {start, std::min(end + 1, dxf.size()), text};
}

// The line that holds the byte at. Lines are looked for no further back than dxflib reads a
// line long, so that a text without line ends is not searched again for each word: a longer
// line starts at the byte for the search.
C_line lineAround(std::string_view dxf, std::size_t at)
{
    const std::size_t from = at > DL_DXF_MAXLINE ? at - DL_DXF_MAXLINE : 0;
    const std::size_t before = at == 0 ? std::string_view::npos
                                       : dxf.substr(from, at - from).rfind('\n');
    if (before != std::string_view::npos)
        return lineFrom(dxf, from + before + 1);
    return lineFrom(dxf, from == 0 ? 0 : at);
}

C_line lineBefore(std::string_view dxf, const C_line &line)
{
    return line.start == 0 ? C_line{} : lineAround(dxf, line.start - 1);
}

// Whether the lines before the line are the given ones, the nearest last.
bool preceded(std::string_view dxf, C_line line, std::initializer_list<std::string_view> texts)
{
    for (auto text = std::rbegin(texts); text != std::rend(texts); ++text) {
        if (line.start == 0)
            return false;
        line = lineBefore(dxf, line);
        if (line.text != *text)
            return false;
    }
    return true;
}

// The first whole line with the text from the byte from on whose lines before are the given
// ones; none without one.
std::optional<C_line> findLine(std::string_view dxf, std::size_t from, std::string_view text,
                               std::initializer_list<std::string_view> before)
{
    for (std::size_t at = dxf.find(text, from); at != std::string_view::npos;
         at = dxf.find(text, at + text.size())) {
        const C_line line = lineAround(dxf, at);
        if (line.text == text && preceded(dxf, line, before))
            return line;
    }
    return std::nullopt;
}

// Whether an entity begins at the line: a group code 0 whose value is a name. The vertices of a
// polyline, the attributes of an insert and the end of either belong to what they follow.
bool entityBegins(std::string_view dxf, const C_line &line)
{
    if (line.text != "0" || line.next >= dxf.size())
        return false;
    const std::string_view name = lineFrom(dxf, line.next).text;
    return !name.empty() && std::isalpha(static_cast<unsigned char>(name[0])) &&
           name != "VERTEX" && name != "ATTRIB" && name != "SEQEND";
}

// Where the first entity from the byte from on begins; the end when none does before it.
std::size_t nextEntity(std::string_view dxf, std::size_t from, std::size_t end)
{
    C_line line = lineAround(dxf, from);
    if (line.start < from)
        line = lineFrom(dxf, line.next);
    while (line.start < end && !entityBegins(dxf, line))
        line = lineFrom(dxf, line.next);
    return std::min(line.start, end);
}

// The comment of the file that names the dxflib that wrote it, the last before the entities;
// dxflib reads the rotation of an MTEXT by it.
std::string writerComment(std::string_view head)
{
    std::string comment;
    for (std::optional<C_line> line = findLine(head, 0, "999", {}); line;
         line = findLine(head, line->next, "999", {})) {
        const std::string_view value = lineFrom(head, line->next).text;
        if (value.starts_with("dxflib"))
            comment = "999\n" + std::string(value) + "\n";
    }
    return comment;
}

} // namespace

std::optional<C_entities_span> entitiesSection(std::string_view dxf)
{
    const std::optional<C_line> name = findLine(dxf, 0, "ENTITIES", {"0", "SECTION", "2"});
    if (!name)
        return std::nullopt;
    const std::optional<C_line> end = findLine(dxf, name->next, "ENDSEC", {"0"});
    if (!end)
        return std::nullopt;
    const C_entities_span span{name->next, lineBefore(dxf, *end).start};
    if (span.end < span.begin)
        return std::nullopt;
    return span;
}

C_entity_chunks::C_entity_chunks(std::string_view dxf, C_entities_span span, long lineCount,
                                 std::size_t partSize)
    : lineCount(lineCount),
      head(std::string(dxflibComment) + writerComment(dxf.substr(0, span.begin)) + std::string(sectionStart))
{
    for (std::size_t start = span.begin; start < span.end;) {
        const std::size_t end =
            nextEntity(dxf, std::min(start + std::max<std::size_t>(partSize, 1), span.end), span.end);
        chunks.push_back({dxf.substr(start, end - start), {}, false, nullptr});
        start = end;
    }
    const unsigned processors = std::thread::hardware_concurrency();
    const unsigned count = std::clamp(processors > 2 ? processors - 2 : 1, 1u, mostReaders);
    for (unsigned i = 0; i < count; ++i)
        readers.emplace_back([this] { read(); });
}

C_entity_chunks::~C_entity_chunks()
{
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    for (std::thread &reader : readers)
        reader.join();
}

void C_entity_chunks::read()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (true) {
        changed.wait(lock, [this] {
            return stopping || nextToRead == chunks.size() ||
                   nextToRead < nextToHand + mostAhead;
        });
        if (stopping || nextToRead == chunks.size())
            return;
        C_chunk &chunk = chunks[nextToRead++];
        lock.unlock();
        try {
            readChunk(chunk);
        } catch (...) {
            chunk.failure = std::current_exception();
        }
        lock.lock();
        chunk.read = true;
        changed.notify_all();
    }
}

void C_entity_chunks::readChunk(C_chunk &chunk) const
{
    // Room for an event for each line entity the part can hold, the smallest entity there is.
    chunk.events.reserve(chunk.text.size() / smallestLineEntity + 1);
    readDxfEvents({head, chunk.text, sectionEnd}, lineCount,
                  [&chunk](const C_dxf_event &event) { chunk.events.push_back(event); });
}

void C_entity_chunks::replay(const T_dxf_event_sink &sink)
{
    for (C_chunk &chunk : chunks) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&chunk] { return chunk.read; });
        }
        if (chunk.failure)
            std::rethrow_exception(chunk.failure);
        for (const C_dxf_event &event : chunk.events)
            sink(event);
        std::vector<C_dxf_event>().swap(chunk.events);
        {
            const std::lock_guard<std::mutex> lock(mutex);
            ++nextToHand;
        }
        changed.notify_all();
    }
}
