#pragma once

#include <QString>
#include <cstdint>

class c_Volume;

// How the data volume is written for people: decimal units as carriers bill
// (1 MB = 1,000,000 bytes, 1 GB = 1000 MB), megabytes with one decimal below
// a gigabyte, three significant digits above ("12.3 MB", "1.23 GB",
// "45.6 GB", "123 GB", "1.00 TB"), and "—" where the figure is unknown.
namespace VolumeText {

inline const QString kUnknown = QStringLiteral("—");

QString bytes(std::uint64_t value);

// What the normal view's charge frame shows when switched to volume.
struct Figures {
    QString received; // this connection, or the previous one while none is up
    QString sent;
    QString month; // received and sent of the volume month
    QString left;  // left of the allowance; empty without one
};
// allowanceBytes: the month's allowance, 0 for none.
Figures figures(const c_Volume& volume, std::int64_t allowanceBytes);

// What the tray tip adds while connected: " ↓12.3 MB ↑1.2 MB 月1.23 GB", with
// " (25%)" of the allowance when there is one; empty while this connection's
// volume is unknown.
QString tip(const c_Volume& volume, std::int64_t allowanceBytes);

} // namespace VolumeText
