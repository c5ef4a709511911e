/*
 * Builds the telephone-charge page and the provider-charge page, then moves their values between
 * the text boxes and the c_CostTEL and c_CostPRB objects of the OptionsContext. LoadOptions fills
 * the boxes from those objects, and ApplyOptions writes them back through
 * OptionsRules::wholeValue, keeping the same box-to-field order in both. The night toggle and the
 * plan buttons fill in preset values when clicked, and a plan click stores the plan at once rather
 * than on OK. Typed keys and these clicks emit changed.
 */
#include "ui/OptionsChargePages.h"

#include "accounting/c_CostPRB.h"
#include "accounting/c_CostTEL.h"
#include "core/AppOptions.h"
#include "core/HeldMessageBox.h"
#include "ui/OptionsBuild.h"
#include "ui/OptionsContext.h"
#include "ui/OptionsRules.h"
#include "ui/OptionsTextBox.h"
#include "ui/ViewFrame.h"

#include <QButtonGroup>
#include <QPushButton>

namespace {

QString whole(std::int32_t value)
{
    return QString::number(value);
}

} // namespace

OptionsChargePages::OptionsChargePages(OptionsContext& context, const OptionsBuild& build,
                                       QWidget* telephone, QWidget* provider)
    : m_context(context)
{
    buildTelephone(build, telephone);
    buildProvider(build, provider);
    // Typing in any of the thirteen boxes enables Apply; the buttons emit changed from their own
    // handlers.
    for (OptionsTextBox* box : m_txtCost)
        connect(box, &OptionsTextBox::keyTyped, this, &OptionsChargePages::changed);
    for (OptionsTextBox* box : m_txtPCost)
        connect(box, &OptionsTextBox::keyTyped, this, &OptionsChargePages::changed);
}

void OptionsChargePages::buildTelephone(const OptionsBuild& b, QWidget* page)
{
    QWidget* f = b.frame(page, "fraTessa12", "電話料金・概算機能設定", 0, 0, 7305, 3105);
    QWidget* inner = b.frame(f, "fraTessa15", "電話料金", 120, 240, 4920, 2700);
    b.label(inner, "時間は 24時間制で入力", 240, 300, "lbl7");
    QWidget* day = b.frame(inner, "fraTessa16", "基本", 120, 600, 4680, 720);
    QWidget* night = b.frame(inner, "fraTessa17", "深夜", 120, 1440, 4680, 1080);
    // The longest text of each box, by index; each box's width follows from it.
    const int maxLength[] = {4, 4, 3, 3, 4, 4};
    // Boxes 0 and 1 go in the day frame and boxes 2 to 5 in the night frame, the order LoadOptions
    // and ApplyOptions also use.
    for (int i = 0; i < 6; ++i)
        m_txtCost[i] =
            b.numberBox(i < 2 ? day : night, QStringLiteral("txtCost%1").arg(i), maxLength[i]);
    b.row(day, 240, 300,
          {m_txtCost[0], QStringLiteral("分間で"), m_txtCost[1], QStringLiteral("円")});
    b.row(night, 240, 300,
          {m_txtCost[2], QStringLiteral("時から"), m_txtCost[3], QStringLiteral("時")});
    b.row(night, 240, 660,
          {m_txtCost[4], QStringLiteral("分間で"), m_txtCost[5], QStringLiteral("円")});

    QWidget* plan = b.frame(f, "fraTessa18", "料金プラン", 5160, 240, 2025, 900);
    m_chkTELEHO = b.button(plan, "chkTELEHO2", "テレホ", 240, 330, 1545);
    // Checkable, so the button stays down and isChecked gives the night flat rate's state.
    m_chkTELEHO->setCheckable(true);
    connect(m_chkTELEHO, &QPushButton::clicked, this, &OptionsChargePages::chkTELEHO_Click);
}

void OptionsChargePages::buildProvider(const OptionsBuild& b, QWidget* page)
{
    QWidget* f = b.frame(page, "fraTessa19", "プロバイダ料金・概算機能設定", 0, 0, 7305, 3105);
    QWidget* inner = b.frame(f, "fraTessa20", "プロバイダ料金", 120, 240, 4920, 2700);
    // Made in the order they are read, top to bottom, which is their tab order.
    const int maxLength[] = {5, 4, 3, 3, 5, 3, 3};
    // Each box keeps its index for LoadOptions and ApplyOptions, whatever the order of creation.
    for (int i : {0, 5, 6, 1, 2, 3, 4})
        m_txtPCost[i] = b.numberBox(inner, QStringLiteral("txtPCost%1").arg(i), maxLength[i]);
    b.row(inner, 240, 300, {QStringLiteral("基本料金"), m_txtPCost[0], QStringLiteral("円")});
    b.row(inner, 240, 720,
          {m_txtPCost[5], QStringLiteral("時から"), m_txtPCost[6], QStringLiteral("時は，固定")});
    b.row(inner, 240, 1140,
          {QStringLiteral("含まれる接続時間は"), m_txtPCost[1], QStringLiteral("時間")});
    b.row(inner, 240, 1560,
          {QStringLiteral("超過料金"), m_txtPCost[2], QStringLiteral("分間で"), m_txtPCost[3],
           QStringLiteral("円")});
    b.row(inner, 240, 1980, {QStringLiteral("上限金額"), m_txtPCost[4], QStringLiteral("円")});

    QWidget* plan = b.frame(f, "fraTessa21", "料金プラン", 5160, 240, 2025, 2700);
    const char* texts[] = {"完全固定", "時間制限固定", "キャップ", "完全従量", "時間帯制限"};
    // A QButtonGroup is exclusive by default, so the checkable plan buttons act like option
    // buttons: only one stays down.
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < OptionsRules::kPlans; ++i) {
        m_optAuto[i] = b.button(plan, QStringLiteral("optAuto%1").arg(i),
                                QString::fromUtf8(texts[i]), 240, 300 + 465 * i, 1545);
        m_optAuto[i]->setCheckable(true);
        group->addButton(m_optAuto[i]);
        // Capturing i by value gives each button its own plan number.
        connect(m_optAuto[i], &QPushButton::clicked, this, [this, i] { optAuto_Click(i); });
    }
}

void OptionsChargePages::LoadOptions()
{
    const c_CostTEL& tel = m_context.CostTEL;
    const std::int32_t telValues[] = {
        tel.cc_TELAddCostMin(),      tel.cc_TELAddCostMoneyPerMin(),
        tel.cc_TELInMidnightTime(),  tel.cc_TELEndMidnightTime(),
        tel.cc_TELMidnightCostMin(), tel.cc_TELMidnightCostMoneyPerMin()};
    // The index order matches ApplyOptions: 0 and 1 the day unit, 2 and 3 the night hours, 4 and 5
    // the night unit.
    for (int i = 0; i < 6; ++i)
        m_txtCost[i]->setText(whole(telValues[i]));

    const c_CostPRB& prb = m_context.CostPRB;
    // A stored plan without a button of its own selects none.
    const int plan = prb.cc_Mode();
    if (plan >= 0 && plan < OptionsRules::kPlans) {
        // setChecked does not emit clicked, so the handler is called by hand to apply the plan's
        // presets and enabled states.
        m_optAuto[plan]->setChecked(true);
        optAuto_Click(plan);
    }
    // These are written after the plan's presets, so the stored values replace the preset texts,
    // while the enabled states the plan set stay.
    const std::int32_t prbValues[] = {prb.cc_PRBBaseCost(),     prb.cc_PRBBaseLimit(),
                                      prb.cc_PRBAddCostMin(),   prb.cc_PRBAddCostMoneyPerMin(),
                                      prb.cc_PRBAddCostLimit(), prb.cc_PRBInFixCost(),
                                      prb.cc_PRBEndFixCost()};
    for (int i = 0; i < 7; ++i)
        m_txtPCost[i]->setText(whole(prbValues[i]));
}

void OptionsChargePages::ApplyOptions()
{
    using OptionsRules::wholeValue;
    // Each box is read through wholeValue, whatever was typed in it.
    auto cost = [this](int i) { return wholeValue(m_txtCost[i]->text()); };
    c_CostTEL& tel = m_context.CostTEL;
    tel.set_cc_TELAddCostMin(cost(0));
    tel.set_cc_TELAddCostMoneyPerMin(cost(1));
    tel.set_cc_TELInMidnightTime(cost(2));
    tel.set_cc_TELEndMidnightTime(cost(3));
    tel.set_cc_TELMidnightCostMin(cost(4));
    tel.set_cc_TELMidnightCostMoneyPerMin(cost(5));

    auto pcost = [this](int i) { return wholeValue(m_txtPCost[i]->text()); };
    // The plan is not written here; optAuto_Click stored it when it was clicked.
    c_CostPRB& prb = m_context.CostPRB;
    prb.set_cc_PRBBaseCost(pcost(0));
    prb.set_cc_PRBBaseLimit(pcost(1));
    prb.set_cc_PRBAddCostMin(pcost(2));
    prb.set_cc_PRBAddCostMoneyPerMin(pcost(3));
    prb.set_cc_PRBAddCostLimit(pcost(4));
    prb.set_cc_PRBInFixCost(pcost(5));
    prb.set_cc_PRBEndFixCost(pcost(6));
}

void OptionsChargePages::chkTELEHO_Click()
{
    // The night flat rate: a night unit of 0 minutes at 0 yen.
    const bool flat = m_chkTELEHO->isChecked();
    // The night hours become 23 and 8 in both states; the night unit becomes 0 and 0 when flat,
    // else 4 and 10.
    m_txtCost[2]->setText(QStringLiteral("23"));
    m_txtCost[3]->setText(QStringLiteral("8"));
    m_txtCost[4]->setText(flat ? QStringLiteral("0") : QStringLiteral("4"));
    m_txtCost[5]->setText(flat ? QStringLiteral("0") : QStringLiteral("10"));
    // While flat, boxes 2 to 5 are disabled so the preset cannot be edited; ApplyOptions still
    // reads them.
    for (int i = 2; i <= 5; ++i)
        m_txtCost[i]->setEnabled(!flat);
    emit changed();
}

void OptionsChargePages::optAuto_Click(int plan)
{
    const OptionsRules::PlanPreset& preset = OptionsRules::planPreset(plan);
    for (int i = 0; i < 6; ++i) {
        // Preset entry i goes to box i + 1: the base cost in box 0 is never touched by a plan, and
        // boxes 5 and 6 take entries 4 and 5.
        m_txtPCost[1 + i]->setText(whole(preset[i].value));
        m_txtPCost[1 + i]->setEnabled(preset[i].enabled);
    }
    // The plan changes at once, not on OK.
    m_context.CostPRB.set_cc_Mode(plan);
    emit changed();
}
