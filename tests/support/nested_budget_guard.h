#pragma once

#include "database/drawing_file.h"

// Sets the budget of what an open reads through references for one test, and gives the old one
// back when it goes.
class NestedBudgetGuard
{
public:
    explicit NestedBudgetGuard(const C_nested_budget &budget) { nestedBudget() = budget; }
    ~NestedBudgetGuard() { nestedBudget() = saved; }
    NestedBudgetGuard(const NestedBudgetGuard &) = delete;
    NestedBudgetGuard &operator=(const NestedBudgetGuard &) = delete;

private:
    C_nested_budget saved = nestedBudget();
};
