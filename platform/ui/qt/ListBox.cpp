#include "platform/ui/qt/ListBox.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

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
    viewport()->update();  // the focus mark of a list without a selection
}

void ListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    viewport()->update();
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

void ListBox::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    // With the focus but nothing selected, the first item is marked with the
    // focus frame alone, as the old lists did, so that the focus can be seen.
    if (!hasFocus() || currentIndex().isValid() || count() == 0)
        return;
    QPainter painter(viewport());
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = visualItemRect(item(0));
    frame.backgroundColor = palette().color(QPalette::Base);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

}  // namespace tavrel::ui
