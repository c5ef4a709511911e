#pragma once

#include "history/HistoryRecords.h"

#include <QByteArray>
#include <vector>

class Codepage;

// Reads the monthly history "MnLog.ini": one section per closed month, named
// "yyyymm", with the keys each closing writes. A key that is missing leaves
// its figure unknown; so does a value that is not of its key's form, which is
// counted, as is a section whose name is no month. The volume keys with a
// plan id after them (受信バイト数2) are that later plan's figures.
namespace MonthlyHistoryFile {

inline constexpr char16_t kTime[] = u"接続時間";
inline constexpr char16_t kCount[] = u"回数";
inline constexpr char16_t kTelephone[] = u"電話料金";
inline constexpr char16_t kProvider[] = u"プロバイダ料金";
inline constexpr char16_t kReceived[] = u"受信バイト数";
inline constexpr char16_t kSent[] = u"送信バイト数";
inline constexpr char16_t kVolumeYen[] = u"通信量料金";

struct Result {
    std::vector<MonthRecord> months; // by month
    int oddValues = 0;
    int oddSections = 0;
};

Result parse(const QByteArray& content, const Codepage& codepage);

} // namespace MonthlyHistoryFile
