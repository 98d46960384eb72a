/*
 * Centres the About box when it opens and ends it with IDOK.
 */
#include "app/AboutDialog.h"

#include "resources/ResourceIds.h"

namespace tavrel {

// No message map is passed: both handlers are virtual overrides.
AboutDialog::AboutDialog() : ui::Dialog(res::IDD_ABOUT, nullptr) {}

AboutDialog::~AboutDialog() = default;

void AboutDialog::onOpen() { ui::centreOnScreen(*this); }

void AboutDialog::onOK() { endDialog(res::IDOK); }

}  // namespace tavrel
