// What a person who cannot see the screen or use a mouse meets in a dialog:
// the order Tab takes, the names a screen reader says, the controls it never
// meets. All of it through Qt's own accessibility (names, descriptions,
// buddies, roles); nothing speaks to the accessibility bus but Qt.

#include "platform/ui/qt/Backend.h"
#include "platform/ui/qt/FrameMargins.h"
#include "platform/ui/qt/MessageBoxWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace tavrel::ui {

namespace {

// A run of options named by the question it answers: a group box that draws
// nothing, since the question is already on the screen above it. Its title
// is the name a screen reader gives the group, and Qt labels every option in
// it by the group.
class NamedGroup final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {}
};

// A field the user cannot type into is read, not edited: Qt's own line-edit
// interface calls every field editable.
class ReadOnlyFieldAccess final : public QAccessibleWidget {
public:
    explicit ReadOnlyFieldAccess(QLineEdit* field) : QAccessibleWidget(field, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description || t == QAccessible::Value)
            return static_cast<QLineEdit*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        return s;
    }
};

QAccessibleInterface* programAccess(const QString& /*className*/, QObject* object)
{
    // A message box is an alert, which a screen reader reads out at once.
    if (auto* box = dynamic_cast<MessageBoxWindow*>(object))
        return new QAccessibleWidget(box, QAccessible::AlertMessage);
    if (auto* field = qobject_cast<QLineEdit*>(object); field && field->isReadOnly() && field->parentWidget())
        return new ReadOnlyFieldAccess(field);
    return nullptr;
}

bool isOption(ControlKind kind)
{
    return kind == ControlKind::AutoRadioButton || kind == ControlKind::AutoCheckBox ||
           kind == ControlKind::DropDownList;
}

// A label with a buddy shows "&" as the underline of the next letter; a text
// with one names its control without being its buddy, so that it is shown
// as it is.
bool mayBeBuddy(const QString& text) { return !text.contains(QLatin1Char('&')); }

}  // namespace

void installProgramAccess()
{
    static const bool installed = [] {
        QAccessible::installFactory(programAccess);
        return true;
    }();
    (void)installed;
}

void DialogWindow::nameControls()
{
    const auto& controls = template_.controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].name)
            controls_[i].second->setAccessibleName(toQt(controls[i].name));
    }
    // Single controls first: their labels go into the groups made after.
    for (const bool runs : { false, true }) {
        for (std::size_t i = 0; i < controls.size(); ++i) {
            auto* label = qobject_cast<QLabel*>(controls_[i].second);
            if (!label || controls[i].labels == 0 || controls[i].labelsRun != runs)
                continue;
            for (std::size_t j = 0; j < controls.size(); ++j) {
                if (controls[j].id != controls[i].labels)
                    continue;
                QWidget* named = runs && isOption(controls[j].kind) ? groupRun(j) : controls_[j].second;
                labels_.emplace_back(label, named);
                labelChanged(label);
                break;
            }
        }
    }
}

// The run of options of one kind, in template order, that holds the control
// at `member`, moved into one group; the static texts that label them go
// with them, so that Qt still finds them beside their controls.
QWidget* DialogWindow::groupRun(std::size_t member)
{
    const auto& controls = template_.controls;
    const ControlKind kind = controls[member].kind;
    std::size_t first = member;
    while (first > 0 && controls[first - 1].kind == kind)
        --first;
    std::size_t last = member;
    while (last + 1 < controls.size() && controls[last + 1].kind == kind)
        ++last;

    std::vector<QWidget*> members;
    for (std::size_t k = first; k <= last; ++k)
        members.push_back(controls_[k].second);
    for (const auto& [label, named] : labels_) {
        if (std::find(members.begin(), members.end(), named) != members.end())
            members.push_back(label);
    }
    QRect area;
    for (QWidget* w : members)
        area = area.united(w->geometry());

    auto* group = new NamedGroup(this);
    group->setFlat(true);
    group->setFocusPolicy(Qt::NoFocus);
    group->setGeometry(area);
    for (QWidget* w : members) {
        const QRect at = w->geometry().translated(-area.topLeft());
        const bool hidden = w->isHidden();
        w->setParent(group);
        w->setGeometry(at);
        w->setVisible(!hidden);
    }
    return group;
}

void DialogWindow::labelChanged(QLabel* label)
{
    for (const auto& [l, named] : labels_) {
        if (l != label)
            continue;
        if (auto* group = dynamic_cast<NamedGroup*>(named)) {
            // A title's "&" would be a shortcut key; doubled it is itself.
            QString title = label->text();
            title.replace(QLatin1Char('&'), QLatin1String("&&"));
            group->setTitle(title);
            continue;
        }
        named->setAccessibleName(label->text());
        label->setBuddy(mayBeBuddy(label->text()) ? named : nullptr);
    }
}

void DialogWindow::orderTabsByScreen()
{
    const auto& controls = template_.controls;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget* w = controls_[i].second;
        if (w->focusPolicy() != Qt::NoFocus && w->window() == this)
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::pair(controls[a].y, controls[a].x) < std::pair(controls[b].y, controls[b].x);
    });
    tabOrder_.clear();
    for (std::size_t i : order)
        tabOrder_.push_back(controls_[i].second);
    for (std::size_t k = 1; k < tabOrder_.size(); ++k)
        QWidget::setTabOrder(tabOrder_[k - 1], tabOrder_[k]);
}

void DialogWindow::focusFirstTabStop()
{
    for (QWidget* w : tabOrder_) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void DialogWindow::showControl(QWidget* control, bool show)
{
    if (!show) {
        control->hide();
        if (control->parentWidget() != &hiddenControls_) {
            hiddenPlaces_[control] = control->parentWidget();
            control->setParent(&hiddenControls_);
        }
        return;
    }
    if (auto it = hiddenPlaces_.find(control); it != hiddenPlaces_.end()) {
        control->setParent(it->second);
        hiddenPlaces_.erase(it);
        orderTabsByScreen();
    }
    control->show();
}

Rect DialogWindow::buttonsRect() const
{
    QRect area;
    for (const auto& [id, w] : controls_) {
        if (qobject_cast<QPushButton*>(w) && w->window() == this && !w->isHidden())
            area = area.united(QRect(w->mapTo(this, QPoint(0, 0)), w->size()));
    }
    if (area.isEmpty())
        return {};
    const QPoint client = isVisible() ? geometry().topLeft() - frameGeometry().topLeft()
                                      : QPoint(expectedFrameMargins(this).left(), expectedFrameMargins(this).top());
    area.translate(client);
    return { area.left(), area.top(), area.left() + area.width(), area.top() + area.height() };
}

}  // namespace tavrel::ui
