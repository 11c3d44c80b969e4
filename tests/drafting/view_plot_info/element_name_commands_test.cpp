/*
 * Runs the commands that change an element's name (193) and its tag text (194) on groups, hatches,
 * planes and parts-list entries. Each case builds a drawing with one named and tagged element,
 * starts the command, queues an answer or a cancel and clicks the element. The results are read
 * back from the element and from the defaults and messages the shell recorded. The element has to
 * be added again for each case, since the commands change it.
 */
#include "drafting/view_plot_info/info_commands.h"

#include "annotation/hatch.h"
#include "annotation/parts_entry.h"
#include "support/command_run.h"
#include "database/plane.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

enum class Kind { group, hatch, plane, partsEntry };

class ElementNameCommandsTest : public ExactClickRunTest
{
protected:
    ElementNameCommandsTest() : ExactClickRunTest({489, 791, 792, 797, 799, 800}) {}

    // An element of the kind in a fresh drawing, named "old" and tagged "ST" = "1 1 A"; a click
    // at (40, 10) picks it. Groups are closed, so that a pick takes them whole.
    C_geometric *addElement(Kind kind)
    {
        closeDrawing();
        newDrawing();
        C_geometric *element = nullptr;
        if (kind == Kind::partsEntry) {
            C_string nr("1");
            // Both points lie at (40, 10), the place the shared click hits.
            element = new C_parts_entry("", "", "", "", 1, "", nr, C_point(40, 10), C_point(40, 10));
        } else {
            // A square from (30, 0) to (50, 20), so the click at (40, 10) falls on its centre, 10
            // units from each side. The index (i + 1) % 4 joins the last corner to the first and
            // closes the outline.
            const C_point corners[] = {{30, 0}, {50, 0}, {50, 20}, {30, 20}};
            C_element_list sides;
            for (int i = 0; i < 4; ++i)
                sides.append(new CLINE(corners[i], corners[(i + 1) % 4]));
            if (kind == Kind::group)
                element = new C_group(sides);
            else if (kind == Kind::hatch)
                element = new C_hatch(C_hatch_params(2, 0, 1, 1), sides, false);
            else
                element = new C_plane(sides);
            sides.clear();
        }
        database->add(element);
        database->setGroupsClosed();
        element->setName(C_string("old"));
        element->setTag(C_string("ST"), C_string("1 1 A"));
        // Adding, naming and tagging come before this reset, so that a later isModified() speaks
        // for the command and not for the set-up.
        database->setModified(0);
        return element;
    }
    // Runs the command on the element with the answer (null: cancelled).
    void answerOn(int command, const char *answer)
    {
        // The answer is queued between the start and the click, because the click on the element
        // is what raises the question.
        start(command);
        if (answer)
            shell.answer(answer);
        else
            shell.cancel();
        click(40, 10);
        EXPECT_EQ(shell.prompts.back(), "m489");
    }
    static std::string tagOf(C_geometric *element)
    {
        // Copied into a std::string, so the result does not depend on the lifetime of what getTag
        // returns.
        return element->getTag(C_string("ST")).c_str();
    }
};

TEST_F(ElementNameCommandsTest, EachKindTakesItsNameAndTagWithTheOldOnesOffered)
{
    const std::pair<Kind, const char *> kinds[] = {{Kind::group, "group"},
                                                   {Kind::hatch, "hatch"},
                                                   {Kind::plane, "filled area"},
                                                   {Kind::partsEntry, "parts-list entry"}};
    for (const auto &[kind, name] : kinds) {
        SCOPED_TRACE(name);
        C_geometric *element = addElement(kind);
        // The list is compared as a whole below, so the defaults of the previous kind must go
        // first.
        shell.defaults.clear();
        answerOn(193, "new");
        EXPECT_EQ(std::string(element->getNameText()), "new");
        EXPECT_TRUE(database->isModified());
        answerOn(194, "B");
        EXPECT_EQ(tagOf(element), "1 1 B");
        // For the tag just the last part, "A", is offered and replaced; the leading "1 1 " stays,
        // as "1 1 B" shows.
        EXPECT_EQ(shell.defaults, (Texts{"old", "A"}));
    }
}

TEST_F(ElementNameCommandsTest, AnswersUpToFiftyCharactersAreTaken)
{
    struct Case
    {
        const char *name;
        int command;
        std::string answer; // "-": cancelled
        std::string nameAfter, tagAfter;
        Texts messages;
    };
    const std::string fifty(50, 'x'), fiftyOne(51, 'x');
    // Fifty characters is the last length taken. One more keeps the old value and gives a message
    // ending in the limit, with a different number for names and tags. The limit counts the typed
    // part alone: a tag of 50 is stored with "1 1 " in front, 54 characters in all.
    const Case cases[] = {
        {"name of 50", 193, fifty, fifty, "1 1 A", {}},
        {"name of 51", 193, fiftyOne, "old", "1 1 A", {"m792 50 "}},
        {"empty name", 193, "", "old", "1 1 A", {}},
        {"cancelled name", 193, "-", "old", "1 1 A", {}},
        {"tag of 50", 194, fifty, "old", "1 1 " + fifty, {}},
        {"tag of 51", 194, fiftyOne, "old", "1 1 A", {"m800 50 "}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        C_geometric *element = addElement(Kind::group);
        shell.messages.clear();
        // The "-" never reaches the shell as text: it becomes null, which answerOn turns into a
        // cancel. An empty answer is passed on as typed, and it too keeps the old name without a
        // message.
        answerOn(c.command, c.answer == "-" ? nullptr : c.answer.c_str());
        EXPECT_EQ(std::string(element->getNameText()), c.nameAfter);
        EXPECT_EQ(tagOf(element), c.tagAfter);
        EXPECT_EQ(shell.messages, c.messages);
    }
}

} // namespace
