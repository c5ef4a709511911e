#include "log/c_Log.h"

#include "accounting/ClosingDay.h"
#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_Time.h"
#include "core/AppOptions.h"
#include "core/SettingsFields.h"
#include "log/ConnLog.h"
#include "platform/Clock.h"
#include "platform/MessageBoxService.h"
#include "platform/ProfileService.h"
#include "platform/files/AppendFile.h"

#include <algorithm>

namespace {

namespace Keys = SettingsKeys::Clog;
const QString kCrLf = QStringLiteral("\r\n");

// Marks a question of the closing as open for as long as it lives.
class AskingMark {
public:
    explicit AskingMark(bool& mark) : m_mark(mark) { m_mark = true; }
    ~AskingMark() { m_mark = false; }
    AskingMark(const AskingMark&) = delete;
    AskingMark& operator=(const AskingMark&) = delete;

private:
    bool& m_mark;
};

} // namespace

// The closing check's date is read and written by hand: it is repaired when
// unreadable and saved as the day alone.
struct c_Log::Settings {
    static constexpr auto kFields = std::to_array<SettingsField<c_Log>>({
        {Keys::TelClosed, &c_Log::m_telClosed},
        {Keys::PrbClosed, &c_Log::m_prbClosed},
        {Keys::TimeWithTel, &c_Log::m_timeWithTel},
        {Keys::TelMonthEnd, &c_Log::m_telLastDay},
        {Keys::PrbMonthEnd, &c_Log::m_prbLastDay},
        {Keys::TelResetDay, &c_Log::m_telResetDay},
        {Keys::PrbResetDay, &c_Log::m_prbResetDay},
    });
    static_assert(SettingsFields::bindable(Keys::kSection, kFields));
};

c_Log::c_Log(SettingsStore& store, AppOptionsRecord& options, Clock& clock, ProfileService& profile,
             Codepage codepage, Totals totals, MsgBox msgBox)
    : m_store(store), m_options(options), m_clock(clock), m_profile(profile),
      m_codepage(std::move(codepage)), m_totals(totals), m_msgBox(std::move(msgBox))
{
    GetcLogSetting();
}

c_Log::~c_Log()
{
    SavecLogSetting();
}

void c_Log::GetcLogSetting()
{
    const QString section = SettingsFields::sectionName(Keys::kSection);
    const QString dateKey = SettingsFields::keyName(Keys::kSection, Keys::LastCheck);
    const DateTime today = m_clock.now().date();
    const auto stored = DateTime::parse(m_store.GetIniString(section, dateKey, today.toDateText()));
    if (stored) {
        m_lastCheck = *stored;
    } else {
        // Written at once, so the file holds a readable date even if the run ends abnormally.
        m_store.PutIniString(section, dateKey, today.toDateText());
        m_lastCheck = today;
    }
    SettingsFields::load(m_store, Keys::kSection, Settings::kFields, *this);
}

void c_Log::SavecLogSetting()
{
    // The day of the last check rather than the present moment: a month that
    // changed during a connection, with no check since, is still closed at the
    // next start.
    m_store.putDateTime(SettingsFields::sectionName(Keys::kSection),
                        SettingsFields::keyName(Keys::kSection, Keys::LastCheck),
                        m_lastCheck.date());
    SettingsFields::save(m_store, Keys::kSection, Settings::kFields, *this);
}

std::optional<DateTime> c_Log::TELCloseDue(DateTime today) const
{
    if (!m_options.MnthLog)
        return std::nullopt;
    return m_telLastDay ? ClosingDay::monthEndDue(m_lastCheck, today)
                        : ClosingDay::fixedDayDue(m_lastCheck, today, m_telResetDay);
}

std::optional<DateTime> c_Log::PRBCloseDue(DateTime today) const
{
    if (!m_options.MnthLog)
        return std::nullopt;
    return m_prbLastDay ? ClosingDay::monthEndDue(m_lastCheck, today)
                        : ClosingDay::fixedDayDue(m_lastCheck, today, m_prbResetDay);
}

void c_Log::LogClose()
{
    // The timers keep running while a question is open; a check started then
    // must not ask again.
    if (m_asking)
        return;
    const DateTime today = m_clock.now().date();
    const auto telDue = TELCloseDue(today);
    const auto prbDue = PRBCloseDue(today);
    AskingMark mark(m_asking);
    // Both questions are answered before either closing is made. A question
    // that the program's end took down is no answer: then nothing of this
    // check counts, and both closings are still due at the next start.
    const Reply tel = ask(telDue,
                          QStringLiteral("電話料金の締め日です。") + kCrLf +
                              QStringLiteral("電話料金積算値を初期化しますか？"),
                          QStringLiteral("電話料金を初期化しませんでした。"));
    if (tel == Reply::Unanswered)
        return;
    const Reply prb = ask(prbDue,
                          QStringLiteral("プロバイダ料金の締め日です。") + kCrLf +
                              QStringLiteral("料金積算値を初期化しますか？"),
                          QStringLiteral("プロバイダ料金を初期化しませんでした。"));
    if (prb == Reply::Unanswered)
        return;
    m_lastCheck = today;
    // A closing is due only at the first check after its date, so a flag still
    // set from the check before belongs to an earlier closing and is no reason
    // to skip this one; it only says that this check asked.
    m_telClosed = telDue.has_value();
    m_prbClosed = prbDue.has_value();
    if (tel == Reply::Reset)
        draw(true, ClosingDay::monthKey(*telDue));
    if (prb == Reply::Reset)
        draw(false, ClosingDay::monthKey(*prbDue));
}

c_Log::Reply c_Log::ask(const std::optional<DateTime>& due, const QString& question,
                        const QString& declined)
{
    if (!due)
        return Reply::NotDue;
    const int answer = m_msgBox(question, MessageBoxService::YesNo | MessageBoxService::Question);
    if (answer == MessageBoxService::Unanswered)
        return Reply::Unanswered;
    if (answer == MessageBoxService::Yes)
        return Reply::Reset;
    m_msgBox(declined, MessageBoxService::Information);
    return Reply::Keep;
}

bool c_Log::TELLogDraw()
{
    return draw(true, ClosingDay::monthKey(m_clock.now()));
}

bool c_Log::PRBLogDraw()
{
    return draw(false, ClosingDay::monthKey(m_clock.now()));
}

bool c_Log::draw(bool telephone, const QString& section)
{
    c_Time& time = m_totals.time;
    c_CostTEL& tel = m_totals.tel;
    c_CostPRB& prb = m_totals.prb;
    // Exactly one of the two closings carries the connection time and count.
    const bool withTime = telephone == m_timeWithTel;
    // Every key is written and then saved in one step before anything is
    // reset: a total is reset only when the whole closing is on the disk.
    bool written = true;
    if (withTime)
        written = WriteMnLog(section, QStringLiteral("接続時間"), time.strAcc_Sum()) &&
                  WriteMnLog(section, QStringLiteral("回数"), QString::number(time.Acc_Count()));
    if (written)
        written = telephone ? WriteMnLog(section, QStringLiteral("電話料金"),
                                         QString::number(tel.TEL_SumCost()))
                            : WriteMnLog(section, QStringLiteral("プロバイダ料金"),
                                         QString::number(prb.PRB_SumCost()));
    if (!written || !SaveMnLog()) {
        m_msgBox(QStringLiteral("月間履歴を保存できませんでした。") + kCrLf + MnLogPath() + kCrLf +
                     QStringLiteral("積算値は初期化しませんでした。"),
                 MessageBoxService::Stop);
        return false;
    }
    if (withTime)
        time.SetAccSumZero();
    if (telephone) {
        tel.set_TEL_SumCost(0);
    } else {
        prb.set_PRB_SumCost(0);
        // The included hours are renewed with each billing period.
        prb.SetLimitMemZero();
    }
    return true;
}

QString c_Log::MnLogPath() const
{
    return m_store.GetAppDir() + QStringLiteral("MnLog.ini");
}

bool c_Log::WriteMnLog(const QString& section, const QString& key, const QString& value)
{
    if (section.isEmpty() || key.isEmpty())
        return true;
    return m_profile.write(MnLogPath(), section, key, value.toUpper());
}

bool c_Log::SaveMnLog()
{
    const QString path = MnLogPath();
    const auto failures = m_profile.flush();
    return std::none_of(failures.begin(), failures.end(),
                        [&path](const ProfileService::SaveFailure& f) { return f.path == path; });
}

bool c_Log::WriteConnLog(const QString& startText, const QString& endText)
{
    m_options.LogFN =
        ConnLog::checkedPath(m_options.LogFN, AppOptionsRecord::defaultLogFile(m_store));
    if (!m_options.Log)
        return true;
    const c_Time& time = m_totals.time;
    const QString text =
        ConnLog::lineText(startText, endText, time.OldConnect(), time.strAcc_Sum());
    const auto failure = AppendFile::append(m_options.LogFN, ConnLog::record(text, m_codepage));
    if (!failure)
        return true;
    m_msgBox(QStringLiteral("Err:") + QString::number(failure->code) + kCrLf +
                 QStringLiteral("WriteConnLog.") + failure->step + QStringLiteral("  ") +
                 failure->description + QStringLiteral(": ") + m_options.LogFN,
             MessageBoxService::Stop);
    return false;
}
