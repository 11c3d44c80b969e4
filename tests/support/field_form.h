#pragma once

#include "inputs/info_forms.h"
#include "foundation/format_ring.h"
#include "foundation/formula_evaluator.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// An information form without a window: it keeps its fields as the real form does, numbers as
// text with six decimals, read back through the formula evaluator with a decimal comma taken as
// the point. Running it hands the form to the answer, which may edit it and says whether it is
// confirmed.
class C_field_form : public C_element_info_form
{
public:
    // What a form holds.
    struct C_shown
    {
        bool contour = false;
        std::vector<int> labels;
        double scale = 0.0;
        std::map<int, std::string> fields;
        std::map<int, int> spins;
    };
    using T_answer = std::function<bool(C_field_form &)>;

    C_field_form(C_shown shown, T_answer answer) : shown(std::move(shown)), answer(std::move(answer))
    {
    }

    double number(int index) const override
    {
        std::string typed = field(index);
        std::replace(typed.begin(), typed.end(), ',', '.');
        return C_formula_evaluator().evaluate(typed.c_str());
    }
    void setNumber(int index, double value) override
    {
        shown.fields[index] = ringSprintf("%.6lf", value);
    }
    C_string text(int index) const override { return field(index).c_str(); }
    void setText(int index, const C_string &text) override { shown.fields[index] = text.c_str(); }
    int spinValue(int index) const override
    {
        const auto found = shown.spins.find(index);
        return found == shown.spins.end() ? 0 : found->second;
    }
    void setSpinValue(int index, int value) override { shown.spins[index] = value; }
    bool run() override { return answer(*this); }

    C_shown shown;

private:
    std::string field(int index) const
    {
        const auto found = shown.fields.find(index);
        return found == shown.fields.end() ? std::string() : found->second;
    }

    T_answer answer;
};
