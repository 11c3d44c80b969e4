#pragma once

class C_geometric;
enum class T_element_loss;

// An element that a handler step keeps from one step to the next. It becomes null as soon as the
// element is destroyed, by whatever path, so that the step never follows a freed element.
class C_kept_element
{
public:
    C_kept_element();
    ~C_kept_element();
    C_kept_element(const C_kept_element &) = delete;
    C_kept_element &operator=(const C_kept_element &) = delete;

    C_geometric *get() const { return element; }
    void set(C_geometric *kept) { element = kept; }

private:
    friend void forgetKeptElement(C_geometric *lost, T_element_loss loss);

    C_geometric *element = nullptr;
};
