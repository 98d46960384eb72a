// Draws the word processor with a document into a PNG file:
//   tavrel-write-screenshot DOCUMENT OUTPUT.png
// Run it with QT_QPA_PLATFORM=offscreen.

#include "WriteWindow.h"

#include <QApplication>
#include <QPixmap>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tavrel-write-screenshot DOCUMENT OUTPUT.png\n");
        return 2;
    }
    WriteWindow window;
    QString error;
    if (!window.openDocument(QString::fromLocal8Bit(argv[1]), error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    window.resize(820, 640);
    window.show();
    QApplication::processEvents();
    return window.grab().save(QString::fromLocal8Bit(argv[2])) ? 0 : 1;
}
