// The yardstick on a real display: a bare Qt program showing one dialog with
// a label and a push button, so that it loads and draws fonts as the program
// does. It runs until the benchmark ends it.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    auto* rows = new QVBoxLayout(&dialog);
    rows->addWidget(new QLabel(QStringLiteral("Tavrel builds legal documents by interview.")));
    rows->addWidget(new QPushButton(QStringLiteral("OK")));
    dialog.setWindowTitle(QStringLiteral("Bare dialog"));
    dialog.show();
    return app.exec();
}
