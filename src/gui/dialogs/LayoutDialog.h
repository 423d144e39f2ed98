// The common shape of the layout-loaded dialogs: the root node of the dialog's layout, its
// button-name → handler map, and the confirmation dialogs built on it.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/EventListener.h"
#include "engine/Node.h"
#include "gui/common/LayoutScreen.h"
#include "platform/localization/LocalizationManager.h"

namespace gui {

class LayoutDialog : public engine::Node, public LayoutCallbacks {
  public:
    // Whether one of the dialog's answering buttons has been pressed.
    bool isAnswered() const { return m_answered; }

  protected:
    using ButtonList = std::vector<std::pair<std::string, ButtonCallbackMap::Handler>>;

    // The dialog's buttons as name → handler pairs; put into the map on enter.
    virtual ButtonList buttons() = 0;
    void initBtnCallbackMapping();
    // Pairs of button names and member handlers of `self`, for buttons().
    template <class D>
    static ButtonList bindButtons(
        D& self, std::initializer_list<std::pair<std::string, void (D::*)(engine::Node*)>> pairs) {
        ButtonList list;
        for (const auto& [name, member] : pairs) {
            list.emplace_back(name, [&self, m = member](engine::Node* s) { (self.*m)(s); });
        }
        return list;
    }
    // Calls the handler of the tapped button's name; any other name is ignored.
    void onClick(engine::Node* sender) override;

    // Publishes the dialog's answer. The opener removes the dialog after its answer, so a
    // second tap that lands before it is gone (a double tap) must not answer again.
    void answer(std::string_view eventName);

    // Every touch that misses the dialog's buttons stops here.
    void blockTouchesBelow();

    ButtonCallbackMap m_btnMap;

  private:
    bool m_answered = false;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_touchBarrier;
};

// A yes/no question: heading, one line of information, OK and Cancel, each answering with its
// own event. Its texts live under "dlgNode" (the panel that scales in): the heading
// "lblDlgIHeading" and, under "lblNode", the information text and the two captions.
class ConfirmDialog : public LayoutDialog, public platform::LocalizationManager {
  public:
    static constexpr const char* PANEL_NODE = "dlgNode";
    static constexpr const char* MASK_NODE = "bkgMask";
    static constexpr const char* HEADING_NODE = "lblDlgIHeading";
    static constexpr const char* BTN_OKAY = "btnOkay";
    static constexpr const char* BTN_CANCEL = "btnCancel";
    static constexpr float SCALE_IN_FROM = 0.9f;
    static constexpr float SCALE_IN_TIME = 0.25f;

    void onEnter() override;
    void CBBtnOk(engine::Node* sender);
    void CBBtnCancel(engine::Node* sender);

  protected:
    ConfirmDialog(std::string infoKey, std::string_view okEvent, std::string_view cancelEvent);

    ButtonList buttons() override;
    void initTxtNodeIds() override;
    void initTxtParentNodeIds() override;
    // Fills the heading, information and captions under `textRoot` (the panel) on entering.
    virtual void showTexts(engine::Node* textRoot);

  private:
    std::string m_infoKey;
    std::string m_okEvent;
    std::string m_cancelEvent;
};

}  // namespace gui
