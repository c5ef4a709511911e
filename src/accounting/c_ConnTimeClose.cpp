#include "accounting/c_ConnTimeClose.h"

#include "accounting/AlarmDialogActions.h"
#include "accounting/InfoPopups.h"
#include "accounting/c_CostTEL.h"
#include "core/SettingsFields.h"
#include "core/ValueText.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

namespace Keys = SettingsKeys::Ctclose;
// Far beyond any interval the bound of 24 hours lets through; keeps a
// hand-edited interval from overflowing the moment arithmetic.
constexpr double kLongestSeconds = 100.0 * 366 * 86400;
constexpr std::int64_t kNightEndLead = 60;

std::int64_t unitSeconds(const QString& unit)
{
    if (unit == u"h")
        return 3600;
    if (unit == u"s")
        return 1;
    return 60;
}

std::int64_t wholeSeconds(double value, std::int64_t perUnit)
{
    const double s = value * static_cast<double>(perUnit);
    if (std::isnan(s))
        return 0;
    return std::llround(std::clamp(s, -kLongestSeconds, kLongestSeconds));
}

std::int64_t hourNumber(DateTime t)
{
    const std::int64_t s = t.seconds();
    return s >= 0 ? s / 3600 : -((-s + 3599) / 3600);
}

} // namespace

struct c_ConnTimeClose::Settings {
    static constexpr auto kFields = std::to_array<SettingsField<c_ConnTimeClose>>({
        {Keys::QuietAtNight, &c_ConnTimeClose::m_quietAtNight},
        {Keys::NightEndDisconnect, &c_ConnTimeClose::m_nightEndDisconnect},
        {Keys::AutoExtend, &c_ConnTimeClose::m_reDialog},
        {Keys::Action, &c_ConnTimeClose::m_action},
        {Keys::Unit, &c_ConnTimeClose::m_unit},
        {Keys::Interval, &c_ConnTimeClose::m_value},
        {Keys::Next, &c_ConnTimeClose::m_next},
    });
    static_assert(SettingsFields::bindable(Keys::kSection, kFields));
};

// The answers of the alarm dialogs. Dialogs hold it weakly, so a dialog that
// outlives the alarm (at program end) only closes.
class c_ConnTimeClose::DialogActions final : public AlarmDialogActions {
public:
    explicit DialogActions(c_ConnTimeClose& alarm) : m_alarm(alarm) {}
    void disconnectPressed() override { m_alarm.m_disconnectAll(); }
    void extendPressed() override { m_alarm.ChkInitialize(true, true); }
    void timedOut() override
    {
        if (!m_alarm.m_reDialog)
            m_alarm.m_disconnectAll();
    }

private:
    c_ConnTimeClose& m_alarm;
};

c_ConnTimeClose::c_ConnTimeClose(SettingsStore& store, Clock& clock, c_CostTEL& tel,
                                 InfoPopups& popups, std::function<void()> disconnectAll)
    : m_store(store), m_clock(clock), m_tel(tel), m_popups(popups),
      m_disconnectAll(std::move(disconnectAll)),
      m_dialogActions(std::make_shared<DialogActions>(*this))
{
    if (!m_disconnectAll)
        m_disconnectAll = [] {};
    m_chkStart = m_chkEnd = m_clock.now();
    SettingLoad();
}

c_ConnTimeClose::~c_ConnTimeClose()
{
    SettingSave();
}

std::int64_t c_ConnTimeClose::intervalSeconds() const
{
    return wholeSeconds(m_value, unitSeconds(m_unit));
}

void c_ConnTimeClose::ChkInitialize(bool bStartInit, bool NextInterval)
{
    if (bStartInit)
        m_chkStart = m_clock.now();
    if (NextInterval && m_next != 0)
        m_chkEnd = m_chkStart.addSeconds(wholeSeconds(m_next, 60));
    else
        m_chkEnd = m_chkStart.addSeconds(intervalSeconds());
    m_fired = false;
}

QString c_ConnTimeClose::ChkQuery(std::int32_t RetFlag)
{
    const DateTime now = m_clock.now();
    if (m_nightEndDisconnect)
        checkNightEnd(now);
    if (m_chkEnd == m_chkStart)
        return {}; // the alarm is off
    const std::int64_t rest = m_chkEnd - now;
    // A missed alarm second leaves a negative remaining time; it shows as zero.
    const QString text =
        m_fired || RetFlag == 0 ? ValueText::timeText(now - m_chkStart) : ValueText::timeText(rest);
    if (rest != 0)
        return text;
    // The state moves on before the alarm acts: hanging up lets pending events
    // run, and a poll handled meanwhile must not raise the alarm again.
    if (m_reDialog) {
        ChkInitialize(true, true);
        FireAlarm();
    } else if (!m_fired) {
        m_fired = true;
        FireAlarm();
    }
    return text;
}

void c_ConnTimeClose::checkNightEnd(DateTime now)
{
    m_tel.IsTELEHOTime(false); // brings the band times up to date
    const auto left = m_tel.nightBand().secondsToEnd(now);
    if (!left || *left > kNightEndLead)
        return;
    const DateTime bandEnd = now.addSeconds(*left);
    if (bandEnd == m_nightEndHandled)
        return; // once per band end, also when the line is dialled again
    m_nightEndHandled = bandEnd;
    m_disconnectAll();
    m_popups.showNotice(QStringLiteral("深夜時間終了一分前のため\r\n強制切断されました。"),
                        kNightEndNoticeSeconds);
}

void c_ConnTimeClose::FireAlarm()
{
    if (m_quietAtNight && m_tel.IsTELEHOTime(false))
        return; // used up silently (or re-armed under automatic extension)
    ShowAlarm();
}

QString c_ConnTimeClose::alarmText() const
{
    if (m_alarmCount == 1) {
        QString word;
        if (m_unit == u"h")
            word = QStringLiteral("時間");
        else if (m_unit == u"n")
            word = QStringLiteral("分");
        else if (m_unit == u"s")
            word = QStringLiteral("秒");
        return QStringLiteral("設定時間：") + ValueText::realText(m_value) + word +
               QStringLiteral("が経過しました！");
    }
    return QStringLiteral("設定時間：") + ValueText::realText(m_next) +
           QStringLiteral("分が経過しました！");
}

void c_ConnTimeClose::ShowAlarm()
{
    ++m_alarmCount;
    m_alarmText = alarmText();
    switch (m_action) {
    case NoticeOnly:
        m_popups.showNotice(m_alarmText, kNoticeSeconds);
        break;
    case DialogCanDisconnect:
        m_popups.showAlarmDialog(m_alarmText + QStringLiteral("\r\n切断しますか？"), kDialogSeconds,
                                 m_dialogActions);
        break;
    case ForceDisconnect:
        m_disconnectAll();
        m_popups.showNotice(m_alarmText + QStringLiteral("\r\n強制切断されました。"),
                            kNoticeSeconds);
        break;
    default:
        break;
    }
}

void c_ConnTimeClose::ChangeEndInterval(std::int32_t IntervalFlag, double IntValue)
{
    if (IntervalFlag == 0)
        m_unit = QStringLiteral("h");
    else if (IntervalFlag == 1)
        m_unit = QStringLiteral("n");
    else if (IntervalFlag == 2)
        m_unit = QStringLiteral("s");

    if (!(IntValue >= 0)) {
        m_value = 0; // alarm off
    } else {
        m_value = IntValue;
        // Bounded to a day, counted in hour boundaries crossed.
        const DateTime now = m_clock.now();
        if (hourNumber(now.addSeconds(intervalSeconds())) - hourNumber(now) > 24) {
            m_value = 24;
            m_unit = QStringLiteral("h");
        }
    }
    ChkInitialize(true, false);
}

std::int32_t c_ConnTimeClose::IntervalFlagV() const
{
    if (m_unit == u"n")
        return 1;
    if (m_unit == u"s")
        return 2;
    return 0;
}

std::int32_t c_ConnTimeClose::IntervalValue() const
{
    const double r = std::nearbyint(m_value); // halves to even
    return static_cast<std::int32_t>(std::clamp<double>(r, std::numeric_limits<std::int32_t>::min(),
                                                        std::numeric_limits<std::int32_t>::max()));
}

void c_ConnTimeClose::SettingLoad()
{
    SettingsFields::load(m_store, Keys::kSection, Settings::kFields, *this);
    // A unit other than the three is unreadable and counts as missing.
    const QString unit = m_unit.trimmed().toLower();
    m_unit = unit == u"h" || unit == u"n" || unit == u"s" ? unit : QStringLiteral("n");
}

void c_ConnTimeClose::SettingSave()
{
    SettingsFields::save(m_store, Keys::kSection, Settings::kFields, *this);
}
