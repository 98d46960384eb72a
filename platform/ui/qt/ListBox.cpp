#include "platform/ui/qt/ListBox.h"

#include <QKeyEvent>

namespace tavrel::ui {

ListBox::ListBox(QWidget* parent, std::function<int(Notify)> ask) : QListWidget(parent), ask_(std::move(ask)) {}

void ListBox::focusInEvent(QFocusEvent* event)
{
    // Qt makes the first item current when a list without one gets the
    // focus; that is no choice of the user's, so it is taken back.
    const bool hadCurrent = currentIndex().isValid();
    settingFocus_ = true;
    QListWidget::focusInEvent(event);
    if (!hadCurrent && currentIndex().isValid())
        selectionModel()->clearCurrentIndex();
    settingFocus_ = false;
}

void ListBox::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool open = event->key() == Qt::Key_Right || text == QLatin1String("+");
    const bool close = event->key() == Qt::Key_Left || text == QLatin1String("-");
    if ((open || close) && ask_(open ? Notify::OpenKey : Notify::CloseKey) != 0)
        return;
    QListWidget::keyPressEvent(event);
}

}  // namespace tavrel::ui
