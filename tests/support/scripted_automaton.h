#pragma once

#include "controller/automaton.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Behaviour objects for command automata in tests. Each writes every call it gets, with its
// arguments, as one line "<name>.<call> ..." into one process-wide journal, so a test can compare
// the order of calls across states and automata. The test steers the objects through the
// pointers it keeps (the states own them).

inline std::vector<std::string> &engineJournal()
{
    static std::vector<std::string> journal;
    return journal;
}

inline std::string pointText(C_point p)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g,%g", p.x, p.y);
    return text;
}

// Takes the event (pushing its point, moved to snapTo when set) unless told to refuse.
class C_recording_check : public C_asm_check
{
public:
    explicit C_recording_check(std::string name) : name(std::move(name)) {}
    short check(C_asm_data *data, C_point *cursor, short code) override
    {
        engineJournal().push_back(name + ".check " + std::to_string(code) + " " +
                                  pointText(*cursor));
        if (refuse)
            return 1;
        if (snapTo)
            *cursor = *snapTo;
        data->pushPoint(*cursor);
        return 0;
    }

    std::string name;
    bool refuse = false;
    std::optional<C_point> snapTo;
};

class C_recording_feedback : public C_asm_feedback
{
public:
    explicit C_recording_feedback(std::string name) : name(std::move(name)) {}
    void feedback(C_asm_data *, C_point cursor, unsigned char mode) override
    {
        engineJournal().push_back(name + ".feedback " + std::to_string(mode) + " " +
                                  pointText(cursor));
    }

    std::string name;
};

// Answers `answer`; notes the points collected when it runs, and its own destruction (so a test
// sees when an automaton is deleted).
class C_recording_handler : public A_handler
{
public:
    explicit C_recording_handler(std::string name) : name(std::move(name)) {}
    ~C_recording_handler() override { engineJournal().push_back(name + ".deleted"); }
    short DoIt(C_asm_data *data, C_point cursor, int code) override
    {
        engineJournal().push_back(name + ".DoIt " + std::to_string(code) + " " +
                                  pointText(cursor) + " points " +
                                  std::to_string(data->getPointCount()));
        return answer;
    }

    std::string name;
    short answer = 0;
};

class C_recording_status : public C_asm_status
{
public:
    explicit C_recording_status(std::string name) : name(std::move(name)) {}
    void status() override { engineJournal().push_back(name + ".status"); }

    std::string name;
};

// One state of recording objects named <automaton><index>, with the prompt "prompt <name>".
struct C_scripted_state
{
    C_recording_check *check;
    C_recording_feedback *feedback;
    C_recording_handler *handler;
};

// An automaton of recording states: state i goes to next[i].first on 0 and next[i].second on 1.
struct C_scripted_automaton
{
    c_asm *automaton = nullptr;
    std::vector<C_scripted_state> states;
};

inline C_scripted_automaton scriptedAutomaton(const std::string &name, int replaceFlag,
                                              const std::vector<std::pair<int, int>> &next)
{
    C_scripted_automaton scripted;
    std::vector<C_asm_state *> records;
    for (size_t i = 0; i < next.size(); ++i) {
        const std::string stateName = name + std::to_string(i);
        C_scripted_state s{new C_recording_check(stateName), new C_recording_feedback(stateName),
                           new C_recording_handler(stateName)};
        records.push_back(new C_asm_state(next[i].first, next[i].second, s.check, s.feedback,
                                          s.handler, new C_recording_status(stateName),
                                          new C_text_message(("prompt " + stateName).c_str())));
        scripted.states.push_back(s);
    }
    scripted.automaton = new c_asm(replaceFlag, static_cast<int>(next.size()), records);
    return scripted;
}
