/*
 * Wraps a DialUpService and a Clock. It caches the phone book's entry names, finds the connection
 * of a given entry and remembers its handle in m_hRasConn, which ReadCounters and HangUp then use.
 * SeekEnumConns, called repeatedly, also runs a small state machine over m_DialSeen and m_ConnSeen
 * to time the dialling once per connection. TakeEnded hands out connections that ended unseen, one
 * at a time, from a batch fetched from the service, and clears the handle.
 */
#include "monitor/Ras_.h"

#include "platform/Clock.h"

#include <array>
#include <limits>

namespace {

// Every entry the 16-bit index of EnumEntries can reach is listed.
constexpr qsizetype kMaxEntries = std::numeric_limits<std::int16_t>::max() + 1;

// Indexed by state numbers 0 to 21; GetStatusText prefixes each entry with a blank.
const std::array<const char16_t*, 22> kStatusTexts{
    u"ポート操作中",
    u"ポートオープン完了",
    u"デバイスと接続中...",
    u"デバイスと接続完了",
    u"接続完了（リンク確立）",
    u"認証完了",
    u"認証通知",
    u"新規認証",
    u"サーバー側でコールバック",
    u"クライアント側から、パスワード変更依頼",
    u"開始",
    u"リンク速度計算開始",
    u"認証確認済",
    u"コールバック後開始",
    u"認証完了",
    u"コールバックに備えて、切断中",
    u"コールバックに備えて、リセット中...",
    u"サーバーよりコールバック待ち...",
    u"RASCS_AuthProject後に発生",
    u"(Windows95)ユーザー認証中...",
    u"(Windows95)コールバック待ち",
    u"(Windows95)ネットワークにログオンしている",
};

} // namespace

Ras_::Ras_(DialUpService& service, Clock& clock) : m_service(service), m_clock(clock)
{
    GetEnumEntries98();
}

QString Ras_::EnumEntries(std::int16_t index) const
{
    // An index of -1, or one at or past the list's size, gives an empty string instead of failing.
    return index >= 0 && index < m_EntryNames.size() ? m_EntryNames.at(index) : QString();
}

std::int32_t Ras_::GetEnumEntries98()
{
    const std::int32_t result = m_service.listEntries(m_EntryNames);
    // Cuts the list to 32768 names, one more than the largest value of an int16.
    if (m_EntryNames.size() > kMaxEntries)
        m_EntryNames.resize(kMaxEntries);
    for (QString& name : m_EntryNames) {
        const qsizetype nul = name.indexOf(QChar(0));
        if (nul >= 0)
            name.truncate(nul);
    }
    m_EntryCount = static_cast<std::int32_t>(m_EntryNames.size());
    return result;
}

QString Ras_::ErrMsg(std::int32_t RasErr) const
{
    QString text = m_service.errorText(RasErr);
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    return text;
}

std::int32_t Ras_::HangUp()
{
    const std::int32_t result = m_service.hangUp(m_hRasConn);
    // Waits kHangUpWaitMs on the clock before clearing the handle; after that, ReadCounters
    // returns false until a connection is found again.
    m_clock.sleepMs(kHangUpWaitMs);
    m_hRasConn = 0;
    return result;
}

bool Ras_::ReadCounters(LinkCounters& counters)
{
    return m_hRasConn != 0 && m_service.readCounters(m_hRasConn, counters);
}

bool Ras_::SeekEnumConns(const QString& Entry, std::int32_t& StatusNumber, QString& StatusString,
                         double& FirstTimeLag)
{
    if (m_service.enumConnections(m_conns) == DialUpCode::kSuccess) {
        for (const DialUpConnection& conn : m_conns) {
            if (conn.entryName == Entry) {
                m_Entry = conn.entryName;
                m_hRasConn = conn.handle;
                break;
            }
        }
    }

    // The status is read through the handle of the last match, also when this
    // search found none.
    std::int32_t state = 0;
    std::int32_t error = 0;
    DialUpStatus status;
    if (m_service.readStatus(m_hRasConn, status) == DialUpCode::kSuccess) {
        state = status.state;
        StatusNumber = state;
        error = status.error;
    }

    // Any error other than pending ends the call with the error's text and false, and leaves the
    // dialling flags as they were.
    if (error != 0 && error != DialUpCode::kPending) {
        StatusString = ErrMsg(error);
        return false;
    }
    StatusString = error == DialUpCode::kPending ? ErrMsg(error) : GetStatusText(state);

    if (state >= DialUpState::kAllDevicesConnected && state <= DialUpState::kConnected) {
        // Later calls while connected return true and leave FirstTimeLag untouched.
        if (m_ConnSeen)
            return true;
        m_ConnSeen = true;
        if (m_DialSeen) {
            // The counter is read as 32 bits; the unsigned difference stays right across its wrap.
            const std::uint32_t elapsed =
                static_cast<std::uint32_t>(m_clock.tickMs()) - m_DialStart;
            // Example: a start of 4294963200 and a tick of 2048 give 6144 ms across the wrap, so
            // FirstTimeLag is 3072.
            FirstTimeLag = static_cast<double>(elapsed) / 2;
        } else {
            FirstTimeLag = 0;
        }
        return true;
    }
    // A state before device connection resets both flags, so the next dial is timed afresh.
    if (state < DialUpState::kConnectDevice) {
        m_DialSeen = false;
        m_ConnSeen = false;
        return false;
    }
    // States from connecting the device up to the connected range start the timer once, at the
    // first such call.
    if (!m_DialSeen) {
        m_DialSeen = true;
        m_DialStart = static_cast<std::uint32_t>(m_clock.tickMs());
    }
    return false;
}

bool Ras_::TakeEnded(const QString& unnamed, EndedConnection& connection)
{
    // The batch is refilled only once the previous one is used up; an empty refill means nothing
    // is left.
    if (m_endedNext >= m_ended.size()) {
        m_service.takeEnded(m_ended);
        m_endedNext = 0;
        if (m_ended.empty())
            return false;
    }
    connection = m_ended[m_endedNext++];
    if (connection.entryName.isEmpty())
        connection.entryName = unnamed;
    m_Entry = connection.entryName;
    m_hRasConn = 0;
    return true;
}

QString Ras_::GetStatusText(std::int32_t state)
{
    const QString blank = QStringLiteral(" ");
    if (state >= 0 && state < static_cast<std::int32_t>(kStatusTexts.size()))
        return blank + QString::fromUtf16(kStatusTexts[static_cast<std::size_t>(state)]);
    if (state >= 4096 && state <= 4099)
        return blank + QStringLiteral("RASPHONE.EXE");
    if (state == DialUpState::kConnected)
        return blank + QStringLiteral("接続");
    if (state == DialUpState::kDisconnected)
        return blank + QStringLiteral("切断");
    return blank + QStringLiteral("不明なステータス");
}
