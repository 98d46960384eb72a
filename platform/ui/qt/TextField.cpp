#include "platform/ui/TextField.h"
#include "platform/ui/qt/Backend.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace tavrel::ui {

namespace {

// Keys that move the cursor or delete type no character, whatever text the
// window system sends with them: X11 gives Delete the text code 127.
bool typesNothing(int key)
{
    switch (key) {
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Insert:
        return true;
    default:
        return false;
    }
}

}  // namespace

class TextFieldFilter : public QObject {
public:
    TextFieldFilter(TextField& field, QLineEdit* edit) : field_(field), edit_(edit) { edit->installEventFilter(this); }
    ~TextFieldFilter() override
    {
        if (edit_)
            edit_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != edit_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (typesNothing(key->key()))
            return false;
        const QString text = key->text();
        for (const QChar ch : text) {
            const char16_t code = ch.unicode();
            // A character beyond the single-byte codes is one of the "others".
            const auto c = static_cast<unsigned char>(code < 256 ? code : '?');
            if (!field_.acceptCharacter(c))
                return true;
        }
        return false;
    }

private:
    TextField& field_;
    // Held as a plain object: while the field is being destroyed it is no
    // longer a QLineEdit, yet it still sends events through this filter.
    QPointer<QObject> edit_;
};

TextField::TextField() = default;
TextField::~TextField() = default;

bool TextField::attach(Dialog& dialog, int id)
{
    DialogWindow* window = windowOf(&dialog);
    auto* edit = window ? qobject_cast<QLineEdit*>(window->control(id)) : nullptr;
    if (!edit)
        return false;
    filter_ = std::make_unique<TextFieldFilter>(*this, edit);
    dialog_ = &dialog;
    id_ = id;
    return true;
}

void TextField::detach()
{
    filter_.reset();
    dialog_ = nullptr;
    id_ = 0;
}

}  // namespace tavrel::ui
