/*
 * Stores the points and picked elements of a command run and joins element lists without taking
 * ownership of the elements.
 */
#include "controller/asm_data.h"

#include "foundation/error_hook.h"

C_asm_data::~C_asm_data()
{
    elements.clear();
    kept = nullptr;
}

C_asm_data &C_asm_data::pushPoint(C_point p)
{
    points.push_back(p);
    return *this;
}

C_point *C_asm_data::getPoint(int i)
{
    if (i < 0 || i >= getPointCount())
        fatalError("C_asm_data, Pointstack", 37);
    // Index 0 is the back of the vector: with three points, i = 2 gives the first one pushed.
    return &points[points.size() - 1 - static_cast<size_t>(i)];
}

namespace {

bool holds(const C_tlist<C_geometric> &list, const C_geometric *element)
{
    C_tlist_iterator<C_geometric> it(list);
    while (C_geometric *entry = it.next())
        if (entry == element)
            return true;
    return false;
}

} // namespace

void C_asm_data::addElements(C_tlist<C_geometric> *other, T_list_compare compare)
{
    if (elements.isEmpty()) {
        elements.take(*other);
    } else if (other->count() == 1) {
        // The element leaves the other list here, before the test, so that list ends empty even
        // when the element is already held.
        C_geometric *single = other->get();
        if (!holds(elements, single))
            elements.insert(single);
    } else {
        elements.merge(*other, compare);
    }
}

std::unique_ptr<C_tlist_iterator<C_geometric>> C_asm_data::newElementIterator() const
{
    return std::make_unique<C_tlist_iterator<C_geometric>>(elements);
}

void C_asm_data::clear()
{
    points.clear();
    typedValues = 0;
    elements.clear();
}
