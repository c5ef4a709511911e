/*
 * Builds the volume page's widgets, holds a copy of the plan book, and moves each plan between
 * that copy and the boxes. LoadOptions copies the context's plans into m_book and m_loaded, then
 * fillPlanList and showPlan fill the boxes for plan m_current. Before the page leaves a plan
 * (switching, adding, editing data bought, checking, applying), takePlan writes the boxes back
 * into that plan in m_book. plansHeld checks every plan and keeps the first refusal for refuse to
 * show. ApplyOptions stores the copy, merges in month state the page left alone, and reloads from
 * the store.
 */
#include "ui/OptionsVolumePage.h"

#include "accounting/PlanBookEdit.h"
#include "accounting/PlanStore.h"
#include "accounting/c_CostVOL.h"
#include "accounting/c_Volume.h"
#include "common/Twips.h"
#include "core/HeldMessageBox.h"
#include "platform/MessageBoxService.h"
#include "platform/SoundService.h"
#include "ui/OptionsBuild.h"
#include "ui/OptionsContext.h"
#include "ui/OptionsMeteredLinks.h"
#include "ui/OptionsPlanEntries.h"
#include "ui/OptionsPlanShapes.h"
#include "ui/OptionsRules.h"
#include "ui/OptionsTextBox.h"
#include "ui/PlanNames.h"
#include "ui/ViewFrame.h"
#include "ui/frmDataBought.h"
#include "ui/vx3defmd.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// Shown on the allowance's error line while the box holds an amount; checkAllowance swaps it with
// kBadAllowanceMessage, in bold, otherwise.
const QString kAllowanceHint = QStringLiteral("1GB = 1000MB，0 で上限なし");
// %1 is the plan's shown name and %2 the count from PlanBookEdit::entriesOf; removePlan fills both
// in.
const QString kRemoveQuestion = QStringLiteral(
    "プラン「%1」を削除します。\r\nこのプランの接続 %2 件はどのプランにも数えなくなります。"
    "\r\nよろしいですか？");

// The shape combo's current index is compared with these three constants, so its items (月額, 段階制,
// 前払い) must stay in the constants' order.
constexpr int kMonthly = OptionsPlanShapes::kMonthly;
constexpr int kSteps = OptionsPlanShapes::kSteps;
constexpr int kPrepaid = OptionsPlanShapes::kPrepaid;
// plan.allowance is held in bytes; showPlan divides by this to get whole megabytes for the box,
// and takePlan multiplies the parsed megabytes back.
constexpr std::uint64_t kBytesPerMB = c_CostVOL::kBytesPerMB;

// A day below 1 (a missing key reads as -1) shows as an empty box.
QString dayText(std::int32_t day)
{
    // For example, a day of 0 or -1 gives "", and 15 gives "15".
    return day < 1 ? QString() : QString::number(day);
}

} // namespace

OptionsVolumePage::OptionsVolumePage(OptionsContext& context, const OptionsBuild& b, QWidget* page)
    : m_context(context), m_build(b)
{
    QWidget* f = b.frame(page, "fraVol0", "通信量設定", 0, 0, 7305, 3105);
    // Made in the order they are read, top to bottom, which is their tab order.
    buildPlans(b, f);
    // The allowance takes decimals in either unit: its own box and check.
    m_txtVol[0] = b.decimalBox(f, QStringLiteral("txtVol0"), 9); // 99999.999 GB
    // textChanged also fires on setText from showPlan and optVolUnit_Click, so the error line
    // follows loaded text as well as typing; keyTyped is what enables Apply.
    connect(m_txtVol[0], &OptionsTextBox::keyTyped, this, &OptionsVolumePage::changed);
    connect(m_txtVol[0], &QLineEdit::textChanged, this, &OptionsVolumePage::checkAllowance);
    const char* units[] = {"MB", "GB"};
    auto* unitGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_optVolUnit[i] = b.option(f, QStringLiteral("optVolUnit%1").arg(i), units[i], 0, 0);
        unitGroup->addButton(m_optVolUnit[i]);
        // Button 1 is GB, so i == 1 asks for gigabytes.
        connect(m_optVolUnit[i], &QRadioButton::clicked, this,
                [this, i] { optVolUnit_Click(i == 1); });
    }
    // The hint beside the unit turns into the error line, in bold, while the
    // box holds what the plan cannot.
    m_lblVolAllowance = b.label(f, kAllowanceHint, 0, 0, "lblVolAllowance");
    QLabel* caption = b.label(f, QStringLiteral("月の上限"), 0, 0, "lblVolAllowTo");
    b.row(f, 240, 540, {caption, m_txtVol[0], m_optVolUnit[0], m_optVolUnit[1], m_lblVolAllowance});
    // The same five widgets as the row, kept so showShape can hide or show them together.
    m_allowanceRow = {caption, m_txtVol[0], m_optVolUnit[0], m_optVolUnit[1], m_lblVolAllowance};

    m_chkVolClose = b.check(f, "chkVolClose", "月末締め", 240, 880);
    // No frame around the day: the page has no room for one.
    m_fraVolClose = new QWidget(f);
    m_fraVolClose->setObjectName(QStringLiteral("fraVolClose"));
    // A plain widget placed beside the month-end check, so the day box and its caption can be
    // enabled and hidden as one.
    m_fraVolClose->setGeometry(Twips::rect(1560, 860, 1500, OptionsBuild::kBoxHeight));
    m_txtVolClose = b.numberBox(m_fraVolClose, "txtVolClose", 3, false);
    b.row(m_fraVolClose, 120, 0, {m_txtVolClose, QStringLiteral("日締め")});
    m_chkVolRecord = b.check(f, "chkVolRecord", "接続記録(CSV)を保存する", 3780, 880);
    // The click handler runs before changed, so the day box is already cleared or restored when
    // Apply is enabled.
    connect(m_chkVolClose, &QCheckBox::clicked, this, [this] {
        chkVolClose_Click();
        emit changed();
    });
    // left is not emitted when another window takes the focus, so the day check runs only on a
    // real leaving of the box.
    connect(m_txtVolClose, &OptionsTextBox::left, this, &OptionsVolumePage::txtVolClose_Left);
    connect(m_txtVolClose, &OptionsTextBox::keyTyped, this, &OptionsVolumePage::changed);
    connect(m_chkVolRecord, &QCheckBox::clicked, this, &OptionsVolumePage::changed);
    m_links = new OptionsMeteredLinks(context, b, f, 6120, 830);
    connect(m_links, &OptionsMeteredLinks::changed, this, &OptionsVolumePage::changed);

    buildShapes(b, f);
    buildAlarm(b, f);
}

OptionsVolumePage::~OptionsVolumePage() = default;

void OptionsVolumePage::buildPlans(const OptionsBuild& b, QWidget* f)
{
    // The list's own box renames the plan shown.
    m_cmbVolPlan = new QComboBox(f);
    m_cmbVolPlan->setObjectName(QStringLiteral("cmbVolPlan"));
    m_cmbVolPlan->setEditable(true);
    m_cmbVolPlan->setInsertPolicy(QComboBox::NoInsert);
    m_cmbVolPlan->resize(Twips::size(1500, 330));
    auto* add =
        b.button(f, QStringLiteral("cmdVolPlanAdd"), QStringLiteral("追加"), 0, 0, 540, 330);
    m_cmdVolPlanRemove =
        b.button(f, QStringLiteral("cmdVolPlanRemove"), QStringLiteral("削除"), 0, 0, 540, 330);
    m_cmbVolShape = new QComboBox(f);
    m_cmbVolShape->setObjectName(QStringLiteral("cmbVolShape"));
    m_cmbVolShape->addItems(
        {QStringLiteral("月額"), QStringLiteral("段階制"), QStringLiteral("前払い")});
    m_cmbVolShape->resize(Twips::size(1050, 330));
    // The row's returned right edge places the entries and the data-bought button after the plan
    // controls.
    const int right = b.row(f, 120, 220,
                            {QStringLiteral("プラン"), m_cmbVolPlan, add, m_cmdVolPlanRemove,
                             QStringLiteral("形"), m_cmbVolShape});
    m_entries = new OptionsPlanEntries(m_context, b, f, m_book, right + 60, 205);
    auto* bought = b.button(f, QStringLiteral("cmdVolBought"), QStringLiteral("追加チャージ…"),
                            right + 1170, 205, 1260, 330);

    // fillPlanList blocks this combo's signals, so only a user's choice or refuse's
    // setCurrentIndex reaches selectPlan.
    connect(m_cmbVolPlan, &QComboBox::currentIndexChanged, this, &OptionsVolumePage::selectPlan);
    // textEdited fires only on typing, not on setItemText, so renamePlan does not call itself.
    connect(m_cmbVolPlan->lineEdit(), &QLineEdit::textEdited, this, &OptionsVolumePage::renamePlan);
    connect(add, &QPushButton::clicked, this, &OptionsVolumePage::addPlan);
    connect(m_cmdVolPlanRemove, &QPushButton::clicked, this, &OptionsVolumePage::removePlan);
    // activated fires only on a user's choice, so the setCurrentIndex in showPlan does not emit
    // changed; showPlan calls showShape itself.
    connect(m_cmbVolShape, &QComboBox::activated, this, [this](int shape) {
        showShape(shape);
        emit changed();
    });
    connect(m_entries, &OptionsPlanEntries::changed, this, &OptionsVolumePage::changed);
    connect(bought, &QPushButton::clicked, this, &OptionsVolumePage::editBought);
}

void OptionsVolumePage::buildShapes(const OptionsBuild& b, QWidget* f)
{
    constexpr int kTop = 1200;
    constexpr int kHeight = 1515;
    QWidget* over = b.frame(f, "fraVol1", "上限を超えたら", 120, kTop, 3420, kHeight);
    const char* overTexts[] = {"速度制限（料金なし）", "超過分を課金"};
    auto* overGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_optVolOver[i] = b.option(over, QStringLiteral("optVolOver%1").arg(i),
                                   QString::fromUtf8(overTexts[i]), 0, 0);
        overGroup->addButton(m_optVolOver[i]);
        // takePlan stores the checked button's index as plan.over, and showPlan checks button 1
        // for c_CostVOL::PerBlock, so button 1 must stand for PerBlock.
        connect(m_optVolOver[i], &QRadioButton::clicked, this, [this, i] {
            showOver(i);
            emit changed();
        });
    }
    b.row(over, 120, 180, {m_optVolOver[0], m_optVolOver[1]});
    // numberBox fills m_txtVol[i] by its index: 1 block size, 2 block price, then 3 the cap on the
    // next row.
    b.row(over, 360, 480,
          {numberBox(b, over, 1), QStringLiteral("MBごとに"), numberBox(b, over, 2),
           QStringLiteral("円")});
    b.row(over, 360, 810,
          {QStringLiteral("上限金額"), numberBox(b, over, 3), QStringLiteral("円"),
           QStringLiteral("0 で上限なし")});
    m_txtVolPrice = b.numberBox(over, QStringLiteral("txtVolPrice"), 6);
    m_chkVolCarry = b.check(over, QStringLiteral("chkVolCarry"), QStringLiteral("繰越する"), 0, 0);
    b.row(over, 120, 1140,
          {QStringLiteral("月額"), m_txtVolPrice, QStringLiteral("円"), m_chkVolCarry});

    m_shapes = new OptionsPlanShapes(b, f, over, 120, kTop, 3420, kHeight);
    connect(m_shapes, &OptionsPlanShapes::changed, this, &OptionsVolumePage::changed);
    connect(m_txtVolPrice, &OptionsTextBox::keyTyped, this, &OptionsVolumePage::changed);
    connect(m_chkVolCarry, &QCheckBox::clicked, this, &OptionsVolumePage::changed);
}

void OptionsVolumePage::buildAlarm(const OptionsBuild& b, QWidget* f)
{
    QWidget* alarm = b.frame(f, "fraVol2", "通信量アラーム", 3660, 1200, 3525, 1845);
    // Boxes 4 and 5 are the two alarm thresholds, in percent of the allowance.
    b.row(alarm, 120, 180,
          {QStringLiteral("上限の"), numberBox(b, alarm, 4), QStringLiteral("%と"),
           numberBox(b, alarm, 5), QStringLiteral("%で，")});
    const char* actionTexts[] = {"知らせるだけ", "切断可能なダイアログ表示", "強制切断"};
    auto* actionGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        // The three action buttons stack at 500, 770 and 1040; their index is stored as
        // plan.action.
        m_optVolAlarm[i] = b.option(alarm, QStringLiteral("optVolAlarm%1").arg(i),
                                    QString::fromUtf8(actionTexts[i]), 240, 500 + 270 * i);
        actionGroup->addButton(m_optVolAlarm[i]);
        connect(m_optVolAlarm[i], &QRadioButton::clicked, this, &OptionsVolumePage::changed);
    }
    m_chkVolNight = b.check(alarm, "chkVolNight", "テレホ時間中は感知しない", 120, 1310);
    b.label(alarm, "[ 明けてから知らせます ]", 360, 1590, "lblVol2");
    connect(m_chkVolNight, &QCheckBox::clicked, this, &OptionsVolumePage::changed);
}

QWidget* OptionsVolumePage::numberBox(const OptionsBuild& b, QWidget* parent, int i)
{
    // Indexed by box number, so the cap (3) takes 7 digits and each threshold (4, 5) 3.
    const int maxLength[] = {9, 6, 6, 7, 3, 3};
    m_txtVol[i] = b.numberBox(parent, QStringLiteral("txtVol%1").arg(i), maxLength[i]);
    connect(m_txtVol[i], &OptionsTextBox::keyTyped, this, &OptionsVolumePage::changed);
    return m_txtVol[i];
}

void OptionsVolumePage::LoadOptions()
{
    // m_book is edited until Apply; m_loaded stays as loaded so keepMonthState can tell what the
    // page changed.
    m_book = m_context.plans;
    m_loaded = m_book;
    // Keeps the selection across a reload when it still exists; with 3 plans and m_current 5 it
    // becomes 2.
    m_current = std::clamp(m_current, 0, static_cast<int>(m_book.plans.size()) - 1);
    m_refusal.reset();
    fillPlanList();
    showPlan();
    m_chkVolRecord->setChecked(m_context.Volume.RecordOn());
    m_links->LoadOptions();
}

void OptionsVolumePage::fillPlanList()
{
    // Without the blocker, clear and setCurrentIndex would call selectPlan and take the boxes into
    // the wrong plan.
    const QSignalBlocker quiet(m_cmbVolPlan);
    m_cmbVolPlan->clear();
    m_cmbVolPlan->addItems(PlanNames::list(m_book));
    m_cmbVolPlan->setCurrentIndex(m_current);
    // The first plan is every new entry's: it stays.
    m_cmdVolPlanRemove->setEnabled(m_current > 0);
}

void OptionsVolumePage::showPlan()
{
    const Plan& plan = m_book.plans[static_cast<std::size_t>(m_current)];
    // Set before setText so the checkAllowance run by textChanged reads the text in the plan's own
    // unit.
    m_shownInGB = plan.allowanceInGB;
    m_optVolUnit[m_shownInGB ? 1 : 0]->setChecked(true);
    m_txtVol[0]->setText(OptionsRules::allowanceText(
        static_cast<std::int32_t>(plan.allowance / kBytesPerMB), m_shownInGB));
    m_optVolOver[plan.over == c_CostVOL::PerBlock ? 1 : 0]->setChecked(true);
    showOver(plan.over);
    // values[i - 1] goes into box i, matching the box order of m_txtVol.
    const std::int32_t values[] = {plan.blockMB, plan.blockYen, plan.capYen, plan.alarmPercent[0],
                                   plan.alarmPercent[1]};
    for (int i = 1; i < 6; ++i)
        m_txtVol[i]->setText(QString::number(values[i - 1]));
    // An action outside 0 to 2 checks the nearest button, e.g. 7 checks button 2.
    m_optVolAlarm[std::clamp(plan.action, 0, 2)]->setChecked(true);
    m_chkVolNight->setChecked(plan.quietAtNight);
    m_txtVolClose->setText(dayText(plan.closeDay));
    m_chkVolClose->setChecked(plan.closeIsLastDay);
    // Brings the day box into line with the month-end check: cleared when ticked, else the plan's
    // day.
    chkVolClose_Click();

    m_txtVolPrice->setText(QString::number(plan.fixedYen));
    m_chkVolCarry->setChecked(plan.carryOver);
    m_shapes->show(plan);
    const int shape = OptionsPlanShapes::shapeOf(plan);
    // setCurrentIndex does not emit activated, so showing a plan does not enable Apply.
    m_cmbVolShape->setCurrentIndex(shape);
    showShape(shape);
}

void OptionsVolumePage::takePlan()
{
    using OptionsRules::wholeValue;
    Plan& plan = m_book.plans[static_cast<std::size_t>(m_current)];
    const int shape = m_cmbVolShape->currentIndex();
    // An allowance that does not parse (possible with steps, whose box is hidden) leaves the
    // plan's allowance and unit as they were.
    if (const std::optional<std::int32_t> mb =
            OptionsRules::allowanceMB(m_txtVol[0]->text(), m_shownInGB)) {
        plan.allowanceInGB = m_shownInGB;
        plan.allowance = static_cast<std::uint64_t>(*mb) * kBytesPerMB;
    }
    plan.over = OptionsBuild::checkedIndex(m_optVolOver.data(), 2);
    plan.blockMB = wholeValue(m_txtVol[1]->text());
    plan.blockYen = wholeValue(m_txtVol[2]->text());
    plan.capYen = wholeValue(m_txtVol[3]->text());
    plan.alarmPercent = {wholeValue(m_txtVol[4]->text()), wholeValue(m_txtVol[5]->text())};
    plan.action = OptionsBuild::checkedIndex(m_optVolAlarm.data(), 3);
    plan.quietAtNight = m_chkVolNight->isChecked();
    const QString day = m_txtVolClose->text();
    // An empty box or "0" means no fixed day: month end is ticked and closeDay becomes 0.
    const bool fixedDay = !day.isEmpty() && day != QStringLiteral("0");
    // Ticking clears the day box and emits changed, so the boxes shown match what is stored.
    if (!fixedDay)
        tickMonthEnd();
    plan.closeDay = fixedDay ? wholeValue(day) : 0;
    plan.closeIsLastDay = m_chkVolClose->isChecked();

    plan.fixedYen = wholeValue(m_txtVolPrice->text());
    // Carry-over is kept only for the monthly shape; a ticked box under another shape is stored as
    // false.
    plan.carryOver = shape == kMonthly && m_chkVolCarry->isChecked();
    m_shapes->take(plan, shape);
}

void OptionsVolumePage::showShape(int shape)
{
    m_shapes->showShape(shape, m_context.Volume.lastCheckDate());
    // Price steps bring their own allowance, the last row's; a prepaid plan
    // has no monthly closing.
    for (QWidget* w : m_allowanceRow)
        w->setVisible(shape != kSteps);
    m_chkVolClose->setVisible(shape != kPrepaid);
    // The day frame shows only when the plan has a monthly closing and month end is not ticked.
    m_fraVolClose->setVisible(shape != kPrepaid && !m_chkVolClose->isChecked());
}

bool OptionsVolumePage::allowanceHeld() const
{
    // With steps the allowance row is hidden, so its text is not checked at all.
    return m_cmbVolShape->currentIndex() == kSteps ||
           OptionsRules::allowanceMB(m_txtVol[0]->text(), m_shownInGB).has_value();
}

bool OptionsVolumePage::plansHeld()
{
    // Cleared first, so a false result with no refusal tells refuse that the allowance is at
    // fault.
    m_refusal.reset();
    if (!allowanceHeld())
        return false;
    takePlan();
    for (std::size_t i = 0; i < m_book.plans.size(); ++i) {
        // A copy carrying the shown name, so the check sees the name the list shows while m_book
        // keeps an empty saved name.
        Plan plan = m_book.plans[i];
        plan.name = PlanNames::shown(plan);
        // Stops at the first refused plan and records its index for refuse.
        if ((m_refusal = PlanCheck::check(plan))) {
            m_refused = static_cast<int>(i);
            return false;
        }
    }
    return true;
}

void OptionsVolumePage::refuse()
{
    vx3defmd::PlayBeep(m_context.sound, SoundService::Warning);
    // No refusal means the allowance failed; its reason is already on the error line, so only the
    // box is focused.
    if (!m_refusal) {
        m_txtVol[0]->setFocus(Qt::OtherFocusReason);
        m_txtVol[0]->selectAll();
        return;
    }
    // This index change is not blocked, so selectPlan takes the boxes and shows the refused plan;
    // the allowance already passed, so the switch goes through.
    if (m_refused != m_current)
        m_cmbVolPlan->setCurrentIndex(m_refused);
    // An alarm fault points at the first threshold box; other parts come from the shapes, and a
    // part with no box falls back to the name in the list.
    QWidget* at =
        m_refusal->part == PlanCheck::Part::Alarm ? m_txtVol[4] : m_shapes->boxAt(m_refusal->part);
    if (!at)
        at = m_cmbVolPlan; // the name
    at->setFocus(Qt::OtherFocusReason);
    vx3defmd::ApiMsgBox(m_context.MessageBoxes, m_refusal->text, MessageBoxService::Exclamation);
}

void OptionsVolumePage::ApplyOptions()
{
    // The boxes go into m_book first, then month state the page did not change is refreshed from
    // the live plans before storing.
    takePlan();
    keepMonthState();
    m_context.plans = m_book;
    m_context.planStore.apply(m_book);
    // The callback is optional and only called when set.
    if (m_context.plansChanged)
        m_context.plansChanged();
    m_context.Volume.set_RecordOn(m_chkVolRecord->isChecked());
    m_links->ApplyOptions();
    // What the plans made of the boxes (a block of 0 MB is the default again).
    m_context.plans = m_context.planStore.load();
    LoadOptions();
}

void OptionsVolumePage::keepMonthState()
{
    // Linear search by id; nullptr when the book has no such plan.
    const auto byId = [](const PlanBook& book, std::int32_t id) -> const Plan* {
        for (const Plan& p : book.plans)
            if (p.id == id)
                return &p;
        return nullptr;
    };
    for (Plan& plan : m_book.plans) {
        const Plan* loaded = byId(m_loaded, plan.id);
        const Plan* live = byId(m_context.plans, plan.id);
        // A plan added on the page, or gone from the live plans, keeps the page's values.
        if (!loaded || !live)
            continue;
        // A value the page left as loaded takes the live one; a value edited here (e.g. in the
        // data-bought window) wins.
        if (plan.bought == loaded->bought)
            plan.bought = live->bought;
        if (plan.carried == loaded->carried)
            plan.carried = live->carried;
    }
}

void OptionsVolumePage::selectPlan(int index)
{
    // -1 comes from a cleared list; the same index needs no switch.
    if (index < 0 || index == m_current)
        return;
    // An allowance that does not parse blocks the switch: the list goes back quietly to the
    // current plan and the fault is shown.
    if (!allowanceHeld()) {
        const QSignalBlocker quiet(m_cmbVolPlan);
        m_cmbVolPlan->setCurrentIndex(m_current);
        refuse();
        return;
    }
    // Taken before m_current moves, or the edits would be lost or written into the next plan.
    takePlan();
    m_current = index;
    m_cmdVolPlanRemove->setEnabled(m_current > 0);
    showPlan();
}

void OptionsVolumePage::renamePlan(const QString& text)
{
    Plan& plan = m_book.plans[static_cast<std::size_t>(m_current)];
    // Left as it was, the name an unnamed plan shows stays unsaved.
    plan.name = plan.name.isEmpty() && text == PlanNames::shown(plan) ? QString() : text;
    const QSignalBlocker quiet(m_cmbVolPlan);
    m_cmbVolPlan->setItemText(m_current, text);
    emit changed();
}

void OptionsVolumePage::addPlan()
{
    // Like switching, adding needs the current allowance to parse, since takePlan runs before the
    // add.
    if (!allowanceHeld()) {
        refuse();
        return;
    }
    takePlan();
    // The default name numbers from the count: with 2 plans the new one is "プラン3".
    const PlanBookEdit::Added added = PlanBookEdit::add(
        m_book, QStringLiteral("プラン%1").arg(m_book.plans.size() + 1), &m_context.plans);
    // A refused add beeps, tells the reason, and leaves the book and selection as they were.
    if (added.refusal) {
        vx3defmd::PlayBeep(m_context.sound, SoundService::Warning);
        vx3defmd::ApiMsgBox(m_context.MessageBoxes, added.refusal->text,
                            MessageBoxService::Exclamation);
        return;
    }
    m_current = added.index;
    fillPlanList();
    showPlan();
    // Focus and selection on the new name so typing renames it at once.
    m_cmbVolPlan->setFocus(Qt::OtherFocusReason);
    m_cmbVolPlan->lineEdit()->selectAll();
    emit changed();
}

void OptionsVolumePage::removePlan()
{
    // The first plan cannot be removed, matching the button disabled for it.
    if (m_current == 0)
        return;
    const QString text = kRemoveQuestion.arg(PlanNames::shown(m_book.plans[m_current]))
                             .arg(PlanBookEdit::entriesOf(m_book, m_current));
    const int answer = vx3defmd::ApiMsgBox(m_context.MessageBoxes, text,
                                           MessageBoxService::YesNo | MessageBoxService::Question);
    if (answer != MessageBoxService::Yes)
        return;
    // With m_current above 0, the plan before the removed one is shown, e.g. removing plan 2 shows
    // plan 1.
    PlanBookEdit::remove(m_book, m_current);
    m_current -= 1;
    fillPlanList();
    showPlan();
    emit changed();
}

void OptionsVolumePage::editBought()
{
    // Taken first so the window edits the book with the boxes' current values.
    takePlan();
    auto* window = new frmDataBought(m_book, m_current, m_build, m_cmbVolPlan);
    // open() shows the window modal to its parent and returns at once; the window deletes itself
    // on close, and only an accept enables Apply.
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &QDialog::accepted, this, &OptionsVolumePage::changed);
    window->open();
}

void OptionsVolumePage::optVolUnit_Click(bool gigabytes)
{
    // Clicking the unit already shown changes nothing.
    if (gigabytes == m_shownInGB)
        return;
    // The box keeps the amount typed, written in the other unit to the last digit.
    m_shownInGB = gigabytes;
    m_txtVol[0]->setText(OptionsRules::allowanceInUnit(m_txtVol[0]->text(), gigabytes));
    // Called explicitly because a text that stays the same emits no textChanged, yet its validity
    // depends on the new unit.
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
    // The hint and the error line differ in length, so the label is resized to its text.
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
    // Already ticked: nothing changes and Apply is not enabled.
    if (m_chkVolClose->isChecked())
        return;
    m_chkVolClose->setChecked(true);
    chkVolClose_Click();
    emit changed();
}

void OptionsVolumePage::chkVolClose_Click()
{
    const bool monthEnd = m_chkVolClose->isChecked();
    // Unticking an empty box restores the plan's saved day through dayText, so a day below 1 stays
    // empty.
    if (monthEnd)
        m_txtVolClose->clear();
    else if (m_txtVolClose->text().isEmpty())
        m_txtVolClose->setText(dayText(m_book.plans[static_cast<std::size_t>(m_current)].closeDay));
    m_fraVolClose->setEnabled(!monthEnd);
    // Shown only while the check itself is visible, so unticking under the prepaid shape, which
    // hides the check, cannot reveal the frame.
    m_fraVolClose->setVisible(!monthEnd &&
                              m_chkVolClose->isVisibleTo(m_fraVolClose->parentWidget()));
}

void OptionsVolumePage::txtVolClose_Left()
{
    // The check returns the text to show and which of month end, beep and message apply, e.g. a
    // day above 31 beeps.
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
