#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The command line of a desktop entry's Exec key, after the key's string
// escapes are resolved: arguments separated by blanks, double quotes around an
// argument with reserved characters, and field codes (%u, %F, ...) that a
// launcher fills in.
namespace DesktopExec {

// The arguments with the quoting removed and the field codes dropped ("%%"
// gives "%"). nullopt for an unterminated quote or a dangling escape.
std::optional<QStringList> split(const QString& exec);

// The Exec value (with the key's escapes already applied, ready to write into
// a desktop entry) that starts these arguments. Only for arguments it can carry.
QString join(const QStringList& arguments);

// Whether an Exec value can carry the arguments. The key's value holds no
// control character; line feed, tab and carriage return have escapes of their
// own, the others (vertical tab, escape, delete, ...) have none.
bool canCarry(const QStringList& arguments);

} // namespace DesktopExec
