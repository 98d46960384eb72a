#pragma once

#include <QListWidget>

#include <functional>

#include "platform/ui/MessageMap.h"

namespace tavrel::ui {

// A list box as the old dialogs had it: the focus coming into it selects
// nothing (it marks the first item with the focus frame), and the keys that open and close an item in a tree go to the
// dialog first.
class ListBox final : public QListWidget {
public:
    // `ask` sends a notification to the dialog and gives its answer.
    ListBox(QWidget* parent, std::function<int(Notify)> ask);

    // While set, a change of the current item is none of the user's.
    bool settingFocus() const { return settingFocus_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<int(Notify)> ask_;
    bool settingFocus_ = false;
};

}  // namespace tavrel::ui
