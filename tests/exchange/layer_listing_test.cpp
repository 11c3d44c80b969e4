/*
 * Checks that layer names survive being written to a text listing by command 90 and read back by
 * command 92, and how the file name typed by the user is resolved. The tests share the layer table
 * and the remembered listing path of the fixture, so the write has to come before the read.
 */
#include "exchange/layer_listing.h"

#include "saving_fixture.h"

#include "settings/layer_table.h"
#include "support/drawing_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using LayerListingTest = SavingTest;

TEST_F(LayerListingTest, TheListingReadsBackTheLayersItWrote)
{
    C_layer_table &layers = settings().getLayerTable();
    layers.setName(5, "Kontur");
    fileFolders().quickSaveName = "welle.kvd";
    shell.answer(file("ebenen"));
    EXPECT_EQ(commands.execute(90, ""), 0);
    EXPECT_EQ(shell.questions.back(), "LISTING: ");
    const std::string listing = fileText(file("ebenen.txt"));
    EXPECT_NE(listing.find("Tolvix-Datei: welle.kvd"), std::string::npos);
    EXPECT_NE(listing.find("Kontur"), std::string::npos);

    // The name is changed in between, so "Kontur" can only come back from the file.
    layers.setName(5, "anders");
    shell.answer("");
    EXPECT_EQ(commands.execute(92, ""), 0) << "the name given before is the default";
    EXPECT_EQ(layers.getName(5), "Kontur");
}

TEST_F(LayerListingTest, TheExtensionOnlyWithTheAutomaticExtension)
{
    const std::string typed = file("ebenen");
    EXPECT_EQ(std::string(layerListingToRead(typed.c_str()).c_str()), typed);
    // An empty file is enough: the extension is added for reading once a file of that name exists.
    std::ofstream(typed + ".txt") << "";
    EXPECT_EQ(std::string(layerListingToRead(typed.c_str()).c_str()), typed + ".txt");

    settings().setAutoExtension(0);
    EXPECT_EQ(std::string(layerListingToRead(typed.c_str()).c_str()), typed);
    fileFolders().layerListPath = typed.c_str();
    EXPECT_EQ(commands.writeLayerListing(), 0);
    EXPECT_TRUE(fs::exists(typed));
}

TEST_F(LayerListingTest, AListingThatCannotBeOpenedSaysSo)
{
    // The folder does not exist, so both directions fail. Writing reports the name with .txt,
    // while reading finds no such file and reports the name as typed.
    fileFolders().layerListPath = file("fehlt/ebenen").c_str();
    EXPECT_EQ(commands.writeLayerListing(), 1);
    EXPECT_EQ(commands.readLayerListing(), 1);
    EXPECT_EQ(shell.messages, (std::vector<std::string>{file("fehlt/ebenen.txt") + ":\nNOT WRITTEN",
                                                        file("fehlt/ebenen") + ":\nNOT READ"}));
}

} // namespace
