// The toast of the rank flow: a short message and a close button.
#pragma once

#include <memory>

#include "engine/Scene.h"
#include "gui/dialogs/LayoutDialog.h"
#include "platform/analytics/AnalyticsManager.h"

namespace gui {

// Ties the toast's layout to its behaviour: the reader builds the dialog from the layout file, and
// the node names below are the keys by which the code finds its parts.
class TostMessageDialog : public LayoutDialog, public platform::AnalyticsManager {
  public:
    static constexpr const char* LAYOUT_FILE = "TostMessageDialog.csb";
    static constexpr const char* READER_NAME = "TostMessageDialogReader";
    // The panel, like the mask, is looked up on the dialog itself, but the message label on the
    // panel.
    static constexpr const char* PANEL_NODE = "toastNode";
    static constexpr const char* MASK_NODE = "bkgMask";
    static constexpr const char* MESSAGE_NODE = "lblToastMessage";
    static constexpr const char* BTN_CLOSE = "btnClose";

    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<TostMessageDialog> create();
    const char* getTypeName() const override { return "TostMessageDialog"; }

    void onEnter() override;
    void CBBtnClose(engine::Node* sender);

  protected:
    ButtonList buttons() override;
};

using TostMessageDialogReader = ScreenReader<TostMessageDialog>;

}  // namespace gui
