/*
 * Puts a message with an OK button or a Yes/No pair before the user and gives back the answer.
 * messageBox gathers the request in a record, builds a MessageBoxWindow from it, places and shows
 * it, then blocks in run, which waits in a nested event loop. Clicks, keys and closing lead to
 * finish, which stores the answer and ends that loop. Shown or not, the record then goes to the
 * observer, if one is set.
 */
#include "platform/ui/MessageBox.h"
#include "platform/ui/Application.h"
#include "platform/ui/QtCharacters.h"
#include "platform/ui/qt/Backend.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/qt/MessageBoxWindow.h"

namespace tavrel::ui {

namespace {

QIcon standardIcon(MessageIcon icon)
{
    QStyle* style = QApplication::style();
    switch (icon) {
    case MessageIcon::Error:
    case MessageIcon::Stop:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case MessageIcon::Question:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case MessageIcon::None:
        break;
    }
    // A null icon makes the constructor leave out the picture, so the text starts at the left
    // margin.
    return {};
}

}  // namespace

// Only an OK box gets a system menu and close button, since closing it can count as OK; a Yes/No
// question has no such neutral answer.
MessageBoxWindow::MessageBoxWindow(QWidget* owner, const MessageRecord& record, std::optional<Charset> textSet)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         (record.buttons == MessageButtons::Ok ? Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                                                               : Qt::WindowFlags())),
      record_(record)
{
    setFont(dialogFont({ "MS Sans Serif", 8 }));
    setAutoFillBackground(true);
    setWindowTitle(toQt(record.caption));
    setWindowModality(Qt::ApplicationModal);
    // An alert (see installProgramAccess), read out with its text.
    installProgramAccess();
    const QString shown =
        textSet ? fromCharacters(decodeText(record.text, *textSet)) : toQt(record.text);
    setAccessibleDescription(shown);

    const BaseUnits units = baseUnits(font());
    auto* rows = new QVBoxLayout(this);
    // The window follows the layout's size hint and cannot be resized by the user.
    rows->setSizeConstraint(QLayout::SetFixedSize);
    rows->setContentsMargins(horizontalPixels(8, units), verticalPixels(8, units),
                             horizontalPixels(8, units), verticalPixels(6, units));
    rows->setSpacing(verticalPixels(8, units));

    auto* top = new QHBoxLayout;
    top->setSpacing(horizontalPixels(8, units));
    if (const QIcon icon = standardIcon(record.icon); !icon.isNull()) {
        auto* picture = new QLabel(this);
        picture->setPixmap(icon.pixmap(32, 32));
        picture->setAlignment(Qt::AlignTop);
        top->addWidget(picture);
    }
    auto* text = new QLabel(shown, this);
    text->setObjectName(QStringLiteral("text"));
    // Without this the label could take text containing tags for rich text and swallow them.
    text->setTextFormat(Qt::PlainText);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Text wider than five eighths of the screen is wrapped: on a screen 1920 pixels wide the
    // limit is 1920 * 5 / 8 = 1200.
    const int widest = screen ? screen->geometry().width() * 5 / 8 : 400;
    if (QFontMetrics(font()).horizontalAdvance(text->text()) > widest) {
        text->setWordWrap(true);
        text->setFixedWidth(widest);
    }
    top->addWidget(text, 1, Qt::AlignVCenter);
    rows->addLayout(top);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    const auto addButton = [&](const char* label, Answer answer) {
        auto* b = new QPushButton(QString::fromLatin1(label), this);
        // Push buttons in a QDialog are auto-default otherwise, and the default frame would follow
        // the focus.
        b->setAutoDefault(false);
        b->setFixedSize(horizontalPixels(40, units), verticalPixels(14, units));
        connect(b, &QPushButton::clicked, this, [this, answer] { finish(answer); });
        buttons_.emplace_back(b, answer);
        buttonRow->addWidget(b);
    };
    if (record.buttons == MessageButtons::Ok) {
        addButton("OK", Answer::Ok);
    } else {
        addButton("&Yes", Answer::Yes);
        addButton("&No", Answer::No);
    }
    buttonRow->addStretch();
    rows->addLayout(buttonRow);
    // Both branches above add at least one button, so front() is valid here and in keyPressEvent.
    buttons_.front().first->setDefault(true);
    buttons_.front().first->setFocus(Qt::TabFocusReason);
}

QPushButton* MessageBoxWindow::button(Answer answer) const
{
    for (const auto& [b, a] : buttons_) {
        if (a == answer)
            return b;
    }
    return nullptr;
}

// The answer is stored before the loop is told to exit, because run reads it as soon as the wait
// returns. Without a running loop it is only recorded.
void MessageBoxWindow::finish(Answer answer)
{
    record_.answer = answer;
    answered_ = true;
    if (loop_)
        loop_->exit(0);
}

void MessageBoxWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* focused = qobject_cast<QPushButton*>(focusWidget()))
            focused->click();
        else
            buttons_.front().first->click();
        return;
    case Qt::Key_Escape:
        if (record_.buttons == MessageButtons::Ok)
            finish(Answer::Ok);
        // Escape on a Yes/No box is swallowed; QDialog's own handling would hide the box with no
        // answer given.
        return;
    case Qt::Key_Y:
        // Y and N answer without Alt. With Ctrl held they do nothing, and in an OK box they are
        // ignored.
        if (record_.buttons == MessageButtons::YesNo && !(event->modifiers() & Qt::ControlModifier))
            finish(Answer::Yes);
        return;
    case Qt::Key_N:
        if (record_.buttons == MessageButtons::YesNo && !(event->modifiers() & Qt::ControlModifier))
            finish(Answer::No);
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void MessageBoxWindow::closeEvent(QCloseEvent* event)
{
    // The window stays up until messageBox hides it, after run has returned.
    event->ignore();
    if (record_.buttons == MessageButtons::Ok)
        finish(Answer::Ok);
}

Answer MessageBoxWindow::run()
{
    QEventLoop loop;
    loop_ = &loop;
    waitInLoop(loop, { this, nullptr, &record_, &answered_ });
    // The loop lives on this stack frame, so a later finish must not reach it.
    loop_ = nullptr;
    return record_.answer;
}

Answer messageBox(const Dialog* owner, std::string_view text, std::string_view caption, MessageIcon icon,
                  MessageButtons buttons, std::optional<Charset> textSet)
{
    // The answer stays None when no box can be shown, because the program is quitting or there is
    // no application object; callers must expect it.
    MessageRecord record{ owner ? owner->templateId() : -1, std::string(text), std::string(caption), icon, buttons,
                          Answer::None };
    if (!quitRequested() && qApp) {
        // An owner's window that is gone or hidden cannot carry the box.
        DialogWindow* ownerWindow = windowOf(owner);
        MessageBoxWindow box(ownerWindow && ownerWindow->isVisible() ? ownerWindow : nullptr, record, textSet);
        // The size has to be settled before the position is worked out from it.
        box.adjustSize();
        const Point at = centredPosition(screenRect(), windowRectOf(&box));
        box.move(at.x, at.y);
        // Read before show, which moves the focus; the QPointer turns null if that widget is
        // destroyed while the box is open.
        const QPointer<QWidget> focusBefore = focusHolder(box.parentWidget());
        box.show();
        box.activateWindow();
        record.answer = box.run();
        box.hide();
        giveFocusBack(focusBefore);
    }
    if (Observer* o = observer())
        o->messageShown(record);
    return record.answer;
}

}  // namespace tavrel::ui
