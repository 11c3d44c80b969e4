#include "inputs/kept_element.h"

#include "database/geometric.h"

#include <algorithm>
#include <vector>

namespace {

// Never destroyed, as the list of loss observers: an element that a global still holds at the
// program's exit (the taken hatch pattern) is destroyed after every function's statics, and its
// loss still walks this list.
std::vector<C_kept_element *> &keptElements()
{
    static auto *kept = new std::vector<C_kept_element *>;
    return *kept;
}

} // namespace

// An element that only left the drawing stays kept: the steps that keep one test whether it is
// still linked.
void forgetKeptElement(C_geometric *lost, T_element_loss loss)
{
    if (loss != T_element_loss::destroyed)
        return;
    for (C_kept_element *kept : keptElements())
        if (kept->element == lost)
            kept->element = nullptr;
}

C_kept_element::C_kept_element()
{
    addLossObserver(forgetKeptElement);
    keptElements().push_back(this);
}

C_kept_element::~C_kept_element()
{
    std::erase(keptElements(), this);
}
