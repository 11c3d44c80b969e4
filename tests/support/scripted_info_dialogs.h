#pragma once

#include "support/field_form.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Information dialogs for tests: installed while they live, they record every form as the step
// filled it and answer from a script, one step per form in order: confirm(edit) lets the edit
// change the form and confirms it, cancel(edit) lets it change the form and cancels it. The forms keep their fields as the real
// form does (C_field_form). A form that finds the script empty fails the test and is cancelled.
class C_scripted_info_dialogs : public C_info_dialogs
{
public:
    using C_shown = C_field_form::C_shown;
    using C_form = C_field_form;
    using T_edit = std::function<void(C_form &)>;

    C_scripted_info_dialogs() { setInfoDialogs(this); }
    ~C_scripted_info_dialogs() override { setInfoDialogs(nullptr); }
    C_scripted_info_dialogs(const C_scripted_info_dialogs &) = delete;
    C_scripted_info_dialogs &operator=(const C_scripted_info_dialogs &) = delete;

    void confirm(T_edit edit = {}) { script.push_back({true, std::move(edit)}); }
    void cancel(T_edit edit = {}) { script.push_back({false, std::move(edit)}); }
    size_t unanswered() const { return script.size(); }

    std::unique_ptr<C_element_info_form> elementForm(int count, const int16_t *labels,
                                                     double scale) override
    {
        return std::make_unique<C_form>(C_shown{false, {labels, labels + count}, scale, {}, {}},
                                        answering());
    }
    std::unique_ptr<C_attribute_form> splineForm(double scale) override
    {
        return std::make_unique<C_form>(C_shown{false, {splineHeading}, scale, {}, {}},
                                        answering());
    }
    std::unique_ptr<C_info_form> contourForm(const int16_t (&labels)[3]) override
    {
        return std::make_unique<C_form>(C_shown{true, {labels, labels + 3}, 0.0, {}, {}},
                                        answering());
    }

    // The heading the spline form shows, as the forms record it.
    static constexpr int splineHeading = 604;

    // Every form run, as it was filled before the script's edit.
    std::vector<C_shown> forms;

private:
    struct Step
    {
        bool confirmed;
        T_edit edit;
    };

    C_form::T_answer answering()
    {
        return [this](C_form &form) { return answer(form); };
    }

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
