#pragma once

#include <QString>
#include <cstdint>
#include <optional>

class c_Volume;

// How the data volume is written for people: decimal units as carriers bill
// (1 MB = 1,000,000 bytes, 1 GB = 1000 MB), megabytes with one decimal below
// a gigabyte, three significant digits above ("12.3 MB", "1.23 GB",
// "45.6 GB", "123 GB", "1.00 TB"), and "—" where the figure is unknown.
namespace VolumeText {

inline const QString kUnknown = QStringLiteral("—");

QString bytes(std::uint64_t value);

// What the volume plan makes of the month so far; all zero without a plan.
struct Plan {
    std::int64_t allowanceBytes = 0;         // 0: no allowance
    std::optional<std::uint64_t> leftPerDay; // with an allowance
    std::int32_t chargeYen = 0;              // charged past the allowance
    // With several plans, or a plan of a shape beyond the single plan of
    // before, the plan of the entry in use is named, its own bytes shown in
    // place of the volume month's ("月"), with what it carried over and its
    // rolling window. A name without bytes is an entry of no plan.
    QString name{};
    std::optional<std::uint64_t> used{};
    QString carried{}; // "繰越 1.20 GB"
    QString rolling{}; // "あと 2.10 GB · 明日 0:00 に 3.40 GB 空く"
};

// What the normal view's charge frame shows when switched to volume.
struct Figures {
    QString received = kUnknown; // this connection, or the previous one while none is up
    QString sent = kUnknown;
    QString month = kUnknown; // received and sent of the volume month
    QString left;             // left of the allowance; empty without one
    QString perDay;           // left per remaining day; empty without an allowance
    QString caption;          // the frame's caption: what is charged past the
                              // allowance, or what is left; empty without one
    QString details;          // all of the plan's figures, a line each
    bool operator==(const Figures&) const = default;
};
Figures figures(const c_Volume& volume, const Plan& plan);

// What the tray tip adds while connected: " ↓12.3 MB ↑1.2 MB 月1.23 GB", with
// " (25%)" of the allowance and " 1日150.0 MB" left per day when there is
// one, or " 超過1200円" once the allowance is charged past; empty while this
// connection's volume is unknown. A named plan shows as
// " ↓12.3 MB ↑1.2 MB スマホ 3.50 GB (17%) 1日1.00 GB 繰越 1.20 GB あと …".
QString tip(const c_Volume& volume, const Plan& plan);

} // namespace VolumeText
