// The widgets of a dialog's controls: one small factory per control kind,
// each making its widget and wiring what it notifies. Where a control sits,
// whether it takes the focus and the disabled and hidden styles are the same
// for every kind and are set once, in makeControl.

#include "platform/ui/qt/Backend.h"
#include "platform/ui/qt/ListBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace tavrel::ui {

namespace {

// The whole rectangle of a radio button or check box takes the click, not
// only its mark and label.
template <class Button>
class WholeButton : public Button {
public:
    using Button::Button;

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// A group of radio buttons is one tab stop, its checked button (the first
// while none is), as on the old dialog manager: Tab reaches the choice and
// the arrow keys move it within the group.
void keepOneTabStop(QButtonGroup* group)
{
    const QList<QAbstractButton*> buttons = group->buttons();
    QAbstractButton* stop = group->checkedButton();
    if (!stop && !buttons.isEmpty())
        stop = buttons.front();
    for (QAbstractButton* b : buttons)
        b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

QString labelOf(const ControlTemplate& c) { return toQt(c.text ? c.text : ""); }

QString staticText(const char* text)
{
    QString s = toQt(text ? text : "");
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return s;
}

}  // namespace

// In the order of ControlKind.
const DialogWindow::ControlFactory DialogWindow::controlFactories[] = {
    { &DialogWindow::makePushButton, Placement::Template, Focus::TabStopStyle },   // PushButton
    { &DialogWindow::makePushButton, Placement::Template, Focus::TabStopStyle },   // DefPushButton
    { &DialogWindow::makeRadioButton, Placement::Template, Focus::Group },         // AutoRadioButton
    { &DialogWindow::makeCheckBox, Placement::Template, Focus::TabStopStyle },     // AutoCheckBox
    { &DialogWindow::makeEdit, Placement::Template, Focus::TabStopStyle },         // Edit
    { &DialogWindow::makeListBox, Placement::Template, Focus::TabStopStyle },      // ListBox
    { &DialogWindow::makeDropDownList, Placement::Own, Focus::TabStopStyle },      // DropDownList
    { &DialogWindow::makeStaticText, Placement::Template, Focus::None },           // LeftText
    { &DialogWindow::makeStaticText, Placement::Template, Focus::None },           // CentredText
    { &DialogWindow::makeGroupBox, Placement::Template, Focus::None },             // GroupBox
    { &DialogWindow::makeIcon, Placement::Own, Focus::None },                      // Icon
};
QWidget* DialogWindow::makeControl(const ControlTemplate& c, BaseUnits units)
{
    static_assert(std::size(controlFactories) == static_cast<std::size_t>(ControlKind::Icon) + 1,
                  "one factory for every control kind");
    const QRect rect(horizontalPixels(c.x, units), verticalPixels(c.y, units),
                     horizontalPixels(c.cx, units), verticalPixels(c.cy, units));
    const ControlFactory& factory = controlFactories[static_cast<std::size_t>(c.kind)];
    QWidget* w = (this->*factory.make)(c, rect);

    if (factory.placement == Placement::Template)
        w->setGeometry(rect);
    if (factory.focus == Focus::None)
        w->setFocusPolicy(Qt::NoFocus);
    else if (factory.focus == Focus::TabStopStyle)
        w->setFocusPolicy((c.style & cs::tabStop) ? Qt::StrongFocus : Qt::ClickFocus);
    // A field that cannot be typed into is no tab stop; a click still
    // puts the focus there, so that the keys typed go nowhere else.
    if (c.kind == ControlKind::Edit && (c.style & cs::readOnly))
        w->setFocusPolicy(Qt::ClickFocus);
    if (c.style & cs::disabled)
        w->setEnabled(false);
    if (c.style & cs::hidden)
        w->hide();
    return w;
}

QWidget* DialogWindow::makePushButton(const ControlTemplate& c, const QRect&)
{
    auto* b = new QPushButton(labelOf(c), this);
    // Enter is the dialog's to map, never a button's own.
    b->setAutoDefault(false);
    if (c.kind == ControlKind::DefPushButton) {
        b->setDefault(true);
        defaultButton_ = b;
    }
    connect(b, &QPushButton::clicked, this, [this, id = c.id] { notify(id, Notify::Clicked); });
    return b;
}

QWidget* DialogWindow::makeRadioButton(const ControlTemplate& c, const QRect&)
{
    auto* b = new WholeButton<QRadioButton>(labelOf(c), this);
    if (!radioGroup_ || (c.style & cs::group)) {
        radioGroup_ = new QButtonGroup(this);
        radioGroup_->setExclusive(true);
        QButtonGroup* group = radioGroup_;
        connect(group, &QButtonGroup::buttonToggled, this, [group] { keepOneTabStop(group); });
    }
    radioGroup_->addButton(b);
    keepOneTabStop(radioGroup_);
    connect(b, &QRadioButton::clicked, this, [this, id = c.id] { notify(id, Notify::Clicked); });
    return b;
}

QWidget* DialogWindow::makeCheckBox(const ControlTemplate& c, const QRect&)
{
    auto* b = new WholeButton<QCheckBox>(labelOf(c), this);
    connect(b, &QCheckBox::clicked, this, [this, id = c.id] { notify(id, Notify::Clicked); });
    return b;
}

QWidget* DialogWindow::makeEdit(const ControlTemplate& c, const QRect&)
{
    auto* e = new QLineEdit(this);
    e->setFrame(c.style & cs::border);
    e->setReadOnly(c.style & cs::readOnly);
    limitTextField(e);
    return e;
}

QWidget* DialogWindow::makeListBox(const ControlTemplate& c, const QRect&)
{
    const int id = c.id;
    auto* l = new ListBox(this, [this, id](Notify code) { return dialog_ ? dialog_->sendCommand(id, code) : 0; });
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    // Each row as wide as its own text: a list scrolls sideways to a long
    // one rather than cutting it short with "…".
    l->setTextElideMode(Qt::ElideNone);
    l->setFrameShape((c.style & cs::border) ? QFrame::Box : QFrame::NoFrame);
    l->setVerticalScrollBarPolicy((c.style & cs::vScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    l->setHorizontalScrollBarPolicy((c.style & cs::hScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    connect(l, &QListWidget::currentRowChanged, this, [this, id, l](int row) {
        if (!quiet && !l->settingFocus() && row >= 0)
            notify(id, Notify::SelectionChanged);
    });
    connect(l, &QListWidget::itemDoubleClicked, this, [this, id] { notify(id, Notify::DoubleClicked); });
    return l;
}

QWidget* DialogWindow::makeDropDownList(const ControlTemplate& c, const QRect& rect)
{
    auto* box = new QComboBox(this);
    box->setEditable(false);
    // The template's height is that of the field and its open list.
    const int itemHeight = QFontMetrics(font()).height();
    box->setMaxVisibleItems(std::max(1, rect.height() / std::max(1, itemHeight) - 1));
    connect(box, &QComboBox::currentIndexChanged, this, [this, id = c.id](int index) {
        if (!quiet && index >= 0)
            notify(id, Notify::SelectionChanged);
    });
    box->setGeometry(rect.x(), rect.y(), rect.width(), box->sizeHint().height());
    return box;
}

QWidget* DialogWindow::makeStaticText(const ControlTemplate& c, const QRect&)
{
    auto* l = new QLabel(staticText(c.text), this);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignTop | (c.kind == ControlKind::CentredText ? Qt::AlignHCenter : Qt::AlignLeft));
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

QWidget* DialogWindow::makeGroupBox(const ControlTemplate& c, const QRect&)
{
    auto* g = new QGroupBox(labelOf(c), this);
    g->setAttribute(Qt::WA_TransparentForMouseEvents);
    return g;
}

QWidget* DialogWindow::makeIcon(const ControlTemplate& c, const QRect& rect)
{
    auto* l = new QLabel(this);
    const QPixmap pixmap = iconPixmap(c.icon);
    l->setPixmap(pixmap);
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // An icon keeps its own size, whatever the template says.
    l->setGeometry(rect.x(), rect.y(), pixmap.isNull() ? rect.width() : pixmap.width(),
                   pixmap.isNull() ? rect.height() : pixmap.height());
    return l;
}

}  // namespace tavrel::ui
