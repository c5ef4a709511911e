/*
 * Holds the plan page's boxes for price steps, a prepaid span and a rolling limit, and moves one
 * Plan in and out of them. The steps and prepaid frames are built at the same rectangle as the
 * monthly frame. m_frames keeps the three in Shape order, so showShape can show exactly one of
 * them by index. show fills every box from a plan whatever its shape, take reads the shape's part
 * back into the plan, and boxAt lets a refused check point at a box. Every edit to a box or button
 * emits changed.
 */
#include "ui/OptionsPlanShapes.h"

#include "accounting/c_CostVOL.h"
#include "common/Twips.h"
#include "ui/OptionsBuild.h"
#include "ui/OptionsRules.h"
#include "ui/OptionsTextBox.h"
#include "ui/ViewFrame.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>

namespace {

constexpr std::uint64_t kBytesPerMB = c_CostVOL::kBytesPerMB;

// A volume in a gigabyte box, to the megabyte; an empty box for none.
QString gigabytes(std::uint64_t bytes)
{
    // No volume shows as an empty box, not as 0, which allowanceMB reads back as 0.
    if (bytes == 0)
        return {};
    // Bytes are cut to whole megabytes, which allowanceText writes as gigabytes: 1500 megabytes'
    // worth shows as 1.5, and any remainder below a megabyte is dropped.
    return OptionsRules::allowanceText(static_cast<std::int32_t>(bytes / kBytesPerMB), true);
}

// What a gigabyte box holds in bytes; nothing for a text that is no amount.
std::optional<std::uint64_t> bytesOf(const QString& text)
{
    const std::optional<std::int32_t> mb = OptionsRules::allowanceMB(text, true);
    // An empty box gives 0 bytes, since allowanceMB returns 0 for it; only text that is no amount
    // gives nothing.
    return mb ? std::optional(static_cast<std::uint64_t>(*mb) * kBytesPerMB) : std::nullopt;
}

QString dateText(DateTime day)
{
    // A default DateTime means no date and shows as an empty box.
    return day == DateTime{} ? QString() : day.toDateText();
}

} // namespace

OptionsPlanShapes::OptionsPlanShapes(const OptionsBuild& b, QWidget* f, QWidget* monthly, int left,
                                     int top, int width, int height)
    : QObject(f)
{
    QWidget* steps = b.frame(f, "fraVolSteps", "料金の段階", left, top, width, height);
    for (int column = 0; column < 2; ++column) {
        // Two columns 1600 apart, each headed by a gigabyte label and a yen label.
        const int x = 180 + 1600 * column;
        b.label(steps, QStringLiteral("GBまで"), x, 180);
        b.label(steps, QStringLiteral("円"), x + 690, 180);
    }
    // Down the first column, then the second.
    for (int i = 0; i < Plan::kMaxSteps; ++i) {
        m_txtVolStepGB[i] = b.decimalBox(steps, QStringLiteral("txtVolStepGB%1").arg(i), 4);
        m_txtVolStepYen[i] = b.numberBox(steps, QStringLiteral("txtVolStepYen%1").arg(i), 6);
        // Step i goes to column i / 3 and row i % 3: step 4 lands in column 1, row 1, at x 1780, y
        // 750.
        b.row(steps, 180 + 1600 * (i / 3), 420 + 330 * (i % 3),
              {m_txtVolStepGB[i], m_txtVolStepYen[i]});
    }

    // This frame has the same rectangle as the steps frame and the monthly one; only showShape
    // decides which of them is visible.
    QWidget* prepaid = b.frame(f, "fraVolPrepaid", "前払い", left, top, width, height);
    m_txtVolStart =
        new OptionsTextBox(prepaid, QStringLiteral("txtVolStart"), OptionsTextBox::Kind::Free, 10);
    m_txtVolStart->resize(Twips::size(1260, OptionsBuild::kBoxHeight));
    b.row(prepaid, 120, 180, {QStringLiteral("開始日"), m_txtVolStart});
    // The group makes the two end choices exclusive; it is a child of this object, not of a
    // widget.
    auto* endGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        m_optVolEnd[i] = b.option(prepaid, QStringLiteral("optVolEnd%1").arg(i), QString(), 0, 0);
        endGroup->addButton(m_optVolEnd[i]);
        connect(m_optVolEnd[i], &QRadioButton::clicked, this, &OptionsPlanShapes::changed);
    }
    m_txtVolDays = b.numberBox(prepaid, QStringLiteral("txtVolDays"), 4);
    m_txtVolUntil =
        new OptionsTextBox(prepaid, QStringLiteral("txtVolUntil"), OptionsTextBox::Kind::Free, 10);
    m_txtVolUntil->resize(m_txtVolStart->size());
    b.row(prepaid, 120, 500, {m_optVolEnd[0], m_txtVolDays, QStringLiteral("日間")});
    b.row(prepaid, 120, 830, {m_optVolEnd[1], m_txtVolUntil, QStringLiteral("まで")});
    m_txtVolPrepaidPrice = b.numberBox(prepaid, QStringLiteral("txtVolPrepaidPrice"), 6);
    b.row(prepaid, 120, 1140, {QStringLiteral("料金"), m_txtVolPrepaidPrice, QStringLiteral("円")});
    // The order must follow the Shape enum, since showShape compares each index with the shape.
    m_frames = {monthly, steps, prepaid};

    // The rolling limit, below whichever shape is shown.
    m_txtVolRollDays = b.numberBox(f, QStringLiteral("txtVolRollDays"), 1);
    m_txtVolRollGB = b.decimalBox(f, QStringLiteral("txtVolRollGB"), 5);
    m_chkVolRollToday =
        b.check(f, QStringLiteral("chkVolRollToday"), QStringLiteral("今日を含む"), 0, 0);
    // The row sits 30 below the frames' shared bottom, so it stays in place whichever frame shows.
    b.row(f, left, top + height + 30,
          {QStringLiteral("直近"), m_txtVolRollDays, QStringLiteral("日で"), m_txtVolRollGB,
           QStringLiteral("GB"), m_chkVolRollToday});

    for (OptionsTextBox* box : {m_txtVolStart, m_txtVolDays, m_txtVolUntil, m_txtVolPrepaidPrice,
                                m_txtVolRollDays, m_txtVolRollGB})
        connect(box, &OptionsTextBox::keyTyped, this, &OptionsPlanShapes::changed);
    for (int i = 0; i < Plan::kMaxSteps; ++i) {
        connect(m_txtVolStepGB[i], &OptionsTextBox::keyTyped, this, &OptionsPlanShapes::changed);
        connect(m_txtVolStepYen[i], &OptionsTextBox::keyTyped, this, &OptionsPlanShapes::changed);
    }
    connect(m_chkVolRollToday, &QCheckBox::clicked, this, &OptionsPlanShapes::changed);
}

int OptionsPlanShapes::shapeOf(const Plan& plan)
{
    // Every shape other than prepaid is Monthly in the Plan, and a monthly plan with steps is
    // shown as the steps shape.
    if (plan.shape == Plan::Shape::Prepaid)
        return kPrepaid;
    return plan.stepCount > 0 ? kSteps : kMonthly;
}

void OptionsPlanShapes::show(const Plan& plan)
{
    // All step rows are set, so rows past stepCount are cleared of an earlier plan's values.
    for (int i = 0; i < Plan::kMaxSteps; ++i) {
        const bool used = i < plan.stepCount;
        m_txtVolStepGB[i]->setText(used ? gigabytes(plan.steps[i].upTo) : QString());
        m_txtVolStepYen[i]->setText(used ? QString::number(plan.steps[i].yen) : QString());
    }
    m_txtVolStart->setText(dateText(plan.start));
    // Any end other than OnDate selects the after-days button.
    m_optVolEnd[plan.prepaidEnd == Plan::PrepaidEnd::OnDate ? 1 : 0]->setChecked(true);
    m_txtVolDays->setText(QString::number(plan.days));
    m_txtVolUntil->setText(dateText(plan.until));
    m_txtVolPrepaidPrice->setText(QString::number(plan.fixedYen));
    m_txtVolRollDays->setText(QString::number(plan.rolling.days));
    m_txtVolRollGB->setText(gigabytes(plan.rolling.limit));
    m_chkVolRollToday->setChecked(plan.rolling.withToday);
}

void OptionsPlanShapes::take(Plan& plan, int shape) const
{
    using OptionsRules::wholeValue;
    plan.shape = shape == kPrepaid ? Plan::Shape::Prepaid : Plan::Shape::Monthly;
    // The rows filled in, in order; a row of the wrong amount stays for the check.
    plan.stepCount = 0;
    if (shape == kSteps) {
        for (int i = 0; i < Plan::kMaxSteps; ++i) {
            const QString gb = m_txtVolStepGB[i]->text().trimmed();
            if (gb.isEmpty() && m_txtVolStepYen[i]->text().isEmpty())
                continue;
            // Filled rows are packed to the front: rows 0 and 2 filled give steps[0] and steps[1]
            // and a stepCount of 2. A GB text that is no amount is stored as 0 bytes.
            plan.steps[plan.stepCount++] = {bytesOf(gb).value_or(0),
                                            wholeValue(m_txtVolStepYen[i]->text())};
        }
    }
    // Other shapes leave fixedYen as it was.
    if (shape == kPrepaid)
        plan.fixedYen = wholeValue(m_txtVolPrepaidPrice->text());
    // A date that does not parse leaves the plan's date unchanged rather than clearing it.
    if (const std::optional<DateTime> start = DateTime::parse(m_txtVolStart->text()))
        plan.start = start->date();
    if (const std::optional<DateTime> until = DateTime::parse(m_txtVolUntil->text()))
        plan.until = until->date();
    plan.prepaidEnd =
        m_optVolEnd[1]->isChecked() ? Plan::PrepaidEnd::OnDate : Plan::PrepaidEnd::AfterDays;
    // The span days and end choice are taken for every shape, so a monthly plan keeps whatever the
    // hidden prepaid boxes hold.
    plan.days = wholeValue(m_txtVolDays->text());
    plan.rolling.days = wholeValue(m_txtVolRollDays->text());
    // Text that is no amount keeps the old limit, while an empty box sets 0.
    plan.rolling.limit = bytesOf(m_txtVolRollGB->text()).value_or(plan.rolling.limit);
    plan.rolling.withToday = m_chkVolRollToday->isChecked();
}

void OptionsPlanShapes::showShape(int shape, DateTime today)
{
    for (int i = 0; i < 3; ++i)
        m_frames[i]->setVisible(i == shape);
    // Only an empty start is filled, so a date loaded or typed earlier survives a switch of shape.
    if (shape == kPrepaid && m_txtVolStart->text().isEmpty())
        m_txtVolStart->setText(today.toDateText());
}

QWidget* OptionsPlanShapes::boxAt(PlanCheck::Part part) const
{
    switch (part) {
    case PlanCheck::Part::Steps:
        return m_txtVolStepGB[0];
    case PlanCheck::Part::Rolling:
        return m_txtVolRollDays;
    case PlanCheck::Part::Prepaid:
        // A prepaid refusal points at the box of the end choice now selected.
        return m_optVolEnd[1]->isChecked() ? m_txtVolUntil : m_txtVolDays;
    default:
        return nullptr;
    }
}
