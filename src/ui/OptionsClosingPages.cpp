/*
 * Builds the closing-day page and the initial-value page and ties their controls to the c_Log,
 * c_Time, c_CostTEL and c_CostPRB objects of the OptionsContext. Each of the two closings, index 0
 * for the telephone and 1 for the provider, has a month-end check box paired with a day box.
 * Ticking the check box clears and hides the day. Loading, applying and the leave check all tick
 * it through tickMonthEnd. The month-end flags and the initial values are written as soon as they
 * are set, while the closing days and the time-sum choice wait for ApplyOptions.
 */
#include "ui/OptionsClosingPages.h"

#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "accounting/c_Time.h"
#include "core/AppOptions.h"
#include "core/HeldMessageBox.h"
#include "log/c_Log.h"
#include "platform/MessageBoxService.h"
#include "platform/SoundService.h"
#include "ui/OptionsBuild.h"
#include "ui/OptionsContext.h"
#include "ui/OptionsRules.h"
#include "ui/OptionsTextBox.h"
#include "ui/ViewFrame.h"
#include "ui/vx3defmd.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace {

// A day below 1 (a missing key reads as -1) shows as an empty box.
QString dayText(std::int32_t day)
{
    return day < 1 ? QString() : QString::number(day);
}

} // namespace

OptionsClosingPages::OptionsClosingPages(OptionsContext& context, const OptionsBuild& build,
                                         QWidget* closing, QWidget* initial)
    : m_context(context)
{
    buildClosing(build, closing);
    buildInitial(build, initial);
}

void OptionsClosingPages::buildClosing(const OptionsBuild& b, QWidget* page)
{
    QWidget* f = b.frame(page, "fraTessa22", "締め日設定", 0, 0, 7305, 3105);
    const char* checks[] = {"電話月末締め", "プロバイダ月末締め"};
    const char* frames[] = {"電話料金", "プロバイダ料金"};
    for (int i = 0; i < 2; ++i) {
        // The two rows sit 720 twips apart, at 240 and 960.
        const int top = 240 + 720 * i;
        m_chkClose[i] = b.check(f, QStringLiteral("chkClose%1").arg(i),
                                QString::fromUtf8(checks[i]), 240, top + 210);
        m_fraClose[i] = b.frame(f, QStringLiteral("fraTessa%1").arg(13 + i),
                                QString::fromUtf8(frames[i]), 3000, top, 2400, 660);
        // fixOnLeave is false because txtClose_Left runs the closing-day check when the focus
        // leaves the box.
        m_txtClose[i] = b.numberBox(m_fraClose[i], QStringLiteral("txtClose%1").arg(i), 3, false);
        b.row(m_fraClose[i], 240, 270, {m_txtClose[i], QStringLiteral("日締め")});
        // The captured index tells each handler which closing it acts on.
        connect(m_chkClose[i], &QCheckBox::clicked, this, [this, i] { chkClose_Click(i); });
        connect(m_txtClose[i], &OptionsTextBox::left, this, [this, i] { txtClose_Left(i); });
        connect(m_txtClose[i], &OptionsTextBox::keyTyped, this, &OptionsClosingPages::changed);
    }
    QWidget* sum = b.frame(f, "fraTessa23", "接続時間累計の締め", 240, 1800, 6825, 1080);
    m_optClose[0] = b.option(sum, "optClose0", "電話料金の締めと同じ", 240, 300);
    m_optClose[1] = b.option(sum, "optClose1", "プロバイダ料金の締めと同じ", 240, 630);
}

void OptionsClosingPages::buildInitial(const OptionsBuild& b, QWidget* page)
{
    QWidget* f = b.frame(page, "fraTessa24", "初期値設定", 0, 0, 7305, 3105);
    b.label(f, "これまでの接続時間や金額を設定可能です。", 240, 300, "lbl21");
    const int maxLength[] = {4, 3, 7, 6};
    for (int i = 0; i < 4; ++i) {
        m_txtDef[i] = b.numberBox(f, QStringLiteral("txtDef%1").arg(i), maxLength[i]);
        connect(m_txtDef[i], &OptionsTextBox::keyTyped, this, &OptionsClosingPages::changed);
    }
    // The captions in a column of their own, so the boxes line up beside them.
    const char* captions[] = {"接続時間", "電話料金", "プロバイダ料金"};
    const int tops[] = {720, 1140, 1560};
    int boxesLeft = 0;
    // row returns each caption's right edge plus one gap, and the largest is where all the boxes
    // start: a caption 900 twips wide gives 360 + 900 + 60 = 1320.
    for (int i = 0; i < 3; ++i)
        boxesLeft = std::max(boxesLeft, b.row(f, 360, tops[i], {QString::fromUtf8(captions[i])}));
    b.row(f, boxesLeft, tops[0],
          {m_txtDef[0], QStringLiteral("時間"), m_txtDef[1], QStringLiteral("分")});
    b.row(f, boxesLeft, tops[1], {m_txtDef[2], QStringLiteral("円")});
    b.row(f, boxesLeft, tops[2], {m_txtDef[3], QStringLiteral("円")});
    QPushButton* set = b.button(f, "cmdSetDef", "初期値セット", 360, 2280, 1800);
    connect(set, &QPushButton::clicked, this, &OptionsClosingPages::cmdSetDef_Click);
}

void OptionsClosingPages::LoadOptions()
{
    const c_Log& log = m_context.Log;
    const std::int32_t days[] = {log.TELCloseDay(), log.PRBCloseDay()};
    const bool lastDay[] = {log.TELCloseisLastDay(), log.PRBCloseisLastDay()};
    for (int i = 0; i < 2; ++i) {
        m_txtClose[i]->setText(dayText(days[i]));
        // Ticking also clears the day just shown and hides its frame; a false flag leaves the box
        // as it is.
        if (lastDay[i])
            tickMonthEnd(i);
    }
    // TimeSumCloseFlag true selects the first option and false the second.
    m_optClose[log.TimeSumCloseFlag() ? 0 : 1]->setChecked(true);
}

void OptionsClosingPages::ApplyOptions()
{
    c_Log& log = m_context.Log;
    for (int i = 0; i < 2; ++i) {
        const QString text = m_txtClose[i]->text();
        // An empty box or "0" means no day, so 0 is stored and month-end is ticked; "15" stores
        // 15.
        const bool day = !text.isEmpty() && text != QStringLiteral("0");
        const std::int32_t value = day ? OptionsRules::wholeValue(text) : 0;
        if (i == 0)
            log.set_TELCloseDay(value);
        else
            log.set_PRBCloseDay(value);
        if (!day)
            tickMonthEnd(i);
    }
    log.set_TimeSumCloseFlag(m_optClose[0]->isChecked());
}

void OptionsClosingPages::tickMonthEnd(int index)
{
    // Returning early keeps chkClose_Click from running again for a box that is already ticked.
    if (m_chkClose[index]->isChecked())
        return;
    m_chkClose[index]->setChecked(true);
    chkClose_Click(index);
}

void OptionsClosingPages::chkClose_Click(int index)
{
    const bool monthEnd = m_chkClose[index]->isChecked();
    c_Log& log = m_context.Log;
    if (monthEnd) {
        m_txtClose[index]->clear();
    } else {
        // Unticking restores the day stored in c_Log, not the text that was cleared; a stored day
        // below 1 gives an empty box.
        m_txtClose[index]->setText(dayText(index == 0 ? log.TELCloseDay() : log.PRBCloseDay()));
    }
    // The day frame is disabled and hidden for as long as the closing is at month end.
    m_fraClose[index]->setEnabled(!monthEnd);
    m_fraClose[index]->setVisible(!monthEnd);
    // Month-end closing changes at once, not on OK.
    if (index == 0)
        log.set_TELCloseisLastDay(monthEnd);
    else
        log.set_PRBCloseisLastDay(monthEnd);
    emit changed();
}

void OptionsClosingPages::txtClose_Left(int index)
{
    const OptionsRules::ClosingDay r = OptionsRules::checkClosingDay(m_txtClose[index]->text());
    // The checked text goes back first; a month-end result then ticks the box, which clears it
    // again.
    m_txtClose[index]->setText(r.text);
    if (r.monthEnd)
        tickMonthEnd(index);
    // beep and message are separate flags of the result, so a bad day can give either or both.
    if (r.beep)
        vx3defmd::PlayBeep(m_context.sound, SoundService::Warning);
    if (r.message)
        vx3defmd::ApiMsgBox(m_context.MessageBoxes, OptionsRules::kBadDayMessage,
                            MessageBoxService::Exclamation);
}

void OptionsClosingPages::cmdSetDef_Click()
{
    auto text = [this](int i) { return OptionsRules::narrowDigits(m_txtDef[i]->text()); };
    // The hour and minute boxes go together to both c_Time and c_CostPRB when either one is
    // filled; the other is passed as it is, possibly empty.
    if (!text(0).isEmpty() || !text(1).isEmpty()) {
        m_context.Time.SetAccSumInit(text(0), text(1), QStringLiteral("00"));
        m_context.CostPRB.SetLimitMemInit(text(0), text(1), QStringLiteral("00"));
    }
    // Each cost is written only when its box holds text; like the times, it takes effect at once
    // and emits no changed.
    if (!text(2).isEmpty())
        m_context.CostTEL.set_TEL_SumCost(OptionsRules::wholeValue(text(2)));
    if (!text(3).isEmpty())
        m_context.CostPRB.set_PRB_SumCost(OptionsRules::wholeValue(text(3)));
}
