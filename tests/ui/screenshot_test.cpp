// The started program as a person sees it: tolvix runs on a virtual X screen (Xvfb), whose frame
// buffer the test reads as an XWD file and checks for the window, its panels and the canvas.

#include "support/child_process.h"
#include "support/environment_guard.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int screenWidth = 1280;
constexpr int screenHeight = 1024;

bool onPath(const char *program)
{
    const char *path = std::getenv("PATH");
    std::string folders = path ? path : "";
    size_t start = 0;
    while (start <= folders.size()) {
        const size_t end = std::min(folders.find(':', start), folders.size());
        if (access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

void stop(pid_t child)
{
    if (child <= 0)
        return;
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
}

uint32_t bigEndian(const std::string &bytes, size_t at)
{
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The frame buffer of a true-colour Xvfb screen, as an image; null when the file is not one.
QImage readXwd(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < 100)
        return {};
    const uint32_t headerSize = bigEndian(bytes, 0);
    const uint32_t width = bigEndian(bytes, 16);
    const uint32_t height = bigEndian(bytes, 20);
    const uint32_t byteOrder = bigEndian(bytes, 28);
    const uint32_t bitsPerPixel = bigEndian(bytes, 44);
    const uint32_t bytesPerLine = bigEndian(bytes, 48);
    const uint32_t colours = bigEndian(bytes, 76);
    const size_t pixels = headerSize + size_t(colours) * 12;
    if (bitsPerPixel != 32 || width > 10000 || height > 10000 ||
        pixels + size_t(bytesPerLine) * height > bytes.size())
        return {};
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            const size_t at = pixels + size_t(y) * bytesPerLine + size_t(x) * 4;
            uint32_t v = 0;
            for (int i = 0; i < 4; ++i) {
                const auto b = static_cast<unsigned char>(bytes[at + (byteOrder ? i : 3 - i)]);
                v = (v << 8) | b;
            }
            image.setPixel(int(x), int(y), 0xff000000u | (v & 0xffffffu));
        }
    }
    return image;
}

int countPixels(const QImage &image, const QRect &area, QRgb colour)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

class ScreenshotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!onPath("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
        std::string pattern = ::testing::TempDir() + "tolvix-shot-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "fb");
    }
    void TearDown() override
    {
        stop(program);
        stop(server);
        if (!root.empty())
            fs::remove_all(root);
    }

    // Starts Xvfb on a free display; answers its number, or -1.
    int startServer()
    {
        int ready[2];
        if (pipe(ready) != 0)
            return -1;
        const std::string size = std::to_string(screenWidth) + "x" +
                                 std::to_string(screenHeight) + "x24";
        server = startProgram({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                               size, "-fbdir", (root / "fb").string(), "-nolisten", "tcp", "-br"},
                              ready[1]);
        close(ready[1]);
        pollfd wait{ready[0], POLLIN, 0};
        std::string number;
        char c;
        while (poll(&wait, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        return number.empty() ? -1 : std::stoi(number);
    }

    // The program on a fresh screen, with its folders below root; the leaks of the desktop's
    // system libraries are suppressed as in every sanitizer run.
    void startOnScreen()
    {
        const int display = startServer();
        ASSERT_GE(display, 0) << "Xvfb did not start";
        setenv("DISPLAY", (":" + std::to_string(display)).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("HOME", root.c_str(), 1);
        setenv("KVD_USERDIR", (root / "user").c_str(), 1);
        setenv("TOLVIX", TOLVIX_TEST_SOURCE_DIR, 1);
        setenv("TMPDIR", root.c_str(), 1);
        setenv("LSAN_OPTIONS", "suppressions=" TOLVIX_TEST_SOURCE_DIR "/tests/lsan_suppressions.txt",
               1);
        program = startProgram({TOLVIX_PROGRAM});
    }

    // The screen once the program has drawn its window, or the last one seen.
    QImage screenWithWindow()
    {
        QImage image;
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(200ms);
            image = readXwd(root / "fb" / "Xvfb_screen0");
            if (!image.isNull() && image.pixel(image.width() / 2, 100) != image.pixel(1, 1)) {
                // One more moment for the menus, which arrive with the first events.
                std::this_thread::sleep_for(500ms);
                return readXwd(root / "fb" / "Xvfb_screen0");
            }
        }
        return image;
    }

    EnvironmentGuard environment{
        {"DISPLAY", "QT_QPA_PLATFORM", "HOME", "KVD_USERDIR", "TOLVIX", "TMPDIR", "LSAN_OPTIONS",
         "ASAN_OPTIONS"}};
    fs::path root;
    pid_t server = 0;
    pid_t program = 0;
};

TEST_F(ScreenshotTest, TheStartedProgramShowsItsWindowPanelsAndCanvas)
{
    ASSERT_NO_FATAL_FAILURE(startOnScreen());

    const QImage screen = screenWithWindow();
    ASSERT_FALSE(screen.isNull()) << "no frame buffer";
    screen.save(QString::fromStdString((root / "screen.png").string()));
    const bool running = waitpid(program, nullptr, WNOHANG) == 0;
    ASSERT_TRUE(running) << "the program ended at its start";

    // The window covers the screen from (3, 21); the menu strip with its panels runs along its
    // top, the status fields at its right end, the canvas fills the rest. The side panel and the
    // canvas are in the Background colour, the entries and the texts in the Foreground colour.
    const QRect window(3, 21, screenWidth - 8, screenHeight - 25);
    const QRect strip(window.left() + 2, window.top() + 2, window.width() - 150, 120);
    const QRect firstEntry(strip.topLeft(), QSize(40, 40));
    const QRect statusFields(window.right() - 140, window.top(), 140, 137);
    const QRect canvas(window.left() + 10, window.top() + 200, window.width() - 20,
                       window.height() - 220);
    const QRgb outside = screen.pixel(1, 1);
    const QRgb background = qRgb(97, 97, 97);     // "gray38"
    const QRgb foreground = qRgb(72, 209, 204);   // "medium turquoise"
    EXPECT_LT(countPixels(screen, window, outside), window.width() * window.height() / 10)
        << "the window is not there";
    EXPECT_GT(countPixels(screen, strip, background), strip.width() * strip.height() / 2)
        << "the side panel is not there";
    EXPECT_GT(countPixels(screen, firstEntry, foreground), 20) << "the main menu shows no entry";
    EXPECT_GT(countPixels(screen, statusFields, foreground), 100) << "the status fields are empty";
    // The pointer may rest on the canvas.
    EXPECT_GT(countPixels(screen, canvas, background), canvas.width() * canvas.height() * 99 / 100)
        << "the canvas is not there";
}

// Ended from outside on a real screen, the program goes through its whole tear-down: its exit
// code is the rescue's, with nothing left over that the leak check would report.
TEST_F(ScreenshotTest, TheProgramEndsWithTheRescueCodeOnARealScreen)
{
    // A leak report would end the sanitizer build with a code of its own.
    setenv("ASAN_OPTIONS", "detect_leaks=1:exitcode=23", 1);
    ASSERT_NO_FATAL_FAILURE(startOnScreen());
    ASSERT_FALSE(screenWithWindow().isNull()) << "no frame buffer";
    kill(program, SIGTERM);
    EXPECT_EQ(exitCodeWithin(program, 30s), 1);
    program = 0;
}

} // namespace
