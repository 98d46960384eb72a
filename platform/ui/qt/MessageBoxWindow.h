#pragma once

#include <QDialog>

#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/MessageBox.h"

class QEventLoop;
class QPushButton;

namespace tavrel::ui {

// The window of one message box.
class MessageBoxWindow : public QDialog {
public:
    // The text in `textSet`, or in the texts' set when nothing.
    MessageBoxWindow(QWidget* owner, const MessageRecord& record, std::optional<Charset> textSet);

    Answer run();
    QPushButton* button(Answer answer) const;
    const MessageRecord& record() const { return record_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void finish(Answer answer);

    MessageRecord record_;
    std::vector<std::pair<QPushButton*, Answer>> buttons_;
    QEventLoop* loop_ = nullptr;
    bool answered_ = false;
};

}  // namespace tavrel::ui
