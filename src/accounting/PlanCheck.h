#pragma once

#include "accounting/Plan.h"

#include <QString>
#include <optional>

// Whether a plan as the plan page holds it can be applied, and if not, why,
// in the words the options pages refuse a value with. The first fault found
// is told, with the part of the page it is in, so the page can go there.
namespace PlanCheck {

enum class Part { Name, Alarm, Steps, Rolling, Prepaid, Plans };

struct Refusal {
    Part part;
    QString text;
    bool operator==(const Refusal&) const = default;
};

std::optional<Refusal> check(const Plan& plan);
// Whether another plan can be added to count plans.
std::optional<Refusal> canAdd(int count);

inline const QString kEmptyName =
    QStringLiteral("名前がありません。\r\nプランの名前を入力してください。");
inline const QString kControlInName =
    QStringLiteral("不正な名前です。\r\n名前に制御文字は使えません。");
inline const QString kLongName = QStringLiteral("名前が長すぎます。\r\n名前は40文字までです。");
inline const QString kBadPercent =
    QStringLiteral("不正なしきい値です。\r\nしきい値は0から100％までです。");
inline const QString kStepsNotRising = QStringLiteral(
    "段階が上がっていません。\r\n各段の容量は上の段より大きく、料金は上の段以上にしてください。");
inline const QString kBadWindow =
    QStringLiteral("不正な日数です。\r\n直近の日数は1から7日で、プランの期間を超えられません。");
inline const QString kBadPrepaidDays = QStringLiteral("不正な日数です。\r\n期間は1日以上です。");
inline const QString kEndBeforeStart =
    QStringLiteral("不正な日付です。\r\n終了日が開始日より前です。");
inline const QString kTooManyPlans =
    QStringLiteral("これ以上追加できません。\r\nプランは8つまでです。");

} // namespace PlanCheck
