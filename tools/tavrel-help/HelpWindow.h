#pragma once

#include <QString>
#include <QWidget>

#include <string>

class QTextBrowser;
class QUrl;

// The help viewer's window: a help file (HTML, or plain text) or the viewer's
// own instructions for using help, with links between the help files of one
// folder. A file that cannot be shown gets the viewer's own message naming it.
class HelpWindow final : public QWidget {
public:
    HelpWindow();

    void showFile(const std::string& path);
    void showHelpOnHelp();
    // Shown, in front and with the keyboard focus, also when minimised.
    void bringUp();

    QString shownText() const;  // as plain text

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool load(const std::string& path, QString& problem);
    void showProblem(const std::string& path, const QString& problem);
    void showText(const QString& html);
    void takeTitle();
    void follow(const QUrl& url);

    QTextBrowser* browser_;
    std::string folder_;  // of the file shown, for its links; empty for texts of our own
};
