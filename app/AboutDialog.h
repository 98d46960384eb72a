#pragma once

#include "platform/ui/Dialog.h"

namespace tavrel {

// The About box: product, version and notice. It reads no settings.
class AboutDialog : public ui::Dialog {
public:
    AboutDialog();
    ~AboutDialog() override;

private:
    void onOpen() override;
    void onOK() override;
};

}  // namespace tavrel
