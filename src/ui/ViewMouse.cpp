/*
 * Maps a press to an action: the pressed area's own meaning comes first, counting buttons already
 * held down, and otherwise the button that caused the press alone picks the main menu or a drag.
 */
#include "ui/ViewMouse.h"

namespace ViewMouse {

Action onPress(Area area, Qt::MouseButton button, Qt::MouseButtons held)
{
    const Qt::MouseButtons involved = held | button;
    if (area == Area::Icon) {
        if (involved & Qt::RightButton)
            return Action::Options;
        if (involved & Qt::LeftButton)
            return Action::Hide;
    } else if (area == Area::Panel && (involved & Qt::RightButton)) {
        return Action::IpMenu;
    } else if (area == Area::Charges && (involved & Qt::RightButton)) {
        return Action::SwitchCharges;
    }
    // A left press on a panel or on the charges falls through to here and starts a drag.
    if (button == Qt::RightButton)
        return Action::MainMenu;
    if (button == Qt::LeftButton)
        return Action::Drag;
    return Action::None;
}

} // namespace ViewMouse
