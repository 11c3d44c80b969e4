#include "inputs/kept_element.h"

#include "database/geometric.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<C_kept_element *> &keptElements()
{
    static std::vector<C_kept_element *> kept;
    return kept;
}

// The observer that was installed when the kept elements began to watch: it is told too.
T_destruction_observer chainedObserver = nullptr;

} // namespace

void forgetKeptElement(C_geometric *destroyed)
{
    for (C_kept_element *kept : keptElements())
        if (kept->element == destroyed)
            kept->element = nullptr;
    if (chainedObserver)
        chainedObserver(destroyed);
}

// Whoever installed an observer since (the undo record does at start-up) is chained behind.
C_kept_element::C_kept_element()
{
    const T_destruction_observer before = setDestructionObserver(forgetKeptElement);
    if (before != forgetKeptElement)
        chainedObserver = before;
    keptElements().push_back(this);
}

C_kept_element::~C_kept_element()
{
    std::erase(keptElements(), this);
}
