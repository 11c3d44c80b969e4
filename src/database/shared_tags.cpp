#include "database/shared_tags.h"

#include <array>
#include <atomic>
#include <mutex>

namespace sharedTags {

namespace {

// Longer texts stay with their elements: a file must not make the process keep much for good.
constexpr int longestShared = 4096;

// The texts by number, filled once each and never freed: an element may outlive the statics.
struct C_table
{
    std::mutex entering;
    unsigned used = 0;
    std::array<std::atomic<const C_string *>, lastNumber + 1> texts{};
};

C_table &table()
{
    static C_table &made = *new C_table;
    return made;
}

unsigned entered(const C_string &text)
{
    C_table &shared = table();
    const std::lock_guard<std::mutex> lock(shared.entering);
    for (unsigned number = 1; number <= shared.used; ++number)
        if (*shared.texts[number].load(std::memory_order_relaxed) == text)
            return number;
    if (shared.used == lastNumber)
        return 0;
    shared.texts[++shared.used].store(new C_string(text), std::memory_order_release);
    return shared.used;
}

} // namespace

unsigned numberOf(const std::shared_ptr<const C_string> &text)
{
    if (!text || !text->data() || text->length() > longestShared)
        return 0;
    // The elements of one world come one after the other with the same text.
    thread_local std::shared_ptr<const C_string> lastText;
    thread_local unsigned lastTextNumber = 0;
    if (text != lastText) {
        lastTextNumber = entered(*text);
        lastText = text;
    }
    return lastTextNumber;
}

const C_string &textOf(unsigned number)
{
    static const C_string none;
    const C_string *text =
        number <= lastNumber ? table().texts[number].load(std::memory_order_acquire) : nullptr;
    return text ? *text : none;
}

} // namespace sharedTags
