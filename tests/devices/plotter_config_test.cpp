/*
 * Checks how a plotter number becomes an output device. The configuration file gives the plot type
 * for a number, plotTypeOf splits the type into device, file extension, text variant and HP-GL/2
 * mode, and makePlotDevice builds the device from that. The steps are tested one by one, with
 * configuration files written into a temporary installation and real plot files for the devices.
 */
#include "devices/plotter_config.h"

#include "devices/ben_plotter.h"
#include "devices/hpgl2_plotter.h"
#include "devices/hpgl_plotter.h"
#include "support/drawing_files.h"

#include "support/temp_installation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class PlotterConfigTest : public TempInstallation
{
protected:
    void writeUserConfig(const char *text) const
    {
        // An ofstream does not create folders, so the folder has to be there before the file is
        // written.
        std::filesystem::create_directories(root / "user" / "lib");
        std::ofstream(root / "user" / "lib" / "config", std::ios::binary) << text;
    }
};

TEST_F(PlotterConfigTest, TheFirstLineWhoseFirstWordIsTheKeyGivesItsSecondWord)
{
    // Plotter 1 stays empty although later lines give it values, because its first line holds the
    // key alone and ends the search. "Pplotter10" does not count as "Pplotter1", and "pplotter2"
    // fails by its small letter. Plotter 3 covers a tab as separator and a carriage return that
    // must not become part of the value; plotter 4 ends the file without a line feed.
    writeLib("config", "Pplotter10 B\n"
                       "pplotter2 b\n"
                       "Pplotter1\n"
                       "Pplotter1 H2 further words\n"
                       "Pplotter1 h\n"
                       "Pplotter3\tHf\r\n"
                       "Phardcopy1 laser\n"
                       "Pplotter4");
    struct Case
    {
        short number;
        const char *value;
    };
    // A line of the key alone has no value; the key is a whole word in its own letter case.
    for (const Case &c : {Case{1, ""}, Case{2, ""}, Case{3, "Hf"}, Case{4, ""}, Case{10, "B"},
                          Case{7, ""}})
        EXPECT_EQ(std::string(C_plotter_config::getPlotterConfig(c.number).c_str()), c.value)
            << c.number;
    EXPECT_EQ(std::string(C_plotter_config::getHardcopyConfig(1).c_str()), "laser");
    EXPECT_EQ(std::string(C_plotter_config::getHardcopyConfig(2).c_str()), "");
}

TEST_F(PlotterConfigTest, TheUsersFileHidesTheInstallationsWholly)
{
    writeLib("config", "Pplotter1 H2\nPplotter2 B\n");
    EXPECT_EQ(std::string(C_plotter_config::getPlotterConfig(2).c_str()), "B");
    writeUserConfig("Pplotter1 b\n");
    EXPECT_EQ(std::string(C_plotter_config::getPlotterConfig(1).c_str()), "b")
        << "the file is read anew on every request";
    // The user's file has no line for plotter 2, and the value "B" of the installation's file is
    // not used in its place.
    EXPECT_EQ(std::string(C_plotter_config::getPlotterConfig(2).c_str()), "");
}

TEST_F(PlotterConfigTest, WithoutAFileEveryValueIsEmpty)
{
    EXPECT_EQ(std::string(C_plotter_config::getPlotterConfig(1).c_str()), "");
}

TEST(PlotTypeTest, TheFirstLettersChooseTheDeviceTheExtensionAndTheVariant)
{
    struct Case
    {
        const char *type;
        C_plot_type::T_device device;
        const char *extension;
        int variant;
        bool hpgl2;
    };
    // The second letter counts where it forms a known type: "Hf", "Hr" and "HR" choose variants 1,
    // 2 and 3, while "Hx" falls back to "H". Letters after a known type are ignored, as in "H2x".
    // Case matters, so "B" and "b" are different devices. Types without a device still get an
    // extension, "CGM" whole and "CG" or "X7" cut to the first letter.
    const Case cases[] = {
        {"H2", C_plot_type::hpgl2Plotter, "H2", 0, true},
        {"H2x", C_plot_type::hpgl2Plotter, "H2", 0, true},
        {"HR", C_plot_type::hpgl2Plotter, "HR", 3, false},
        {"Hf", C_plot_type::hpgl2Plotter, "Hf", 1, false},
        {"Hr", C_plot_type::hpgl2Plotter, "Hr", 2, false},
        {"Hx", C_plot_type::hpgl2Plotter, "H", 0, false},
        {"H", C_plot_type::hpgl2Plotter, "H", 0, false},
        {"B", C_plot_type::benPlotter, "B", 0, false},
        {"BG", C_plot_type::benPlotter, "BG", 0, false},
        {"Bx", C_plot_type::benPlotter, "B", 0, false},
        {"b", C_plot_type::benPlotterPl, "b", 0, false},
        {"bG", C_plot_type::benPlotterPl, "b", 0, false},
        {"h2", C_plot_type::hpglPlotter, "h", 0, false},
        {"CGM", C_plot_type::none, "CGM", 0, false},
        {"CG", C_plot_type::none, "C", 0, false},
        {"X7", C_plot_type::none, "X", 0, false},
        {"", C_plot_type::none, "", 0, false},
    };
    for (const Case &c : cases) {
        const C_plot_type type = plotTypeOf(c.type);
        EXPECT_EQ(type.device, c.device) << c.type;
        EXPECT_EQ(std::string(type.extension.c_str()), c.extension) << c.type;
        EXPECT_EQ(type.variant, c.variant) << c.type;
        EXPECT_EQ(type.hpgl2, c.hpgl2) << c.type;
    }
}

class PlotDeviceFactoryTest : public TempInstallation
{
protected:
    void TearDown() override
    {
        // The mode is program-wide; clearing it here keeps a test that ended early from changing
        // the plots of the next one.
        setHpgl2Mode(0);
        TempInstallation::TearDown();
    }

    // The device of the type writing "plot.<extension>"; status holds what it left.
    std::unique_ptr<C_display> make(const char *type, C_string &extension)
    {
        C_plot_params params;
        params.window = C_box(0, 0, 100, 50);
        params.status = &status;
        // A value that the device does not leave on success, so a 0 found later must have been
        // written.
        status = -1;
        // The name is kept in a member because params holds a bare pointer to its characters, and
        // the string has to outlive this call.
        file = (root / "plot").string() + "." + plotTypeOf(type).extension.c_str();
        params.fileName = file.c_str();
        return makePlotDevice(type, params, extension);
    }

    int status = -1;
    std::string file;
};

// A null device gives false, so a failed creation shows up as a failed check instead of a crash.
// As a plain function it also fits into the table of cases.
template <typename Device>
bool is(const std::unique_ptr<C_display> &device)
{
    return dynamic_cast<Device *>(device.get()) != nullptr;
}

TEST_F(PlotDeviceFactoryTest, ThePlotTypeChoosesTheDeviceAndItsExtension)
{
    struct Case
    {
        const char *type;
        const char *extension;
        bool (*isDevice)(const std::unique_ptr<C_display> &);
        short hpgl2;
    };
    const Case cases[] = {
        {"H2", "H2", is<C_hpgl2plotter>, 1}, {"HR", "HR", is<C_hpgl2plotter>, 0},
        {"Hf", "Hf", is<C_hpgl2plotter>, 0}, {"Hr", "Hr", is<C_hpgl2plotter>, 0},
        {"B", "B", is<C_benplotter>, 0},     {"BG", "BG", is<C_benplotter>, 0},
        {"b", "b", is<C_benplotter_pl>, 0},  {"h", "h", is<C_hpglplotter>, 0},
    };
    for (const Case &c : cases) {
        C_string extension;
        std::unique_ptr<C_display> device = make(c.type, extension);
        EXPECT_TRUE(c.isDevice(device)) << c.type;
        EXPECT_EQ(std::string(extension.c_str()), c.extension) << c.type;
        // Read while the device is alive, since its destruction sets the mode back to 0.
        EXPECT_EQ(hpgl2Mode(), c.hpgl2) << c.type;
        // This holds for "HR" too, whose text variant is 3: the variant does not remain in status.
        EXPECT_EQ(status, 0) << c.type;
        device.reset();
        EXPECT_EQ(hpgl2Mode(), 0) << c.type << ": the device clears the mode when it goes";
        EXPECT_TRUE(std::filesystem::exists(file)) << c.type;
    }
    // A type without a device gives null and creates no file, but the extension is filled in all
    // the same.
    for (const char *type : {"CGM", "X", ""}) {
        C_string extension;
        EXPECT_EQ(make(type, extension), nullptr) << type;
        EXPECT_EQ(std::string(extension.c_str()), plotTypeOf(type).extension.c_str()) << type;
        EXPECT_FALSE(std::filesystem::exists(file)) << type;
    }
}

// Only the page-feed variant feeds a page right after the set-up.
TEST_F(PlotDeviceFactoryTest, TheTextVariantReachesTheHpgl2Plotter)
{
    C_string extension;
    // Resetting the returned pointer destroys the device at once, which completes the file before
    // it is read.
    make("Hf", extension).reset();
    EXPECT_NE(fileText(file).find("PG;\n"), std::string::npos);
    make("Hr", extension).reset();
    EXPECT_EQ(fileText(file).find("PG;\n"), std::string::npos);
}

} // namespace
