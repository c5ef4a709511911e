#pragma once

#include <Qt>

// What a mouse press on a view does, by the part of the view pressed.
namespace ViewMouse {

enum class Area {
    Background, // the window, a label or a frame
    Icon,       // the copy of the tray icon
    Panel,      // a panel of the normal view's status line
    Charges,    // the normal view's charge frame and its labels
};

enum class Action {
    None,
    MainMenu,      // the controller's pop-up menu at the pointer
    Drag,          // move the window with the pointer
    Options,       // the options dialog
    Hide,          // into the tray
    IpMenu,        // the normal view's address menu
    SwitchCharges, // the charge frame between charges and data volume
};

// button is the button that caused the press, held all buttons now down.
Action onPress(Area area, Qt::MouseButton button, Qt::MouseButtons held);

} // namespace ViewMouse
