#include "foundation/block_bytes.h"

#include <algorithm>
#include <cstring>

size_t C_block_bytes::read(size_t position, unsigned char *to, size_t count) const
{
    size_t copied = 0;
    while (copied < count && position < length) {
        const std::string &block = *blocks[position / blockSize];
        const size_t offset = position % blockSize;
        const size_t piece = std::min(count - copied, block.size() - offset);
        std::memcpy(to + copied, block.data() + offset, piece);
        copied += piece;
        position += piece;
    }
    return copied;
}

bool C_block_bytes::operator==(const C_block_bytes &other) const
{
    if (length != other.length)
        return false;
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i] != other.blocks[i] && *blocks[i] != *other.blocks[i])
            return false;
    return true;
}

size_t C_block_bytes::bytesApartFrom(const C_block_bytes *other) const
{
    size_t bytes = 0;
    for (size_t i = 0; i < blocks.size(); ++i)
        if (!other || i >= other->blocks.size() || blocks[i] != other->blocks[i])
            bytes += blocks[i]->size();
    return bytes;
}

C_block_writer::C_block_writer(C_block_bytes &bytes, const C_block_bytes *model)
    : target(bytes), like(model)
{
    target.blocks.clear();
    target.length = 0;
    block.reserve(C_block_bytes::blockSize);
}

C_block_writer::~C_block_writer()
{
    if (!block.empty())
        keepBlock();
}

void C_block_writer::append(const char *bytes, size_t count)
{
    while (count > 0) {
        const size_t piece = std::min(count, C_block_bytes::blockSize - block.size());
        block.append(bytes, piece);
        bytes += piece;
        count -= piece;
        if (block.size() == C_block_bytes::blockSize)
            keepBlock();
    }
}

// A block like the model's at its place is shared, and the buffer is filled again; any other
// takes the buffer with it.
void C_block_writer::keepBlock()
{
    const size_t index = target.blocks.size();
    target.length += block.size();
    if (like && index < like->blocks.size() && *like->blocks[index] == block) {
        target.blocks.push_back(like->blocks[index]);
        block.clear();
        return;
    }
    target.blocks.push_back(std::make_shared<const std::string>(std::move(block)));
    block = std::string();
    block.reserve(C_block_bytes::blockSize);
}
