#include "platform/ui/Dialog.h"
#include "platform/ui/qt/Backend.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QValidator>

#include <limits>

namespace tavrel::ui {

namespace {

// How long a note stays at its field.
constexpr int noteMilliseconds = 6000;

// Takes a field's text only when the texts' set can write all of it and it
// fits the field's capacity; otherwise the field keeps what it had (Qt
// undoes the keystroke or the paste) and the reason waits for the note.
class WritableText : public QValidator {
public:
    using QValidator::QValidator;

    std::size_t capacity = std::numeric_limits<std::size_t>::max();
    // validate is const in Qt's interface; the reason is only kept for the note.
    mutable QString refusal;

    State validate(QString& input, int&) const override
    {
        const Characters text = toCharacters(input);
        const Charset charset = textCharset();
        if (const std::optional<char32_t> c = firstUnwritable(text, charset)) {
            refusal = QString::fromStdString(unwritableNote(*c, charset));
            return Invalid;
        }
        if (text.size() > capacity) {
            refusal = QStringLiteral("This field holds at most %1 characters").arg(capacity);
            return Invalid;
        }
        return Acceptable;
    }
};

const QString noteName = QStringLiteral("tavrel-field-note");

// The note just below the field, drawn as a tool tip. Clicks go through it,
// so that the buttons it may lie over still take them, and it takes no
// focus. It stays for a few seconds, so that a person typing on can read it.
// Its window carries the note as its title too, so that it can be found on
// a real desktop by what it says.
void showNote(QLineEdit* edit, const QString& note)
{
    auto* label = edit->findChild<QLabel*>(noteName, Qt::FindDirectChildrenOnly);
    if (!label) {
        label = new QLabel(edit, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                     Qt::WindowDoesNotAcceptFocus);
        label->setObjectName(noteName);
        label->setForegroundRole(QPalette::ToolTipText);
        label->setBackgroundRole(QPalette::ToolTipBase);
        label->setAutoFillBackground(true);
        label->setFrameShape(QFrame::Box);
        label->setMargin(2);
        label->setFont(edit->font());
        auto* timer = new QTimer(label);
        timer->setSingleShot(true);
        timer->setObjectName(noteName);
        QObject::connect(timer, &QTimer::timeout, label, &QWidget::hide);
    }
    label->setText(note);
    label->setWindowTitle(note);
    label->adjustSize();
    label->move(edit->mapToGlobal(QPoint(0, edit->height())));
    label->show();
    label->findChild<QTimer*>(noteName)->start(noteMilliseconds);
    beep();
}

WritableText* rulesOf(QLineEdit* edit)
{
    return edit ? const_cast<WritableText*>(dynamic_cast<const WritableText*>(edit->validator())) : nullptr;
}

}  // namespace

void limitTextField(QLineEdit* edit)
{
    auto* rules = new WritableText(edit);
    edit->setValidator(rules);
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, rules] {
        if (!rules->refusal.isEmpty())
            showNote(edit, rules->refusal);
    });
}

QString fieldNoteShown()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == noteName && w->isVisible())
            return static_cast<QLabel*>(w)->text();
    }
    return {};
}

void setTextFieldCapacity(QLineEdit* edit, std::size_t capacity)
{
    if (WritableText* rules = rulesOf(edit))
        rules->capacity = capacity;
}

void Dialog::limitText(int id, std::size_t capacity)
{
    if (window_)
        setTextFieldCapacity(qobject_cast<QLineEdit*>(window_->control(id)), capacity);
}

}  // namespace tavrel::ui
