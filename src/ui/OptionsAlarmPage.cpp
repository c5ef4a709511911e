/*
 * Builds the connection-time alarm page and moves its values between the controls and the
 * c_ConnTimeClose in the options context. LoadOptions fills the controls and ApplyOptions writes
 * them back. LoadRestFlag and ApplyRestFlag do the same for the Rest flag of AppOptions.
 * m_optAlarm holds two groups of three radio buttons: indices 0–2 are the action and 3–5 the unit.
 * Clicking a text box checks its number; a bad one shows an error label, beeps and is reset to 30.
 */
#include "ui/OptionsAlarmPage.h"

#include "accounting/c_ConnTimeClose.h"
#include "core/AppOptions.h"
#include "core/HeldMessageBox.h"
#include "platform/SoundService.h"
#include "ui/OptionsBuild.h"
#include "ui/OptionsContext.h"
#include "ui/OptionsRules.h"
#include "ui/OptionsTextBox.h"
#include "ui/ViewFonts.h"
#include "ui/ViewFrame.h"
#include "ui/vx3defmd.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

OptionsAlarmPage::OptionsAlarmPage(OptionsContext& context, const OptionsBuild& b, QWidget* page)
    : m_context(context)
{
    QWidget* f = b.frame(page, "fraTessa8", "接続時間アラーム", 0, 0, 7305, 3105);
    m_txtAlarm[0] = b.numberBox(f, "txtAlarm0", 4);
    // The unit and the action are two groups, each in a frame of its own.
    QWidget* units = b.frame(f, "fraTessa9", QString(), 0, 0, 2250, 450);
    const char* unitTexts[] = {"時間", "分", "秒"};
    for (int i = 0; i < 3; ++i)
        m_optAlarm[3 + i] = b.option(units, QStringLiteral("optAlarm%1").arg(3 + i),
                                     QString::fromUtf8(unitTexts[i]), 0, 0);
    // The unit buttons sit in a row inside their own frame, which then sits in the row of the time
    // box.
    b.row(units, 90, 120, {m_optAlarm[3], m_optAlarm[4], m_optAlarm[5]});
    b.row(f, 120, 300,
          {QStringLiteral("接続後"), m_txtAlarm[0], units, QStringLiteral("経過で，")});

    QWidget* actions = b.frame(f, "fraTessa10", QString(), 4560, 150, 2625, 1110);
    const char* actionTexts[] = {"知らせるだけ", "切断可能なダイアログ表示", "強制切断"};
    for (int i = 0; i < 3; ++i)
        m_optAlarm[i] = b.option(actions, QStringLiteral("optAlarm%1").arg(i),
                                 QString::fromUtf8(actionTexts[i]), 120, 210 + 285 * i);
    // Each group of three is exclusive on its own: one action and one unit can both be checked.
    for (int group = 0; group < 2; ++group) {
        auto* g = new QButtonGroup(this);
        for (int i = 0; i < 3; ++i)
            g->addButton(m_optAlarm[group * 3 + i]);
    }

    b.label(f, "最大 24時間　：0 でタイマー停止", 240, 780, "lbl4");
    m_txtAlarm[1] = b.numberBox(f, "txtAlarm1", 4);
    b.row(f, 120, 1320,
          {QStringLiteral("延長後は"), m_txtAlarm[1], QStringLiteral("分ごとにアラーム")});
    // The label stays hidden until txtAlarm_Click finds text that is not a number.
    m_lblError = b.label(f, "数値エラーです！デフォルトに戻ります。", 3000, 1365, "lbl6");
    m_lblError->setFont(ViewFonts::proportionalJapanese(8.25, true));
    m_lblError->adjustSize();
    m_lblError->hide();

    QWidget* extra = b.frame(f, "fraTessa11", "追加機能：", 120, 1680, 7065, 1380);
    m_chkAlarm[0] = b.check(extra, "chkAlarm0", "テレホ時間中は感知しない", 120, 240);
    m_chkAlarm[1] = b.check(extra, "chkAlarm1", "深夜時間終了一分前で強制切断", 120, 510);
    b.label(extra, "[ ※ただし時計が正確であると仮定して ]", 3000, 540, "lbl5");
    m_chkAlarm[2] = b.check(extra, "chkAlarm2", "自動延長機能を使う", 120, 780);
    m_chkRest = b.check(extra, "chkEasy2", "アラームは残り時間表示", 120, 1050);

    // Checkbox clicks and keys typed into either box emit changed.
    for (QCheckBox* box : m_chkAlarm)
        connect(box, &QCheckBox::clicked, this, &OptionsAlarmPage::changed);
    for (int i = 0; i < 2; ++i) {
        OptionsTextBox* box = m_txtAlarm[i];
        connect(box, &OptionsTextBox::keyTyped, this, &OptionsAlarmPage::changed);
        connect(box, &OptionsTextBox::clicked, this, [this, i] { txtAlarm_Click(i); });
    }
}

void OptionsAlarmPage::LoadRestFlag()
{
    m_chkRest->setChecked(m_context.AppOptions.Rest);
}

void OptionsAlarmPage::ApplyRestFlag()
{
    m_context.AppOptions.Rest = m_chkRest->isChecked();
}

void OptionsAlarmPage::LoadOptions()
{
    const c_ConnTimeClose& alarm = m_context.ConnTimeClose;
    // A stored action without a button of its own selects none.
    const int action = alarm.DialogOptions();
    if (action >= 0 && action <= 2)
        m_optAlarm[action]->setChecked(true);
    // IntervalFlagV is an offset into the unit buttons: 0 hours, 1 minutes, 2 seconds, in the
    // order they were created.
    m_optAlarm[3 + alarm.IntervalFlagV()]->setChecked(true);
    m_txtAlarm[0]->setText(QString::number(alarm.IntervalValue()));
    // IntervalNext is formatted with four decimals and passed through NumTextFix before it is
    // shown.
    m_txtAlarm[1]->setText(
        OptionsRules::NumTextFix(QString::number(alarm.IntervalNext(), 'f', 4)).text);
    m_chkAlarm[0]->setChecked(alarm.ConTimeupInfoTELEHOonoff());
    m_chkAlarm[1]->setChecked(alarm.ConTimeupInfoFORTH());
    m_chkAlarm[2]->setChecked(alarm.ReDialog());
}

void OptionsAlarmPage::ApplyOptions()
{
    c_ConnTimeClose& alarm = m_context.ConnTimeClose;
    // With no unit button checked, the stored unit is kept and only the value changes.
    const int unit = OptionsBuild::checkedIndex(&m_optAlarm[3], 3);
    alarm.ChangeEndInterval(unit < 0 ? alarm.IntervalFlagV() : unit,
                            OptionsRules::realValue(m_txtAlarm[0]->text()));
    // No checked action leaves the stored one, which matches LoadOptions checking nothing for an
    // action out of range.
    const int action = OptionsBuild::checkedIndex(m_optAlarm.data(), 3);
    if (action >= 0)
        alarm.set_DialogOptions(action);
    alarm.set_IntervalNext(OptionsRules::realValue(m_txtAlarm[1]->text()));
    alarm.set_ConTimeupInfoTELEHOonoff(m_chkAlarm[0]->isChecked());
    alarm.set_ConTimeupInfoFORTH(m_chkAlarm[1]->isChecked());
    alarm.set_ReDialog(m_chkAlarm[2]->isChecked());
}

void OptionsAlarmPage::txtAlarm_Click(int index)
{
    OptionsTextBox* box = m_txtAlarm[index];
    // A number only hides the error label; the text is left as typed.
    if (OptionsRules::isNumber(box->text())) {
        m_lblError->hide();
        return;
    }
    m_lblError->show();
    vx3defmd::PlayBeep(m_context.sound, SoundService::Warning);
    // The reset text is written without emitting changed.
    box->setText(QStringLiteral("30"));
}
