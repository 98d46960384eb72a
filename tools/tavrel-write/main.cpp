// tavrel-write: the word processor that Tavrel opens its documents in.

#include "WriteWindow.h"
#include "platform/ProgramVersion.h"
#include "tools/common/Arguments.h"
#include "tools/common/Findings.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char* argv[])
{
    if (tavrel::asksForVersion(argc, argv))
        return tavrel::printVersion("tavrel-write");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrel Write"));
    QApplication::setDesktopFileName(QStringLiteral(TAVREL_DESKTOP_ID));

    // The command line as Qt leaves it, its own options taken off. Every
    // argument but --dump-text is a file name as Tavrel passes it, even one
    // that begins with "-", so it is not read through the tools' table of
    // options, which would refuse such a name as an unknown option.
    QStringList args = QApplication::arguments().mid(1);
    // For tests and scripts: print the text as the window shows it after
    // loading, and end.
    const bool dumpText = args.removeAll(QStringLiteral("--dump-text")) > 0;
    if (args.size() > 1) {
        // The names as they were given: argv holds what Qt left of the
        // command line, byte for byte, where a QString would have to be
        // encoded again and could lose a character.
        std::vector<std::string_view> names;
        for (int i = 1; i < argc; ++i) {
            if (std::string_view(argv[i]) != "--dump-text")
                names.emplace_back(argv[i]);
        }
        return tavrel::commandLineError("tavrel-write",
                                        "one file at a time, not " + std::string(names[0]) + " and " +
                                            std::string(names[1]),
                                        "usage: tavrel-write [FILE]\n", 2);
    }

    WriteWindow window;
    if (!args.isEmpty()) {
        QString error;
        if (!window.openDocument(args.first(), error)) {
            if (dumpText)
                return tavrel::failWith("tavrel-write", qPrintable(error), 1);
            // A name that does not exist yet is a new document of that name.
            if (QFileInfo::exists(args.first()))
                QMessageBox::critical(nullptr, QStringLiteral("Tavrel Write"), error);
        }
    }
    if (dumpText) {
        const QByteArray text = window.shownText().toUtf8();
        std::fwrite(text.constData(), 1, text.size(), stdout);
        return 0;
    }
    window.show();
    return app.exec();
}
