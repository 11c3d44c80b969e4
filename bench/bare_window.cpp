// A bare Qt window as large as the screen's free area, painted and left open: the least any Qt
// program pays on this machine and display before its first window is painted.
// bench/run_first_window times it beside tolvix, so that the program's own share shows.

#include <QApplication>
#include <QScreen>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.show();
    return QApplication::exec();
}
