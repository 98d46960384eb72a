// A second yardstick on a real display: a bare Qt program that maps two
// windows as the program does, a first dialog shown modally and closed by a
// zero timer at once, then the dialog with a label and a push button. It
// shows what the window manager's work for the extra window costs by itself.
// It runs until the benchmark ends it.
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

std::unique_ptr<QDialog> labelDialog(const QString& title)
{
    auto dialog = std::make_unique<QDialog>();
    auto* rows = new QVBoxLayout(dialog.get());
    rows->addWidget(new QLabel(QStringLiteral("Tavrel builds legal documents by interview.")));
    rows->addWidget(new QPushButton(QStringLiteral("OK")));
    dialog->setWindowTitle(title);
    return dialog;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    {
        const std::unique_ptr<QDialog> first = labelDialog(QStringLiteral("First dialog"));
        first->setWindowModality(Qt::ApplicationModal);
        first->show();
        first->activateWindow();
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        first->hide();
    }
    const std::unique_ptr<QDialog> dialog = labelDialog(QStringLiteral("Bare dialog"));
    dialog->show();
    dialog->activateWindow();
    return app.exec();
}
