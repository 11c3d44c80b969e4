#include "foundation/block_bytes.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_set>

namespace {

// A fixed random number for each byte value, for the rolling hash.
constexpr std::array<uint64_t, 256> gearTable()
{
    std::array<uint64_t, 256> table{};
    uint64_t seed = 0x9e3779b97f4a7c15;
    for (uint64_t &value : table) {
        seed += 0x9e3779b97f4a7c15;
        uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
        z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
        value = z ^ (z >> 31);
    }
    return table;
}

constexpr std::array<uint64_t, 256> gear = gearTable();

// The rolling hash is shifted one bit per byte, so its top bits depend on the last 64 bytes. A
// block ends where its 13 top bits are all zero: on average 8 KB after the shortest block.
constexpr uint64_t endMask = ~uint64_t{0} << 51;

uint64_t contentHash(const std::string &bytes)
{
    return std::hash<std::string_view>()(bytes);
}

} // namespace

size_t C_block_bytes::read(size_t position, unsigned char *to, size_t count) const
{
    size_t copied = 0;
    size_t index = blockAt(position);
    while (copied < count && index < blocks.size()) {
        const std::string &block = blocks[index]->bytes;
        const size_t offset = position - starts[index];
        const size_t piece = std::min(count - copied, block.size() - offset);
        std::memcpy(to + copied, block.data() + offset, piece);
        copied += piece;
        position += piece;
        ++index;
    }
    return copied;
}

// The ends of the blocks follow from the bytes, so equal runs have blocks of equal lengths.
bool C_block_bytes::operator==(const C_block_bytes &other) const
{
    if (length != other.length || blocks.size() != other.blocks.size())
        return false;
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i] != other.blocks[i] && blocks[i]->bytes != other.blocks[i]->bytes)
            return false;
    return true;
}

size_t C_block_bytes::blockAt(size_t position) const
{
    if (position >= length)
        return blocks.size();
    return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), position) -
                               starts.begin()) -
           1;
}

// A block ends where the hash of the 64 bytes before says so, and no sooner than its shortest
// length after its start: once a block ends where one of this run did, and the bytes after are
// this run's, every later block ends where this run's did.
C_block_bytes C_block_bytes::edited(const std::vector<C_byte_edit> &edits) const
{
    if (edits.empty())
        return *this;
    C_block_bytes result;
    // The writer keeps its last block when it goes.
    {
        C_block_writer writer(result, this);
        // Bytes put in at the end continue the last block.
        const size_t first = std::min(blockAt(edits.front().from), blocks.size() - 1);
        for (size_t i = 0; i < first; ++i)
            writer.appendBlock(*this, i);
        size_t position = blocks.empty() ? 0 : starts[first];
        for (const C_byte_edit &edit : edits) {
            writer.appendKept(*this, position, edit.from);
            writer.append(edit.bytes.data(), edit.bytes.size());
            position = edit.to;
        }
        writer.appendKept(*this, position, length);
    }
    return result;
}

size_t C_block_bytes::bytesApartFrom(const C_block_bytes *other) const
{
    std::unordered_set<const C_block *> shared;
    if (other) {
        shared.reserve(other->blocks.size());
        for (const T_block &block : other->blocks)
            shared.insert(block.get());
    }
    size_t bytes = 0;
    for (const T_block &block : blocks)
        if (!shared.count(block.get()))
            bytes += block->bytes.size();
    return bytes;
}

C_block_writer::C_block_writer(C_block_bytes &bytes, const C_block_bytes *model)
    : target(bytes), like(model)
{
    target.blocks.clear();
    target.starts.clear();
    target.length = 0;
    if (like) {
        likeBlocks.reserve(like->blocks.size());
        for (const C_block_bytes::T_block &block : like->blocks)
            likeBlocks.emplace_back(block->hash, &block);
        std::sort(likeBlocks.begin(), likeBlocks.end(),
                  [](const auto &a, const auto &b) { return a.first < b.first; });
    }
    block.reserve(C_block_bytes::maximumBlock);
}

C_block_writer::~C_block_writer()
{
    if (!block.empty())
        keepBlock();
}

void C_block_writer::append(const char *bytes, size_t count)
{
    size_t begun = 0;
    for (size_t i = 0; i < count; ++i) {
        rolling = (rolling << 1) + gear[static_cast<unsigned char>(bytes[i])];
        const size_t size = block.size() + i + 1 - begun;
        if ((size >= C_block_bytes::minimumBlock && (rolling & endMask) == 0) ||
            size == C_block_bytes::maximumBlock) {
            block.append(bytes + begun, i + 1 - begun);
            begun = i + 1;
            keepBlock();
        }
    }
    block.append(bytes + begun, count - begun);
}

void C_block_writer::appendFrom(const C_block_bytes &run, size_t from, size_t to)
{
    for (size_t index = run.blockAt(from); from < to; ++index) {
        const std::string &bytes = run.blocks[index]->bytes;
        const size_t offset = from - run.starts[index];
        const size_t count = std::min(to - from, bytes.size() - offset);
        append(bytes.data() + offset, count);
        from += count;
    }
}

void C_block_writer::appendKept(const C_block_bytes &run, size_t from, size_t to)
{
    const auto startOf = [&run](size_t index) {
        return index < run.blocks.size() ? run.starts[index] : run.length;
    };
    for (size_t next = run.blockAt(from) + 1; from < to; ++next) {
        const size_t until = std::min(startOf(next), to);
        appendFrom(run, from, until);
        from = until;
        // The run's last block ends with its bytes, where more bytes may follow.
        const size_t last = to >= run.length ? run.blocks.size() - 1 : run.blockAt(to);
        if (from == to || !atBlockEnd() || next >= last)
            continue;
        // The last block written ends where the run's block next begins, so the run's blocks up
        // to the one holding to are the bytes that follow, cut as they would be cut anew: no
        // block ends within its first 64 bytes, the most the rolling hash looks back.
        for (; next < last; ++next)
            appendBlock(run, next);
        from = startOf(next);
    }
}

void C_block_writer::appendBlock(const C_block_bytes &run, size_t index)
{
    const C_block_bytes::T_block &kept = run.blocks[index];
    target.starts.push_back(target.length);
    target.length += kept->bytes.size();
    target.blocks.push_back(kept);
}

// The block of like with the same bytes; null when there is none.
C_block_bytes::T_block C_block_writer::alike(uint64_t hash) const
{
    auto at = std::lower_bound(
        likeBlocks.begin(), likeBlocks.end(), hash,
        [](const auto &entry, uint64_t value) { return entry.first < value; });
    for (; at != likeBlocks.end() && at->first == hash; ++at)
        if ((*at->second)->bytes == block)
            return *at->second;
    return nullptr;
}

// A block like one of the model's is shared, and the buffer is filled again; any other takes
// the buffer with it.
void C_block_writer::keepBlock()
{
    const uint64_t hash = contentHash(block);
    C_block_bytes::T_block kept = alike(hash);
    if (kept) {
        block.clear();
    } else {
        kept = std::make_shared<const C_block_bytes::C_block>(
            C_block_bytes::C_block{std::move(block), hash});
        block = std::string();
        block.reserve(C_block_bytes::maximumBlock);
    }
    target.starts.push_back(target.length);
    target.length += kept->bytes.size();
    target.blocks.push_back(std::move(kept));
}
