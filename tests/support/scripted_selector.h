#pragma once

#include "exchange/file_selection.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

// A file selector for tests: installed while it lives, it answers each selection from a script
// and records how it was asked. A selection that finds the script empty fails the test and is
// cancelled.
class C_scripted_selector : public C_file_selector
{
public:
    struct C_request
    {
        int mode;
        std::string startFolder;
        int kind;
        T_selection selection;
    };

    C_scripted_selector() { setFileSelector(this); }
    ~C_scripted_selector() override { setFileSelector(nullptr); }
    C_scripted_selector(const C_scripted_selector &) = delete;
    C_scripted_selector &operator=(const C_scripted_selector &) = delete;

    void chooseFile(const std::string &folder, const std::string &file)
    {
        script.push_back({1, folder.c_str(), file.c_str()});
    }
    // A folder where a file was asked for.
    void chooseFolder(const std::string &folder) { script.push_back({2, folder.c_str(), ""}); }
    // A folder confirmed in a selection of folders alone.
    void confirmFolder(const std::string &folder) { script.push_back({1, folder.c_str(), ""}); }
    void cancel() { script.push_back({}); }

    std::vector<C_request> requests;

    C_selector_answer select(int mode, const C_string &startFolder, int kind,
                             T_selection selection) override
    {
        requests.push_back({mode, startFolder.c_str(), kind, selection});
        if (script.empty()) {
            ADD_FAILURE() << "unexpected file selection";
            return {};
        }
        C_selector_answer answer = script.front();
        script.pop_front();
        return answer;
    }

private:
    std::deque<C_selector_answer> script;
};
