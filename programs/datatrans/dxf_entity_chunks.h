#pragma once

#include "dxf_events.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Where the objects of the ENTITIES section of a DXF text lie: from the line after the section's
// name to the line "0" before its end mark "ENDSEC".
struct C_entities_span
{
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The first ENTITIES section of the text; none without one that ends.
std::optional<C_entities_span> entitiesSection(std::string_view dxf);

// Smaller sections are read at once: the threads would gain less than they cost.
inline constexpr std::size_t smallestSharedEntities = std::size_t{4} << 20;
// The size of a part of the section; a part ends where the next entity after it begins.
inline constexpr std::size_t entityPartSize = std::size_t{64} << 10;

// Reads the objects of a large ENTITIES section on several threads at once, in parts of some
// ten kilobytes that begin where an entity begins, each part by a dxflib of its own, and
// hands their events on in the order of the file. Reading dxflib's way is most of the work of a
// large import, and dxflib carries nothing from one entity to the next that the parts would
// need: the vertices of a polyline and the attributes of an insert stay in the part of the
// entity they follow. Only a few parts are read ahead of the one handed on, so the events in
// memory stay a few megabytes whatever the size of the drawing.
class C_entity_chunks
{
public:
    // Starts reading. The text is that of the whole file, of lineCount lines.
    C_entity_chunks(std::string_view dxf, C_entities_span span, long lineCount,
                    std::size_t partSize = entityPartSize);
    // Stops the reading threads, also in the middle of the section.
    ~C_entity_chunks();
    C_entity_chunks(const C_entity_chunks &) = delete;
    C_entity_chunks &operator=(const C_entity_chunks &) = delete;

    // Hands the events of every part to the sink in the order of the file, as the parts are
    // read; throws what the reading of a part threw.
    void replay(const T_dxf_event_sink &sink);

private:
    struct C_chunk
    {
        std::string_view text;
        std::vector<C_dxf_event> events;
        bool read = false;
        std::exception_ptr failure;
    };

    const long lineCount;
    // The comments and section header before each part and the end marks after it.
    std::string head;
    std::vector<C_chunk> chunks;
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t nextToRead = 0;
    std::size_t nextToHand = 0;
    bool stopping = false;
    std::vector<std::thread> readers;

    void read();
    void readChunk(C_chunk &chunk) const;
};
