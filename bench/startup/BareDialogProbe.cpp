// The yardstick: a bare Qt program that shows one empty dialog and exits.
#include <QApplication>
#include <QDialog>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.show();
    QCoreApplication::processEvents();
    return 0;
}
