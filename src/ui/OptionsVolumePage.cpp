#include "ui/OptionsVolumePage.h"

#include "accounting/c_CostVOL.h"
#include "accounting/c_Volume.h"
#include "core/AppOptions.h"
#include "core/HeldMessageBox.h"
#include "platform/MessageBoxService.h"
#include "platform/SoundService.h"
#include "ui/OptionsBuild.h"
#include "ui/OptionsContext.h"
#include "ui/OptionsMeteredLinks.h"
#include "ui/OptionsRules.h"
#include "ui/OptionsTextBox.h"
#include "ui/ViewFrame.h"
#include "ui/vx3defmd.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace {

const QString kAllowanceHint = QStringLiteral("1GB = 1000MB，0 で上限なし");

// A day below 1 (a missing key reads as -1) shows as an empty box.
QString dayText(std::int32_t day)
{
    return day < 1 ? QString() : QString::number(day);
}

} // namespace

OptionsVolumePage::OptionsVolumePage(OptionsContext& context, const OptionsBuild& b, QWidget* page)
    : m_context(context)
{
    QWidget* f = b.frame(page, "fraVol0", "通信量設定", 0, 0, 7305, 3105);
    // Made in the order they are read, top to bottom, which is their tab order.
    const int maxLength[] = {9, 6, 6, 7, 3, 3}; // 99999.999 GB
    auto numberBox = [&](QWidget* parent, int i) {
        m_txtVol[i] = b.numberBox(parent, QStringLiteral("txtVol%1").arg(i), maxLength[i]);
        connect(m_txtVol[i], &OptionsTextBox::keyTyped, this, &OptionsVolumePage::changed);
        return m_txtVol[i];
    };
    // The allowance takes decimals in either unit: its own box and check.
    m_txtVol[0] = b.decimalBox(f, QStringLiteral("txtVol0"), maxLength[0]);
    connect(m_txtVol[0], &OptionsTextBox::keyTyped, this, &OptionsVolumePage::changed);
    connect(m_txtVol[0], &QLineEdit::textChanged, this, &OptionsVolumePage::checkAllowance);
    const char* units[] = {"MB", "GB"};
    auto* unitGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_optVolUnit[i] = b.option(f, QStringLiteral("optVolUnit%1").arg(i), units[i], 0, 0);
        unitGroup->addButton(m_optVolUnit[i]);
        connect(m_optVolUnit[i], &QRadioButton::clicked, this,
                [this, i] { optVolUnit_Click(i == 1); });
    }
    // The hint beside the unit turns into the error line, in bold, while the
    // box holds what the plan cannot.
    m_lblVolAllowance = b.label(f, kAllowanceHint, 0, 0, "lblVolAllowance");
    b.row(f, 240, 240,
          {QStringLiteral("月の上限"), m_txtVol[0], m_optVolUnit[0], m_optVolUnit[1],
           m_lblVolAllowance});
    m_chkVolClose = b.check(f, "chkVolClose", "月末締め", 240, 700);
    m_fraVolClose = b.frame(f, "fraVolClose", QString(), 1560, 600, 1500, 480);
    m_txtVolClose = b.numberBox(m_fraVolClose, "txtVolClose", 3, false);
    b.row(m_fraVolClose, 120, 135, {m_txtVolClose, QStringLiteral("日締め")});
    m_chkVolRecord = b.check(f, "chkVolRecord", "接続記録(CSV)を保存する", 3780, 700);
    connect(m_chkVolClose, &QCheckBox::clicked, this, [this] {
        chkVolClose_Click();
        emit changed();
    });
    connect(m_txtVolClose, &OptionsTextBox::left, this, &OptionsVolumePage::txtVolClose_Left);
    connect(m_txtVolClose, &OptionsTextBox::keyTyped, this, &OptionsVolumePage::changed);
    connect(m_chkVolRecord, &QCheckBox::clicked, this, &OptionsVolumePage::changed);
    m_links = new OptionsMeteredLinks(context, b, f, 6120, 640);
    connect(m_links, &OptionsMeteredLinks::changed, this, &OptionsVolumePage::changed);

    QWidget* over = b.frame(f, "fraVol1", "上限を超えたら", 120, 1110, 3420, 1920);
    const char* overTexts[] = {"速度制限（料金なし）", "超過分を課金"};
    auto* overGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_optVolOver[i] = b.option(over, QStringLiteral("optVolOver%1").arg(i),
                                   QString::fromUtf8(overTexts[i]), 120, 270 + 300 * i);
        overGroup->addButton(m_optVolOver[i]);
        connect(m_optVolOver[i], &QRadioButton::clicked, this, [this, i] {
            showOver(i);
            emit changed();
        });
    }
    b.row(
        over, 360, 900,
        {numberBox(over, 1), QStringLiteral("MBごとに"), numberBox(over, 2), QStringLiteral("円")});
    b.row(over, 360, 1260, {QStringLiteral("上限金額"), numberBox(over, 3), QStringLiteral("円")});
    b.label(over, "0 で上限なし", 360, 1620, "lblVol1");

    QWidget* alarm = b.frame(f, "fraVol2", "通信量アラーム", 3660, 1110, 3525, 1920);
    b.row(alarm, 120, 240,
          {QStringLiteral("上限の"), numberBox(alarm, 4), QStringLiteral("%と"),
           numberBox(alarm, 5), QStringLiteral("%で，")});
    const char* actionTexts[] = {"知らせるだけ", "切断可能なダイアログ表示", "強制切断"};
    auto* actionGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_optVolAlarm[i] = b.option(alarm, QStringLiteral("optVolAlarm%1").arg(i),
                                    QString::fromUtf8(actionTexts[i]), 240, 570 + 270 * i);
        actionGroup->addButton(m_optVolAlarm[i]);
        connect(m_optVolAlarm[i], &QRadioButton::clicked, this, &OptionsVolumePage::changed);
    }
    m_chkVolNight = b.check(alarm, "chkVolNight", "テレホ時間中は感知しない", 120, 1400);
    b.label(alarm, "[ 明けてから知らせます ]", 360, 1680, "lblVol2");
    connect(m_chkVolNight, &QCheckBox::clicked, this, &OptionsVolumePage::changed);
}

void OptionsVolumePage::LoadOptions()
{
    const c_CostVOL& vol = m_context.CostVOL;
    m_shownInGB = vol.AllowGB();
    m_optVolUnit[m_shownInGB ? 1 : 0]->setChecked(true);
    m_txtVol[0]->setText(OptionsRules::allowanceText(vol.AllowMB(), m_shownInGB));
    m_optVolOver[vol.OverMode()]->setChecked(true);
    showOver(vol.OverMode());
    const std::int32_t values[] = {vol.BlockMB(), vol.BlockYen(), vol.CapYen(), vol.AlarmPercent(0),
                                   vol.AlarmPercent(1)};
    for (int i = 1; i < 6; ++i)
        m_txtVol[i]->setText(QString::number(values[i - 1]));
    m_optVolAlarm[vol.DialogOptions()]->setChecked(true);
    m_chkVolNight->setChecked(vol.QuietAtNight());

    const c_Volume& volume = m_context.Volume;
    m_txtVolClose->setText(dayText(volume.CloseDay()));
    m_chkVolClose->setChecked(volume.CloseIsLastDay());
    chkVolClose_Click();
    m_chkVolRecord->setChecked(volume.RecordOn());
    m_links->LoadOptions();
}

bool OptionsVolumePage::allowanceHeld() const
{
    return OptionsRules::allowanceMB(m_txtVol[0]->text(), m_shownInGB).has_value();
}

void OptionsVolumePage::refuseAllowance()
{
    vx3defmd::PlayBeep(m_context.sound, SoundService::Warning);
    m_txtVol[0]->setFocus(Qt::OtherFocusReason);
    m_txtVol[0]->selectAll();
}

void OptionsVolumePage::ApplyOptions()
{
    using OptionsRules::wholeValue;
    c_CostVOL& vol = m_context.CostVOL;
    if (const std::optional<std::int32_t> mb =
            OptionsRules::allowanceMB(m_txtVol[0]->text(), m_shownInGB)) {
        vol.set_AllowGB(m_shownInGB);
        vol.set_AllowMB(*mb);
    }
    vol.set_OverMode(OptionsBuild::checkedIndex(m_optVolOver.data(), 2));
    vol.set_BlockMB(wholeValue(m_txtVol[1]->text()));
    vol.set_BlockYen(wholeValue(m_txtVol[2]->text()));
    vol.set_CapYen(wholeValue(m_txtVol[3]->text()));
    vol.set_AlarmPercent(0, wholeValue(m_txtVol[4]->text()));
    vol.set_AlarmPercent(1, wholeValue(m_txtVol[5]->text()));
    vol.set_DialogOptions(OptionsBuild::checkedIndex(m_optVolAlarm.data(), 3));
    vol.set_QuietAtNight(m_chkVolNight->isChecked());

    c_Volume& volume = m_context.Volume;
    const QString day = m_txtVolClose->text();
    const bool fixedDay = !day.isEmpty() && day != QStringLiteral("0");
    if (!fixedDay)
        tickMonthEnd();
    volume.set_CloseDay(fixedDay ? OptionsRules::wholeValue(day) : 0);
    volume.set_CloseIsLastDay(m_chkVolClose->isChecked());
    volume.set_RecordOn(m_chkVolRecord->isChecked());
    m_links->ApplyOptions();
    // What the plan made of the boxes (a block of 0 MB is the default again).
    LoadOptions();
}

void OptionsVolumePage::optVolUnit_Click(bool gigabytes)
{
    if (gigabytes == m_shownInGB)
        return;
    // The box keeps the amount typed, written in the other unit to the last digit.
    m_shownInGB = gigabytes;
    m_txtVol[0]->setText(OptionsRules::allowanceInUnit(m_txtVol[0]->text(), gigabytes));
    checkAllowance();
    emit changed();
}

void OptionsVolumePage::checkAllowance()
{
    const bool held = allowanceHeld();
    QFont font = m_lblVolAllowance->font();
    font.setBold(!held);
    m_lblVolAllowance->setFont(font);
    m_lblVolAllowance->setText(held ? kAllowanceHint : OptionsRules::kBadAllowanceMessage);
    m_lblVolAllowance->adjustSize();
}

void OptionsVolumePage::showOver(int over)
{
    // The block boxes count only for a charge per block.
    for (int i : {1, 2, 3})
        m_txtVol[i]->setEnabled(over == c_CostVOL::PerBlock);
}

void OptionsVolumePage::tickMonthEnd()
{
    if (m_chkVolClose->isChecked())
        return;
    m_chkVolClose->setChecked(true);
    chkVolClose_Click();
    emit changed();
}

void OptionsVolumePage::chkVolClose_Click()
{
    const bool monthEnd = m_chkVolClose->isChecked();
    if (monthEnd)
        m_txtVolClose->clear();
    else if (m_txtVolClose->text().isEmpty())
        m_txtVolClose->setText(dayText(m_context.Volume.CloseDay()));
    m_fraVolClose->setEnabled(!monthEnd);
    m_fraVolClose->setVisible(!monthEnd);
}

void OptionsVolumePage::txtVolClose_Left()
{
    const OptionsRules::ClosingDay r = OptionsRules::checkClosingDay(m_txtVolClose->text());
    m_txtVolClose->setText(r.text);
    if (r.monthEnd)
        tickMonthEnd();
    if (r.beep)
        vx3defmd::PlayBeep(m_context.sound, SoundService::Warning);
    if (r.message)
        vx3defmd::ApiMsgBox(m_context.MessageBoxes, OptionsRules::kBadDayMessage,
                            MessageBoxService::Exclamation);
}
