#pragma once

#include <QChar>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The rules of the options dialog's boxes, apart from any window.
namespace OptionsRules {

// What a key typed into a number box does.
enum class KeyAction {
    Accept,      // a digit (also a full-width one) or Backspace
    Drop,        // anything else
    NextControl, // Enter: the focus moves on, so the box's check runs
    SelectAll,   // ".": the next digit replaces the text
};
KeyAction NumKeyFilter(QChar typed);
// The same for a box that takes a decimal: "." is a character like the digits.
KeyAction DecimalKeyFilter(QChar typed);

// Full-width digits as plain ones; other characters unchanged.
QString narrowDigits(const QString& text);
// A number as the boxes take it: optional sign, digits, an optional decimal
// part; full-width digits count, blanks around it do not matter.
bool isNumber(const QString& text);
// The value of a box on apply: a box that holds no number counts as 0; a
// fraction goes to the nearest whole number, halves to the even one.
std::int32_t wholeValue(const QString& text);
double realValue(const QString& text);

// The check when the focus leaves a number box.
struct Fixed {
    QString text;
    bool select = false; // "0" put in place of something that is no number
};
Fixed NumTextFix(const QString& text);

// The check when the focus leaves a closing-day box.
struct ClosingDay {
    QString text;
    bool monthEnd = false; // tick the month-end box
    bool beep = false;     // the warning beep: above 31
    bool message = false;  // "不正な日付です。": a day some month lacks
};
ClosingDay checkClosingDay(const QString& text);
inline const QString kBadDayMessage =
    QStringLiteral("不正な日付です。\r\n全ての月で共通判定出来ません。");

// The start page as typed, made an address: "http://" in front unless it
// already has a web scheme; the scheme and the host name in lower case, the
// rest as typed (paths on web servers are case-sensitive).
QString startPage(const QString& typed);
// The start page when the focus leaves its box: an empty box (blanks count as
// nothing) gets the default start page, anything else the rule above.
QString startPageLeft(const QString& typed, const QString& defaultPage);

// The monthly allowance as the volume page's box shows it, in megabytes or in
// gigabytes (1 GB = 1000 MB, with the decimals it takes). The box takes a
// decimal in either unit; it holds whole megabytes from 0 to the largest
// allowance, and a text that is no such amount is refused, never rounded.
QString allowanceText(std::int32_t megabytes, bool gigabytes);
std::optional<std::int32_t> allowanceMB(const QString& text, bool gigabytes);
// The box's text in the other unit, the same amount to the last digit (a text
// that is no amount stays as it is).
QString allowanceInUnit(const QString& text, bool toGigabytes);
inline const QString kBadAllowanceMessage = QStringLiteral("数値エラー：1MB 単位，99999999MB まで");

// What a plan button puts into the provider boxes (1) to (6).
struct PresetBox {
    std::int32_t value;
    bool enabled;
};
using PlanPreset = std::array<PresetBox, 6>;
constexpr int kPlans = 5;
const PlanPreset& planPreset(int plan);

} // namespace OptionsRules
