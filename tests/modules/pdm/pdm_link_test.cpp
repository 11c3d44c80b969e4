#include "modules/pdm/pdm_link.h"
#include "modules/pdm/pdm_steps.h"

#include "annotation/hatch.h"
#include "controller/asm_data.h"
#include "controller/function_table.h"
#include "controller/system_function_registry.h"
#include "database/group.h"
#include "elements/line.h"
#include "exchange/converters.h"
#include "exchange/dxf_converter.h"
#include "exchange/file_commands.h"
#include "exchange/outside_programs.h"
#include "settings/settings.h"
#include "support/environment_guard.h"
#include "support/recording_launcher.h"
#include "support/scripted_shell.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(PdmSheetCode, FollowsTheSheetFormatAndTheA3Setting)
{
    struct Case
    {
        int format;
        int keepA3;
        const char *code;
    } cases[] = {{-1, 0, "AX"}, {0, 0, "A0"}, {3, 0, "A4-H"}, {3, 1, "A3"},
                 {4, 0, "A4"},  {6, 1, "A6"}, {7, 0, "AX"}};
    for (const Case &c : cases)
        EXPECT_EQ(pdmSheetCode(c.format, c.keepA3), c.code) << c.format << " " << c.keepA3;
}

TEST(PdmAnswer, TakesTheFirstWordOfTheFirstTwoLines)
{
    struct Case
    {
        const char *text;
        const char *number;
        const char *index;
    } cases[] = {
        {"4711 B\nC extra\nignored\n", "4711", "C"},
        {"4711\n", "4711", "NULL"},
        {"4711", "4711", "NULL"},
        {"\t 4711\t\r\n  B\r\n", "4711", "B"},
        {"   \nB\n", "NULL", "NULL"},
        {"4711\n\t\n", "4711", "NULL"},
        {"", "NULL", "NULL"},
    };
    for (const Case &c : cases) {
        const C_pdm_answer answer = parsePdmAnswer(c.text);
        EXPECT_EQ(answer.number, c.number) << c.text;
        EXPECT_EQ(answer.index, c.index) << c.text;
    }
    // A zero byte ends a word; a line of zero bytes holds none.
    const C_pdm_answer zeros = parsePdmAnswer(std::string_view("47\0" "11\n\0\0\n", 9));
    EXPECT_EQ(zeros.number, "47");
    EXPECT_EQ(zeros.index, "NULL");
}

TEST(PdmClientArguments, NewDrawingsGoAsTopAndStoringOperationsPassTheSheet)
{
    using T_list = std::vector<std::string>;
    EXPECT_EQ(pdmClientArguments(1, "4711", "B", "A4"), (T_list{"Top", "NULL", "OP_10", "A4"}));
    EXPECT_EQ(pdmClientArguments(2, "4711", "B", "A4"), (T_list{"4711", "B", "OP_11", "A4"}));
    EXPECT_EQ(pdmClientArguments(3, "4711", "B", "A4"), (T_list{"Top", "NULL", "OP_13_1"}));
    EXPECT_EQ(pdmClientArguments(8, "4711", "B", "AX"), (T_list{"4711", "B", "OP_11_1", "AX"}));
    EXPECT_EQ(pdmClientArguments(6, "4711", "B", "A4"), (T_list{"4711", "B", "OP_18"}));
    EXPECT_EQ(pdmClientArguments(10, "4711", "B", "A4"), (T_list{"4711", "B", "OP_17"}));
    EXPECT_TRUE(pdmClientArguments(0, "4711", "B", "A4").empty());
    EXPECT_TRUE(pdmClientArguments(11, "4711", "B", "A4").empty());
}

// A controller with the PDM link, the file commands and a recording launcher, and a fake PDM
// client below CADDOK_HOME: it notes its arguments, copies the exchange drawing it is given,
// delivers the drawing "deliver.kvd" and the answer "answer" when the test put them there, and
// ends with the code in "exit" (0 without one).
class PdmLinkTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        writeLib("messages_qt", "233\tnothing picked\n249\tunreadable\n251\tnot written\n"
                                "1128\tno number, store?\n1129\tno answer\n1130\trefused\n"
                                "1131\tno frame\n1133\tno number\n1402\tno client: \n");
        setenv("CADDOK_HOME", (root / "cdb").c_str(), 1);
        resetPdmState();
        work = root / "home" / "CDB_CAD";
        installClient();
        newDrawing();
        C_recording_launcher::asked.clear();
        registry.registerFunction(20, makeLauncher);
        registerFileCommands(registry);
        registerPdmLink(registry);
        controller = std::make_unique<C_function_table>(registry);
        settings().setSheetFormat(4);
    }
    void TearDown() override
    {
        registerDxfConverters();
        setExternalPrograms({});
        controller.reset();
        closeDrawing();
        resetPdmState();
        TempInstallation::TearDown();
    }

    void installClient()
    {
        const fs::path folder = root / "cdb" / "tolvix_system" / "system";
        fs::create_directories(folder);
        const std::string r = root.string(), w = work.string();
        std::ofstream script(folder / "qd_main");
        script << "#!/bin/sh\n"
               << "printf '%s\\n' \"$@\" > '" << r << "/args'\n"
               << "[ -f '" << w << "/ZCH_AKT.kvd' ] && cp '" << w << "/ZCH_AKT.kvd' '" << r
               << "/stored.kvd'\n"
               << "[ -f '" << r << "/deliver.kvd' ] && cp '" << r << "/deliver.kvd' '" << w
               << "/ZCH_AKT.kvd'\n"
               << "[ -f '" << r << "/answer' ] && cp '" << r << "/answer' '" << w
               << "/qd_aus.dat'\n"
               << "[ -f '" << r << "/exit' ] && exit $(cat '" << r << "/exit')\n"
               << "exit 0\n";
        script.close();
        fs::permissions(folder / "qd_main", fs::perms::owner_all);
    }
    void answerWith(const std::string &text) { std::ofstream(root / "answer") << text; }
    void exitWith(int code) { std::ofstream(root / "exit") << code; }
    std::string clientArguments() { return fileText(root / "args"); }

    int link(int operation) { return controller->call(pdmLinkFunction, operation, ""); }

    // A group of one line, named and tagged as given, in the drawing.
    C_group *addGroup(const char *name, const char *number = nullptr)
    {
        auto *group = new C_group();
        (new CLINE(C_point(0, 0), C_point(10, 0)))->link(group);
        group->setName(C_string(name));
        if (number) {
            group->setTag(C_string(pdmNumberTag), C_string(number));
            group->setTag(C_string(pdmIndexTag), C_string("B"));
        }
        database->add(group);
        return group;
    }
    std::vector<C_geometric *> rootMembers()
    {
        std::vector<C_geometric *> members;
        C_group_iterator it(database->getRootGroup());
        while (C_geometric *member = it.next())
            members.push_back(member);
        return members;
    }
    // A drawing file of one line for the client to deliver; the current drawing stays empty.
    void prepareDelivery()
    {
        auto *line = new CLINE(C_point(0, 0), C_point(20, 0));
        database->add(line);
        ASSERT_EQ(saveDrawing((root / "deliver.kvd").c_str(), T_output_mode::drawing, 0, 0), 0);
        newDrawing();
    }

    fs::path work;
    C_scripted_shell shell;
    C_system_function_registry registry;
    std::unique_ptr<C_function_table> controller;
    EnvironmentGuard caddok{"CADDOK_HOME"};
};

TEST_F(PdmLinkTest, OperationsOutsideOneToTenOnlyMakeTheWorkFolder)
{
    for (int operation : {0, 11}) {
        fs::remove_all(work);
        EXPECT_EQ(link(operation), 0);
        EXPECT_TRUE(fs::is_directory(work));
    }
    EXPECT_FALSE(fs::exists(root / "args"));
    EXPECT_TRUE(C_recording_launcher::asked.empty());
}

// Direct mode: the drawing without its frame goes to the client with the number in hand; the
// older of two frames in the root group goes, and so does one nested in an earlier group. A
// hatch of the frame's name is no frame.
TEST_F(PdmLinkTest, DirectStoreRemovesTheFrameAndPassesNumberIndexAndSheet)
{
    auto *hatch = new C_hatch();
    (new CLINE(C_point(0, 0), C_point(10, 0)))->link(hatch);
    hatch->setName(C_string("CDB_Rahmen"));
    database->add(hatch);
    C_group *outer = addGroup("Teil");
    C_group *nested = new C_group();
    nested->setName(C_string("CDB_Rahmen"));
    nested->link(outer);
    C_group *older = addGroup("CDB_Rahmen");
    C_group *newer = addGroup("CDB_Rahmen");
    pdmState().number = "4711";
    pdmState().index = "C";
    settings().setSheetFormat(3);

    EXPECT_EQ(link(2), 0);

    EXPECT_EQ(clientArguments(), "4711\nC\nOP_11\nA4-H\n");
    EXPECT_TRUE(fs::exists(root / "stored.kvd"));
    EXPECT_TRUE(database->isErased(older));
    EXPECT_TRUE(database->isErased(nested));
    EXPECT_FALSE(database->isErased(newer));
    EXPECT_FALSE(database->isErased(hatch));
    // Without a "dxfin" the new frame cannot come.
    EXPECT_EQ(shell.messages, std::vector<std::string>{"no frame"});
}

// A refused or failed run leaves the drawing with its frame.
TEST_F(PdmLinkTest, AFailedDirectStorePutsTheFrameBack)
{
    C_group *frame = addGroup("CDB_Rahmen");
    exitWith(1);
    EXPECT_EQ(link(1), 0);
    EXPECT_EQ(clientArguments(), "Top\nNULL\nOP_10\nA4\n");
    EXPECT_FALSE(database->isErased(frame));
    EXPECT_EQ(rootMembers(), std::vector<C_geometric *>{frame});
    EXPECT_EQ(shell.messages, std::vector<std::string>{"refused"});
}

// Exit codes other than 0 and 1 open the client's report in the text editor; a missing client
// says so and opens nothing.
TEST_F(PdmLinkTest, ClientFailuresAreReportedByExitCode)
{
    const fs::path editor = root / "editor";
    std::ofstream(editor) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << (root / "edited").string()
                          << "'\n";
    fs::permissions(editor, fs::perms::owner_all);
    setExternalPrograms({editor.c_str()});
    exitWith(2);
    EXPECT_EQ(link(9), 0);
    EXPECT_EQ(fileText(root / "edited"), (work / "qderror.dat").string());
    EXPECT_TRUE(shell.messages.empty());

    fs::remove(root / "edited");
    unsetenv("CADDOK_HOME");
    resetPdmState();
    EXPECT_EQ(link(9), 0);
    EXPECT_FALSE(fs::exists(root / "edited"));
    EXPECT_EQ(shell.messages, std::vector<std::string>{"no client: "});
}

// With the direct mode off the picking commands take over, with the operation pending.
TEST_F(PdmLinkTest, WithoutDirectModeThePickingCommandsStart)
{
    settings().setPdmDirectMode(0);
    EXPECT_EQ(link(5), 0);
    EXPECT_EQ(pdmState().pendingOperation, 5);
    EXPECT_EQ(link(7), 0);
    EXPECT_EQ(pdmState().pendingOperation, 7);
    using T_asked = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(C_recording_launcher::asked, (T_asked{{273, "arg"}, {274, "arg"}}));
    EXPECT_FALSE(fs::exists(root / "args"));
}

// Fetched without direct mode, the drawing waits to be placed and carries the answer as its tags,
// while the number and index in hand stay.
TEST_F(PdmLinkTest, AFetchedDrawingWaitsAsTaggedPasteGroup)
{
    prepareDelivery();
    answerWith("4712 neu\nD\n");
    settings().setPdmDirectMode(0);
    settings().setInsertLayerMode(208);
    pdmState().number = "4711";

    EXPECT_EQ(link(3), 0);

    EXPECT_EQ(clientArguments(), "Top\nNULL\nOP_13_1\n");
    C_group *pasted = fileCommands()->getPasteGroup().get();
    ASSERT_NE(pasted, nullptr);
    EXPECT_TRUE(pasted->getTag(C_string(pdmNumberTag)) == "4712");
    EXPECT_TRUE(pasted->getTag(C_string(pdmIndexTag)) == "D");
    EXPECT_TRUE(pdmState().number == "4711");
    EXPECT_TRUE(pdmState().index == "NULL");
    using T_asked = std::vector<std::pair<int, std::string>>;
    EXPECT_EQ(C_recording_launcher::asked, (T_asked{{208, "arg"}}));
}

TEST_F(PdmLinkTest, AnUnreadableDeliveryIsReportedAndStartsNothing)
{
    std::ofstream(root / "deliver.kvd") << "no drawing";
    settings().setPdmDirectMode(0);
    EXPECT_EQ(link(4), 249);
    EXPECT_EQ(fileCommands()->getPasteGroup().get(), nullptr);
    EXPECT_TRUE(C_recording_launcher::asked.empty());
}

// The frame comes through "dxfin" as the group "CDB_Rahmen", with the frame's header and scale.
TEST_F(PdmLinkTest, TheFrameIsImportedThroughTheConverter)
{
    prepareDelivery();
    const std::string frame = (root / "deliver.kvd").string();
    registerConverter("dxfin", [frame](const C_string &, const C_string &target) {
        fs::copy_file(frame, target.c_str(), fs::copy_options::overwrite_existing);
        return 0;
    });
    answerWith("4711\nB\n");
    EXPECT_EQ(link(6), 0);
    EXPECT_EQ(clientArguments(), "NULL\nNULL\nOP_18\n");
    EXPECT_TRUE(pdmState().number == "4711");
    const std::vector<C_geometric *> members = rootMembers();
    ASSERT_EQ(members.size(), 1u);
    EXPECT_TRUE(members[0]->getName() == "CDB_Rahmen");
    EXPECT_TRUE(shell.messages.empty());
}

// The steps of commands 273 and 274 on a picked group.
class PdmStepTest : public PdmLinkTest
{
protected:
    short store(C_geometric *picked)
    {
        C_asm_data data;
        data.pushPoint(C_point(5, 5));
        if (picked)
            data.appendElement(picked);
        return A_pdm_store_group().DoIt(&data, C_point(), 0);
    }
    short operate(C_geometric *picked)
    {
        C_asm_data data;
        data.pushPoint(C_point(5, 5));
        data.appendElement(picked);
        return A_pdm_group_operation().DoIt(&data, C_point(), 0);
    }
};

TEST_F(PdmStepTest, StoringAGroupWritesItAndPassesItsTags)
{
    C_group *group = addGroup("Teil", "4711");
    pdmState().pendingOperation = 2;
    EXPECT_EQ(store(group), 0);
    EXPECT_EQ(clientArguments(), "4711\nB\nOP_11\nA4\n");
    EXPECT_TRUE(looksLikeDrawingFile((root / "stored.kvd").c_str()));

    // A new drawing goes as "Top" whatever its tags say.
    pdmState().pendingOperation = 1;
    EXPECT_EQ(store(group), 0);
    EXPECT_EQ(clientArguments(), "Top\nNULL\nOP_10\nA4\n");

    EXPECT_EQ(store(nullptr), 1);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"nothing picked"});
}

TEST_F(PdmStepTest, AGroupWithoutNumberIsStoredAsNullOnlyWhenConfirmed)
{
    C_group *group = addGroup("Teil");
    pdmState().pendingOperation = 5;
    shell.no();
    EXPECT_EQ(store(group), 0);
    EXPECT_FALSE(fs::exists(root / "args"));
    shell.yes();
    EXPECT_EQ(store(group), 0);
    EXPECT_EQ(clientArguments(), "NULL\nNULL\nOP_14\nA4\n");
    EXPECT_EQ(shell.questions, (std::vector<std::string>{"no number, store?", "no number, store?"}));
}

// After OP_18 the group carries the client's number; its other tags and the link's number stay.
TEST_F(PdmStepTest, ANewNumberGoesIntoThePickedGroupsTags)
{
    C_group *group = addGroup("Teil", "4711");
    group->setTag(C_string("Werkstoff"), C_string("S235"));
    pdmState().pendingOperation = 6;
    pdmState().number = "1";
    answerWith("4800 x\n");
    EXPECT_EQ(operate(group), 0);
    EXPECT_EQ(clientArguments(), "4711\nB\nOP_18\n");
    EXPECT_TRUE(group->getTag(C_string(pdmNumberTag)) == "4800");
    EXPECT_TRUE(group->getTag(C_string(pdmIndexTag)) == "NULL");
    EXPECT_TRUE(group->getTag(C_string("Werkstoff")) == "S235");
    EXPECT_TRUE(pdmState().number == "1");

    C_group *untagged = addGroup("Teil");
    EXPECT_EQ(operate(untagged), 0);
    EXPECT_EQ(shell.messages, std::vector<std::string>{"no number"});
}

} // namespace
