/*
 * Decides when a plan's volume month closes and writes the closed month's figures to the monthly
 * history before the caller resets the month. check uses dueSince to see whether a closing fell
 * between lastCheck and today, then gets the figures from the caller's callback. A failed save
 * sets m_failed and leaves lastCheck where it was. monthStart runs the same due test from the zero
 * date.
 */
#include "accounting/VolumeClosing.h"

#include "accounting/ClosingDay.h"
#include "platform/MessageBoxService.h"
#include "platform/ProfileService.h"

#include <algorithm>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

std::optional<DateTime> dueSince(VolumeClosing::Rule rule, DateTime lastCheck, DateTime today)
{
    return rule.lastDay ? ClosingDay::monthEndDue(lastCheck, today)
                        : ClosingDay::fixedDayDue(lastCheck, today, rule.resetDay);
}

// The first day of the month a closing due for month begins.
DateTime startAfter(VolumeClosing::Rule rule, DateTime month)
{
    if (rule.lastDay)
        return month;
    // A reset day that yields no date in that month keeps the due month itself as the start.
    return ClosingDay::resetDateIn(month.year(), month.month(), rule.resetDay).value_or(month);
}

} // namespace

VolumeClosing::VolumeClosing(ProfileService& profile, MsgBox msgBox, std::int32_t planId)
    : m_profile(profile), m_msgBox(std::move(msgBox)), m_planId(planId)
{
}

QString VolumeClosing::historyPath(const QString& appDir)
{
    return appDir + QStringLiteral("MnLog.ini");
}

QString VolumeClosing::key(const QString& name, std::int32_t planId)
{
    // For example, key("受信バイト数", 3) gives 受信バイト数3, while plan 1 gets the name unchanged.
    return planId == 1 ? name : name + QString::number(planId);
}

DateTime VolumeClosing::monthStart(Rule rule, DateTime today)
{
    // Checking from the zero date finds the latest closing on or before today; with none, the
    // calendar month's first day is the start.
    const std::optional<DateTime> month = dueSince(rule, DateTime::zero(), today);
    if (!month)
        return DateTime::fromCivil(today.year(), today.month(), 1);
    return startAfter(rule, *month);
}

std::optional<DateTime> VolumeClosing::check(Rule rule, DateTime& lastCheck, DateTime today,
                                             bool record, const QString& mnLogPath,
                                             const std::function<Month()>& month)
{
    const std::optional<DateTime> due = dueSince(rule, lastCheck, today);
    if (!due) {
        lastCheck = today;
        return std::nullopt;
    }
    // After a failed save in this run, later due checks return nothing and leave lastCheck
    // unmoved, so the message is not raised again each tick.
    if (m_failed)
        return std::nullopt;
    // Asked also without the history: the owner learns the closed month's figures.
    const Month closed = month();
    if (record && !write(mnLogPath, ClosingDay::monthKey(*due), closed)) {
        m_failed = true;
        return std::nullopt;
    }
    lastCheck = today;
    return startAfter(rule, *due);
}

bool VolumeClosing::write(const QString& path, const QString& section, const Month& month)
{
    // Every key is written and saved in one step before the month is reset:
    // the month starts again only when its figures are on the disk.
    const auto put = [&](const QString& name, const QString& value) {
        return m_profile.write(path, section, key(name, m_planId), value);
    };
    bool written = put(QStringLiteral("受信バイト数"), QString::number(month.received)) &&
                   put(QStringLiteral("送信バイト数"), QString::number(month.sent));
    if (written && month.yen)
        written = put(QStringLiteral("通信量料金"), QString::number(*month.yen));
    if (written && m_planId != 1)
        written = put(QStringLiteral("プラン名"), month.planName);
    if (written) {
        // Only a save failure for this path counts; failures of other files in the same flush do
        // not block the reset.
        const auto failures = m_profile.flush();
        written =
            std::none_of(failures.begin(), failures.end(),
                         [&path](const ProfileService::SaveFailure& f) { return f.path == path; });
    }
    if (!written) {
        m_msgBox(QStringLiteral("月間履歴を保存できませんでした。") + kCrLf + path + kCrLf +
                     QStringLiteral("データ量の積算値は初期化しませんでした。"),
                 MessageBoxService::Stop);
    }
    return written;
}
