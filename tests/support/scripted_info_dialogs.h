#pragma once

#include "actions/info_forms.h"
#include "foundation/format_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Information dialogs for tests: installed while they live, they record every form as the step
// filled it and answer from a script, one step per form in order: confirm(edit) lets the edit
// change the form and confirms it, cancel() cancels. Numbers are kept as the real form keeps them,
// as text with six decimals, and read back with a decimal comma taken as the point. A form that
// finds the script empty fails the test and is cancelled.
class C_scripted_info_dialogs : public C_info_dialogs
{
public:
    // What a form held when it was run.
    struct C_shown
    {
        bool contour = false;
        std::vector<int> labels;
        double scale = 0.0;
        std::map<int, std::string> fields;
        std::map<int, int> spins;
    };

    class C_form : public C_element_info_form
    {
    public:
        C_form(C_scripted_info_dialogs &owner, C_shown shown) : shown(std::move(shown)), owner(owner)
        {
        }

        double number(int index) const override
        {
            std::string typed = field(index);
            std::replace(typed.begin(), typed.end(), ',', '.');
            return std::strtod(typed.c_str(), nullptr);
        }
        void setNumber(int index, double value) override
        {
            shown.fields[index] = ringSprintf("%.6lf", value);
        }
        C_string text(int index) const override { return field(index).c_str(); }
        void setText(int index, const C_string &text) override
        {
            shown.fields[index] = text.c_str();
        }
        int spinValue(int index) const override
        {
            const auto found = shown.spins.find(index);
            return found == shown.spins.end() ? 0 : found->second;
        }
        void setSpinValue(int index, int value) override { shown.spins[index] = value; }
        bool run() override { return owner.answer(*this); }

        C_shown shown;

    private:
        std::string field(int index) const
        {
            const auto found = shown.fields.find(index);
            return found == shown.fields.end() ? std::string() : found->second;
        }

        C_scripted_info_dialogs &owner;
    };

    using T_edit = std::function<void(C_form &)>;

    C_scripted_info_dialogs() { setInfoDialogs(this); }
    ~C_scripted_info_dialogs() override { setInfoDialogs(nullptr); }
    C_scripted_info_dialogs(const C_scripted_info_dialogs &) = delete;
    C_scripted_info_dialogs &operator=(const C_scripted_info_dialogs &) = delete;

    void confirm(T_edit edit = {}) { script.push_back({true, std::move(edit)}); }
    void cancel() { script.push_back({false, {}}); }
    size_t unanswered() const { return script.size(); }

    std::unique_ptr<C_element_info_form> elementForm(int count, const int16_t *labels,
                                                     double scale) override
    {
        return std::make_unique<C_form>(*this,
                                        C_shown{false, {labels, labels + count}, scale, {}, {}});
    }
    std::unique_ptr<C_info_form> contourForm(const int16_t (&labels)[3]) override
    {
        return std::make_unique<C_form>(*this,
                                        C_shown{true, {labels, labels + 3}, 0.0, {}, {}});
    }

    // Every form run, as it was filled before the script's edit.
    std::vector<C_shown> forms;

private:
    struct Step
    {
        bool confirmed;
        T_edit edit;
    };

    bool answer(C_form &form)
    {
        forms.push_back(form.shown);
        if (script.empty()) {
            ADD_FAILURE() << "scripted info dialogs: no answer left for the form of label "
                          << form.shown.labels.front();
            return false;
        }
        Step step = script.front();
        script.pop_front();
        if (step.edit)
            step.edit(form);
        return step.confirmed;
    }

    std::deque<Step> script;
};
