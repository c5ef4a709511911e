#pragma once

#include <QByteArray>
#include <QString>

class MessageBoxService;
class ShellService;

// Makes the program start when the user logs on: a desktop entry that starts
// this executable is made in the user's applications folder and then moved
// into the autostart folder. Undo: delete "<link name>.desktop" from
// $XDG_CONFIG_HOME/autostart (~/.config/autostart).
namespace md_Link {

// linkName: the entry's file name without ".desktop" ("Tessaline"); when
// empty, the executable's own name. iconPng: the program's picture (64 x 64
// pixels, PNG), placed in the user's icon theme for the entry; none when
// empty. Failures are told to the user; success is not announced.
void RegisterStartUp(const QString& linkName, ShellService& shell, MessageBoxService& boxes,
                     const QByteArray& iconPng);

} // namespace md_Link
