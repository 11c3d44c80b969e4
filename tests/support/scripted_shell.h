#pragma once

#include "foundation/shell.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

// A shell for tests: installed while it lives, it answers the input dialogs and questions from a
// script and records everything it was asked to show.
//
// Script, one step per dialog in order: answer("text") accepts an input dialog with that text,
// cancel() cancels it; yes() and no() answer a question. The multi-line text editor takes an
// answer or a cancel the same way. askText answers 1 or 0 by comparing the
// accepted text with the default, as the real dialog does. A dialog that finds the script empty
// fails the test and is cancelled.
class C_scripted_shell : public C_shell
{
public:
    struct C_key_box
    {
        std::string text;
        int x, y, width, height;
    };

    C_scripted_shell() { setShell(this); }
    ~C_scripted_shell() override { setShell(nullptr); }
    C_scripted_shell(const C_scripted_shell &) = delete;
    C_scripted_shell &operator=(const C_scripted_shell &) = delete;

    void answer(const std::string &text) { script.push_back({true, text}); }
    void cancel() { script.push_back({false, ""}); }
    void yes() { script.push_back({true, "yes"}); }
    void no() { script.push_back({false, ""}); }
    // The answers of the question whether changes are saved; cancel() cancels it.
    void save() { script.push_back({true, "save"}); }
    void discard() { script.push_back({true, "discard"}); }
    size_t unanswered() const { return script.size(); }
    // Keys for readKey, one code each.
    void typeKeys(std::initializer_list<int> codes) { keys.insert(keys.end(), codes); }

    // What the code under test showed or asked, in order.
    std::vector<std::string> prompts;       // texts shown in the prompt box
    int promptClears = 0;
    std::vector<std::string> questions;     // prompts of input dialogs and yes/no questions
    std::vector<std::string> defaults;      // default texts (start texts) of input dialogs
    std::vector<bool> yesNoDefaults;        // the default button of each question: true = yes
    std::vector<std::string> messages;      // message boxes, short and long
    std::vector<bool> longForms;            // per message box: true for the long form
    std::vector<C_key_box> keyBoxes;        // text boxes that wait for a key
    std::vector<C_key_box> textBoxes;       // the main frame's modal text boxes
    std::vector<std::string> scaleTexts;
    std::vector<std::string> angleUnitTexts;
    std::vector<std::string> coordinateTexts;
    std::vector<std::string> sheetFormatTexts;
    std::vector<C_key_box> textEditors;     // title and place of each multi-line text editor

    void clearPrompt() override { ++promptClears; }
    void showPrompt(const char *text) override { prompts.push_back(str(text)); }

    int askText(const char *prompt, const char *defaultText, C_string &result) override
    {
        record(prompt, defaultText);
        Step step = next();
        if (!step.accepted)
            return 2;
        result = step.text.c_str();
        return step.text == str(defaultText) ? 0 : 1;
    }

    int editText(const char *prompt, C_string &result) override
    {
        record(prompt, result.c_str());
        Step step = next();
        if (!step.accepted)
            return 0;
        result = step.text.c_str();
        return 1;
    }

    bool askYesNo(const char *question, bool defaultYes) override
    {
        questions.push_back(str(question));
        yesNoDefaults.push_back(defaultYes);
        return next().accepted;
    }

    T_save_answer askSaveDiscard(const char *question) override
    {
        questions.push_back(str(question));
        const Step step = next();
        if (!step.accepted)
            return T_save_answer::cancel;
        return step.text == "save" ? T_save_answer::save : T_save_answer::discard;
    }

    int editTextBlock(const char *title, int x, int y, int width, int height,
                      C_string &text) override
    {
        textEditors.push_back({str(title), x, y, width, height});
        record(title, text.c_str());
        Step step = next();
        if (!step.accepted)
            return 0;
        text = step.text.c_str();
        return 1;
    }

    void showMessage(const char *text, bool longForm) override
    {
        messages.push_back(str(text));
        longForms.push_back(longForm);
    }

    void showUntilKey(const char *text, int x, int y, int width, int height) override
    {
        keyBoxes.push_back({str(text), x, y, width, height});
    }

    // The keys of typeKeys in order; Escape when none is left.
    int readKey() override
    {
        if (keys.empty())
            return 27;
        const int key = keys.front();
        keys.pop_front();
        return key;
    }

    void showTextBox(const char *text, int x, int y, int width, int height) override
    {
        textBoxes.push_back({str(text), x, y, width, height});
    }

    void setScaleField(const char *text) override { scaleTexts.push_back(str(text)); }
    void setAngleUnitField(const char *text) override { angleUnitTexts.push_back(str(text)); }
    void setCoordinateField(const char *text) override { coordinateTexts.push_back(str(text)); }
    void setSheetFormatField(const char *text) override { sheetFormatTexts.push_back(str(text)); }

private:
    static std::string str(const char *text) { return text ? text : ""; }

    struct Step
    {
        bool accepted;
        std::string text;
    };

    void record(const char *prompt, const char *startText)
    {
        questions.push_back(str(prompt));
        defaults.push_back(str(startText));
    }

    Step next()
    {
        if (script.empty()) {
            ADD_FAILURE() << "scripted shell: no answer left for \"" << questions.back() << "\"";
            return {false, ""};
        }
        Step step = script.front();
        script.pop_front();
        return step;
    }

    std::deque<Step> script;
    std::deque<int> keys;
};
