#include "docs/examples/NameQuestionDialog.h"

#include "docs/examples/NameQuestionIds.h"
#include "resources/ProductMessage.h"

namespace tavrel::example {

// A name is kept up to 127 characters, as a question's texts are.
constexpr std::size_t nameCapacity = 127;

NameQuestionDialog::NameQuestionDialog() : ui::Dialog(IDD_NAME_QUESTION, nullptr, &messages) {}

void NameQuestionDialog::onOpen()
{
    setCaption("Residential Lease");
    setFocusTo(IDC_NAME);
    ui::centreOnScreen(*this);
}

void NameQuestionDialog::onOK()
{
    const std::string typed = itemText(IDC_NAME, nameCapacity);
    if (typed.empty()) {
        // The dialog stays open for the user to type one.
        tell(this, "TAVREL: Please enter a name", ui::MessageIcon::Stop);
        return;
    }
    name_ = typed;
    endDialog(ui::IDOK);
}

void NameQuestionDialog::onClear()
{
    setItemText(IDC_NAME, "");
    setFocusTo(IDC_NAME);
}

const ui::MessageMap<NameQuestionDialog> NameQuestionDialog::messages = {
    { IDC_CLEAR, ui::Notify::Clicked, &NameQuestionDialog::onClear },
};

}  // namespace tavrel::example
