#include "drafting/dimensions/reference_commands.h"

#include "drafting/dimensions/reference_steps.h"
#include "support/command_run.h"
#include "elements/drawing_ref.h"
#include "exchange/outside_programs.h"
#include "settings/paths.h"
#include "support/environment_guard.h"
#include "support/scripted_selector.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <thread>

namespace {

using std::numbers::pi;

// The referenced drawing holds one line from its origin, (0, 0)-(10, 0).
class ReferenceCommandsTest : public ExactClickRunTest
{
protected:
    ReferenceCommandsTest()
        : ExactClickRunTest({1119, 1120, 1121, 1122, 1123, 1134, 1135, 1136, 1137, 1317, 1318,
                             1319, 1320, 1469})
    {
    }

    void SetUp() override
    {
        ExactClickRunTest::SetUp();
        database->add(new CLINE(C_point(0, 0), C_point(10, 0)));
        ASSERT_EQ(saveDrawing(drawingFile().c_str(), T_output_mode::drawing, 0, 0), 0);
        newDrawing();
    }
    void TearDown() override
    {
        setReferencePrototype(C_drawing_ref::typeCode, nullptr);
        setReferencePrototype(C_drawing_ref2::typeCode, nullptr);
        setExternalPrograms({});
        ExactClickRunTest::TearDown();
    }
    std::string drawingFile() const { return (root / "flange.kvd").string(); }
    int loadPrototype(int function) { return controller->call(function, 0, drawingFile().c_str()); }
    // The document is typed rather than chosen in the file selector.
    void typeDocuments() { ASSERT_EQ(controller->call(13, 49, "0"), 0); }

    // Places a reference of the kind's function at the point, unturned, with the typed document.
    C_drawing_ref *placeTyped(int function, C_point at, const char *document)
    {
        EXPECT_EQ(loadPrototype(function), 0);
        shell.answer(document);
        click(at.x, at.y);
        click(at.x, at.y);
        std::vector<C_drawing_ref *> all = references();
        return all.empty() ? nullptr : all.back();
    }

    // The references of both kinds at the top level of the drawing, oldest first.
    std::vector<C_drawing_ref *> references()
    {
        std::vector<C_drawing_ref *> found;
        C_group_iterator members(database->getRootGroup());
        while (C_geometric *element = members.next())
            if (element->type() == C_drawing_ref::typeCode ||
                element->type() == C_drawing_ref2::typeCode)
                found.push_back(static_cast<C_drawing_ref *>(element));
        return found;
    }

    // The only line of a reference's drawing as lineText gives it.
    static std::string drawnLine(C_drawing_ref *reference)
    {
        C_group_iterator members(reference->getDrawing());
        return lineText(members.next());
    }
};

// Function 120 without a text loads the drawing chosen in the selector and starts placing
// copies: turned toward the direction point, with the document chosen in the selector
// (expanded); equal points place it unturned. The referenced drawing's file stays the
// reference's file name, so the drawing is read again from it.
TEST_F(ReferenceCommandsTest, PlacesTurnedCopiesWithTheChosenDocument)
{
    C_scripted_selector selector;
    settings().setAutoExtension(0);
    selector.chooseFile(root.string(), drawingFile());
    ASSERT_EQ(controller->call(120, 0, ""), 0);
    selector.chooseFile("~/docs", "~/docs/parts.xls");
    click(100, 50);
    click(100, 80);
    std::vector<C_drawing_ref *> placed = references();
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]->type(), C_drawing_ref::typeCode);
    EXPECT_EQ(placed[0]->getPosition(), C_point(100, 50));
    EXPECT_DOUBLE_EQ(placed[0]->getAngle(), pi / 2);
    EXPECT_STREQ(placed[0]->getFileName().c_str(), drawingFile().c_str());
    EXPECT_STREQ(placed[0]->getSecondName().c_str(), expandPath("~/docs/parts.xls").c_str());
    ASSERT_NE(placed[0]->getDrawing(), nullptr);
    EXPECT_EQ(drawnLine(placed[0]), "100 50 100 60");
    EXPECT_EQ(state(), 0);
    ASSERT_EQ(selector.requests.size(), 2u);
    EXPECT_EQ(selector.requests[0].mode, 1);
    EXPECT_EQ(selector.requests[0].kind, 0);
    EXPECT_EQ(selector.requests[1].kind, 3);

    settings().setAutoExtension(1);
    selector.chooseFile("/tmp", "/tmp/b.xls");
    click(20, 20);
    click(20, 20);
    placed = references();
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1]->getAngle(), 0.0);
    EXPECT_EQ(drawnLine(placed[1]), "20 20 30 20");
    EXPECT_EQ(selector.requests.at(2).kind, 7);
}

// A selection cancelled, or answered with a folder alone, places nothing and starts over; so
// does a cancelled typed name.
TEST_F(ReferenceCommandsTest, NothingChosenPlacesNothing)
{
    C_scripted_selector selector;
    ASSERT_EQ(loadPrototype(123), 0);
    selector.cancel();
    click(10, 10);
    click(20, 10);
    selector.chooseFolder("/tmp");
    click(10, 10);
    click(20, 10);
    typeDocuments();
    ASSERT_EQ(loadPrototype(123), 0);
    shell.cancel();
    click(10, 10);
    click(20, 10);
    EXPECT_TRUE(references().empty());
    EXPECT_EQ(state(), 0);
    EXPECT_EQ(shell.unanswered(), 0u);
    EXPECT_EQ(shell.questions, Texts{"m1134: "});
}

// Started before any drawing was loaded for it, the placing command says so and starts over
// instead of ignoring every further point; an unreadable drawing file is said by function 120.
TEST_F(ReferenceCommandsTest, PlacingWithoutAPrototypeIsSaidAndStartsOver)
{
    for (int command : {280, 283}) {
        SCOPED_TRACE(command);
        shell.messages.clear();
        start(command);
        click(10, 10);
        click(20, 10);
        EXPECT_EQ(state(), 0);
        EXPECT_EQ(shell.messages, Texts{"m1318"});
    }
    EXPECT_TRUE(references().empty());
    EXPECT_EQ(controller->call(120, 0, (root / "none.kvd").c_str()), 1123);
    EXPECT_EQ(referencePrototype(C_drawing_ref::typeCode), nullptr);
    // No drawing chosen: nothing starts.
    typeDocuments();
    shell.cancel();
    EXPECT_EQ(controller->call(123, 0, ""), 0);
    EXPECT_EQ(referencePrototype(C_drawing_ref2::typeCode), nullptr);
    EXPECT_EQ(shell.questions, Texts{"m1320: "});
}

// Each kind's commands pick only references of their own kind: a pick on one of the other kind
// is refused, asks nothing and keeps the prompt.
TEST_F(ReferenceCommandsTest, EachKindsCommandsPassOverTheOtherKind)
{
    typeDocuments();
    C_drawing_ref *first = placeTyped(120, C_point(0, 0), "/tmp/a.xls");
    C_drawing_ref *second = placeTyped(123, C_point(100, 0), "/tmp/b.doc");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const struct
    {
        int command;
        C_point otherKind;
    } cases[] = {{275, {100, 0}}, {276, {100, 0}}, {281, {100, 0}},
                 {282, {0, 0}},   {284, {0, 0}},   {285, {0, 0}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        start(c.command);
        click(c.otherKind.x, c.otherKind.y);
        EXPECT_EQ(references().size(), 2u);
    }
    // Neither a rename asked nor an open tried: the documents do not exist.
    EXPECT_EQ(shell.questions, (Texts{"m1119: ", "m1134: "}));
    EXPECT_TRUE(shell.messages.empty());

    start(285);
    click(100, 0);
    start(275);
    click(0, 0);
    EXPECT_TRUE(references().empty());
}

// Renaming offers the present document and stores the expanded answer; cancelled, it stays.
TEST_F(ReferenceCommandsTest, RenamingTakesTheExpandedAnswer)
{
    typeDocuments();
    C_drawing_ref *placed = placeTyped(123, C_point(0, 0), "/tmp/a.doc");
    ASSERT_NE(placed, nullptr);
    start(284);
    shell.answer("~/b.doc");
    click(0, 0);
    EXPECT_STREQ(placed->getSecondName().c_str(), expandPath("~/b.doc").c_str());
    shell.cancel();
    click(0, 0);
    EXPECT_STREQ(placed->getSecondName().c_str(), expandPath("~/b.doc").c_str());
    EXPECT_EQ(shell.defaults.back(), expandPath("~/b.doc").c_str());
    EXPECT_EQ(shell.unanswered(), 0u);
}

// Opening hands the document to its kind's program as one absolute argument, without a shell
// and without waiting; a document that is no file, or a program that does not start, is said.
TEST_F(ReferenceCommandsTest, OpeningStartsTheKindsProgramOnAnExistingDocument)
{
    const EnvironmentGuard path({"PATH"});
    const std::filesystem::path bin = root / "bin";
    std::filesystem::create_directories(bin);
    for (const char *program : {"fake-sheet", "fake-word"}) {
        std::ofstream(bin / program) << "#!/bin/sh\nfor a; do echo \"$a\"; done > \"$0.args\"\n";
        std::filesystem::permissions(bin / program, std::filesystem::perms::owner_all);
    }
    setenv("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str(), 1);
    setExternalPrograms({"xdg-open", "fake-sheet", "fake-word"});
    // A name that a shell would run, or a program take for an option, in the current folder.
    const std::filesystem::path folder = std::filesystem::current_path();
    ASSERT_EQ(folder.string().rfind(root.string(), 0), 0u);
    const std::string hostile = "-x $(touch pwned); a.doc";
    std::ofstream(folder / hostile) << "text";
    typeDocuments();
    ASSERT_NE(placeTyped(123, C_point(0, 0), hostile.c_str()), nullptr);
    ASSERT_NE(placeTyped(120, C_point(100, 0), "~/missing.xls"), nullptr);
    ASSERT_NE(placeTyped(120, C_point(200, 0), root.c_str()), nullptr);

    start(282);
    click(0, 0);
    const std::filesystem::path args = bin / "fake-word.args";
    std::string received;
    for (int wait = 0; wait < 500 && received.empty(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(args);
        received.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(received, (folder / hostile).string() + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
    EXPECT_TRUE(shell.messages.empty());

    // Neither a missing file nor a folder is handed over.
    start(276);
    click(100, 0);
    click(200, 0);
    EXPECT_EQ(shell.messages, (Texts{"m1317" + std::string(expandPath("~/missing.xls").c_str()),
                                     "m1317" + root.string()}));
    EXPECT_FALSE(std::filesystem::exists(bin / "fake-sheet.args"));

    shell.messages.clear();
    setExternalPrograms({"xdg-open", "fake-sheet", "no-such-word"});
    start(282);
    click(0, 0);
    EXPECT_EQ(shell.messages, Texts{"m1319no-such-word"});
}

} // namespace
