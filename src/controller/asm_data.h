#pragma once

#include "foundation/geometry.h"
#include "foundation/lists.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_geometric;

// The input a command automaton has collected since its run began: the points taken (the
// Pointstack, latest on top), the elements picked (never owned: they belong to the drawing), a
// count of typed values and a number that the steps pass on between states.
class C_asm_data
{
public:
    C_asm_data() = default;
    // Empties the element list; the elements stay untouched.
    ~C_asm_data();
    C_asm_data(const C_asm_data &) = delete;
    C_asm_data &operator=(const C_asm_data &) = delete;

    // Puts the point on top of the Pointstack.
    C_asm_data &pushPoint(C_point p);
    // The point i places below the top: 0 the latest, count - 1 the first pushed. The address
    // stays valid until the next push or clear; an index outside the stack is an internal error.
    C_point *getPoint(int i);
    int getPointCount() const { return static_cast<int>(points.size()); }

    // The picked elements; the steps take theirs off the front.
    C_tlist<C_geometric> *getElementList() { return &elements; }
    // The first element, taken off the list; null when the list is empty.
    C_geometric *takeElement() { return elements.get(); }
    void insertElement(C_geometric *e) { elements.insert(e); }
    void appendElement(C_geometric *e) { elements.append(e); }
    // Joins the elements of other into this list, other ending empty: an empty list takes them
    // all; a single element goes to the front unless this list holds it already; else both are
    // merged under the comparison, equal entries kept once.
    void addElements(C_tlist<C_geometric> *other, T_list_compare compare);
    std::unique_ptr<C_tlist_iterator<C_geometric>> newElementIterator() const;

    // Bit 0 set: point 0 holds two typed values (x and y) instead of a point.
    int16_t getTypedValues() const { return typedValues; }
    void addTypedValues(int16_t values)
    {
        typedValues = static_cast<int16_t>(typedValues + values);
    }
    void clearTypedValues() { typedValues = 0; }

    void setValue(double v) { value = v; }
    double getValue() const { return value; }

    // An element a step keeps for a later step of the run, apart from the picked elements.
    void setKeptElement(C_geometric *e) { kept = e; }
    C_geometric *getKeptElement() const { return kept; }

    // A text the checks hand on (the name of a display); the data keeps its own copy.
    void setText(const std::string &t) { text = t; }
    const std::string &getText() const { return text; }

    // Empties the Pointstack and the element list and clears the typed values; the value and the
    // kept element stay (the steps that keep one set it anew on every run).
    void clear();

    // A handle that may outlive the data: it locks to null once the data is destroyed.
    std::weak_ptr<C_asm_data> handle() { return std::shared_ptr<C_asm_data>(life, this); }

private:
    std::shared_ptr<char> life = std::make_shared<char>(0);
    std::vector<C_point> points;
    int16_t typedValues = 0;
    C_tlist<C_geometric> elements;
    double value = 0.0;
    C_geometric *kept = nullptr;
    std::string text;
};
